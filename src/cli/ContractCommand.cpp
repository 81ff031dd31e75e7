#include "cli/ContractCommand.h"

#include "cli/CliCommon.h"
#include "core/access/Rights.h"
#include "core/contracts/ContractList.h"
#include "core/contracts/ContractRecord.h"
#include "core/contracts/Messages.h"
#include "core/dates/TypedDate.h"
#include "core/platform/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <limits>

namespace {

using namespace Cli;

const QString commandName = QStringLiteral("contract");

int usageError(const QString &problem)
{
    return Cli::usageError(commandName, problem);
}

// The options add and set share; set changes only those given.
struct FieldOptions
{
    QCommandLineOption name{QStringLiteral("name"), QStringLiteral("contract name"), QStringLiteral("N")};
    QCommandLineOption serial{QStringLiteral("serial"), QStringLiteral("serial number"), QStringLiteral("S")};
    QCommandLineOption qty{QStringLiteral("qty"), QStringLiteral("quantity"), QStringLiteral("Q")};
    QCommandLineOption category{QStringLiteral("category"), QStringLiteral("category"), QStringLiteral("C")};
    QCommandLineOption notes{QStringLiteral("notes"), QStringLiteral("notes"), QStringLiteral("T")};
    QCommandLineOption commence{QStringLiteral("commence"), QStringLiteral("commencement date"),
                                QStringLiteral("DATE")};
    QCommandLineOption terminate{QStringLiteral("terminate"), QStringLiteral("termination date"),
                                 QStringLiteral("DATE")};
    QCommandLineOption reminder{QStringLiteral("reminder"), QStringLiteral("review reminder"),
                                QStringLiteral("on|off")};
    QCommandLineOption reminderDays{QStringLiteral("reminder-days"),
                                    QStringLiteral("days before termination"), QStringLiteral("N")};
    QCommandLineOption admin{QStringLiteral("admin"), QStringLiteral("administrator ID (-2 for none)"),
                             QStringLiteral("ID")};
    QCommandLineOption localParty{QStringLiteral("local-party"), QStringLiteral("local party ID"),
                                  QStringLiteral("ID")};
    QCommandLineOption otherParty{QStringLiteral("other-party"), QStringLiteral("other party ID"),
                                  QStringLiteral("ID")};
    QCommandLineOption file{QStringLiteral("file"), QStringLiteral("linked file path"),
                            QStringLiteral("PATH")};

