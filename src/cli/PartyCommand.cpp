#include "cli/PartyCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/parties/Messages.h"
#include "core/parties/PartyStore.h"
#include "core/platform/Clock.h"

#include <QCollator>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdio>
#include <functional>

namespace {

using namespace Cli;

struct Kind
{
    RecordKind kind;
    QString command; // "party" or "admin"
    bool isParty() const { return kind == RecordKind::Party; }
};

// Data goes out as UTF-8 whatever the locale, as the list command writes it.
void write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void line(const QString &text)
{
    write(text + QLatin1Char('\n'));
}

int usageError(const Kind &k, const QString &sub, const QString &problem)
{
    return Cli::usageError(k.command + QLatin1Char(' ') + sub, problem);
}

// The editable fields as options; which of them apply depends on the kind.
struct FieldOptions
{
    QCommandLineOption name{QStringLiteral("name"), QStringLiteral("name"), QStringLiteral("N")};
    QCommandLineOption contact{QStringLiteral("contact"), QStringLiteral("contact person"),
                               QStringLiteral("C")};
    QCommandLineOption email{QStringLiteral("email"), QStringLiteral("e-mail address"), QStringLiteral("E")};
    QCommandLineOption phone{QStringLiteral("phone"), QStringLiteral("phone"), QStringLiteral("P")};
    QCommandLineOption mobile{QStringLiteral("mobile"), QStringLiteral("mobile phone"), QStringLiteral("M")};
    QCommandLineOption fax{QStringLiteral("fax"), QStringLiteral("fax"), QStringLiteral("F")};
    QCommandLineOption address{QStringLiteral("address"), QStringLiteral("address"), QStringLiteral("A")};
    QCommandLineOption notes{QStringLiteral("notes"), QStringLiteral("notes"), QStringLiteral("T")};
    QCommandLineOption use{QStringLiteral("use"), QStringLiteral("local, other or all"),
                           QStringLiteral("USE")};

