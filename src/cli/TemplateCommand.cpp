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

const QStringList toWords = {QStringLiteral("administrator"), QStringLiteral("local"),
                             QStringLiteral("other")};

QString toWord(int code)
{
    return code >= 0 && code < toWords.size() ? toWords.at(code) : QString::number(code);
}

QString lines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// The options of add and set, checked before the register is opened.
struct Edit
{
    QCommandLineOption id{QStringLiteral("id"), QStringLiteral("template ID"), QStringLiteral("ID")};
    QCommandLineOption name{QStringLiteral("name"), QStringLiteral("template name"), QStringLiteral("NAME")};
    QCommandLineOption to{QStringLiteral("to"), QStringLiteral("administrator, local or other"),
                          QStringLiteral("TO")};
    QCommandLineOption subject{QStringLiteral("subject"), QStringLiteral("subject"), QStringLiteral("TEXT")};
    QCommandLineOption body{QStringLiteral("body"), QStringLiteral("body"), QStringLiteral("TEXT")};
    QCommandLineOption bodyFile{QStringLiteral("body-file"), QStringLiteral("body from a UTF-8 file"),
                                QStringLiteral("PATH")};
    QCommandLineOption json{QStringLiteral("json"), QStringLiteral("print JSON")};
};

int templateId(const QString &command, const QCommandLineParser &parser, const QCommandLineOption &option,
               int &id)
{
    if (!parser.isSet(option))
        return usageError(command, QStringLiteral("--id is needed"));
    bool ok = false;
    id = parser.value(option).toInt(&ok);
    if (!ok)
        return usageError(command, QStringLiteral("--id takes a whole number"));
    return Success;
}

// Checks the values of the options given; Success or Usage.
int checkEdit(const QString &command, const QStringList &args, const QList<QCommandLineOption> &options,
              const Edit &e, bool needId, bool needName)
{
    QCommandLineParser parser;
    QString file;
    if (!parseFileCommand(parser, command, args, options, file))
        return Usage;
    int id = 0;
    if (needId && templateId(command, parser, e.id, id) != Success)
        return Usage;
    if (needName && !parser.isSet(e.name))
        return usageError(command, QStringLiteral("--name is needed"));
    if (parser.isSet(e.to) && !toWords.contains(parser.value(e.to)))
        return usageError(command, QStringLiteral("--to takes administrator, local or other"));
    if (parser.isSet(e.body) && parser.isSet(e.bodyFile))
        return usageError(command, QStringLiteral("give --body or --body-file, not both"));
    return Success;
}

