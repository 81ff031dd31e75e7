#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

class Connection;

// The template variables in the order they are offered and replaced.
enum class EmailVariable : int
{
    ContractName,
    Category,
    QTY,
    SerialNumber,
    IDNumber,
    CommencementDate,
    ExpiryDate,
    AdminName,
    AdminEmail,
    AdminPhone,
    AdminMobile,
    AdminFAX,
    AdminAddress,
    PartyName,
    PartyContact,
    PartyEmail,
    PartyPhone,
    PartyMobile,
    PartyFAX,
    PartyAddress,
};
constexpr int EmailVariableCount = 20;

// One row of the substitution table.
struct EmailVariableInfo
{
    QString text;     // "<ContractName>", matched with letter case
    QString column;   // the source column ("Name", "tblContracts.ID", ...)
    bool trimmed;     // blanks and control characters cut from both ends, an empty value falls back
    QString fallback; // "[Name Not Defined]"
};
const EmailVariableInfo &emailVariable(EmailVariable variable);
const EmailVariableInfo &emailVariable(int index);

// One template as generation reads it.
struct TEmailTemplate
{
    QString Name;
    int MailToParty = 0;
    QString Subject;
    QString Body;
};

// One message being built: its recipient, the template's subject and body, and
// the value of each variable in table order.
struct TEmailMessageToProc
{
    QString Recipient;
    QString Subject;
    QString Body;
    std::array<QString, EmailVariableCount> Values;
};

// The mailto: text of a message (RFC 6068): the variables are replaced in table
// order in recipient, subject and body (a value holding a later variable's text
// has it replaced too), then each part is percent-encoded so that the mail
// program gets exactly these texts, line breaks as CR LF.
QString BuildMailtoText(const TEmailMessageToProc &message);

// "mailto:" + recipient + ";?subject=" + subject + "&body=" + body, each part
// percent-encoded and every line break sent as CR LF.
QString EncodeMailto(const QString &recipient, const QString &subject, const QString &body);

// The parts of a mailto: text as EncodeMailto writes it, decoded; the
// recipients as written, separated by ";" or ",".
struct MailtoParts
{
    QString recipients;
    QString subject;
    QString body;
};
MailtoParts DecodeMailto(const QString &text);

// The mailto: texts of a template for a contract, one per recipient, in the
// order the recipients are read; raises PctError when the template or the
// contract is gone or the template's To code is not 0, 1 or 2. Dates are
// written in the locale's short date format.
QStringList BuildEmailTexts(Connection &connection, int templateId, int contractId,
                            const QLocale &locale = QLocale::system());

// The text as a desktop mail handler reads a mailto: URL (RFC 6068): the
// recipients separated by "," rather than ";" (which it would take for part
// of an address), none after the last. Other texts stay as they are. The
// window and `pactora-cli mailto --open` both hand this form over.
QString MailtoForDesktop(const QString &text);

// Some mail programs take no more than about this many characters from another
// program; longer texts are still handed over whole.
constexpr int MailtoLengthSomeProgramsAccept = 2000;
bool MailtoMayBeCut(const QStringList &texts);
