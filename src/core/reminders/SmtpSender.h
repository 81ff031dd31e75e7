#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

// A mail of the reminder run, as plain text and HTML alternatives.
struct OutgoingMail
{
    QString from;
    QString to;
    QString subject;
    QString text;
    QString html;
    QDateTime date;
};

struct SendOutcome
{
    bool accepted = false;
    QString reply; // the server's reply or libcurl's reason when not accepted
};

// Sends mail through an SMTP server with libcurl, one connection kept for
// the whole run. smtp:// must offer STARTTLS unless the server is on
// loopback; smtps:// is TLS from the start. Credentials come from ~/.netrc
// (libcurl reads it) or PACTORA_SMTP_USER and PACTORA_SMTP_PASSWORD, never
// from the register; PACTORA_SMTP_CAFILE names a certificate the user trusts
// besides the system's.
class SmtpSender
{
public:
    // `password`, when given, is used for this sender alone (a prompt's answer).
    explicit SmtpSender(QString url, QString password = {});
    ~SmtpSender();
    SmtpSender(const SmtpSender &) = delete;
    SmtpSender &operator=(const SmtpSender &) = delete;

    SendOutcome send(const OutgoingMail &mail);

    // Seconds a connection or a mail may take before it counts as failed.
    static constexpr long TimeoutSeconds = 30;

    // Whether the URL's host is this machine (STARTTLS is then optional).
    static bool isLoopback(const QString &url);
    // Why `url` is no SMTP URL this sender takes; empty when it is one.
    static QString urlProblem(const QString &url);

private:
    struct Handle;
    QString m_url;
    QString m_password;
    std::unique_ptr<Handle> m_handle;
};

// Header values, built so that nothing of a contract ever reaches a header unencoded.
namespace MailHeaders {
// RFC 2047 encoded words (UTF-8, base64), one a line, each within the line limit.
QByteArray encodeWords(const QString &text);
// "Thu, 13 Dec 2026 15:20:57 +0100".
QByteArray date(const QDateTime &at);
// "<random@domain-of-sender>".
QByteArray messageId(const QString &from);
} // namespace MailHeaders
