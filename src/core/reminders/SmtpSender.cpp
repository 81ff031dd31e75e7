/*
 * Builds each reminder mail as a libcurl MIME body with its header lines and sends it on the one
 * curl easy handle the sender keeps. send sets every option anew for each mail and runs the
 * transfer. It then unhooks the lists and the body, which are freed when it returns. The static
 * helpers check URLs, and MailHeaders produce the Date, Subject and Message-ID values in forms a
 * mail header accepts.
 */
#include "core/reminders/SmtpSender.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

namespace {

void initCurlOnce()
{
    // As a function-local static, curl_global_init runs once, when the first sender is made; its
    // result is not looked at.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(done);
}

// Owns a curl header or recipient list and frees it when the scope ends.
struct SList
{
    curl_slist *list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    void add(const QByteArray &line) { list = curl_slist_append(list, line.constData()); }
};

struct Mime
{
    curl_mime *mime = nullptr;
    ~Mime() { curl_mime_free(mime); }
};

QString domainOf(const QString &address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? QStringLiteral("pactora.invalid") : address.mid(at + 1);
}

// A text part, quoted-printable so that no line is too long whatever it holds.
void addTextPart(curl_mime *alternative, const QString &body, const char *type)
{
    curl_mimepart *part = curl_mime_addpart(alternative);
    // Line ends as mail has them, so quoted-printable keeps them as line ends.
    QString lines = body;
    // Existing CRLF pairs are first folded to LF so they are not doubled: "a\r\nb\nc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray data = lines.toUtf8();
    curl_mime_data(part, data.constData(), size_t(data.size()));
    curl_mime_type(part, type);
    curl_mime_encoder(part, "quoted-printable");
}

// multipart/alternative with the plain text first (least preferred) and HTML.
void buildBody(CURL *curl, Mime &mime, const OutgoingMail &mail)
{
    mime.mime = curl_mime_init(curl);
    curl_mime *alternative = curl_mime_init(curl);
    addTextPart(alternative, mail.text, "text/plain; charset=UTF-8");
    addTextPart(alternative, mail.html, "text/html; charset=UTF-8");
    curl_mimepart *part = curl_mime_addpart(mime.mime);
    // The top-level body has one part, which is itself multipart/alternative and holds the two
    // text parts.
    curl_mime_subparts(part, alternative); // owned by the top part from here
    curl_mime_type(part, "multipart/alternative");
}

void addHeaders(SList &headers, const OutgoingMail &mail)
{
    // The addresses were checked to be plain addresses; everything else is encoded.
    headers.add("Date: " + MailHeaders::date(mail.date));
    headers.add("From: " + mail.from.toLatin1());
    headers.add("To: " + mail.to.toLatin1());
    headers.add("Subject: " + MailHeaders::encodeWords(mail.subject));
    headers.add("Message-ID: " + MailHeaders::messageId(mail.from));
    headers.add("Auto-Submitted: auto-generated");
    headers.add("X-Auto-Response-Suppress: All");
}

} // namespace

struct SmtpSender::Handle
{
    CURL *curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Handle() { curl_easy_cleanup(curl); }
};

SmtpSender::SmtpSender(QString url, QString password)
    : m_url(std::move(url)), m_password(std::move(password)), m_handle(std::make_unique<Handle>())
{
    initCurlOnce();
    m_handle->curl = curl_easy_init();
}

SmtpSender::~SmtpSender() = default;

bool SmtpSender::isLoopback(const QString &url)
{
    const QString host = QUrl(url).host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // IPv4's whole 127/8 and IPv6's ::1; a name other than localhost may lie elsewhere.
    static const QRegularExpression v4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return host == QLatin1String("::1") || v4.match(host).hasMatch();
}

QString SmtpSender::urlProblem(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    // The empty check comes first, so a blank setting gets its own message rather than the
    // invalid-address one.
    if (url.trimmed().isEmpty())
        return QStringLiteral("No SMTP server is set (settings --smtp, or remind --smtp).");
    if (!u.isValid() || u.host().isEmpty() ||
        (u.scheme() != QLatin1String("smtp") && u.scheme() != QLatin1String("smtps")))
        return QStringLiteral("\"%1\" is no SMTP server address: give smtp://host:port or smtps://host.")
            .arg(url);
    if (!u.password().isEmpty())
        return QStringLiteral("The SMTP address may not hold a password: put it in ~/.netrc or "
                              "PACTORA_SMTP_PASSWORD.");
    return {};
}

