/*
 * Hands text to the desktop shell and builds the support-request mailto: text from the application
 * version and the system values captured at construction. SendSupportRequest passes the text from
 * SupportRequestText to the same shell open that OpenWithShell uses, and returns the shell's
 * answer unchanged.
 */
#include "gui/email/uToolsModule.h"

#include "gui/app/AppInfo.h"
#include "core/platform/Shell.h"

TfrmToolsModule::TfrmToolsModule(Shell &shell, SystemInfo system, QString appVersion)
    : m_shell(shell), m_system(std::move(system)), m_appVersion(std::move(appVersion))
{
}

bool TfrmToolsModule::OpenWithShell(const QString &text)
{
    return m_shell.open(text);
}

QString TfrmToolsModule::SupportRequestText() const
{
    // Every break in the body is a CRLF pair, so that the replace and the remove below turn each
    // break into exactly one %0D%0A.
    const QString crlf = QStringLiteral("\r\n");
    const QString rule = QStringLiteral("_____________________________________________");
    const QString subject = QStringLiteral("Pactora Support Request");
    const QString body = QStringLiteral("       Please do not delete information below      ") + crlf + rule +
                         crlf + crlf + QStringLiteral("Program Name : Pactora") + crlf +
                         QStringLiteral("Program Version : ") + m_appVersion + crlf +
                         QStringLiteral("Operating System : ") + m_system.productName + crlf +
                         QStringLiteral("OS Version : ") + m_system.versionText() + crlf +
                         QStringLiteral("Service Pack : ") + m_system.servicePack + crlf + rule + crlf +
                         crlf + QStringLiteral("*** Enter support question here ***");
    // The subject and body are not percent-encoded, so any spaces, colons or ampersands in them
    // reach the mail program as written.
    QString text = QStringLiteral("mailto:") + AppInfo::SupportMailbox() + QStringLiteral(";?subject=") +
                   subject + QStringLiteral("&body=") + body;
    // Line breaks travel as %0D%0A; nothing else is encoded.
    text.replace(QLatin1Char('\r'), QStringLiteral("%0D%0A"));
    // The \n half of each CRLF survives the replace above; removing it gives, for example,
    // "a\r\nb" → "a%0D%0A\nb" → "a%0D%0Ab".
    text.remove(QLatin1Char('\n'));
    return text;
}

bool TfrmToolsModule::SendSupportRequest()
{
    return m_shell.open(SupportRequestText());
}