    QList<QCommandLineOption> all() const
    {
        return {name,     serial,       qty,   category,   notes,      commence, terminate,
                reminder, reminderDays, admin, localParty, otherParty, file};
    }
};

bool parseWhole(const QString &text, qint64 &value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// A date option read as the editor reads a typed date; empty clears it.
QString dateOption(const QString &text, QDate today)
{
    if (TypedDate::isBlank(text))
        return {};
    return TypedDate::format(TypedDate::parseOrThrow(text, today));
}

// Applies the options given to the record. Bad option values are usage errors
// (returns false after saying why); rule breaks raise PctError.
bool applyOptions(const FieldOptions &o, const QCommandLineParser &p, Connection &connection,
                  ContractRecord &record, int lifeDays, QDate today)
{
    if (p.isSet(o.name))
        record.name = p.value(o.name);
    if (p.isSet(o.serial))
        record.serial = p.value(o.serial);
    if (p.isSet(o.category))
        record.category = p.value(o.category);
    if (p.isSet(o.notes))
        record.notes = notesWithCrLf(p.value(o.notes));
    for (auto [option, target] :
         {std::pair{&o.qty, &record.qty}, std::pair{&o.reminderDays, &record.reminderDays}}) {
        if (!p.isSet(*option))
            continue;
        if (!parseWhole(p.value(*option), *target)) {
            usageError(QStringLiteral("--%1 takes a whole number").arg(option->names().constFirst()));
            return false;
        }
    }
    if (p.isSet(o.reminder)) {
        const QString v = p.value(o.reminder).toLower();
        if (v != QLatin1String("on") && v != QLatin1String("off")) {
            usageError(QStringLiteral("--reminder takes on or off"));
            return false;
        }
        record.reviewReminder = v == QLatin1String("on");
    }
    if (p.isSet(o.commence)) {
        record.commencementDate = dateOption(p.value(o.commence), today);
        // As in the editor: a new commencement proposes the termination
        // while none is set.
        if (!p.isSet(o.terminate))
            if (auto proposed =
                    ProposeTermination(record.commencementDate, record.terminationDate, lifeDays, today))
                record.terminationDate = *proposed;
    }
    if (p.isSet(o.terminate))
        record.terminationDate = dateOption(p.value(o.terminate), today);
    if (p.isSet(o.admin)) {
        qint64 id = 0;
        if (!parseWhole(p.value(o.admin), id) || id < NoAdministrator ||
            id > std::numeric_limits<int>::max()) {
            usageError(QStringLiteral("--admin takes an administrator ID"));
            return false;
        }
        if (id != NoAdministrator && !LoadAdministratorDetails(connection, int(id)))
            throw PctError(QStringLiteral("There is no administrator with the ID %1.").arg(id));
        record.administratorId = int(id);
    }
    auto partyList = [&](const QCommandLineOption &option, QList<LinkedParty> &list) {
        if (!p.isSet(option))
            return true;
        list.clear();
        for (const QString &value : p.values(option)) {
            qint64 id = 0;
            if (!parseWhole(value, id) || id < 0 || id > std::numeric_limits<int>::max()) {
                usageError(QStringLiteral("--%1 takes a party ID").arg(option.names().constFirst()));
                return false;
            }
            const auto details = LoadPartyDetails(connection, int(id));
            if (!details)
                throw PctError(QStringLiteral("There is no party with the ID %1.").arg(id));
            LinkParty(list, {details->name, int(id)});
        }
        return true;
    };
    if (!partyList(o.localParty, record.localParties) || !partyList(o.otherParty, record.otherParties))
        return false;
    if (p.isSet(o.file)) {
        record.files.clear();
        for (const QString &path : p.values(o.file))
            record.files.append({path});
    }
    return true;
}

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

void show(Connection &connection, const ContractLoad &load, bool json)
{
    const ContractRecord &r = load.record;
    const auto admin = LoadAdministratorDetails(connection, r.administratorId);
    if (json) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), r.id);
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
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
        return;
    }
    auto line = [](const QString &caption, const QString &value) {
        out(caption.leftJustified(20, QLatin1Char(' ')) + QStringLiteral(": ") + value);
    };
    line(QStringLiteral("ID Number"), QString::number(r.id));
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
    line(QStringLiteral("Notes"), QString(r.notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Parses "<sub> FILE [ID] options", opens FILE as the window would and runs
// `body`; errors become messages and exit 1.
int withContract(const QString &sub, const QStringList &args, bool needsId,
                 const QList<QCommandLineOption> &options,
                 const std::function<int(Session &, const QCommandLineParser &, int)> &body,
                 const QCommandLineOption *yesOption = nullptr)
{
    QCommandLineParser parser;
    parser.addOptions(options);
    if (!parser.parse(QStringList{QStringLiteral("pactora-cli")} + args))
        return usageError(parser.errorText());
    const QStringList positional = parser.positionalArguments();
    const int expected = needsId ? 2 : 1;
    if (positional.size() != expected)
        return usageError(needsId ? QStringLiteral("contract %1 needs FILE and ID").arg(sub)
                                  : QStringLiteral("contract %1 needs exactly one FILE").arg(sub));
    int id = -1;
    if (needsId) {
        bool ok = false;
        id = positional.at(1).toInt(&ok);
        if (!ok || id < 0)
            return usageError(QStringLiteral("ID must be a contract ID, not \"%1\"").arg(positional.at(1)));
    }
    SystemClock clock;
    Session s(yesOption && parser.isSet(*yesOption) ? CliPrompter::Mode::AnswerYes
                                                    : CliPrompter::Mode::AskTerminal,
              clock);
    if (!s.dm.OpenDatabase(positional.constFirst()))
        return Failure;
    try {
        if (needsId && !ContractExists(s.dm.ADOConnection, id)) {
            err(ContractMessages::contractNotFound(id));
            return Failure;
        }
        return body(s, parser, id);
    } catch (const ContractLinkError &e) {
        err(e.messageWithSql());
        return Failure;
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
}

int save(Session &s, const FieldOptions &o, const QCommandLineParser &p, ContractRecord &record)
{
    SystemClock clock;
    const QDate today = clock.now().date();
    if (!applyOptions(o, p, s.dm.ADOConnection, record, s.dm.Settings.DefContractLifeDays, today))
        return Usage;
    SaveContract(s.dm.ADOConnection, record, today);
    return Success;
}

} // namespace

int runContractCommand(const QStringList &args)
{
    if (args.isEmpty())
        return usageError(QStringLiteral("contract needs show, add, set or delete"));
    const QString sub = args.constFirst();
    const QStringList rest = args.mid(1);
    SystemClock clock;

    if (sub == QLatin1String("show")) {
        const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("print JSON"));
        return withContract(sub, rest, true, {json}, [&](Session &s, const QCommandLineParser &p, int id) {
            show(s.dm.ADOConnection, LoadContract(s.dm.ADOConnection, id, s.dm.Settings, clock),
                 p.isSet(json));
            return Success;
        });
    }
    if (sub == QLatin1String("add")) {
        const FieldOptions o;
        return withContract(sub, rest, false, o.all(), [&](Session &s, const QCommandLineParser &p, int) {
            if (!p.isSet(o.name))
                return usageError(QStringLiteral("contract add needs --name"));
            ContractRecord record = NewContractRecord(s.dm.Settings);
            const int code = save(s, o, p, record);
            if (code == Success)
                out(QString::number(record.id));
            return code;
        });
    }
    if (sub == QLatin1String("set")) {
        const FieldOptions o;
        return withContract(sub, rest, true, o.all(), [&](Session &s, const QCommandLineParser &p, int id) {
            ContractRecord record = LoadContract(s.dm.ADOConnection, id, s.dm.Settings, clock).record;
            return save(s, o, p, record);
        });
    }
    if (sub == QLatin1String("delete")) {
        const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("delete without asking"));
        return withContract(
            sub, rest, true, {yes},
            [&](Session &s, const QCommandLineParser &, int id) {
                const ContractRecord record =
                    LoadContract(s.dm.ADOConnection, id, s.dm.Settings, clock).record;
                RequireChangeRights(s.dm.ADOConnection);
                if (!s.prompter.confirm(deleteContractQuestion(record.name))) {
                    err(QStringLiteral("Nothing was deleted."));
                    return Failure;
                }
                DeleteContractRows(s.dm.ADOConnection, id);
                return Success;
            },
            &yes);
    }
    return usageError(QStringLiteral("unknown contract command \"%1\"").arg(sub));
}
