/*
 * Shows the fallback messages for when no desktop program opened something. A document, page or
 * file gets a warning with its text ready to copy. A mailto link is split into recipients, subject
 * and body, with a button that copies the link itself.
 */
#include "gui/app/NotOpened.h"

#include "core/email/EmailGeneration.h"
#include "gui/app/Dialogs.h"

#include <QCoreApplication>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// A local tr for these free functions, which belong to no QObject. The "NotOpened" context groups
// their translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("NotOpened", text);
}
} // namespace

namespace NotOpened {

void tell(Dialogs &dialogs, QWidget *parent, const QString &shown)
{
    dialogs.message(parent, Prompter::Kind::Warning,
                    tr("No program was found to open this. You can copy it and open it yourself:") + CRLF +
                        CRLF + shown,
                    Prompter::Buttons::Ok);
}

void tellMail(Dialogs &dialogs, QWidget *parent, const QString &mailto)
{
    // The decoded parts are shown as readable text, while the copy button hands over the undecoded
    // link.
    const MailtoParts mail = DecodeMailto(mailto);
    dialogs.messageWithCopy(parent,
                            tr("No mail program was found. You can copy the mail and send it yourself:") +
                                CRLF + CRLF + tr("To: ") + mail.recipients + CRLF + tr("Subject: ") +
                                mail.subject + CRLF + CRLF + mail.body,
                            tr("Copy mailto link"), mailto);
}

} // namespace NotOpened
