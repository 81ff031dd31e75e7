/*
 * Builds the "party" and "admin" subcommands (list, show, add, set, and for parties also delete)
 * from one table generator that takes a Kind, so both record kinds share option parsing and core
 * calls. Every action opens the register in a Session, calls the core party store, and ends with
 * Success or Failure as the exit code; a PctError becomes an error message. show reports a
 * revision that set's --if-revision later checks. set holds the row in a transaction, reloads it
 * and overwrites only the fields given on the command line.
 */
#include "cli/PartyCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/access/Rights.h"
#include "core/db/Transaction.h"
#include "core/export/TableWriters.h"
#include "core/history/History.h"
#include "core/parties/Messages.h"
#include "core/parties/PartyStore.h"
#include "core/platform/Clock.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

namespace {

using namespace Cli;

// The record kind a command table serves and the word it is registered under. Each cmd function
// branches on isParty() to add or drop the contact, use and other party-only parts, and
// historyTable() picks the table that revisions are read from.
struct Kind
{
    RecordKind kind;
    QString command; // "party" or "admin"
    bool isParty() const { return kind == RecordKind::Party; }
    QString historyTable() const { return isParty() ? HistoryTable::parties : HistoryTable::administrators; }
};

// Data goes out as UTF-8 whatever the locale, as the list command writes it.
void write(const QString &text)
{
    // The bytes go out through fwrite with no newline added, so the CSV branch can end its records
    // with its own CR LF.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void line(const QString &text)
{
    write(text + QLatin1Char('\n'));
}

// The order matters: the index chosen from this list plus one is the PartyListMode value (local 1,
// other 2, all 3). This holds both for list --mode and for the display value that set and add
// --use store.
const QStringList useWords = {QStringLiteral("local"), QStringLiteral("other"), QStringLiteral("all")};

// Opens the register as the window does and runs `body`; errors become messages.
int onRegister(const QString &file, CliPrompter::Mode mode, const std::function<int(TfrmDataModule &)> &body)
{
    // The Session is built before the open, so its prompter mode governs any question the open
    // asks. A failed open returns Failure without running body. Only PctError is caught, and
    // body's own return value becomes the exit code.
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
    // Compares names case-insensitively in the system locale. It is handed to both list readers,
    // which the list summary describes as giving the records by name.
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// One line per record: control characters (line breaks) become spaces.
QString flat(QString text)
{
    // Only code points below 0x20 are replaced, one for one, so the length is unchanged and the
    // column widths measured on the raw text still fit. For example "A\r\nB" becomes "A  B".
    for (QChar &ch : text) {
        if (ch.unicode() < 0x20)
            ch = QLatin1Char(' ');
    }
    return text;
}

int cmdList(const Kind &k, const ParsedArgs &args)
{
    // PartyListMode counts from 1: local, other, all.
    const int listMode = args.choice(QStringLiteral("mode"), PartyListMode::All - 1) + 1;
    // The format is lower-cased. Anything other than json or csv, including no --format, falls
    // through to the text table.
    const QString outputFormat = args.isSet(QStringLiteral("format"))
                                     ? args.value(QStringLiteral("format")).toLower()
                                     : QStringLiteral("text");
    const QString search = args.value(QStringLiteral("search"));
    const QString file = args.value(QStringLiteral("FILE"));

    return onRegister(file, CliPrompter::Mode::AskTerminal, [&](TfrmDataModule &dm) {
        const std::vector<PartyListEntry> rows =
            k.isParty() ? ReadPartyList(dm.ADOConnection(), listMode, search, nameCollator())
                        : ReadAdministratorList(dm.ADOConnection(), search, nameCollator());
        if (outputFormat == QLatin1String("json")) {
            QJsonArray array;
            for (const PartyListEntry &e : rows) {
                // Every JSON row has id and name; contact and email are added only for parties.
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
            const bool guard = !args.isSet(QStringLiteral("raw"));
            const auto csvField = [guard](const QString &value) { return ::csvField(value, guard); };
            write(k.isParty() ? QStringLiteral("ID,Name,Contact,Email\r\n") : QStringLiteral("ID,Name\r\n"));
            for (const PartyListEntry &e : rows) {
                // The ID is written bare because it is a number; only the text fields go through
                // csvField.
                QString record = QString::number(e.id) + QLatin1Char(',') + csvField(e.name);
                if (k.isParty())
                    record += QLatin1Char(',') + csvField(e.contact) + QLatin1Char(',') + csvField(e.email);
                write(record + QStringLiteral("\r\n"));
            }
        } else {
            // The widths start at the header lengths ("ID" 2, "Name" 4, "Contact" 7), so the
            // header always fits its columns. For example, IDs up to 1234 raise idWidth to 4.
            qsizetype idWidth = 2, nameWidth = 4, contactWidth = 7;
            for (const PartyListEntry &e : rows) {
                idWidth = std::max(idWidth, QString::number(e.id).size());
                nameWidth = std::max(nameWidth, e.name.size());
                contactWidth = std::max(contactWidth, e.contact.size());
            }
            auto row = [&](const QString &idText, const QString &name, const QString &contact,
                           const QString &email) {
                // The ID is right-justified to the widest ID, then two spaces. Administrators get
                // only ID and name.
                QString l = idText.rightJustified(idWidth) + QStringLiteral("  ") + flat(name);
                if (k.isParty())
                    l = l.leftJustified(idWidth + 2 + nameWidth) + QStringLiteral("  ") +
                        flat(contact).leftJustified(contactWidth) + QStringLiteral("  ") + flat(email);
                // Padding left by an empty trailing column (for example no email) is cut off, so
                // no line ends in spaces.
                while (l.endsWith(QLatin1Char(' ')))
                    l.chop(1);
                line(l);
            };
            row(QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Contact"),
                QStringLiteral("Email"));
            for (const PartyListEntry &e : rows)
                row(QString::number(e.id), e.name, e.contact, e.email);
        }
        // An empty result still counts as Success: text prints only the header, CSV only its
        // header record, and JSON prints an empty array.
        return int(Success);
    });
}

int cmdShow(const Kind &k, const ParsedArgs &args)
{
    const QString file = args.value(QStringLiteral("FILE"));
    const int id = int(args.whole(QStringLiteral("ID")));
    return onRegister(file, CliPrompter::Mode::AskTerminal, [&](TfrmDataModule &dm) {
        // The revision before the record: a change saved between the two
        // reads makes a later --if-revision refuse, never pass over it.
        const qint64 revision = RecordRevision(dm.ADOConnection(), k.historyTable(), id);
        // nullopt means no record with this ID: an unknownId message and Failure.
        const std::optional<PartyFields> f = LoadPartyRecord(dm.ADOConnection(), k.kind, id);
        if (!f) {
            err(PartyMessages::unknownId(k.kind, id));
            return int(Failure);
        }
        // The fields in print order. Contact appears only for parties, right after name.
        QList<QPair<QString, QString>> fields{{QStringLiteral("name"), f->name}};
        if (k.isParty())
            fields << qMakePair(QStringLiteral("contact"), f->contact);
        fields << qMakePair(QStringLiteral("address"), f->address)
               << qMakePair(QStringLiteral("phone"), f->phone)
               << qMakePair(QStringLiteral("mobile"), f->mobile) << qMakePair(QStringLiteral("fax"), f->fax)
               << qMakePair(QStringLiteral("email"), f->email)
               << qMakePair(QStringLiteral("notes"), f->notes);
        if (args.isSet(QStringLiteral("json"))) {
            // JSON includes every field, even empty ones, as a string. display is null when the
            // party has none stored.
            QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("revision"), revision}};
            for (const auto &field : fields)
                o.insert(field.first, field.second);
            if (k.isParty())
                o.insert(QStringLiteral("display"), f->display ? QJsonValue(*f->display) : QJsonValue());
            line(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
            return int(Success);
        }
        line(QStringLiteral("ID      : %1").arg(id));
        line(QStringLiteral("Revision: %1").arg(revision));
        for (const auto &field : fields) {
            QString value = field.second;
            // Multi-line values have CR LF changed to LF first. Each continuation line is then
            // indented by ten spaces, the width of the padded label (8) plus ": ", so it lines up
            // under the value.
            value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            value.replace(QLatin1Char('\n'), QStringLiteral("\n          "));
            QString label = field.first;
            // The label's first letter is upper-cased, e.g. "notes" becomes "Notes". All labels
            // are at most seven characters, so leftJustified(8) only pads.
            label[0] = label[0].toUpper();
            line(label.leftJustified(8) + QStringLiteral(": ") + value);
        }
        if (k.isParty()) {
            // -1 stands in for no stored display. A valid mode prints its list title, a stored but
            // invalid value prints the bare number (e.g. 5 prints "5"), and nothing stored prints
            // an empty value.
            const int d = f->display.value_or(-1);
            line(QStringLiteral("Use     : ") + (PartyListMode::isValid(d) ? PartyMessages::listTitle(d)
                                                 : f->display              ? QString::number(d)
                                                                           : QString()));
        }
        return int(Success);
    });
}

// Whether set may go on: without --if-revision, with --force, or when nothing
// changed since that revision; otherwise names the fields changed.
bool revisionAllows(const Kind &k, Connection &connection, int id, const ParsedArgs &args)
{
    // Without --if-revision, or with --force, set goes ahead without reading the history.
    if (!args.isSet(QStringLiteral("if-revision")) || args.isSet(QStringLiteral("force")))
        return true;
    const qint64 expected = args.whole(QStringLiteral("if-revision"));
    // An empty list of fields changed after the expected revision lets set go on.
    const QStringList changed = FieldsChangedSince(connection, k.historyTable(), id, expected);
    if (changed.isEmpty())
        return true;
    // The current revision is read again for the message. Because cmdWrite calls this after
    // holding the row, it sees the same state the write would.
    err(QStringLiteral("%1 %2 changed since revision %3 (now %4): %5. Nothing was saved; "
                       "give --force to save anyway.")
            .arg(k.isParty() ? QStringLiteral("Party") : QStringLiteral("Administrator"))
            .arg(id)
            .arg(expected)
            .arg(RecordRevision(connection, k.historyTable(), id))
            .arg(changed.join(QStringLiteral(", "))));
    return false;
}

// add and set: the fields given replace those stored. set reads, checks and
// writes in one transaction that holds the row: another writer's change lands
// before the read or after the write, and only the fields given here are set.
int cmdWrite(const Kind &k, bool isNew, const ParsedArgs &args)
{
    const QString file = args.value(QStringLiteral("FILE"));
    // add uses -1 as the ID. SavePartyRecord's returned ID is printed at the end for add only.
    const int id = isNew ? -1 : int(args.whole(QStringLiteral("ID")));
    std::optional<int> display;
    if (k.isParty() && args.isSet(QStringLiteral("use")))
        display = args.choice(QStringLiteral("use")) + 1;
    return onRegister(file, CliPrompter::Mode::AskTerminal, [&](TfrmDataModule &dm) {
        Connection &connection = dm.ADOConnection();
        PartyFields f;
        std::optional<Transaction> transaction;
        if (!isNew) {
            // This first existence check, outside any transaction, gives the unknownId message
            // before the rights check. The reload inside the transaction reports noLongerExists
            // instead if the row vanished in between.
            if (!LoadPartyRecord(connection, k.kind, id)) {
                err(PartyMessages::unknownId(k.kind, id));
                return int(Failure);
            }
            // Rights are required before the transaction starts. A refusal arrives as a PctError,
            // which onRegister turns into a message.
            RequireChangeRights(connection);
            transaction.emplace(connection);
            if (!HoldPartyRecord(connection, k.kind, id))
                throw PctError(PartyMessages::noLongerExists(k.kind));
            // On this refusal, or on any throw, the commit below is never reached.
            if (!revisionAllows(k, connection, id, args))
                return int(Failure);
            const std::optional<PartyFields> stored = LoadPartyRecord(connection, k.kind, id);
            if (!stored)
                throw PctError(PartyMessages::noLongerExists(k.kind));
            // Starting from the stored values lets every option not given keep what is stored. For
            // add, f stays a default PartyFields.
            f = *stored;
        }
        // Only options that are set overwrite; an option given with empty text clears the field.
        // Multi-line fields (address, notes) go through StoredLineBreaks first.
        auto take = [&](const QString &option, QString &field, bool multiLine = false) {
            if (args.isSet(option))
                field = multiLine ? StoredLineBreaks(args.value(option)) : args.value(option);
        };
        take(QStringLiteral("name"), f.name);
        take(QStringLiteral("email"), f.email);
        take(QStringLiteral("phone"), f.phone);
        take(QStringLiteral("mobile"), f.mobile);
        take(QStringLiteral("fax"), f.fax);
        take(QStringLiteral("address"), f.address, true);
        take(QStringLiteral("notes"), f.notes, true);
        if (k.isParty()) {
            take(QStringLiteral("contact"), f.contact);
            // display changes only when --use was given; otherwise the stored or default value
            // stays.
            if (display)
                f.display = display;
        }
        const int saved = SavePartyRecord(connection, k.kind, id, f);
        // Only set has a transaction to commit; add saves without one here.
        if (transaction)
            transaction->commit();
        if (isNew)
            line(QString::number(saved));
        return int(Success);
    });
}

// This does not use onRegister because the prompter mode depends on --yes, which answers the
// question without a terminal.
int cmdDelete(const Kind &k, const ParsedArgs &args)
{
    const QString file = args.value(QStringLiteral("FILE"));
    const int id = int(args.whole(QStringLiteral("ID")));
    const auto mode =
        args.isSet(QStringLiteral("yes")) ? CliPrompter::Mode::AnswerYes : CliPrompter::Mode::AskTerminal;
    SystemClock clock;
    Session s(mode, clock);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    try {
        const std::optional<PartyFields> party = LoadPartyRecord(s.dm.ADOConnection(), k.kind, id);
        if (!party) {
            err(PartyMessages::unknownId(k.kind, id));
            return Failure;
        }
        // Refused before any question: the answer could change nothing.
        RequireChangeRights(s.dm.ADOConnection());
        // The question is asked only when the party has links; a party with none is deleted
        // without asking. The count is passed on to DeletePartyRows.
        const int links = PartyLinkCount(s.dm.ADOConnection(), id);
        // A No answer leaves everything in place and exits with Failure after the notDeleted
        // message.
        if (links > 0 && !s.prompter.confirm(PartyMessages::deleteQuestion(links, party->name))) {
            err(PartyMessages::notDeleted());
            return Failure;
        }
        DeletePartyRows(s.dm.ADOConnection(), id, links);
        return Success;
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
}

// "party show" and the like, with FILE and, when `withId`, the record's ID.
CommandTable table(const Kind &k, const QString &sub, const QString &summary, bool withId,
                   const QList<Option> &options)
{
    // Every table takes the register FILE. When withId is set, it also takes an ID limited to 0
    // through the largest int.
    QList<Option> arguments{registerArgument()};
    if (withId)
        arguments << Option::whole(QStringLiteral("ID"), QString(),
                                   k.isParty() ? QStringLiteral("the party's ID")
                                               : QStringLiteral("the administrator's ID"))
                         .range(0, std::numeric_limits<int>::max())
                         .describedAs(k.isParty() ? QStringLiteral("a party ID")
                                                  : QStringLiteral("an administrator ID"));
    // The command is registered as the kind's word plus the subcommand, e.g. "party show" or
    // "admin list".
    return {k.command + QLatin1Char(' ') + sub, summary, arguments, options, {}};
}

// The editable fields as options; which of them apply depends on the kind.
QList<Option> fieldOptions(const Kind &k, bool nameNeeded)
{
    const Option name = Option::text(QStringLiteral("name"), QStringLiteral("N"), QStringLiteral("name"));
    // name is required for add (nameNeeded) and optional for set, where an omitted name keeps the
    // stored one.
    QList<Option> options{nameNeeded ? name.needed() : name};
    if (k.isParty())
        options << Option::text(QStringLiteral("contact"), QStringLiteral("C"),
                                QStringLiteral("contact person"));
    options << Option::text(QStringLiteral("email"), QStringLiteral("E"), QStringLiteral("e-mail address"))
            << Option::text(QStringLiteral("phone"), QStringLiteral("P"), QStringLiteral("phone"))
            << Option::text(QStringLiteral("mobile"), QStringLiteral("M"), QStringLiteral("mobile phone"))
            << Option::text(QStringLiteral("fax"), QStringLiteral("F"), QStringLiteral("fax"))
            << Option::text(QStringLiteral("address"), QStringLiteral("A"), QStringLiteral("address"))
            << Option::text(QStringLiteral("notes"), QStringLiteral("T"), QStringLiteral("notes"));
    // --use exists only for parties; administrators store no display value.
    if (k.isParty())
        options << Option::choice(QStringLiteral("use"), useWords,
                                  QStringLiteral("the party lists it is offered in"));
    return options;
}

Command command(const Kind &k)
{
    const QString what = k.isParty() ? QStringLiteral("party") : QStringLiteral("administrator");
    const QString whats = k.isParty() ? QStringLiteral("parties") : QStringLiteral("administrators");
    // --mode is offered only for parties, and --search, --format and the raw option for both
    // kinds.
    QList<Option> listOptions;
    if (k.isParty())
        listOptions << Option::choice(QStringLiteral("mode"), useWords,
                                      QStringLiteral("the parties of that use"));
    listOptions << Option::text(QStringLiteral("search"), QStringLiteral("TEXT"),
                                QStringLiteral("names containing TEXT"))
                << Option::choice(QStringLiteral("format"),
                                  {QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")},
                                  QStringLiteral("how the rows are written (text unless given)"))
                << rawOption();
    // add requires name through fieldOptions(k, true). set adds --if-revision (0 up to the largest
    // qint64) and --force to the same field options.
    QList<Action> actions{
        {table(k, QStringLiteral("list"), QStringLiteral("the %1 by name").arg(whats), false, listOptions),
         [k](const ParsedArgs &a) { return cmdList(k, a); }},
        {table(k, QStringLiteral("show"), QStringLiteral("one %1").arg(what), true,
               {Option::flag(QStringLiteral("json"), QStringLiteral("print JSON"))}),
         [k](const ParsedArgs &a) { return cmdShow(k, a); }},
        {table(k, QStringLiteral("add"), QStringLiteral("a new %1; prints its ID").arg(what), false,
               fieldOptions(k, true)),
         [k](const ParsedArgs &a) { return cmdWrite(k, true, a); }},
        {table(k, QStringLiteral("set"), QStringLiteral("changes only the fields given"), true,
               fieldOptions(k, false)
                   << Option::whole(QStringLiteral("if-revision"), QStringLiteral("N"),
                                    QStringLiteral("refuse when the %1 changed since revision N "
                                                   "(see show --json)")
                                        .arg(what))
                          .range(0, std::numeric_limits<qint64>::max())
                          .describedAs(QStringLiteral("a revision"))
                   << Option::flag(
                          QStringLiteral("force"),
                          QStringLiteral("save even when the %1 changed since --if-revision").arg(what))),
         [k](const ParsedArgs &a) { return cmdWrite(k, false, a); }},
    };
    // delete is registered only for parties; administrators have no delete action.
    if (k.isParty())
        actions.append(
            {table(k, QStringLiteral("delete"), QStringLiteral("deletes the party and its links"), true,
                   {Option::flag(QStringLiteral("yes"), QStringLiteral("answer Yes to the question"))}),
             [k](const ParsedArgs &a) { return cmdDelete(k, a); }});
    return Command::of(actions);
}

} // namespace

Command partyCommand()
{
    return command({RecordKind::Party, QStringLiteral("party")});
}

Command adminCommand()
{
    return command({RecordKind::Administrator, QStringLiteral("admin")});
}
