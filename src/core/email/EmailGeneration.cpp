/*
 * Turns an e-mail template and a contract into mailto: texts, and reads such texts back.
 * BuildEmailTexts reads the template, then the contract joined with its administrator, and fills
 * the contract and administrator values through the variable table and valueOf. For a party
 * template it then walks the linked parties of the chosen link type and refills the party values
 * for each row. Each message goes through substituted, which replaces the variables in table
 * order, and then EncodeMailto. DecodeMailto, MailtoForDesktop and MailtoMayBeCut work on finished
 * texts. The table is built on its first use and shared by every function here.
 */
#include "core/email/EmailGeneration.h"

#include "core/Error.h"
#include "core/TrimText.h"
#include "core/db/Query.h"
#include "core/email/EmailTemplates.h"
#include "core/email/Messages.h"

#include <QUrl>

namespace {

// Rows stand in EmailVariable order, because emailVariable and substituted index the table by the
// enum's value; a new variable needs its row at the matching place.
const std::array<EmailVariableInfo, EmailVariableCount> &table()
{
    static const std::array<EmailVariableInfo, EmailVariableCount> variables = [] {
        auto v = [](const char *text, const char *column, bool trimmed, const char *fallback) {
            return EmailVariableInfo{QLatin1String(text), QLatin1String(column), trimmed,
                                     QLatin1String(fallback)};
        };
        return std::array<EmailVariableInfo, EmailVariableCount>{
            v("<ContractName>", "Name", true, "[Name Not Defined]"),
            v("<Category>", "Category", true, "[Category Not Defined]"),
            v("<QTY>", "QTY", false, "[QTY Not Defined]"),
            v("<SerialNumber>", "Serial", true, "[Serial Not Defined]"),
            v("<IDNumber>", "tblContracts.ID", true, "[tblContracts.ID Not Defined]"),
            v("<CommencementDate>", "CommencementDate", false, "[CommencementDate Not Defined]"),
            v("<ExpiryDate>", "TerminationDate", false, "[TerminationDate Not Defined]"),
            v("<AdminName>", "AdministratorName", true, "[AdministratorName Not Defined]"),
            v("<AdminEmail>", "AdministratorEmail", true, "[AdministratorEmail Not Defined]"),
            v("<AdminPhone>", "AdministratorPhone", true, "[AdministratorPhone Not Defined]"),
            v("<AdminMobile>", "AdministratorMobilePhone", true, "[AdministratorMobilePhone Not Defined]"),
            v("<AdminFAX>", "AdministratorFAX", true, "[AdministratorFAX Not Defined]"),
            v("<AdminAddress>", "AdministratorAddress", true, "[AdministratorAddress Not Defined]"),
            v("<PartyName>", "PartyName", true, "[PartyName Not Defined]"),
            v("<PartyContact>", "PartyContactName", true, "[PartyContactName Not Defined]"),
            v("<PartyEmail>", "PartyEmail", true, "[PartyEmail Not Defined]"),
            v("<PartyPhone>", "PartyPhone", true, "[PartyPhone Not Defined]"),
            v("<PartyMobile>", "PartyMobilePhone", true, "[PartyMobilePhone Not Defined]"),
            v("<PartyFAX>", "PartyFAX", true, "[PartyFAX Not Defined]"),
            v("<PartyAddress>", "PartyAddress", true, "[PartyAddress Not Defined]"),
        };
    }();
    return variables;
}

// The locale's long time format without the time zone, as a clock time reads.
QString longTimeFormat(const QLocale &locale)
{
    // Drops each unquoted "t" (the zone) but keeps quoted text and the quotes themselves, so a
    // literal stays literal. For "h:mm:ss AP t" the loop leaves "h:mm:ss AP ", and simplified()
    // removes the blank left behind.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

// Only these two columns go through date formatting in valueOf; every other untrimmed column is
// written as its plain text.
bool isDateColumn(EmailVariable variable)
{
    return variable == EmailVariable::CommencementDate || variable == EmailVariable::ExpiryDate;
}

// A variable's value from the current row of a query, by the table's rules.
QString valueOf(const Query &query, EmailVariable variable, const QLocale &locale)
{
    // A column the query lacks always gives the fallback. A trimmed column gives the fallback when
    // nothing but blanks is left. An untrimmed Null gives an empty text, not the fallback, so QTY
    // shows its fallback only when the column is missing.
    const EmailVariableInfo &info = emailVariable(variable);
    if (!query.hasField(info.column))
        return info.fallback;
    const Field field = query.field(info.column);
    if (info.trimmed) {
        const QString text = trimBlanksAndControls(field.asString());
        return text.isEmpty() ? info.fallback : text;
    }
    if (field.isNull())
        return QString();
    if (!isDateColumn(variable))
        return field.asString();
    const QDateTime at = field.asDateTime();
    if (!at.isValid())
        return field.asString().isEmpty() ? QString() : info.fallback;
    QString text = locale.toString(at.date(), QLocale::ShortFormat);
    // A value at midnight shows only the short date. At 14:30 it shows the date, a blank and the
    // time in the long format without the zone.
    if (at.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(at.time(), longTimeFormat(locale));
    return text;
}

// Every line break (CR LF, CR, LF) as CR LF.
QString crlfLineBreaks(const QString &text)
{
    // Text without any CR or LF is returned as it came, without copying it character by character.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    // The extra sixteenth leaves room for the CRs added before lone LFs.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR directly followed by LF is taken as one break, so "a\rb\n\r\nc" becomes
        // "a\r\nb\r\n\r\nc" and no break is doubled.
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\r\n");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

// The line breaks are normalised before encoding, so each reaches the mail program as %0D%0A;
// `keep` lists the characters left unencoded, such as "@" in the recipient.
QString encoded(const QString &text, const QByteArray &keep = QByteArray())
{
    // Only the unreserved characters stay: "&", "?", "#", "%", "+", "=", ";"
    // and everything outside ASCII travel percent-encoded as UTF-8.
    return QString::fromLatin1(QUrl::toPercentEncoding(crlfLineBreaks(text), keep));
}

QString substituted(QString text, const std::array<QString, EmailVariableCount> &values)
{
    // Variables whose value was never set are replaced by an empty text, so a party variable in a
    // mail to the administrator vanishes from the text.
    for (int i = 0; i < EmailVariableCount; ++i) {
        const QString &variable = table()[size_t(i)].text;
        if (text.contains(variable))
            text.replace(variable, values[size_t(i)]);
    }
    return text;
}

// Subject and body stay as written, leading and trailing blanks included;
// only one with nothing but blanks gets its fallback.
QString orFallback(const QString &text, const char *fallback)
{
    return trimBlanksAndControls(text).isEmpty() ? QString(QLatin1String(fallback)) : text;
}

} // namespace

const EmailVariableInfo &emailVariable(EmailVariable variable)
{
    // The callers keep `variable` and `index` within 0..EmailVariableCount-1, as the table has no
    // other rows.
    return table()[size_t(variable)];
}

const EmailVariableInfo &emailVariable(int index)
{
    return table()[size_t(index)];
}

// For example, recipient "a@b", subject "Hi & bye" and body "x" give
// "mailto:a@b;?subject=Hi%20%26%20bye&body=x".
QString EncodeMailto(const QString &recipient, const QString &subject, const QString &body)
{
    // The address keeps its "@"; the ";" after it ends the recipient list.
    return QStringLiteral("mailto:") + encoded(recipient, QByteArrayLiteral("@")) +
           QStringLiteral(";?subject=") + encoded(subject) + QStringLiteral("&body=") + encoded(body);
}

MailtoParts DecodeMailto(const QString &text)
{
    // The part is decoded as UTF-8; a "+" stays a "+" and does not become a blank.
    auto decoded = [](QStringView part) { return QUrl::fromPercentEncoding(part.toUtf8()); };
    // The prefix is matched in any letter case and is seven characters long; a text without it is
    // read as if it had been cut off already.
    const QString rest = text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ? text.mid(7) : text;
    const qsizetype query = rest.indexOf(QLatin1Char('?'));
    MailtoParts parts;
    QString recipients = decoded(QStringView(rest).left(query < 0 ? rest.size() : query));
    // Removes the ";" that EncodeMailto writes after the address, and any "," left at the end.
    while (recipients.endsWith(QLatin1Char(';')) || recipients.endsWith(QLatin1Char(',')))
        recipients.chop(1);
    parts.recipients = recipients;
    if (query < 0)
        return parts;
    // Keys are compared in lower case and are not decoded. A field without "=" has an empty value,
    // unknown keys are skipped, and a later subject or body replaces an earlier one.
    for (const QString &field : rest.mid(query + 1).split(QLatin1Char('&'))) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        const QString key = field.left(equals).toLower();
        const QString value = equals < 0 ? QString() : decoded(QStringView(field).mid(equals + 1));
        if (key == QLatin1String("subject"))
            parts.subject = value;
        else if (key == QLatin1String("body"))
            parts.body = value;
    }
    return parts;
}

QString BuildMailtoText(const TEmailMessageToProc &message)
{
    // The recipient is substituted too, so an address written as a variable in it is filled in.
    return EncodeMailto(substituted(message.Recipient, message.Values),
                        substituted(message.Subject, message.Values),
                        substituted(message.Body, message.Values));
}

QStringList BuildEmailTexts(Connection &connection, int templateId, int contractId, const QLocale &locale)
{
    Query query(connection);
    QueryCloser closer{query};

    query.setSql(QStringLiteral("SELECT * FROM tblEmailTemplates WHERE ID = :TemplateID"));
    query.setParam(QStringLiteral("TemplateID"), templateId);
    query.open();
    query.first();
    if (query.eof())
        throw PctError(EmailMessages::templateNotFound());
    TEmailTemplate mail;
    mail.MailToParty = query.field(QStringLiteral("MailToParty")).asInteger();
    mail.Name = trimBlanksAndControls(query.field(QStringLiteral("Name")).asString());
    // The template's name is read but plays no part in the texts.
    mail.Subject = orFallback(query.field(QStringLiteral("Subject")).asString(), "[Subject Not Defined]");
    mail.Body = orFallback(query.field(QStringLiteral("Body")).asString(), "[Body Not Defined]");

    query.setSql(QStringLiteral("SELECT * FROM tblContracts LEFT JOIN tblAdministrators ON "
                                "tblContracts.AdministratorID = tblAdministrators.ID "
                                "WHERE tblContracts.ID = :ContractID"));
    query.setParam(QStringLiteral("ContractID"), contractId);
    query.open();
    query.first();
    if (query.eof())
        throw PctError(EmailMessages::contractNotFound());
    TEmailMessageToProc message;
    message.Subject = mail.Subject;
    message.Body = mail.Body;
    // A contract without an administrator reads Nulls there: every fallback.
    for (int i = 0; i <= int(EmailVariable::AdminAddress); ++i)
        message.Values[size_t(i)] = valueOf(query, EmailVariable(i), locale);

    QStringList texts;
    // The code is read as one byte, as it always was stored.
    const quint8 to = quint8(mail.MailToParty);
    if (to == MailToAdministrator) {
        // Party variables stay empty in a mail to the administrator.
        message.Recipient = message.Values[size_t(EmailVariable::AdminEmail)];
        texts << BuildMailtoText(message);
        return texts;
    }
    if (to != MailToLocalParty && to != MailToOtherParty)
        throw PctError(EmailMessages::invalidToParty());

    query.setSql(QStringLiteral("SELECT * FROM tblPartyLinks INNER JOIN tblPartys ON tblPartyLinks.PartyID = "
                                "tblPartys.ID WHERE tblPartyLinks.ContractID = :ContractID AND "
                                "tblPartyLinks.LinkPartyType = :LinkPartyType;"));
    query.setParam(QStringLiteral("ContractID"), contractId);
    // The To code doubles as the link type, so 1 selects local party links and 2 other party
    // links.
    query.setParam(QStringLiteral("LinkPartyType"), int(to));
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const QString email = trimBlanksAndControls(query.field(QStringLiteral("PartyEmail")).asString());
        if (email.isEmpty())
            continue; // no address, no mail
        // Only the party values change from row to row; the contract and administrator values
        // filled above are shared by every message.
        for (int i = int(EmailVariable::PartyName); i < EmailVariableCount; ++i)
            message.Values[size_t(i)] = valueOf(query, EmailVariable(i), locale);
        message.Recipient = email;
        texts << BuildMailtoText(message);
    }
    // Empty when no linked party of that type has an address.
    return texts;
}

QString MailtoForDesktop(const QString &text)
{
    // Only the recipient part changes. Everything from the first "?" on is kept as written, and
    // the prefix is always written back in lower case.
    if (!text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return text;
    const qsizetype query = text.indexOf(QLatin1Char('?'));
    // "mailto:a@b;?subject=x" gives "a@b;", which becomes "a@b" here, so the result is
    // "mailto:a@b?subject=x".
    QString recipients = text.mid(7, query < 0 ? -1 : query - 7);
    recipients.replace(QLatin1Char(';'), QLatin1Char(','));
    while (recipients.endsWith(QLatin1Char(',')))
        recipients.chop(1);
    return QStringLiteral("mailto:") + recipients + (query < 0 ? QString() : text.mid(query));
}

bool MailtoMayBeCut(const QStringList &texts)
{
    // True as soon as one text is longer than the limit; an empty list gives false.
    for (const QString &text : texts) {
        if (text.size() > MailtoLengthSomeProgramsAccept)
            return true;
    }
    return false;
}