    QList<QCommandLineOption> forKind(const Kind &k) const
    {
        QList<QCommandLineOption> all{name, email, phone, mobile, fax, address, notes};
        if (k.isParty())
            all << contact << use;
        return all;
    }
};

const QStringList useWords = {QStringLiteral("local"), QStringLiteral("other"), QStringLiteral("all")};

// Parses the options and the positional arguments (FILE, then ID when
// `withId`). On bad usage says why and returns false.
bool parse(QCommandLineParser &parser, const Kind &k, const QString &sub, const QStringList &args,
           const QList<QCommandLineOption> &options, bool withId, QString &file, int &id, int &exitCode)
{
    parser.addOptions(options);
    if (!parser.parse(QStringList{QStringLiteral("pactora-cli")} + args)) {
        exitCode = usageError(k, sub, parser.errorText());
        return false;
    }
    const QStringList positional = parser.positionalArguments();
    const int wanted = withId ? 2 : 1;
    if (positional.size() != wanted) {
        exitCode = usageError(
            k, sub, withId ? QStringLiteral("needs FILE and ID") : QStringLiteral("needs exactly one FILE"));
        return false;
    }
    file = positional.at(0);
    if (withId) {
        bool ok = false;
        id = positional.at(1).toInt(&ok);
        if (!ok || id < 0) {
            exitCode = usageError(
                k, sub, QStringLiteral("ID takes a whole number, not \"%1\"").arg(positional.at(1)));
            return false;
        }
    }
    return true;
}

// Opens the register as the window does and runs `body`; errors become messages.
int onRegister(const QString &file, CliPrompter::Mode mode, const std::function<int(TfrmDataModule &)> &body)
{
    SystemClock clock;
    Session s(mode, clock);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    try {
        return body(s.dm);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
}

QCollator nameCollator()
{
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QString csvField(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// One line per record: control characters (line breaks) become spaces.
QString flat(QString text)
{
    for (QChar &ch : text) {
        if (ch.unicode() < 0x20)
            ch = QLatin1Char(' ');
    }
    return text;
}

int cmdList(const Kind &k, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("local, other or all"),
                                  QStringLiteral("MODE"));
    const QCommandLineOption search(QStringLiteral("search"), QStringLiteral("names containing TEXT"),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("text, csv or json"),
                                    QStringLiteral("FORMAT"));
    QList<QCommandLineOption> options{search, format};
    if (k.isParty())
        options << mode;
    QString file;
    int id = 0, code = Usage;
    if (!parse(parser, k, QStringLiteral("list"), args, options, false, file, id, code))
        return code;
    int listMode = PartyListMode::All;
    if (k.isParty() && parser.isSet(mode)) {
        listMode = int(useWords.indexOf(parser.value(mode).toLower())) + 1;
        if (listMode == 0)
            return usageError(
                k, QStringLiteral("list"),
                QStringLiteral("--mode takes local, other or all, not \"%1\"").arg(parser.value(mode)));
    }
    const QString outputFormat =
        parser.isSet(format) ? parser.value(format).toLower() : QStringLiteral("text");
    if (outputFormat != QLatin1String("text") && outputFormat != QLatin1String("csv") &&
        outputFormat != QLatin1String("json"))
        return usageError(
            k, QStringLiteral("list"),
            QStringLiteral("--format takes text, csv or json, not \"%1\"").arg(parser.value(format)));

    return onRegister(file, CliPrompter::Mode::AskTerminal, [&](TfrmDataModule &dm) {
        const std::vector<PartyListEntry> rows =
            k.isParty() ? ReadPartyList(dm.ADOConnection, listMode, parser.value(search), nameCollator())
                        : ReadAdministratorList(dm.ADOConnection, parser.value(search), nameCollator());
        if (outputFormat == QLatin1String("json")) {
            QJsonArray array;
            for (const PartyListEntry &e : rows) {
                QJsonObject o{{QStringLiteral("id"), e.id}, {QStringLiteral("name"), e.name}};
                if (k.isParty()) {
                    o.insert(QStringLiteral("contact"), e.contact);
                    o.insert(QStringLiteral("email"), e.email);
                }
                array.append(o);
            }
            line(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed());
        } else if (outputFormat == QLatin1String("csv")) {
            // RFC 4180: CR LF between records.
            write(k.isParty() ? QStringLiteral("ID,Name,Contact,Email\r\n") : QStringLiteral("ID,Name\r\n"));
            for (const PartyListEntry &e : rows) {
                QString record = QString::number(e.id) + QLatin1Char(',') + csvField(e.name);
                if (k.isParty())
                    record += QLatin1Char(',') + csvField(e.contact) + QLatin1Char(',') + csvField(e.email);
                write(record + QStringLiteral("\r\n"));
            }
        } else {
            qsizetype idWidth = 2, nameWidth = 4, contactWidth = 7;
            for (const PartyListEntry &e : rows) {
                idWidth = std::max(idWidth, QString::number(e.id).size());
                nameWidth = std::max(nameWidth, e.name.size());
                contactWidth = std::max(contactWidth, e.contact.size());
            }
            auto row = [&](const QString &idText, const QString &name, const QString &contact,
                           const QString &email) {
                QString l = idText.rightJustified(idWidth) + QStringLiteral("  ") + flat(name);
                if (k.isParty())
                    l = l.leftJustified(idWidth + 2 + nameWidth) + QStringLiteral("  ") +
                        flat(contact).leftJustified(contactWidth) + QStringLiteral("  ") + flat(email);
                while (l.endsWith(QLatin1Char(' ')))
                    l.chop(1);
                line(l);
            };
            row(QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Contact"),
                QStringLiteral("Email"));
            for (const PartyListEntry &e : rows)
                row(QString::number(e.id), e.name, e.contact, e.email);
        }
        return int(Success);
    });
}

int cmdShow(const Kind &k, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("print JSON"));
    QString file;
    int id = 0, code = Usage;
    if (!parse(parser, k, QStringLiteral("show"), args, {json}, true, file, id, code))
        return code;
    return onRegister(file, CliPrompter::Mode::AskTerminal, [&](TfrmDataModule &dm) {
        const std::optional<PartyFields> f = LoadPartyRecord(dm.ADOConnection, k.kind, id);
        if (!f) {
            err(PartyMessages::unknownId(k.kind, id));
            return int(Failure);
        }
        QList<QPair<QString, QString>> fields{{QStringLiteral("name"), f->name}};
        if (k.isParty())
            fields << qMakePair(QStringLiteral("contact"), f->contact);
        fields << qMakePair(QStringLiteral("address"), f->address)
               << qMakePair(QStringLiteral("phone"), f->phone)
               << qMakePair(QStringLiteral("mobile"), f->mobile) << qMakePair(QStringLiteral("fax"), f->fax)
               << qMakePair(QStringLiteral("email"), f->email)
               << qMakePair(QStringLiteral("notes"), f->notes);
        if (parser.isSet(json)) {
            QJsonObject o{{QStringLiteral("id"), id}};
            for (const auto &field : fields)
                o.insert(field.first, field.second);
            if (k.isParty())
                o.insert(QStringLiteral("display"), f->display ? QJsonValue(*f->display) : QJsonValue());
            line(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
            return int(Success);
        }
        line(QStringLiteral("ID      : %1").arg(id));
        for (const auto &field : fields) {
            QString value = field.second;
            value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            value.replace(QLatin1Char('\n'), QStringLiteral("\n          "));
            QString label = field.first;
            label[0] = label[0].toUpper();
            line(label.leftJustified(8) + QStringLiteral(": ") + value);
        }
        if (k.isParty()) {
            const int d = f->display.value_or(-1);
            line(QStringLiteral("Use     : ") + (PartyListMode::isValid(d) ? PartyMessages::listTitle(d)
                                                 : f->display              ? QString::number(d)
                                                                           : QString()));
        }
        return int(Success);
    });
}

// add (id < 0) and set: the fields given replace those stored.
int cmdWrite(const Kind &k, const QString &sub, const QStringList &args)
{
    const bool isNew = sub == QLatin1String("add");
    QCommandLineParser parser;
    FieldOptions o;
    QString file;
    int id = -1, code = Usage;
    if (!parse(parser, k, sub, args, o.forKind(k), !isNew, file, id, code))
        return code;
    if (isNew && !parser.isSet(o.name))
        return usageError(k, sub, QStringLiteral("--name is required"));
    std::optional<int> display;
    if (k.isParty() && parser.isSet(o.use)) {
        const int d = int(useWords.indexOf(parser.value(o.use).toLower())) + 1;
        if (d == 0)
            return usageError(
                k, sub,
                QStringLiteral("--use takes local, other or all, not \"%1\"").arg(parser.value(o.use)));
        display = d;
    }
    return onRegister(file, CliPrompter::Mode::AskTerminal, [&](TfrmDataModule &dm) {
        PartyFields f;
        if (!isNew) {
            const std::optional<PartyFields> stored = LoadPartyRecord(dm.ADOConnection, k.kind, id);
            if (!stored) {
                err(PartyMessages::unknownId(k.kind, id));
                return int(Failure);
            }
            f = *stored;
        }
        auto take = [&](const QCommandLineOption &option, QString &field, bool multiLine = false) {
            if (parser.isSet(option))
                field = multiLine ? StoredLineBreaks(parser.value(option)) : parser.value(option);
        };
        take(o.name, f.name);
        take(o.email, f.email);
        take(o.phone, f.phone);
        take(o.mobile, f.mobile);
        take(o.fax, f.fax);
        take(o.address, f.address, true);
        take(o.notes, f.notes, true);
        if (k.isParty()) {
            take(o.contact, f.contact);
            if (display)
                f.display = display;
        }
        const int saved = SavePartyRecord(dm.ADOConnection, k.kind, id, f);
        if (isNew)
            line(QString::number(saved));
        return int(Success);
    });
}

int cmdDelete(const Kind &k, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("answer Yes to the question"));
    QString file;
    int id = 0, code = Usage;
    if (!parse(parser, k, QStringLiteral("delete"), args, {yes}, true, file, id, code))
        return code;
    const auto mode = parser.isSet(yes) ? CliPrompter::Mode::AnswerYes : CliPrompter::Mode::AskTerminal;
    SystemClock clock;
    Session s(mode, clock);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    try {
        const std::optional<PartyFields> party = LoadPartyRecord(s.dm.ADOConnection, k.kind, id);
        if (!party) {
            err(PartyMessages::unknownId(k.kind, id));
            return Failure;
        }
        const int links = PartyLinkCount(s.dm.ADOConnection, id);
        if (links > 0 && !s.prompter.confirm(PartyMessages::deleteQuestion(links, party->name))) {
            err(PartyMessages::notDeleted());
            return Failure;
        }
        DeletePartyRows(s.dm.ADOConnection, id);
        return Success;
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
}

int run(const Kind &k, const QStringList &args)
{
    const QString sub = args.isEmpty() ? QString() : args.first();
    const QStringList rest = args.mid(1);
    if (sub == QLatin1String("list"))
        return cmdList(k, rest);
    if (sub == QLatin1String("show"))
        return cmdShow(k, rest);
    if (sub == QLatin1String("add") || sub == QLatin1String("set"))
        return cmdWrite(k, sub, rest);
    if (sub == QLatin1String("delete") && k.isParty())
        return cmdDelete(k, rest);
    return Cli::usageError(k.command, sub.isEmpty() ? QStringLiteral("needs a sub-command")
                                                    : QStringLiteral("unknown sub-command \"%1\"").arg(sub));
}

} // namespace

int runPartyCommand(const QStringList &args)
{
    return run({RecordKind::Party, QStringLiteral("party")}, args);
}

int runAdminCommand(const QStringList &args)
{
    return run({RecordKind::Administrator, QStringLiteral("admin")}, args);
}
