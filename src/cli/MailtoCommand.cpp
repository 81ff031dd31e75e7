/*
 * Implements the mailto command. It generates the mailto: texts of a template for a contract
 * through the tools module, prints one per line, and warns on stderr when they may be cut. With
 * --open, it then starts xdg-open once per text without waiting. id builds the two required ID
 * options.
 */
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

int mailto(const ParsedArgs &args)
{
    // Both options are required and limited to the int range, so the casts keep their values.
    const int templateId = int(args.whole(QStringLiteral("template")));
    const int contractId = int(args.whole(QStringLiteral("contract")));
    return withRegister(args, [&](Session &s) {
        RecordingShell shell;
        TfrmToolsModule tools(shell, SystemInfo::current(), AppInfo::AppVersion());
        const QStringList texts = tools.GenerateEmail(s.dm.ADOConnection(), templateId, contractId);
        for (const QString &text : texts)
            out(text);
        // The warning goes to stderr while the texts are still printed in full on stdout.
        if (MailtoMayBeCut(texts))
            err(EmailMessages::longMailto());
        if (!args.isSet(QStringLiteral("open")))
            return int(Success);
        // Started directly, never through a shell, one after another without
        // waiting, in the form the window hands to the desktop.
        for (const QString &text : texts) {
            // startDetached does not wait for xdg-open. The first launch that fails stops the
            // loop, leaving the later texts unopened, and the result is Failure.
            if (!QProcess::startDetached(QStringLiteral("xdg-open"), {MailtoForDesktop(text)})) {
                err(QStringLiteral("Could not start xdg-open to open the mail."));
                return int(Failure);
            }
        }
        return int(Success);
    });
}

// An ID the register can hold.
Option id(const QString &name, const QString &help, const QString &what)
{
    // The accepted range is the whole int range, negatives included, and the option must be given.
    return Option::whole(name, QStringLiteral("ID"), help)
        .range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
        .describedAs(what)
        .needed();
}

} // namespace

Command mailtoCommand()
{
    return Command::of(
        {{{QStringLiteral("mailto"),
           QStringLiteral(
               "the template's mailto: addresses for the contract, one a line; --open starts the mail "
               "program"),
           {registerArgument()},
           {id(QStringLiteral("template"), QStringLiteral("the e-mail template"),
               QStringLiteral("a template ID")),
            id(QStringLiteral("contract"), QStringLiteral("the contract"), QStringLiteral("a contract ID")),
            Option::flag(QStringLiteral("open"), QStringLiteral("open each mail in the mail program"))},
           {}},
          mailto}});
}
