/*
 * Runs the contract show, add, set and delete subcommands. Each one goes through withContract,
 * which opens the register in a Session, checks that a given contract ID exists, and turns
 * PctError and ContractLinkError into a message and exit 1. Add and set share fieldOptions and
 * save. save applies only the options that were given, refuses a termination date before the
 * commencement date unless --force is given, and writes with SaveContractAtOnce. Set holds the row
 * in a transaction and can refuse a save through --if-revision, which is checked against the
 * revision that show prints.
 */
#include "cli/ContractCommand.h"

#include "cli/CliCommon.h"
#include "core/access/Rights.h"
#include "core/contracts/ContractDelete.h"
#include "core/contracts/ContractRecord.h"
#include "core/contracts/Messages.h"
#include "core/dates/TypedDate.h"
#include "core/db/Transaction.h"
#include "core/history/History.h"
#include "core/platform/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <limits>

namespace {

using namespace Cli;

const QString commandName = QStringLiteral("contract");

// A date option read as the editor reads a typed date; empty clears it.
QString dateOption(const QString &text, QDate today)
{
    // Blank text gives an empty string, which clears the date; other text is parsed relative to
    // today and written back in the stored format.
    if (TypedDate::isBlank(text))
        return {};
    return TypedDate::format(TypedDate::parseOrThrow(text, today));
}

// Applies the options given to the record; their values were checked by the
// table, the rules of the register raise PctError.
void applyOptions(const ParsedArgs &p, Connection &connection, ContractRecord &record, int lifeDays,
                  QDate today)
{
    // Sets a field only when its option was given, so set leaves every other field as it was
    // loaded.
    const auto take = [&](const QString &option, QString &field) {
        if (p.isSet(option))
            field = p.value(option);
    };
    take(QStringLiteral("name"), record.name);
    take(QStringLiteral("serial"), record.serial);
    take(QStringLiteral("category"), record.category);
    // Notes go through notesWithCrLf before they are stored; show turns CR LF back into LF for
    // display.
    if (p.isSet(QStringLiteral("notes")))
        record.notes = notesWithCrLf(p.value(QStringLiteral("notes")));
    // The current value is passed as the fallback, so an absent option keeps it.
    record.qty = p.whole(QStringLiteral("qty"), record.qty);
    record.reminderDays = p.whole(QStringLiteral("reminder-days"), record.reminderDays);
    // Index 0 is "on" in the option's choice list, so --reminder on sets the reminder and off
    // clears it.
    if (p.isSet(QStringLiteral("reminder")))
        record.reviewReminder = p.choice(QStringLiteral("reminder")) == 0;
    // Read before --commence is handled, so an explicit termination date is never replaced by a
    // proposed one.
    const bool terminate = p.isSet(QStringLiteral("terminate"));
    if (p.isSet(QStringLiteral("commence"))) {
        record.commencementDate = dateOption(p.value(QStringLiteral("commence")), today);
        // As in the editor: a new commencement proposes the termination
        // while none is set.
        if (!terminate)
            if (auto proposed =
                    ProposeTermination(record.commencementDate, record.terminationDate, lifeDays, today))
                record.terminationDate = *proposed;
    }
    if (terminate)
        record.terminationDate = dateOption(p.value(QStringLiteral("terminate")), today);
    if (p.isSet(QStringLiteral("admin"))) {
        const int id = int(p.whole(QStringLiteral("admin")));
        // NoAdministrator is accepted without a lookup; any other ID must exist, otherwise the
        // throw abandons the save.
        if (id != NoAdministrator && !LoadAdministratorDetails(connection, id))
            throw PctError(QStringLiteral("There is no administrator with the ID %1.").arg(id));
        record.administratorId = id;
    }
    // A given list replaces the existing links. Each value is trimmed and converted with toInt, so
    // non-numeric text becomes 0, and each ID is looked up; an unknown ID throws before anything
    // is written.
    const auto partyList = [&](const QString &option, QList<LinkedParty> &list) {
        if (!p.isSet(option))
            return;
        list.clear();
        for (const QString &value : p.values(option)) {
            const int id = value.trimmed().toInt();
            const auto details = LoadPartyDetails(connection, id);
            if (!details)
                throw PctError(QStringLiteral("There is no party with the ID %1.").arg(id));
            LinkParty(list, {details->name, id});
        }
    };
    partyList(QStringLiteral("local-party"), record.localParties);
    partyList(QStringLiteral("other-party"), record.otherParties);
    // Files replace the list as well, and only a path is set for each one.
    if (p.isSet(QStringLiteral("file"))) {
        record.files.clear();
        for (const QString &path : p.values(QStringLiteral("file")))
            record.files.append({path});
    }
}

// A contract without a status shows an empty string in both text and JSON.
QString statusText(const std::optional<ContractStatus> &status)
{
    return status ? editorStatusLabel(*status) : QString();
}

QJsonArray partiesJson(const QList<LinkedParty> &parties)
{
    QJsonArray out;
    for (const LinkedParty &party : parties)
        out.append(QJsonObject{{QStringLiteral("id"), party.id}, {QStringLiteral("name"), party.name}});
    return out;
}

// Prints a loaded contract as indented JSON or as captioned lines. The administrator is looked up
// separately; if none is found, JSON shows null and text shows the no-administrator message.
void show(Connection &connection, const ContractLoad &load, qint64 revision, bool json)
{
    const ContractRecord &r = load.record;
    const auto admin = LoadAdministratorDetails(connection, r.administratorId);
    if (json) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), r.id);
        o.insert(QStringLiteral("revision"), revision);
        o.insert(QStringLiteral("name"), r.name);
        o.insert(QStringLiteral("serial"), r.serial);
        o.insert(QStringLiteral("qty"), r.qty);
        o.insert(QStringLiteral("category"), r.category);
        o.insert(QStringLiteral("notes"), r.notes);
        o.insert(QStringLiteral("commencementDate"), r.commencementDate);
        o.insert(QStringLiteral("terminationDate"), r.terminationDate);
        o.insert(QStringLiteral("reviewReminder"), r.reviewReminder);
        o.insert(QStringLiteral("reminderDays"), r.reminderDays);
        o.insert(QStringLiteral("status"), statusText(load.status));
        if (admin) {
            o.insert(QStringLiteral("administrator"), QJsonObject{{QStringLiteral("id"), r.administratorId},
                                                                  {QStringLiteral("name"), admin->name},
                                                                  {QStringLiteral("phone"), admin->phone},
                                                                  {QStringLiteral("mobile"), admin->mobile},
                                                                  {QStringLiteral("fax"), admin->fax},
                                                                  {QStringLiteral("email"), admin->email},
                                                                  {QStringLiteral("address"), admin->address},
                                                                  {QStringLiteral("notes"), admin->notes}});
        } else {
            o.insert(QStringLiteral("administrator"), QJsonValue());
        }
        o.insert(QStringLiteral("localParties"), partiesJson(r.localParties));
        o.insert(QStringLiteral("otherParties"), partiesJson(r.otherParties));
        QJsonArray files;
        for (const LinkedFile &f : r.files)
            files.append(
                QJsonObject{{QStringLiteral("fileName"), f.fileName()}, {QStringLiteral("path"), f.path}});
        o.insert(QStringLiteral("files"), files);
        // trimmed drops the newline that Indented output ends with, because out adds its own.
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
        return;
    }
    // Captions are padded to 20 characters so the values line up in one column.
    auto line = [](const QString &caption, const QString &value) {
        out(caption.leftJustified(20, QLatin1Char(' ')) + QStringLiteral(": ") + value);
    };
    line(QStringLiteral("ID Number"), QString::number(r.id));
    line(QStringLiteral("Revision"), QString::number(revision));
    line(QStringLiteral("Contract Name"), r.name);
    line(QStringLiteral("Status"), statusText(load.status));
    line(QStringLiteral("Serial Number"), r.serial);
    line(QStringLiteral("QTY"), QString::number(r.qty));
    line(QStringLiteral("Category"), r.category);
    line(QStringLiteral("Commencement Date"), r.commencementDate);
    line(QStringLiteral("Termination Date"), r.terminationDate);
    line(QStringLiteral("Review Reminder"), r.reviewReminder ? QStringLiteral("on") : QStringLiteral("off"));
    line(QStringLiteral("Reminder Days"), QString::number(r.reminderDays));
    line(QStringLiteral("Administrator"),
         admin ? QStringLiteral("%1 (ID %2)").arg(admin->name).arg(r.administratorId)
               : ContractMessages::noAdministrator());
    for (const LinkedParty &party : r.localParties)
        line(QStringLiteral("Local Party"), QStringLiteral("%1 (ID %2)").arg(party.name).arg(party.id));
    for (const LinkedParty &party : r.otherParties)
        line(QStringLiteral("Other Party"), QStringLiteral("%1 (ID %2)").arg(party.name).arg(party.id));
    for (const LinkedFile &f : r.files)
        line(QStringLiteral("Linked File"), f.path);
    // Stored CR LF breaks become LF so the terminal shows them as single line breaks.
    line(QStringLiteral("Notes"), QString(r.notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Opens FILE as the window would and runs `body` on the contract ID (-1
// without one); errors become messages and exit 1.
int withContract(const ParsedArgs &args, const std::function<int(Session &, int)> &body)
{
    // The ID is read and checked only if the table declares an ID argument; add declares none and
    // gets -1.
    const bool needsId = args.table().findArgument(QStringLiteral("ID")) != nullptr;
    const int id = needsId ? int(args.whole(QStringLiteral("ID"))) : -1;
    SystemClock clock;
    // Among the tables here, only delete declares --yes; every other subcommand asks its questions
    // on the terminal.
    Session s(args.isSet(QStringLiteral("yes")) ? CliPrompter::Mode::AnswerYes
                                                : CliPrompter::Mode::AskTerminal,
              clock);
    // A failed open returns 1 without printing anything here.
    if (!s.dm.OpenDatabase(args.value(QStringLiteral("FILE"))))
        return Failure;
    try {
        // The existence check is inside the try, so its database errors also become messages.
        if (needsId && !ContractExists(s.dm.ADOConnection(), id)) {
            err(ContractMessages::contractNotFound(id));
            return Failure;
        }
        return body(s, id);
    } catch (const ContractLinkError &e) {
        err(e.messageWithSql());
        return Failure;
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
}

// Applies the options, checks the date order and writes the record. Errors from options or
// register rules propagate as exceptions to withContract's handlers.
int save(Session &s, const ParsedArgs &p, ContractRecord &record)
{
    SystemClock clock;
    // Today's date is used to parse typed dates, to propose a termination date and in the save.
    const QDate today = clock.now().date();
    applyOptions(p, s.dm.ADOConnection(), record, s.dm.Settings().DefContractLifeDays, today);
    // --force only lets a termination date before the commencement date through; it skips no other
    // check.
    if (EndsBeforeItStarts(record) && !p.isSet(QStringLiteral("force"))) {
        err(ContractMessages::endsBeforeStartRefused());
        return Failure;
    }
    // Checked again inside: a party deleted since it was read gets no link.
    SaveContractAtOnce(s.dm.ADOConnection(), record, today);
    return Success;
}

int showContract(const ParsedArgs &args)
{
    return withContract(args, [&](Session &s, int id) {
        SystemClock clock;
        // The revision before the record: a change saved between the two
        // reads makes a later --if-revision refuse, never pass over it.
        const qint64 revision = RecordRevision(s.dm.ADOConnection(), HistoryTable::contracts, id);
        show(s.dm.ADOConnection(), LoadContract(s.dm.ADOConnection(), id, s.dm.Settings(), clock), revision,
             args.isSet(QStringLiteral("json")));
        return int(Success);
    });
}

int addContract(const ParsedArgs &args)
{
    return withContract(args, [&](Session &s, int) {
        // Starts from a record built from the register's settings, before any option is applied.
        ContractRecord record = NewContractRecord(s.dm.Settings());
        const int code = save(s, args, record);
        // The ID left in the record by the save is printed only on success, so a script can read
        // it from stdout.
        if (code == Success)
            out(QString::number(record.id));
        return code;
    });
}

int setContract(const ParsedArgs &args)
{
    return withContract(args, [&](Session &s, int id) {
        SystemClock clock;
        Connection &connection = s.dm.ADOConnection();
        // Rights are checked before the transaction starts, so a refusal opens no transaction.
        RequireChangeRights(connection);
        // Read, checked and written in one transaction that holds the row:
        // another writer's change lands before the read or after the write,
        // and only the fields given here are set.
        Transaction transaction(connection);
        // Fails when the row was deleted after withContract's existence check.
        if (!HoldContract(connection, id))
            throw PctError(ContractMessages::contractGone(id));
        // --force skips the revision check entirely.
        if (args.isSet(QStringLiteral("if-revision")) && !args.isSet(QStringLiteral("force"))) {
            const qint64 expected = args.whole(QStringLiteral("if-revision"));
            // Any field changed since the expected revision refuses the save; the message gives
            // the current revision and the changed fields.
            const QStringList changed = FieldsChangedSince(connection, HistoryTable::contracts, id, expected);
            if (!changed.isEmpty()) {
                err(QStringLiteral("Contract %1 changed since revision %2 (now %3): %4. Nothing was saved; "
                                   "give --force to save anyway.")
                        .arg(id)
                        .arg(expected)
                        .arg(RecordRevision(connection, HistoryTable::contracts, id))
                        .arg(changed.join(QStringLiteral(", "))));
                // Returns before commit, so nothing from this transaction is committed.
                return int(Failure);
            }
        }
        // Loaded only after the row is held, so the options are applied to the state no other
        // writer can change before the commit.
        ContractRecord record = LoadContract(connection, id, s.dm.Settings(), clock).record;
        const int code = save(s, args, record);
        // Commit runs whatever save returned; a refused date order has written nothing by then.
        transaction.commit();
        return code;
    });
}

int deleteContract(const ParsedArgs &args)
{
    return withContract(args, [&](Session &s, int id) {
        SystemClock clock;
        // The record is loaded only so its name can appear in the question.
        const ContractRecord record = LoadContract(s.dm.ADOConnection(), id, s.dm.Settings(), clock).record;
        // Rights are checked before the question, so nobody is asked to confirm a delete that
        // would be refused.
        RequireChangeRights(s.dm.ADOConnection());
        // A refused confirmation prints a note, deletes nothing and exits 1.
        if (!s.prompter.confirm(deleteContractQuestion(record.name))) {
            err(QStringLiteral("Nothing was deleted."));
            return int(Failure);
        }
        DeleteContractRows(s.dm.ADOConnection(), id);
        return int(Success);
    });
}

// Accepts the whole qint64 range, leaving any other limits to the register's rules.
Option wholeField(const QString &name, const QString &valueName, const QString &help)
{
    return Option::whole(name, valueName, help)
        .range(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
        .describedAs(QStringLiteral("a whole number"));
}

// The lowest value lets --admin accept NoAdministrator, while party IDs start at 0; the top is
// int's maximum because the values are cast to int.
Option idOption(const QString &name, const QString &help, qint64 lowest, const QString &what)
{
    return Option::whole(name, QStringLiteral("ID"), help)
        .range(lowest, std::numeric_limits<int>::max())
        .describedAs(what);
}

// The fields add and set share; set changes only those given.
QList<Option> fieldOptions(bool nameNeeded)
{
    // --name is required only for add.
    const Option name =
        Option::text(QStringLiteral("name"), QStringLiteral("N"), QStringLiteral("contract name"));
    return {
        nameNeeded ? name.needed() : name,
        Option::text(QStringLiteral("serial"), QStringLiteral("S"), QStringLiteral("serial number")),
        wholeField(QStringLiteral("qty"), QStringLiteral("Q"), QStringLiteral("quantity")),
        Option::text(QStringLiteral("category"), QStringLiteral("C"), QStringLiteral("category")),
        Option::text(QStringLiteral("notes"), QStringLiteral("T"), QStringLiteral("notes")),
        Option::text(QStringLiteral("commence"), QStringLiteral("DATE"),
                     QStringLiteral("commencement date, typed as in the editor; empty clears it")),
        Option::text(QStringLiteral("terminate"), QStringLiteral("DATE"),
                     QStringLiteral("termination date, typed as in the editor; empty clears it")),
        Option::choice(QStringLiteral("reminder"), {QStringLiteral("on"), QStringLiteral("off")},
                       QStringLiteral("review reminder")),
        wholeField(QStringLiteral("reminder-days"), QStringLiteral("N"),
                   QStringLiteral("days before termination")),
        idOption(QStringLiteral("admin"), QStringLiteral("administrator (-2 for none)"), NoAdministrator,
                 QStringLiteral("an administrator ID")),
        idOption(QStringLiteral("local-party"), QStringLiteral("local party; the list replaces the links"), 0,
                 QStringLiteral("a party ID"))
            .many(),
        idOption(QStringLiteral("other-party"), QStringLiteral("other party; the list replaces the links"), 0,
                 QStringLiteral("a party ID"))
            .many(),
        Option::text(QStringLiteral("file"), QStringLiteral("PATH"),
                     QStringLiteral("linked file; the list replaces the linked files"))
            .many()};
}

// Last on add and set; set's --if-revision comes before it.
Option forceOption()
{
    return Option::flag(QStringLiteral("force"),
                        QStringLiteral("save a termination date before the commencement date, and "
                                       "(set) a contract changed since --if-revision"));
}

CommandTable table(const QString &sub, const QString &summary, bool withId, const QList<Option> &options)
{
    // Each subcommand takes the register first, then the contract ID when withId is set; the ID is
    // capped at int's maximum so the cast in withContract holds.
    QList<Option> arguments{registerArgument()};
    if (withId)
        arguments << Option::whole(QStringLiteral("ID"), QString(), QStringLiteral("the contract's ID"))
                         .range(0, std::numeric_limits<int>::max())
                         .describedAs(QStringLiteral("a contract ID"));
    return {QStringLiteral("contract ") + sub, summary, arguments, options, {}};
}

} // namespace

// Pairs each subcommand's table with its handler; show alone takes --json and delete alone takes
// --yes.
Command contractCommand()
{
    return Command::of({
        {table(QStringLiteral("show"), QStringLiteral("one contract with its links"), true,
               {Option::flag(QStringLiteral("json"), QStringLiteral("print JSON"))}),
         showContract},
        {table(QStringLiteral("add"), QStringLiteral("a new contract; prints its ID"), false,
               fieldOptions(true) << forceOption()),
         addContract},
        {table(QStringLiteral("set"),
               QStringLiteral("changes what is given; a list given replaces that list"), true,
               fieldOptions(false) << Option::whole(
                                          QStringLiteral("if-revision"), QStringLiteral("N"),
                                          QStringLiteral("refuse when the contract changed since revision N "
                                                         "(see show --json)"))
                                          .range(0, std::numeric_limits<qint64>::max())
                                          .describedAs(QStringLiteral("a revision"))
                                   << forceOption()),
         setContract},
        {table(QStringLiteral("delete"), QStringLiteral("a contract with its links"), true,
               {Option::flag(QStringLiteral("yes"), QStringLiteral("delete without asking"))}),
         deleteContract},
    });
}
