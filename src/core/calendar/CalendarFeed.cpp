#include "core/calendar/CalendarFeed.h"

#include "core/Error.h"
#include "core/app/AppInfo.h"
#include "core/contracts/ContractList.h"
#include "core/contracts/ListFilter.h"
#include "core/contracts/Status.h"
#include "core/dates/DayNumber.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterIdentity.h"
#include "core/history/History.h"
#include "core/platform/Clock.h"
#include "core/prefs/UserRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <libical/ical.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

const char registerProperty[] = "X-PACTORA-REGISTER";
const char sinceProperty[] = "X-PACTORA-CANCELLED-SINCE";

struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The component's text as libical writes it (folded, escaped, CRLF).
QByteArray componentText(icalcomponent *c)
{
    char *text = icalcomponent_as_ical_string_r(c);
    if (!text)
        throw PctError(QCoreApplication::translate("Calendar", "The calendar could not be written: %1")
                           .arg(QString::fromUtf8(icalerror_strerror(icalerrno))));
    QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

icaltimetype dateValue(qint64 day)
{
    qint64 year = 0;
    int month = 0;
    int dayOfMonth = 0;
    DayNumber::toCivil(day, &year, &month, &dayOfMonth);
    icaltimetype t = icaltime_null_date();
    t.year = int(year);
    t.month = month;
    t.day = dayOfMonth;
    return t;
}

icaltimetype utcValue(const QDateTime &instant)
{
    return icaltime_from_timet_with_zone(time_t(instant.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// iCalendar has one line break; a stored CR LF or lone CR becomes it.
QByteArray text(QString value)
{
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return value.toUtf8();
}

void addX(icalcomponent *c, const char *name, const QString &value)
{
    icalproperty *p = icalproperty_new_x(text(value).constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

int sequenceOf(qint64 revision)
{
    return int(qBound(qint64(0), revision, qint64(INT_MAX)));
}

// The latest change of each contract: its revision and when it was made.
struct Revision
{
    qint64 id = 0;
    QDateTime at;
};

QHash<int, Revision> contractRevisions(Connection &connection)
{
    QHash<int, Revision> revisions;
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(QStringLiteral("SELECT RecordID, MAX(ID) AS Revision, MAX(ChangedAt) AS LastChanged "
                                "FROM tblHistory WHERE TableName = :TableName GROUP BY RecordID"));
    query.setParam(QStringLiteral("TableName"), HistoryTable::contracts);
    query.open();
    for (query.first(); !query.eof(); query.next())
        revisions.insert(query.field(QStringLiteral("RecordID")).asInteger(),
                         {qint64(query.field(QStringLiteral("Revision")).asFloat()),
                          query.field(QStringLiteral("LastChanged")).asDateTime()});
    return revisions;
}

// The IDs of the contracts whose termination date is stored at all: one that
// the list reads as Null did not read.
QSet<int> contractsWithStoredTermination(Connection &connection)
{
    QSet<int> ids;
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(QStringLiteral("SELECT ID FROM tblContracts WHERE TerminationDate IS NOT NULL"));
    query.open();
    for (query.first(); !query.eof(); query.next())
        ids.insert(query.field(QStringLiteral("ID")).asInteger());
    return ids;
}

struct EventWriter
{
    const CalendarOptions &options;
    QString registerId;
    icaltimetype stamp;
    QByteArray out;

    Component event(int contractId, const QString &kind, qint64 day, const QString &summary,
                    qint64 revision) const
    {
        Component e(icalcomponent_new_vevent());
        icalcomponent_add_property(
            e.get(), icalproperty_new_uid(CalendarUid(registerId, contractId, kind).toUtf8().constData()));
        icalcomponent_add_property(e.get(), icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(e.get(), icalproperty_new_dtstart(dateValue(day)));
        icalcomponent_add_property(e.get(), icalproperty_new_dtend(dateValue(day + 1)));
        icalcomponent_add_property(e.get(), icalproperty_new_summary(text(summary).constData()));
        icalcomponent_add_property(e.get(), icalproperty_new_sequence(sequenceOf(revision)));
        return e;
    }

    void live(int contractId, const QString &kind, qint64 day, const QString &summary,
              const QString &description, const Revision &revision)
    {
        Component e = event(contractId, kind, day, summary, revision.id);
        if (revision.at.isValid())
            icalcomponent_add_property(e.get(), icalproperty_new_lastmodified(utcValue(revision.at)));
        const QByteArray describe = text(description);
        icalcomponent_add_property(e.get(), icalproperty_new_description(describe.constData()));
        icalcomponent_add_property(e.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        // The morning of the day, then the mornings of the days before.
        QList<int> days{0};
        days << options.alarmDaysBefore;
        const QByteArray alarmText = text(summary);
        for (const int before : days) {
            icalcomponent *alarm = icalcomponent_new_valarm();
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(alarm, icalproperty_new_description(alarmText.constData()));
            icaltriggertype trigger;
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_from_int(options.alarmHour * 3600 - before * 86400);
            icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
            icalcomponent_add_component(e.get(), alarm);
        }
        out += componentText(e.get());
    }

    void cancelled(int contractId, const QString &kind, qint64 day, const QString &summary, qint64 revision)
    {
        Component e = event(contractId, kind, day, summary, revision);
        icalcomponent_add_property(e.get(), icalproperty_new_status(ICAL_STATUS_CANCELLED));
        out += componentText(e.get());
    }
};

QString endsSummary(const QString &name)
{
    return QCoreApplication::translate("Calendar", "Ends: %1").arg(name);
}

QString reviewSummary(const QString &name)
{
    return QCoreApplication::translate("Calendar", "Review: %1").arg(name);
}

QString partyNames(const std::vector<const PartyRecord *> &parties)
{
    QStringList names;
    for (const PartyRecord *p : parties)
        names << p->name;
    return names.join(QStringLiteral("; "));
}

QString describe(const ContractList &list, int rowIndex, const CalendarOptions &options)
{
    const ContractRow &row = list.row(rowIndex);
    QStringList lines;
    const auto line = [&](const QString &label, const QString &value) {
        if (!value.isEmpty())
            lines << label + QStringLiteral(": ") + value;
    };
    line(QCoreApplication::translate("Calendar", "Status"), contractStatusWord(row.status));
    if (const AdministratorRecord *a = list.joinedAdministrator(rowIndex))
        line(QCoreApplication::translate("Calendar", "Administrator"), a->name);
    if (list.hasDetails()) {
        line(QCoreApplication::translate("Calendar", "Other parties"), partyNames(list.otherParties(row.id)));
        line(QCoreApplication::translate("Calendar", "Local parties"), partyNames(list.localParties(row.id)));
    }
    line(QCoreApplication::translate("Calendar", "Serial"), row.serial);
    line(QCoreApplication::translate("Calendar", "Category"), list.category(rowIndex));
    QString notes = row.notes;
    if (notes.size() > options.notesLength)
        notes = notes.left(options.notesLength) + QChar(0x2026);
    line(QCoreApplication::translate("Calendar", "Notes"), notes);
    lines << (options.registerName.isEmpty()
                  ? QCoreApplication::translate("Calendar", "Contract %1").arg(row.id)
                  : QCoreApplication::translate("Calendar", "Contract %1 in the register %2")
                        .arg(row.id)
                        .arg(options.registerName));
    return lines.join(QLatin1Char('\n'));
}

bool hasEnds(const ContractRow &row)
{
    return !row.isNull(ListField::TerminationDate);
}

std::optional<qint64> reviewDay(const ContractRow &row)
{
    if (!hasEnds(row))
        return std::nullopt;
    const std::optional<qint64> start = reviewStartsAt(row.termination, row.reviewReminder, row.reminderDays);
    if (!start)
        return std::nullopt;
    return DayNumber::dayOf(*start);
}

qint64 dayOfInstant(const QDateTime &instant)
{
    return DayNumber::dayOf(DayNumber::msecsFromDateTime(instant));
}

// A day from a date the history holds as text ("2024-06-01"); none when empty.
std::optional<qint64> historyDay(const QString &value)
{
    const QDate date = QDate::fromString(value, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return dayOfInstant(date.startOfDay());
}

// The cancellations for what the history since `since` removed: contracts
// deleted, and termination dates or reminders taken off contracts that have
// no such event now.
void writeCancellations(Connection &connection, const ContractList &list, const QHash<int, int> &rowById,
                        const QSet<QString> &liveUids, const QDateTime &since, EventWriter &writer,
                        CalendarReport &report)
{
    struct Removal
    {
        qint64 revision = 0;
        QDateTime at;
        QString name;
        std::optional<qint64> day; // the date the event stood on
        bool deleted = false;
        bool ends = false;
        bool review = false;
    };
    QHash<int, Removal> removals;
    // Newest first: the first row of a contract is its latest change.
    for (const HistoryEntry &h : LoadHistory(connection, HistoryTable::contracts, -1, since)) {
        const bool termination = h.field == QLatin1String("TerminationDate");
        const bool reminder =
            h.field == QLatin1String("ReviewReminder") || h.field == QLatin1String("ReminderDaysBefore");
        const bool deleted = h.action == HistoryAction::remove;
        if (!termination && !reminder && !deleted)
            continue;
        Removal &r = removals[h.recordId];
        if (r.revision == 0) {
            r.revision = h.id;
            r.at = h.changedAt;
        }
        r.deleted = r.deleted || deleted;
        if (deleted)
            r.name = h.oldValue;
        r.ends = r.ends || termination;
        r.review = r.review || termination || reminder;
        if (termination && !h.oldValue.isEmpty())
            r.day = historyDay(h.oldValue);
    }
    for (auto it = removals.begin(); it != removals.end(); ++it) {
        const int id = it.key();
        Removal &r = it.value();
        const auto row = rowById.constFind(id);
        bool ends = r.ends;
        bool review = r.review;
        if (r.deleted && row == rowById.constEnd()) {
            ends = review = true;
            // The date it had, from the earlier history when the window holds none.
            if (!r.day) {
                for (const HistoryEntry &h : LoadHistory(connection, HistoryTable::contracts, id)) {
                    if (h.field == QLatin1String("TerminationDate") && !h.newValue.isEmpty()) {
                        r.day = historyDay(h.newValue);
                        break;
                    }
                }
            }
        } else if (row != rowById.constEnd()) {
            r.name = list.row(row.value()).name;
        } else {
            continue;
        }
        const qint64 day = r.day.value_or(dayOfInstant(r.at));
        const auto cancel = [&](const QString &kind, const QString &summary) {
            if (liveUids.contains(CalendarUid(writer.registerId, id, kind)))
                return;
            if (row != rowById.constEnd()) {
                const ContractRow &c = list.row(row.value());
                // The contract still has such a date: only filtered out, not removed.
                if ((kind == CalendarKind::ends && hasEnds(c)) ||
                    (kind == CalendarKind::review && reviewDay(c)))
                    return;
            }
            writer.cancelled(id, kind, day, summary, r.revision);
            ++report.cancelled;
        };
        if (ends)
            cancel(CalendarKind::ends, endsSummary(r.name));
        if (review)
            cancel(CalendarKind::review, reviewSummary(r.name));
    }
}

// The instant the cancellations of the feed at `path` start from, when it is
// a feed of the register `registerId`.
std::optional<QDateTime> previousSince(const QString &path, const QString &registerId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The calendar's own properties come before its first event.
    QByteArray head;
    while (!file.atEnd() && head.size() < 65536) {
        const QByteArray line = file.readLine(65536);
        if (line.startsWith("BEGIN:VEVENT"))
            break;
        head += line;
    }
    if (!head.startsWith("BEGIN:VCALENDAR"))
        return std::nullopt;
    head += "END:VCALENDAR\r\n";
    Component calendar(icalparser_parse_string(head.constData()));
    if (!calendar)
        return std::nullopt;
    QString foundRegister;
    QDateTime since;
    for (icalproperty *p = icalcomponent_get_first_property(calendar.get(), ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar.get(), ICAL_X_PROPERTY)) {
        const QByteArray name = icalproperty_get_x_name(p);
        const char *value = icalproperty_get_x(p);
        if (!value)
            continue;
        if (name == registerProperty)
            foundRegister = QString::fromUtf8(value);
        else if (name == sinceProperty)
            since = QDateTime::fromString(QString::fromUtf8(value), Qt::ISODate);
    }
    if (foundRegister != registerId || !since.isValid())
        return std::nullopt;
    return since;
}

} // namespace

QString CalendarUid(const QString &registerId, int contractId, const QString &kind)
{
    return QStringLiteral("contract-%1-%2@%3.pactora").arg(contractId).arg(kind, registerId);
}

std::optional<QList<int>> ParseAlarmDays(const QString &text)
{
    QList<int> days;
    if (text.trimmed().isEmpty())
        return days;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int day = part.trimmed().toInt(&ok);
        if (!ok || day < 1 || day > 366)
            return std::nullopt;
        if (!days.contains(day))
            days << day;
    }
    return days;
}

QByteArray BuildCalendarFeed(Connection &connection, const ContractList &list, const CalendarOptions &options,
                             const QDateTime &now, const QDateTime &cancelledSince, bool cancel,
                             CalendarReport *report)
{
    CalendarReport counts;
    const QString registerId = RegisterIdentity(connection);
    if (registerId.isEmpty())
        throw PctError(QCoreApplication::translate(
            "Calendar", "The register has no identity for its calendar; open it to upgrade it first."));

    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(
        calendar.get(),
        icalproperty_new_prodid(QStringLiteral("-//%1//%2 %3//EN")
                                    .arg(AppInfo::makerName(), AppInfo::productName(), AppInfo::AppVersion())
                                    .toUtf8()
                                    .constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    addX(calendar.get(), "X-WR-CALNAME", QStringLiteral("Pactora: ") + options.registerName);
    addX(calendar.get(), registerProperty, registerId);
    if (cancelledSince.isValid())
        addX(calendar.get(), sinceProperty, cancelledSince.toUTC().toString(Qt::ISODate));
    // The events go between the calendar's properties and its end, each written by libical.
    const QByteArray whole = componentText(calendar.get());
    const QByteArray end = QByteArrayLiteral("END:VCALENDAR\r\n");
    if (!whole.endsWith(end))
        throw PctError(QCoreApplication::translate("Calendar", "The calendar could not be written."));

    EventWriter writer{options, registerId, utcValue(now), whole.left(whole.size() - end.size())};
    const QHash<int, Revision> revisions = contractRevisions(connection);
    const QSet<int> stored = contractsWithStoredTermination(connection);
    QSet<QString> liveUids;
    QHash<int, int> rowById;
    rowById.reserve(list.rowCount());
    for (int i = 0; i < list.rowCount(); ++i)
        if (!list.row(i).isNull(ListField::ContractID))
            rowById.insert(list.row(i).id, i);

    for (const int rowIndex : list.shownRows()) {
        const ContractRow &row = list.row(rowIndex);
        if (options.administratorId &&
            (row.isNull(ListField::AdministratorID) || row.administratorId != *options.administratorId))
            continue;
        if (!hasEnds(row)) {
            if (stored.contains(row.id))
                ++counts.unreadableDates;
            continue;
        }
        const Revision revision = revisions.value(row.id);
        const QString description = describe(list, rowIndex, options);
        writer.live(row.id, CalendarKind::ends, DayNumber::dayOf(row.termination), endsSummary(row.name),
                    description, revision);
        liveUids.insert(CalendarUid(registerId, row.id, CalendarKind::ends));
        ++counts.endEvents;
        if (const std::optional<qint64> day = reviewDay(row)) {
            writer.live(row.id, CalendarKind::review, *day, reviewSummary(row.name), description, revision);
            liveUids.insert(CalendarUid(registerId, row.id, CalendarKind::review));
            ++counts.reviewEvents;
        }
        ++counts.contracts;
    }
    if (cancel && cancelledSince.isValid())
        writeCancellations(connection, list, rowById, liveUids, cancelledSince, writer, counts);
    writer.out += end;
    if (report)
        *report = counts;
    return std::move(writer.out);
}

CalendarReport ExportCalendar(Connection &connection, const ContractList &list, const QString &path,
                              const CalendarOptions &options, const Clock &clock)
{
    const QDateTime now = clock.now();
    // A fresh feed cancels nothing; one written over a feed of the register
    // goes on cancelling what went since that one started.
    QDateTime since = now;
    bool cancel = false;
    if (!options.full) {
        if (const std::optional<QDateTime> previous = previousSince(path, RegisterIdentity(connection))) {
            since = *previous;
            cancel = true;
        }
    }
    CalendarReport report;
    const QByteArray feed = BuildCalendarFeed(connection, list, options, now, since, cancel, &report);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(feed) != feed.size() || !file.commit())
        throw PctError(
            QCoreApplication::translate("Calendar", "The calendar could not be written to \"%1\": %2")
                .arg(path, file.errorString()),
            ErrorType::os());
    return report;
}

CalendarReport RefreshCalendarFile(Connection &connection, const QString &path,
                                   const CalendarOptions &options, const Clock &clock)
{
    ContractList list;
    list.setStatusChoice(StatusChoice::All);
    list.load(connection, clock, ContractList::Load::WithDetails);
    return ExportCalendar(connection, list, path, options, clock);
}

QString CalendarRegisterName(const QString &registerAddress)
{
    return RegisterAddress::isServerText(registerAddress) ? RegisterAddress(registerAddress).shown()
                                                          : QFileInfo(registerAddress).fileName();
}

QString RefreshKeptCalendar(Connection &connection, const QString &registerAddress, UserRegistry &registry,
                            const Clock &clock, CalendarReport *report)
{
    const QString path = registry.ReadCalendarFile(registerAddress);
    if (path.isEmpty())
        return {};
    CalendarOptions options;
    options.alarmDaysBefore = ParseAlarmDays(registry.ReadCalendarAlarmDays()).value_or(QList<int>{7});
    options.registerName = CalendarRegisterName(registerAddress);
    const CalendarReport written = RefreshCalendarFile(connection, path, options, clock);
    if (report)
        *report = written;
    return path;
}