SendOutcome SmtpSender::send(const OutgoingMail &mail)
{
    CURL *curl = m_handle->curl;
    if (!curl)
        return {false, QStringLiteral("libcurl could not be started.")};
    SList headers;
    addHeaders(headers, mail);
    SList recipients;
    recipients.add('<' + mail.to.toLatin1() + '>');
    Mime mime;
    buildBody(curl, mime, mail);

    const QByteArray url = m_url.toUtf8();
    const QByteArray from = '<' + mail.from.toLatin1() + '>';
    const QByteArray user = qgetenv("PACTORA_SMTP_USER");
    // A password given to the constructor wins over PACTORA_SMTP_PASSWORD; with neither, libcurl
    // may still find one in ~/.netrc.
    const QByteArray password = m_password.isEmpty() ? qgetenv("PACTORA_SMTP_PASSWORD") : m_password.toUtf8();
    const QByteArray caFile = qgetenv("PACTORA_SMTP_CAFILE");
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // A remote server must offer TLS or the send fails; on loopback a plain connection is accepted
    // as well.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(isLoopback(m_url) ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_NETRC, long(CURL_NETRC_OPTIONAL));
    if (!user.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    if (!password.isEmpty())
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, TimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.list);
    // With a MIME body, libcurl sends the CURLOPT_HTTPHEADER lines as the mail's own headers.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.mime);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The error buffer is cleared before each transfer, so text left from an earlier mail is not
    // reported for this one.
    m_handle->error[0] = 0;

    const CURLcode code = curl_easy_perform(curl);
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    // The lists and the body go when this call ends; the handle must not point at them.
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    // The reply code read above goes into both outcomes: "accepted (250)" on success, or the
    // reason plus "(server reply 550)" when the server answered.
    if (code == CURLE_OK)
        return {true, QStringLiteral("accepted (%1)").arg(response)};
    const QString why =
        m_handle->error[0] ? QString::fromUtf8(m_handle->error) : QString::fromUtf8(curl_easy_strerror(code));
    return {false, response ? QStringLiteral("%1 (server reply %2)").arg(why).arg(response) : why};
}

namespace MailHeaders {

QByteArray encodeWords(const QString &text)
{
    // 45 bytes of UTF-8 make 60 base64 characters: a word of 72 with its frame.
    QByteArray result;
    QByteArray chunk;
    const QString clean = text.simplified();
    // The text is taken one code point at a time, with a surrogate pair kept together. A chunk is
    // closed before it would pass 45 bytes, so no UTF-8 sequence is split between two words.
    // Example: 50 ASCII characters make a word of 45 and one of 5, joined by CRLF and a space.
    for (qsizetype i = 0; i < clean.size();) {
        const qsizetype n = clean.at(i).isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray bytes = clean.mid(i, n).toUtf8();
        if (chunk.size() + bytes.size() > 45) {
            result += (result.isEmpty() ? "" : "\r\n ") + ("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
        i += n;
    }
    // Empty or all-blank text still yields one encoded word with nothing in it, so the header is
    // never left without a value.
    if (!chunk.isEmpty() || result.isEmpty())
        result += (result.isEmpty() ? "" : "\r\n ") + ("=?UTF-8?B?" + chunk.toBase64() + "?=");
    return result;
}

QByteArray date(const QDateTime &at)
{
    // The offset is in minutes: +5400 seconds gives 90, written "+0130", and -18000 seconds gives
    // "-0500".
    const int offset = at.offsetFromUtc() / 60;
    const int minutes = offset < 0 ? -offset : offset;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps the day and month names in English whatever the user's locale.
    return (QLocale::c().toString(at, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

QByteArray messageId(const QString &from)
{
    // toAce gives an international domain its ASCII form, so the header converts to Latin-1
    // without loss.
    return '<' + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
           QUrl::toAce(domainOf(from)) + '>';
}

} // namespace MailHeaders