// The body the options give; false (with the reason said) when the file cannot be read.
bool bodyFrom(const QCommandLineParser &parser, const Edit &e, QString &body)
{
    if (parser.isSet(e.body)) {
        body = parser.value(e.body);
        return true;
    }
    if (!parser.isSet(e.bodyFile))
        return true;
    QFile file(parser.value(e.bodyFile));
    if (!file.open(QIODevice::ReadOnly)) {
        err(QStringLiteral("Could not read \"%1\": %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    body = QString::fromUtf8(file.readAll());
    return true;
}

int list(const QStringList &args)
{
    return withRegister(QStringLiteral("template list"), args, {},
                        [](Session &s, const QCommandLineParser &) {
                            for (const TemplateListEntry &entry : LoadTemplateList(s.dm.ADOConnection))
                                out(QStringLiteral("%1\t%2").arg(entry.ID).arg(entry.Name));
                            return Success;
                        });
}

int show(const QStringList &args)
{
    const QString command = QStringLiteral("template show");
    const Edit e;
    if (checkEdit(command, args, {e.id, e.json}, e, true, false) != Success)
        return Usage;
    return withRegister(command, args, {e.id, e.json}, [&](Session &s, const QCommandLineParser &parser) {
        const std::optional<StoredTemplate> t = ReadTemplate(s.dm.ADOConnection, parser.value(e.id).toInt());
        if (!t) {
            err(EmailMessages::templateNotFound());
            return int(Failure);
        }
        if (parser.isSet(e.json)) {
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

int add(const QStringList &args)
{
    const QString command = QStringLiteral("template add");
    const Edit e;
    const QList<QCommandLineOption> options = {e.name, e.to, e.subject, e.body, e.bodyFile};
    if (checkEdit(command, args, options, e, false, true) != Success)
        return Usage;
    return withRegister(command, args, options, [&](Session &s, const QCommandLineParser &parser) {
        QString body;
        if (!bodyFrom(parser, e, body))
            return int(Failure);
        const int to =
            parser.isSet(e.to) ? int(toWords.indexOf(parser.value(e.to))) : int(MailToAdministrator);
        out(QString::number(
            SaveTemplate(s.dm.ADOConnection, -1, parser.value(e.name), to, body, parser.value(e.subject))));
        return int(Success);
    });
}

int set(const QStringList &args)
{
    const QString command = QStringLiteral("template set");
    const Edit e;
    const QList<QCommandLineOption> options = {e.id, e.name, e.to, e.subject, e.body, e.bodyFile};
    if (checkEdit(command, args, options, e, true, false) != Success)
        return Usage;
    return withRegister(command, args, options, [&](Session &s, const QCommandLineParser &parser) {
        const int id = parser.value(e.id).toInt();
        std::optional<StoredTemplate> t = ReadTemplate(s.dm.ADOConnection, id);
        if (!t)
            throw PctError(EmailMessages::templateNotFound());
        // What is not given stays as stored; a code outside 0-2 becomes Administrator.
        if (parser.isSet(e.name))
            t->Name = parser.value(e.name);
        if (parser.isSet(e.to))
            t->MailToParty = int(toWords.indexOf(parser.value(e.to)));
        else if (t->MailToParty < MailToAdministrator || t->MailToParty > MailToOtherParty)
            t->MailToParty = MailToAdministrator;
        if (parser.isSet(e.subject))
            t->Subject = parser.value(e.subject);
        if ((parser.isSet(e.body) || parser.isSet(e.bodyFile)) && !bodyFrom(parser, e, t->Body))
            return int(Failure);
        if (SaveTemplate(s.dm.ADOConnection, id, t->Name, t->MailToParty, t->Body, t->Subject) == -1)
            throw PctError(EmailMessages::templateNotFound());
        out(QString::number(id));
        return int(Success);
    });
}

int remove(const QStringList &args)
{
    const QString command = QStringLiteral("template delete");
    const Edit e;
    if (checkEdit(command, args, {e.name}, e, false, true) != Success)
        return Usage;
    return withRegister(command, args, {e.name}, [&](Session &s, const QCommandLineParser &parser) {
        const QString name = parser.value(e.name);
        const int deleted = DeleteTemplate(s.dm.ADOConnection, name);
        if (deleted == 0) {
            err(QStringLiteral("No template is named \"%1\".").arg(name));
            return int(Failure);
        }
        out(QStringLiteral("Deleted %1 template(s) named \"%2\".").arg(deleted).arg(name));
        return int(Success);
    });
}

} // namespace

int runTemplateCommand(const QStringList &args)
{
    const QList<QPair<QString, int (*)(const QStringList &)>> actions = {
        {QStringLiteral("list"), list}, {QStringLiteral("show"), show},     {QStringLiteral("add"), add},
        {QStringLiteral("set"), set},   {QStringLiteral("delete"), remove},
    };
    if (!args.isEmpty()) {
        for (const auto &a : actions)
            if (a.first == args.first())
                return a.second(args.mid(1));
    }
    return usageError(QStringLiteral("template"),
                      args.isEmpty() ? QStringLiteral("needs list, show, add, set or delete")
                                     : QStringLiteral("unknown action \"%1\"").arg(args.first()));
}
