// A register's address read once: what kind it is, its parts, and a password
// written into it kept out of everything shown, whatever else is wrong with it.
#include "ErrorText.h"
#include "LoopbackPort.h"
#include "core/db/Connection.h"
#include "core/db/RegisterAddress.h"

#include <QtTest>

#include <vector>

namespace {

const QString secret = QStringLiteral("Pw7xQz");

// Every form the password could take in a text: as written, encoded, decoded.
bool holdsSecret(const QString &text)
{
    return text.contains(secret, Qt::CaseInsensitive) ||
           text.contains(QString::fromLatin1(QUrl::toPercentEncoding(secret)), Qt::CaseInsensitive);
}

} // namespace

class TestRegisterAddress : public QObject
{
    Q_OBJECT
private slots:
    void kindsAndParts()
    {
        const RegisterAddress file(QStringLiteral("rel/reg.pctdb"));
        QVERIFY(file.isFile() && !file.isServer());
        QCOMPARE(file.shown(), QStringLiteral("rel/reg.pctdb"));
        QCOMPARE(file.display(), QDir::current().absoluteFilePath(QStringLiteral("rel/reg.pctdb")));
        QVERIFY(RegisterAddress().isEmpty());

        const RegisterAddress server(
            QStringLiteral("postgresql://anna:Pw7xQz@db.example:5433/contracts?sslmode=require&password=x"));
        QVERIFY(server.isServer() && server.error().isEmpty() && server.hasPassword());
        QCOMPARE(server.server().host, QStringLiteral("db.example"));
        QCOMPARE(server.server().port, 5433);
        QCOMPARE(server.server().database, QStringLiteral("contracts"));
        QCOMPARE(server.server().user, QStringLiteral("anna"));
        QCOMPARE(server.server().option(QStringLiteral("sslmode")), QStringLiteral("require"));
        QCOMPARE(server.shown(),
                 QStringLiteral("postgresql://anna@db.example:5433/contracts?sslmode=require"));
        QVERIFY(!server.withoutPassword().hasPassword());
        // The same register, passwords aside.
        QVERIFY(server == RegisterAddress(server.shown()));
        QCOMPARE(RegisterAddress(QStringLiteral("postgres://h/db?password=x&user=u")).shown(),
                 QStringLiteral("postgres://h/db?user=u"));
    }

    // A password in each place an address can hold one, with each thing that
    // can be wrong around it: neither the shown form, nor the address's own
    // error, nor the error of opening it, nor the program's arguments once
    // hidden hold it.
    void passwordKeptOut_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(LoopbackPort(false).port());
        auto row = [&](const char *name, const QString &text, bool valid) {
            QTest::newRow(name) << QString(text).replace(QStringLiteral("HOST"), host) << valid;
        };
        row("user info", "postgresql://u:Pw7xQz@HOST/db", true);
        row("user info, bad escape in the path", "postgresql://u:Pw7xQz@HOST/db%ZZ", false);
        row("user info, bad escape in the password", "postgresql://u:Pw7xQz%ZZ@HOST/db", false);
        row("user info, bad escape in the user", "postgresql://u%ZZ:Pw7xQz@HOST/db", false);
        row("user info, raw signs", "postgresql://u:Pw7xQz?#&@HOST/db", true);
        row("user info, a slash", "postgresql://u:Pw7xQz/more@HOST/db", true);
        row("user info, bad port", "postgresql://u:Pw7xQz@127.0.0.1:99999/db", false);
        row("user info, unknown option", "postgresql://u:Pw7xQz@HOST/db?nosuch=1", false);
        row("query", "postgresql://u@HOST/db?password=Pw7xQz", true);
        row("query, first of several", "postgresql://u@HOST/db?password=Pw7xQz&sslmode=disable", true);
        row("query, bad escape", "postgresql://u@HOST/db?password=Pw7xQz%ZZ", false);
        row("query, bad escape after", "postgresql://u@HOST/db?password=Pw7xQz&sslmode=%ZZ", false);
        row("query, key in capitals", "postgresql://u@HOST/db?PASSWORD=Pw7xQz", true);
        row("query, key encoded", "postgresql://u@HOST/db?pass%77ord=Pw7xQz", true);
        row("query, twice", "postgresql://u@HOST/db?password=a&password=Pw7xQz", true);
        row("path, after the database", "postgresql://u@HOST/db&password=Pw7xQz", true);
        row("scheme in capitals", "POSTGRES://u:Pw7xQz@HOST/db", true);
        row("an IPv6 host", "postgresql://u:Pw7xQz@[::1]:1/db", true);
    }
    void passwordKeptOut()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        const RegisterAddress a(address);
        QVERIFY(a.isServer());
        QVERIFY2(!holdsSecret(a.shown()), qPrintable(a.shown()));
        QVERIFY2(!holdsSecret(a.error()), qPrintable(a.error()));
        QCOMPARE(a.error().isEmpty(), valid);
        QVERIFY2(!holdsSecret(RegisterAddress::stripPasswords(address)),
                 qPrintable(RegisterAddress::stripPasswords(address)));

        Connection connection;
        const QString opening = errorOf([&] { connection.open(a); });
        QVERIFY2(opening != QLatin1String("<no error>"), "nothing listens there");
        QVERIFY2(!holdsSecret(opening), qPrintable(opening));
        QVERIFY(!holdsSecret(connection.address().shown()));

        // As the arguments of a running program show them: the same length,
        // the password overwritten.
        QByteArray bytes = address.toLatin1();
        std::vector<char> program{'p', 0};
        char *argv[] = {program.data(), bytes.data()};
        HidePasswordsInArguments(2, argv);
        const QString hidden = QString::fromLatin1(argv[1]);
        QCOMPARE(hidden.size(), address.size());
        QVERIFY2(!holdsSecret(hidden), qPrintable(hidden));
        QCOMPARE(RegisterAddress(hidden).shown(), a.shown());
    }

    void filePathsAndOtherArgumentsStayAsWritten()
    {
        QByteArray file = QByteArrayLiteral("/tmp/u:Pw7xQz@host/db.pctdb");
        QByteArray option = QByteArrayLiteral("--to=postgresql://u:Pw7xQz@h/db");
        std::vector<char> program{'p', 0};
        char *argv[] = {program.data(), file.data(), option.data()};
        HidePasswordsInArguments(3, argv);
        QCOMPARE(QByteArray(argv[1]), QByteArrayLiteral("/tmp/u:Pw7xQz@host/db.pctdb"));
        QCOMPARE(QByteArray(argv[2]), QByteArrayLiteral("--to=postgresql://u:xxxxxx@h/db"));
        QCOMPARE(RegisterAddress(QString::fromLatin1(file)).shown(), QString::fromLatin1(file));
    }
};

QTEST_GUILESS_MAIN(TestRegisterAddress)
#include "tst_registeraddress.moc"
