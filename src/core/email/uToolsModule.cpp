/*
 * Hands outgoing texts to the desktop through the injected Shell's open. Those texts are
 * documents, generated mails and the support-request mail, and open's bool result says whether a
 * program took each one. GenerateEmail builds all mail texts with BuildEmailTexts first, using the
 * module's locale, and only then opens them one by one. SupportRequestText builds a CR LF body
 * from the version and system values stored at construction and encodes it as a mailto: text.
 */
#include "core/email/uToolsModule.h"

#include "core/app/AppInfo.h"
#include "core/email/EmailGeneration.h"
#include "core/platform/Shell.h"

TfrmToolsModule::TfrmToolsModule(Shell &shell, SystemInfo system, QString appVersion)
    : m_shell(shell), m_system(std::move(system)), m_appVersion(std::move(appVersion))
{
}

bool TfrmToolsModule::OpenWithShell(const QString &text)
{
    return m_shell.open(text);
}

QStringList TfrmToolsModule::GenerateEmail(Connection &connection, int templateID, int contractID,
                                           QStringList *notOpened)
{
    // Every text is built before the first is handed over, so a failure opens nothing.
    QStringList texts = BuildEmailTexts(connection, templateID, contractID, m_locale);
    // A text that no program takes does not stop the rest. With notOpened null such failures are
    // simply dropped, and the returned list still holds every text that was built.
    for (const QString &text : texts)
        if (!m_shell.open(text) && notOpened)
            notOpened->append(text);
    return texts;
}

QString TfrmToolsModule::SupportRequestText() const
{
    const QString crlf = QStringLiteral("\r\n");
    const QString rule = QStringLiteral("_____________________________________________");
    const QString subject = QStringLiteral("Pactora Support Request");
    // Breaks are CR LF; the subject and body are passed unencoded, and the mailto: form comes from
    // EncodeMailto.
    const QString body = QStringLiteral("       Please do not delete information below      ") + crlf + rule +
                         crlf + crlf + QStringLiteral("Program Name : Pactora") + crlf +
                         QStringLiteral("Program Version : ") + m_appVersion + crlf +
                         QStringLiteral("Operating System : ") + m_system.productName + crlf +
                         QStringLiteral("OS Version : ") + m_system.versionText() + crlf +
                         QStringLiteral("Service Pack : ") + m_system.servicePack + crlf + rule + crlf +
                         crlf + QStringLiteral("*** Enter support question here ***");
    return EncodeMailto(AppInfo::SupportMailbox(), subject, body);
}

bool TfrmToolsModule::SendSupportRequest()
{
    // The text is built afresh on every call from the stored version and system values.
    return m_shell.open(SupportRequestText());
}
