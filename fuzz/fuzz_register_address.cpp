// A server address with a marked password, built from the input around it: in
// the user information (user:PASSWORD@rest) or as a password= query item. For
// any such input, neither the shown form nor the address's error text nor the
// program arguments once hidden may hold the password.
#include "core/db/RegisterAddress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const QString mark = QStringLiteral("Kq9Zv");

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString without(QString text, const QString &chars)
{
    for (const QChar c : chars)
        text.remove(c);
    return text;
}

// Whether `text` holds the mark in any form a reader of addresses may turn it into.
bool holdsMark(const QString &text)
{
    for (const QString &form :
         {text, QUrl::fromPercentEncoding(text.toUtf8()), text.normalized(QString::NormalizationForm_KC)})
        if (form.contains(mark, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const uint8_t shape = data[0];
    QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split(QChar(0));
    while (parts.size() < 4)
        parts.append(QString());
    const QString scheme = (shape & 2) ? QStringLiteral("postgres://") : QStringLiteral("PostgreSQL://");

    QString address;
    QStringList around; // what is not the password
    if (shape & 1) {
        // user:PASSWORD@rest: the user holds nothing that ends it or starts an IPv6 host.
        const QString user = without(parts.at(0), QStringLiteral(":/@["));
        const QString suffix = parts.at(1);
        const QString rest = parts.at(2);
        address = scheme + user + QLatin1Char(':') + mark + suffix + QLatin1Char('@') + rest;
        around = {user, rest};
    } else {
        // ...?items&password=PASSWORD&more: the value runs to the next '&'.
        const QString before = parts.at(0);
        QString items = parts.at(1);
        if (!items.isEmpty() && !items.endsWith(QLatin1Char('&')))
            items += QLatin1Char('&');
        const QString suffix = without(parts.at(2), QStringLiteral("&"));
        QString after = parts.at(3);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char('&')))
            after.prepend(QLatin1Char('&'));
        address =
            scheme + before + QLatin1Char('?') + items + QStringLiteral("password=") + mark + suffix + after;
        around = {before, items, after};
    }
    for (const QString &part : around)
        if (holdsMark(part))
            return 0; // the mark stands outside the password too

    const RegisterAddress parsed(address);
    check(parsed.isServer());
    check(!holdsMark(parsed.shown()));
    check(!holdsMark(parsed.error()));
    check(!holdsMark(RegisterAddress::stripPasswords(address)));
    check(!holdsMark(parsed.withoutPassword().shown()));

    QByteArray bytes = address.toUtf8();
    std::vector<char> program{'p', 0};
    char *argv[] = {program.data(), bytes.data()};
    HidePasswordsInArguments(2, argv);
    check(qstrlen(argv[1]) == size_t(bytes.size()));
    check(!QString::fromUtf8(argv[1]).contains(mark, Qt::CaseInsensitive));
    return 0;
}
