#pragma once

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QtGlobal>

// The private SMTP server CTest starts for the reminder tests (see
// scripts/smtp_test_server.sh), and the mail it stored, as Python's email
// package reads it (tests/helpers/read_mail.py).
namespace SmtpTestServer {

// The state file's values: PACTORA_SMTP_PORT, PACTORA_SMTP_DIR, ...
inline QHash<QString, QString> state()
{
    QHash<QString, QString> values;
    QFile f(QStringLiteral(PACTORA_SMTP_STATE));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("No test SMTP server: run the test through ctest (fixture smtp/start)");
    for (const QByteArray &line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return values;
}

// smtp://127.0.0.1:PORT of the plain port, or of the STARTTLS one.
inline QString url(bool startTls = false)
{
    return QStringLiteral("smtp://127.0.0.1:") + state().value(startTls
                                                                   ? QStringLiteral("PACTORA_SMTP_TLS_PORT")
                                                                   : QStringLiteral("PACTORA_SMTP_PORT"));
}

// The stored messages to recipients containing `tag`: envelope, header names,
// decoded headers, text and HTML parts, defects, longest encoded line.
inline QJsonArray storedMail(const QString &tag)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(PACTORA_TEST_DATA "/../helpers/read_mail.py"),
             state().value(QStringLiteral("PACTORA_SMTP_DIR")) + QStringLiteral("/mail"), tag});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning("read_mail.py: %s", p.readAllStandardError().constData());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace SmtpTestServer
