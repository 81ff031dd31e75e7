/*
 * Implements the template subcommands list, show, add, set and delete over the register's e-mail
 * templates. Each handler opens the register through withRegister and works on its connection with
 * the template store functions; results go to standard output and problems to standard error. The
 * recipient is stored as a code that is an index into toWords, so one list drives both the --to
 * choice and the names shown. Rows holds the option definitions the tables share, and
 * templateCommand ties each table to its handler.
 */
#include "cli/TemplateCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/email/EmailTemplates.h"
#include "core/email/Messages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace Cli;

// The index is the stored MailToParty code: 0 administrator, 1 local, 2 other; --to gives back the
// chosen word's index.
const QStringList toWords = {QStringLiteral("administrator"), QStringLiteral("local"),
                             QStringLiteral("other")};

QString toWord(int code)
{
    // A code outside the list prints as its number, e.g. 5 shows "5", so an odd stored value stays
    // visible.
    return code >= 0 && code < toWords.size() ? toWords.at(code) : QString::number(code);
}

QString lines(const QString &text)
{
    // The same CR LF to LF conversion as the settings body.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// The body the options give; false (with the reason said) when the file cannot be read.
bool bodyFrom(const ParsedArgs &args, QString &body)
{
    // --body is checked first; with neither option the body is left as the caller had it (empty
    // for add) and the call still succeeds.
    if (args.isSet(QStringLiteral("body"))) {
        body = args.value(QStringLiteral("body"));
        return true;
    }
    if (!args.isSet(QStringLiteral("body-file")))
        return true;
    QFile file(args.value(QStringLiteral("body-file")));
    if (!file.open(QIODevice::ReadOnly)) {
        err(QStringLiteral("Could not read \"%1\": %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    // The file's bytes are decoded as UTF-8 whatever the locale, as the option's help says.
    body = QString::fromUtf8(file.readAll());
    return true;
}

int listTemplates(const ParsedArgs &args)
{
    return withRegister(args, [](Session &s) {
        // One tab-separated ID and name per template, in the order LoadTemplateList returns them.
        for (const TemplateListEntry &entry : LoadTemplateList(s.dm.ADOConnection()))
            out(QStringLiteral("%1\t%2").arg(entry.ID).arg(entry.Name));
        return int(Success);
    });
}

int showTemplate(const ParsedArgs &args)
{
    return withRegister(args, [&](Session &s) {
        const std::optional<StoredTemplate> t =
            ReadTemplate(s.dm.ADOConnection(), int(args.whole(QStringLiteral("id"))));
        // An unknown ID gives a message and Failure rather than an exception.
        if (!t) {
            err(EmailMessages::templateNotFound());
            return int(Failure);
        }
        if (args.isSet(QStringLiteral("json"))) {
            QJsonObject o;
            o.insert(QStringLiteral("id"), t->ID);
            o.insert(QStringLiteral("name"), t->Name);
            o.insert(QStringLiteral("to"), toWord(t->MailToParty));
            o.insert(QStringLiteral("subject"), t->Subject);
            o.insert(QStringLiteral("body"), t->Body);
            out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
        } else {
            out(QStringLiteral("ID      : %1").arg(t->ID));
            out(QStringLiteral("Name    : ") + t->Name);
            out(QStringLiteral("To      : ") + toWord(t->MailToParty));
            out(QStringLiteral("Subject : ") + t->Subject);
            out(QStringLiteral("Body    :"));
            if (!t->Body.isEmpty())
                out(lines(t->Body));
        }
        return int(Success);
    });
}

int addTemplate(const ParsedArgs &args)
{
    return withRegister(args, [&](Session &s) {
        QString body;
        if (!bodyFrom(args, body))
            return int(Failure);
        // Without --to the recipient is the administrator.
        const int to = args.choice(QStringLiteral("to"), MailToAdministrator);
        // ID -1 makes SaveTemplate store a new template; the ID it returns is the only output, so
        // a script can capture it.
        out(QString::number(SaveTemplate(s.dm.ADOConnection(), -1, args.value(QStringLiteral("name")), to,
                                         body, args.value(QStringLiteral("subject")))));
        return int(Success);
    });
}

int setTemplate(const ParsedArgs &args)
{
    return withRegister(args, [&](Session &s) {
        const int id = int(args.whole(QStringLiteral("id")));
        // The stored template is read first so the options not given keep their stored values, and
        // all fields are then written back in one SaveTemplate call.
        std::optional<StoredTemplate> t = ReadTemplate(s.dm.ADOConnection(), id);
        if (!t)
            throw PctError(EmailMessages::templateNotFound());
        // What is not given stays as stored; a code outside 0-2 becomes Administrator.
        if (args.isSet(QStringLiteral("name")))
            t->Name = args.value(QStringLiteral("name"));
        if (args.isSet(QStringLiteral("to")))
            t->MailToParty = args.choice(QStringLiteral("to"));
        else if (t->MailToParty < MailToAdministrator || t->MailToParty > MailToOtherParty)
            t->MailToParty = MailToAdministrator;
        if (args.isSet(QStringLiteral("subject")))
            t->Subject = args.value(QStringLiteral("subject"));
        if ((args.isSet(QStringLiteral("body")) || args.isSet(QStringLiteral("body-file"))) &&
            !bodyFrom(args, t->Body))
            return int(Failure);
        // A -1 from SaveTemplate is reported like a missing template, even though the read above
        // found it.
        if (SaveTemplate(s.dm.ADOConnection(), id, t->Name, t->MailToParty, t->Body, t->Subject) == -1)
            throw PctError(EmailMessages::templateNotFound());
        out(QString::number(id));
        return int(Success);
    });
}

int deleteTemplate(const ParsedArgs &args)
{
    return withRegister(args, [&](Session &s) {
        const QString name = args.value(QStringLiteral("name"));
        // Matches by name, not ID, and removes every template of that name; zero rows deleted is a
        // failure.
        const int deleted = DeleteTemplate(s.dm.ADOConnection(), name);
        if (deleted == 0) {
            err(QStringLiteral("No template is named \"%1\".").arg(name));
            return int(Failure);
        }
        out(QStringLiteral("Deleted %1 template(s) named \"%2\".").arg(deleted).arg(name));
        return int(Success);
    });
}

// The rows the actions share.
struct Rows
{
    // The ID takes the whole int range, so int(args.whole(...)) in the handlers cannot cut the
    // value.
    Option id = Option::whole(QStringLiteral("id"), QStringLiteral("ID"), QStringLiteral("the template"))
                    .range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                    .describedAs(QStringLiteral("a whole number"));
    Option name =
        Option::text(QStringLiteral("name"), QStringLiteral("NAME"), QStringLiteral("the template's name"));
    Option to = Option::choice(QStringLiteral("to"), toWords, QStringLiteral("whom the mail goes to"));
    Option subject =
        Option::text(QStringLiteral("subject"), QStringLiteral("TEXT"), QStringLiteral("the subject"));
    Option body = Option::text(QStringLiteral("body"), QStringLiteral("TEXT"), QStringLiteral("the body"));
    Option bodyFile = Option::file(QStringLiteral("body-file"), QStringLiteral("PATH"),
                                   QStringLiteral("the body from a UTF-8 file"));
    Option json = Option::flag(QStringLiteral("json"), QStringLiteral("print JSON"));
    // Makes --body and --body-file exclusive for the tables that pass it, so add and set take at
    // most one of them.
    QList<QPair<QString, QString>> oneBody{{body.name, bodyFile.name}};
};

CommandTable table(const QString &sub, const QString &summary, const QList<Option> &options,
                   const QList<QPair<QString, QString>> &exclusive = {})
{
    // The "template " prefix makes e.g. "list" into "template list", and every subcommand takes
    // the register as its positional argument.
    return {QStringLiteral("template ") + sub, summary, {registerArgument()}, options, exclusive};
}

} // namespace

Command templateCommand()
{
    const Rows r;
    return Command::of({
        {table(QStringLiteral("list"), QStringLiteral("the e-mail templates (ID and name)"), {}),
         listTemplates},
        {table(QStringLiteral("show"), QStringLiteral("one template"), {r.id.needed(), r.json}),
         showTemplate},
        {table(QStringLiteral("add"), QStringLiteral("a new template; prints its ID"),
               {r.name.needed(), r.to, r.subject, r.body, r.bodyFile}, r.oneBody),
         addTemplate},
        {table(QStringLiteral("set"), QStringLiteral("change a template"),
               {r.id.needed(), r.name, r.to, r.subject, r.body, r.bodyFile}, r.oneBody),
         setTemplate},
        {table(QStringLiteral("delete"), QStringLiteral("delete every template of that name"),
               {r.name.needed()}),
         deleteTemplate},
    });
}
