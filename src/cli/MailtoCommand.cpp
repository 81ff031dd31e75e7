#include "cli/MailtoCommand.h"

#include "cli/CliCommon.h"
#include "core/app/AppInfo.h"
#include "core/email/EmailGeneration.h"
#include "core/email/Messages.h"
#include "core/email/uToolsModule.h"
#include "core/platform/Shell.h"

#include <QProcess>

namespace {

using namespace Cli;

bool wholeNumber(const QString &text, int &n)
{
    bool ok = false;
    n = text.toInt(&ok);
    return ok;
}

} // namespace

int runMailtoCommand(const QStringList &args)
{
    const QString command = QStringLiteral("mailto");
    const QCommandLineOption templateOption(QStringLiteral("template"), QStringLiteral("template ID"),
                                            QStringLiteral("ID"));
    const QCommandLineOption contractOption(QStringLiteral("contract"), QStringLiteral("contract ID"),
                                            QStringLiteral("ID"));
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("open each mail in the mail program"));
    const QList<QCommandLineOption> options = {templateOption, contractOption, open};

    QCommandLineParser check;
    QString file;
    if (!parseFileCommand(check, command, args, options, file))
        return Usage;
    int templateId = 0, contractId = 0;
    if (!check.isSet(templateOption) || !wholeNumber(check.value(templateOption), templateId))
        return usageError(command, QStringLiteral("--template takes a template ID"));
    if (!check.isSet(contractOption) || !wholeNumber(check.value(contractOption), contractId))
        return usageError(command, QStringLiteral("--contract takes a contract ID"));

    return withRegister(command, args, options, [&](Session &s, const QCommandLineParser &parser) {
        RecordingShell shell;
        TfrmToolsModule tools(shell, SystemInfo::current(), AppInfo::AppVersion());
        const QStringList texts = tools.GenerateEmail(s.dm.ADOConnection, templateId, contractId);
        for (const QString &text : texts)
            out(text);
        if (MailtoMayBeCut(texts))
            err(EmailMessages::longMailto());
        if (!parser.isSet(open))
            return int(Success);
        // Started directly, never through a shell, one after another without waiting.
        for (const QString &text : texts) {
            if (!QProcess::startDetached(QStringLiteral("xdg-open"), {text})) {
                err(QStringLiteral("Could not start xdg-open to open the mail."));
                return int(Failure);
            }
        }
        return int(Success);
    });
}
