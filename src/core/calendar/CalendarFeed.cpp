/*
 * Writes an iCalendar feed of contract dates with libical: one event on each contract's
 * termination day and, when a review reminder applies, a review event, each carrying alarms.
 * WriteCalendarFeed streams the calendar header first, then the events, built in blocks on two
 * threads. Next come cancellation events taken from the change history, and finally the closing
 * line. ExportCalendar wraps this in a QSaveFile and reads any earlier feed at the same path to
 * learn from when to cancel. RefreshCalendarFile and RefreshKeptCalendar load the full list and
 * the stored settings before exporting.
 */
#include "core/calendar/CalendarFeed.h"

#include "core/Error.h"
#include "core/app/AppInfo.h"
#include "core/contracts/ContractList.h"
#include "core/contracts/ListFilter.h"
#include "core/contracts/Status.h"
#include "core/dates/DateText.h"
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
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// These are the calendar's own properties: the register's identity, and the instant from which
// removals are cancelled. previousSince reads both back from an earlier feed.
const char registerProperty[] = "X-PACTORA-REGISTER";
const char sinceProperty[] = "X-PACTORA-CANCELLED-SINCE";

// This deleter lets Component free a whole component tree, with its properties and nested alarms,
// when the Component goes out of scope.
struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The component's text as libical writes it (folded, escaped, CRLF).
QByteArray componentText(icalcomponent *c)
{
    // The _r variant returns a buffer the caller owns; it is copied into the QByteArray and then
    // freed with icalmemory_free_buffer.
    char *text = icalcomponent_as_ical_string_r(c);
    // A null result is reported with libical's last error text.
    if (!text)
        throw PctError(QCoreApplication::translate("Calendar", "The calendar could not be written: %1")
                           .arg(QString::fromUtf8(icalerror_strerror(icalerrno))));
    QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

// icaltime_null_date marks the value as date-only, so it is written as an all-day DATE with no
// time or zone.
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
    // Only whole seconds are kept, so milliseconds are dropped.
    return icaltime_from_timet_with_zone(time_t(instant.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// iCalendar has one line break; a stored CR LF or lone CR becomes it.
QByteArray text(QString value)
{
    // Example: "a\r\nb\rc" becomes "a\nb\nc"; CR LF is replaced first so that it does not turn
    // into two breaks.
    if (value.contains(QLatin1Char('\r'))) {
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return value.toUtf8();
}

// A live event by its contract and kind, for the cancellations to pass over.
qint64 liveKey(int contractId, const QString &kind)
{
    // Doubling the id and adding 1 for a review keeps the two keys of one contract apart: contract
    // 7 gives 14 for its ends event and 15 for its review event.
    return qint64(contractId) * 2 + (kind == CalendarKind::review ? 1 : 0);
}

void addX(icalcomponent *c, const char *name, const QString &value)
{
    icalproperty *p = icalproperty_new_x(text(value).constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

int sequenceOf(qint64 revision)
{
    // SEQUENCE is an int, so a history id beyond INT_MAX is clamped instead of wrapping, and a
    // negative id becomes 0.
    return int(qBound(qint64(0), revision, qint64(INT_MAX)));
}

// The latest change of each contract: its revision and when it was made.
struct Revision
{
    // The ID of the newest history row, which becomes the events' SEQUENCE.
    qint64 id = 0;
    std::optional<qint64> at; // milliseconds, see DayNumber.h
};

QHash<int, Revision> contractRevisions(Connection &connection)
{
    QHash<int, Revision> revisions;
    Query query(connection);
    QueryCloser closer{query};
    // There is one row per contract; MAX(ID) and MAX(ChangedAt) are each the largest value of
    // their own column.
    query.setSql(QStringLiteral("SELECT RecordID, MAX(ID) AS Revision, MAX(ChangedAt) AS LastChanged "
                                "FROM tblHistory WHERE TableName = :TableName GROUP BY RecordID"));
    query.setParam(QStringLiteral("TableName"), HistoryTable::contracts);
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        Revision r{qint64(query.field(QStringLiteral("Revision")).asFloat()), std::nullopt};
        const Field changed = query.field(QStringLiteral("LastChanged"));
        qint64 msecs = 0;
        // The stored text read at once; a server's date-time through Qt.
        if (DateText::parse(changed.asString(), &msecs)) {
            r.at = msecs;
        } else if (const QDateTime at = changed.asDateTime(); at.isValid()) {
            r.at = DayNumber::msecsFromDateTime(at);
        }
        // A contract with no history has no entry, so revisions.value later gives revision 0 and
        // no time for it.
        revisions.insert(query.field(QStringLiteral("RecordID")).asInteger(), r);
    }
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

// Writes events as libical gives their text. Live events
// reuse one component whose values change from event to event: a feed of
// many contracts spends its time on the text, not on making components.
class EventWriter
{
public:
    // Builds the reusable event once. It keeps pointers to the UID, dates, summary, sequence and
    // description so that live can overwrite them. The DTSTAMP stays fixed for the whole feed, and
    // the event is marked transparent so it does not block time.
    EventWriter(const CalendarOptions &options, QString registerId, icaltimetype stamp)
        : m_registerId(std::move(registerId)), m_stamp(stamp), m_live(icalcomponent_new_vevent())
    {
        icalcomponent *e = m_live.get();
        m_uid = add(e, icalproperty_new_uid(""));
        add(e, icalproperty_new_dtstamp(stamp));
        m_start = add(e, icalproperty_new_dtstart(dateValue(0)));
        m_end = add(e, icalproperty_new_dtend(dateValue(1)));
        m_summary = add(e, icalproperty_new_summary(""));
        m_sequence = add(e, icalproperty_new_sequence(0));
        m_description = add(e, icalproperty_new_description(""));
        add(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        // The morning of the day, then the mornings of the days before.
        QList<int> days{0};
        // The same-day alarm always comes first, and each entry of alarmDaysBefore adds one more
        // alarm.
        days << options.alarmDaysBefore;
        for (const int before : days) {
            icalcomponent *alarm = icalcomponent_new_valarm();
            add(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            m_alarmTexts.push_back(add(alarm, icalproperty_new_description("")));
            icaltriggertype trigger;
            trigger.time = icaltime_null_time();
            // The trigger is an offset from the day's midnight start; with alarmHour 9 and 7 days
            // before, 9*3600 - 7*86400 = -572400 seconds, which is 9:00 a week earlier.
            trigger.duration = icaldurationtype_from_int(options.alarmHour * 3600 - before * 86400);
            add(alarm, icalproperty_new_trigger(trigger));
            // The alarm now belongs to the event and is freed with it.
            icalcomponent_add_component(e, alarm);
        }
    }

    const QString &registerId() const { return m_registerId; }

    void live(int contractId, const QString &kind, qint64 day, const QString &summary,
              const QByteArray &description, qint64 revision, std::optional<qint64> modified)
    {
        // Every property that varies is overwritten, so no value carries over from the previous
        // contract's event.
        icalproperty_set_uid(m_uid, CalendarUid(m_registerId, contractId, kind).toUtf8().constData());
        icalproperty_set_dtstart(m_start, dateValue(day));
        icalproperty_set_dtend(m_end, dateValue(day + 1));
        const QByteArray summaryText = text(summary);
        icalproperty_set_summary(m_summary, summaryText.constData());
        icalproperty_set_sequence(m_sequence, sequenceOf(revision));
        icalproperty_set_description(m_description, description.constData());
        // Each alarm shows the summary text, for example "Ends: Lease".
        for (icalproperty *alarmText : m_alarmTexts)
            icalproperty_set_description(alarmText, summaryText.constData());
        // LAST-MODIFIED exists only when the history gave a time, so it is added for this single
        // write and removed afterwards, which keeps the shared component free of stale values.
        icalproperty *lastModified = nullptr;
        if (modified) {
            lastModified = icalproperty_new_lastmodified(utcValue(DayNumber::dateTimeFromMsecs(*modified)));
            icalcomponent_add_property(m_live.get(), lastModified);
        }
        write(m_live.get());
        if (lastModified) {
            // Removing a property does not free it, hence the explicit free.
            icalcomponent_remove_property(m_live.get(), lastModified);
            icalproperty_free(lastModified);
        }
    }

    // Each cancellation builds its own component, which is freed on return; it carries the UID the
    // live event had and STATUS:CANCELLED, so a calendar that merges events by UID can drop the
    // earlier one.
    void cancelled(int contractId, const QString &kind, qint64 day, const QString &summary, qint64 revision)
    {
        Component e(icalcomponent_new_vevent());
        add(e.get(), icalproperty_new_uid(CalendarUid(m_registerId, contractId, kind).toUtf8().constData()));
        add(e.get(), icalproperty_new_dtstamp(m_stamp));
        add(e.get(), icalproperty_new_dtstart(dateValue(day)));
        add(e.get(), icalproperty_new_dtend(dateValue(day + 1)));
        add(e.get(), icalproperty_new_summary(text(summary).constData()));
        add(e.get(), icalproperty_new_sequence(sequenceOf(revision)));
        add(e.get(), icalproperty_new_status(ICAL_STATUS_CANCELLED));
        write(e.get());
    }

    // This public write appends text that is already prepared; the private overload turns a
    // component into text first.
    void write(const QByteArray &bytes) { m_text += bytes; }
    // The text written since the last call.
    QByteArray take() { return std::exchange(m_text, QByteArray()); }

private:
    static icalproperty *add(icalcomponent *c, icalproperty *p)
    {
        icalcomponent_add_property(c, p);
        return p;
    }
    void write(icalcomponent *c) { write(componentText(c)); }

    QString m_registerId;
    icaltimetype m_stamp;
    QByteArray m_text;
    // m_live owns the reused event, and the raw property pointers below point into it and stay
    // valid as long as it lives.
    Component m_live;
    icalproperty *m_uid = nullptr;
    icalproperty *m_start = nullptr;
    icalproperty *m_end = nullptr;
    icalproperty *m_summary = nullptr;
    icalproperty *m_sequence = nullptr;
    icalproperty *m_description = nullptr;
    // There is one description property per alarm, in the order the alarms were added.
    std::vector<icalproperty *> m_alarmTexts;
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

// The captions of the description, translated once for every contract.
struct DescriptionLabels
{
    // label appends ": " to each caption, so a line reads "Status: value".
    QString status = label(QCoreApplication::translate("Calendar", "Status"));
    QString administrator = label(QCoreApplication::translate("Calendar", "Administrator"));
    QString otherParties = label(QCoreApplication::translate("Calendar", "Other parties"));
    QString localParties = label(QCoreApplication::translate("Calendar", "Local parties"));
    QString serial = label(QCoreApplication::translate("Calendar", "Serial"));
    QString category = label(QCoreApplication::translate("Calendar", "Category"));
    QString notes = label(QCoreApplication::translate("Calendar", "Notes"));
    // where and contract keep their %1 and %2 placeholders for the contract ID and the register
    // name.
    QString where = QCoreApplication::translate("Calendar", "Contract %1 in the register %2");
    QString contract = QCoreApplication::translate("Calendar", "Contract %1");
    // Formatting the summaries with a literal "%1" yields translated templates that are filled
    // with arg for each contract.
    QString ends = endsSummary(QStringLiteral("%1"));
    QString review = reviewSummary(QStringLiteral("%1"));

    static QString label(const QString &caption) { return caption + QStringLiteral(": "); }
};

QByteArray describe(const ContractList &list, int rowIndex, const CalendarOptions &options,
                    const DescriptionLabels &labels)
{
    const ContractRow &row = list.row(rowIndex);
    QString out;
    // An empty value drops its whole line, caption included.
    const auto line = [&](const QString &label, const QString &value) {
        if (value.isEmpty())
            return;
        out += label;
        out += value;
        out += QLatin1Char('\n');
    };
    line(labels.status, contractStatusWord(row.status));
    // The administrator is shown only when the list has joined one for this row.
    if (const AdministratorRecord *a = list.joinedAdministrator(rowIndex))
        line(labels.administrator, a->name);
    // Party names exist only when the list was loaded with details.
    if (list.hasDetails()) {
        line(labels.otherParties, partyNames(list.otherParties(row.id)));
        line(labels.localParties, partyNames(list.localParties(row.id)));
    }
    line(labels.serial, row.serial);
    line(labels.category, list.category(rowIndex));
    // Notes longer than notesLength are cut and end with an ellipsis; a length of 5 turns "Renewal
    // terms" into "Renew…".
    if (row.notes.size() > options.notesLength)
        line(labels.notes, row.notes.left(options.notesLength) + QChar(0x2026));
    else
        line(labels.notes, row.notes);
    // The last line names the contract, and adds the register when the register has a name.
    out += options.registerName.isEmpty() ? labels.contract.arg(row.id)
                                          : labels.where.arg(row.id).arg(options.registerName);
    // The text goes through text() so that stored CR LF breaks become LF.
    return text(out);
}

bool hasEnds(const ContractRow &row)
{
    // A Null termination date, including one the list could not read, means there is no ends
    // event.
    return !row.isNull(ListField::TerminationDate);
}

std::optional<qint64> reviewDay(const ContractRow &row)
{
    if (!hasEnds(row))
        return std::nullopt;
    // Without a start from reviewStartsAt there is no review event, even when a termination date
    // exists.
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
    // The day is taken at local midnight of that date.
    return dayOfInstant(date.startOfDay());
}

// The cancellations for what the history since `since` removed: contracts
// deleted, and termination dates or reminders taken off contracts that have
// no such event now.
// The last value the history gives a contract's field, newest first; none
// when it never recorded the field.
std::optional<QString> lastValue(const QList<HistoryEntry> &history, const QString &field)
{
    // History comes newest first, so the first matching entry that is not a removal holds the
    // latest value.
    for (const HistoryEntry &h : history)
        if (h.field == field && h.action != HistoryAction::remove)
            return h.newValue;
    return std::nullopt;
}

// The cancellations for what the history since `since` removed from the
// feed's contracts: contracts deleted, and termination dates or reminders
// taken off contracts the feed shows. A deleted contract's last recorded
// administrator and category must pass the feed's filters of them (its
// status and the search text cannot be known any more); its review event
// is cancelled when its reminder was last on.
void writeCancellations(Connection &connection, const ContractList &list, const QHash<int, int> &rowById,
                        const QSet<int> &shownIds, const QSet<qint64> &liveUids, const QDateTime &since,
                        const CalendarOptions &options, EventWriter &writer, CalendarReport &report)
{
    // Gathers what a contract's history rows inside the window say about it.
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
    // In the order of the contracts' IDs, so that two feeds of one moment agree.
    std::map<int, Removal> removals;
    // Newest first: the first row of a contract is its latest change.
    for (const HistoryEntry &h : LoadHistory(connection, HistoryTable::contracts, -1, since)) {
        // Only these three kinds of change can take an event away.
        const bool termination = h.field == QLatin1String("TerminationDate");
        const bool reminder =
            h.field == QLatin1String("ReviewReminder") || h.field == QLatin1String("ReminderDaysBefore");
        const bool deleted = h.action == HistoryAction::remove;
        if (!termination && !reminder && !deleted)
            continue;
        Removal &r = removals[h.recordId];
        // The first row seen is the newest, so its ID and time become the cancellation's revision
        // and its fallback date.
        if (r.revision == 0) {
            r.revision = h.id;
            r.at = h.changedAt;
        }
        r.deleted = r.deleted || deleted;
        // For a deletion, the entry's old value is taken as the contract's name.
        if (deleted)
            r.name = h.oldValue;
        r.ends = r.ends || termination;
        // A changed termination date affects both events, because the review date is derived from
        // it.
        r.review = r.review || termination || reminder;
        // Rows come newest first, so the oldest termination row that has an old value sets day
        // last, giving the date from before the window.
        if (termination && !h.oldValue.isEmpty())
            r.day = historyDay(h.oldValue);
    }
    for (auto &removal : removals) {
        // Named apart: lambdas below capture them, which bindings cannot be.
        const int id = removal.first;
        Removal &r = removal.second;
        const auto row = rowById.constFind(id);
        bool ends = r.ends;
        bool review = r.review;
        // A deleted contract that is gone from the list is filtered by the administrator and
        // category last recorded in its full history.
        if (r.deleted && row == rowById.constEnd()) {
            const QList<HistoryEntry> history = LoadHistory(connection, HistoryTable::contracts, id);
            const QString administrator =
                lastValue(history, QStringLiteral("AdministratorID")).value_or(QString());
            const QString category = lastValue(history, QStringLiteral("Category")).value_or(QString());
            // The comparison is between texts, because the history keeps values as strings.
            if (options.administratorId && administrator != QString::number(*options.administratorId))
                continue;
            // As the list compares it: the text as stored, blanks alone no filter.
            if (!list.categoryFilter().trimmed().isEmpty() && category != list.categoryFilter())
                continue;
            // A deletion removes the ends event whatever changed, and removes the review event
            // only when its reminder was last "true".
            ends = true;
            review = lastValue(history, QStringLiteral("ReviewReminder")).value_or(QString()) ==
                     QLatin1String("true");
            // The date it had, from the earlier history when the window holds none.
            if (!r.day) {
                if (const std::optional<QString> last = lastValue(history, QStringLiteral("TerminationDate")))
                    r.day = historyDay(*last);
            }
        } else if (row != rowById.constEnd() && shownIds.contains(id)) {
            // For a contract that is still listed and shown, its current name is used.
            r.name = list.row(row.value()).name;
        } else {
            // This covers a contract that is listed but filtered out, or not deleted and absent
            // from the list: it gets no cancellation.
            continue;
        }
        // Without a recorded old date, the event is placed on the day of the newest change.
        const qint64 day = r.day.value_or(dayOfInstant(r.at));
        const auto cancel = [&](const QString &kind, const QString &summary) {
            // An event that was written live in this feed is never also cancelled.
            if (liveUids.contains(liveKey(id, kind)))
                return;
            if (row != rowById.constEnd()) {
                const ContractRow &c = list.row(row.value());
                // The contract still has such a date, which did not read.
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
    // A failure to open or parse the file means there is no previous feed, so the caller treats
    // the export as a fresh one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The calendar's own properties come before its first event.
    QByteArray head;
    // Only lines up to the first event are read, stopping at about 64 KiB, so a large feed is
    // never parsed whole.
    while (!file.atEnd() && head.size() < 65536) {
        const QByteArray line = file.readLine(65536);
        if (line.startsWith("BEGIN:VEVENT"))
            break;
        head += line;
    }
    if (!head.startsWith("BEGIN:VCALENDAR"))
        return std::nullopt;
    // Appending the closing line turns the cut text into a complete calendar for the parser.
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
    // A feed of another register, or one without a readable since time, is not continued.
    if (foundRegister != registerId || !since.isValid())
        return std::nullopt;
    return since;
}

} // namespace

QString CalendarUid(const QString &registerId, int contractId, const QString &kind)
{
    // %1 is filled first with the contract ID; arg(kind, registerId) then fills %2 and %3 in a
    // single pass, so contract 12 of register R gives "contract-12-<kind>@R" followed by the fixed
    // suffix.
    return QStringLiteral("contract-%1-%2@%3.pactora").arg(contractId).arg(kind, registerId);
}

std::optional<QList<int>> ParseAlarmDays(const QString &text)
{
    QList<int> days;
    // Blank text is a valid empty list, which leaves only the same-day alarm.
    if (text.trimmed().isEmpty())
        return days;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int day = part.trimmed().toInt(&ok);
        // Example: "7, 1, 7" gives 7 and 1 with the repeat dropped, while "7,,1" fails on its
        // empty part and 400 fails the range.
        if (!ok || day < 1 || day > 366)
            return std::nullopt;
        if (!days.contains(day))
            days << day;
    }
    return days;
}

CalendarReport WriteCalendarFeed(Connection &connection, const ContractList &list,
                                 const CalendarOptions &options, const QDateTime &now,
                                 const QDateTime &cancelledSince, bool cancel, QIODevice &sink)
{
    CalendarReport counts;
    const QString registerId = RegisterIdentity(connection);
    if (registerId.isEmpty())
        throw PctError(QCoreApplication::translate(
            "Calendar", "The register has no identity for its calendar; open it to upgrade it first."));

    Component calendar(icalcomponent_new_vcalendar());
    // PRODID is built from the maker, the product and the version, in the form "-//maker//product
    // version//EN".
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
    // The since property is written only for a valid instant, as UTC ISO text, so previousSince
    // can read it back.
    if (cancelledSince.isValid())
        addX(calendar.get(), sinceProperty, cancelledSince.toUTC().toString(Qt::ISODate));
    // The events go between the calendar's properties and its end, each written by libical.
    const QByteArray whole = componentText(calendar.get());
    const QByteArray end = QByteArrayLiteral("END:VCALENDAR\r\n");
    // This guards the cut: if libical's text did not end exactly so, slicing it would break the
    // file.
    if (!whole.endsWith(end))
        throw PctError(QCoreApplication::translate("Calendar", "The calendar could not be written."));

    const auto put = [&sink](const QByteArray &bytes) {
        // A short write raises an OS-typed error, which ExportCalendar rewords into a message that
        // names the path.
        if (sink.write(bytes) != bytes.size())
            throw PctError(sink.errorString(), ErrorType::os());
    };
    put(whole.left(whole.size() - end.size()));
    // Both look-ups run once for the whole feed and are read, never changed, by both threads.
    const QHash<int, Revision> revisions = contractRevisions(connection);
    const QSet<int> stored = contractsWithStoredTermination(connection);
    const DescriptionLabels labels;
    const icaltimetype stamp = utcValue(now);

    // The contracts' events in blocks, each round's two blocks written side
    // by side on two threads (each with its own libical components; the
    // list, read only, is shared), then put in the file in order.
    struct Block
    {
        QByteArray text;
        CalendarReport counts;
        std::vector<qint64> live;
        std::exception_ptr failure;
    };
    // Exceptions are caught into the block because an exception leaving a std::thread would
    // terminate the program; the main thread rethrows them in order.
    const auto writeBlock = [&](EventWriter &writer, const std::vector<int> &rows, size_t from, size_t to,
                                Block &block) {
        try {
            for (size_t i = from; i < to; ++i) {
                const int rowIndex = rows[i];
                const ContractRow &row = list.row(rowIndex);
                // With an administrator filter, rows with no administrator or with another one are
                // left out.
                if (options.administratorId && (row.isNull(ListField::AdministratorID) ||
                                                row.administratorId != *options.administratorId))
                    continue;
                if (!hasEnds(row)) {
                    // A Null date that is stored in the table means the list could not read it, so
                    // the row is counted but gets no event.
                    if (stored.contains(row.id))
                        ++block.counts.unreadableDates;
                    continue;
                }
                // A contract without a revision gets ID 0 and no time, which means SEQUENCE 0 and
                // no LAST-MODIFIED.
                const Revision revision = revisions.value(row.id);
                // One description serves both events of the contract.
                const QByteArray description = describe(list, rowIndex, options, labels);
                writer.live(row.id, CalendarKind::ends, DayNumber::dayOf(row.termination),
                            labels.ends.arg(row.name), description, revision.id, revision.at);
                block.live.push_back(liveKey(row.id, CalendarKind::ends));
                ++block.counts.endEvents;
                if (const std::optional<qint64> day = reviewDay(row)) {
                    writer.live(row.id, CalendarKind::review, *day, labels.review.arg(row.name), description,
                                revision.id, revision.at);
                    block.live.push_back(liveKey(row.id, CalendarKind::review));
                    ++block.counts.reviewEvents;
                }
                ++block.counts.contracts;
            }
            // The writer's text is taken here so that the next round starts empty.
            block.text = writer.take();
        } catch (...) {
            block.failure = std::current_exception();
        }
    };
    EventWriter writer(options, registerId, stamp);
    // Each thread needs its own writer, because live changes a single shared component.
    EventWriter second(options, registerId, stamp);
    QSet<qint64> liveUids;
    const std::vector<int> &shown = list.shownRows();
    constexpr size_t blockRows = 4096;
    // Each round covers two blocks of 4096 rows; with 10000 rows, the first round writes rows
    // 0-4096 here and 4096-8192 on the helper, and the second writes 8192-10000 here and starts no
    // helper.
    for (size_t from = 0; from < shown.size(); from += 2 * blockRows) {
        const size_t middle = std::min(from + blockRows, shown.size());
        const size_t to = std::min(middle + blockRows, shown.size());
        Block first;
        Block next;
        std::thread helper;
        if (middle < to)
            helper = std::thread([&] { writeBlock(second, shown, middle, to, next); });
        writeBlock(writer, shown, from, middle, first);
        // The helper is joined before anything is rethrown, so it never outlives the blocks it
        // writes into.
        if (helper.joinable())
            helper.join();
        // Blocks are put in row order, first before next, so the output does not depend on thread
        // timing, and a failure in first is raised before next is written.
        for (Block *block : {&first, &next}) {
            if (block->failure)
                std::rethrow_exception(block->failure);
            put(block->text);
            counts.contracts += block->counts.contracts;
            counts.endEvents += block->counts.endEvents;
            counts.reviewEvents += block->counts.reviewEvents;
            counts.unreadableDates += block->counts.unreadableDates;
            for (const qint64 key : block->live)
                liveUids.insert(key);
        }
    }
    // Maps contract IDs to rows for every loaded row, shown or not, and skips rows that have no
    // ID.
    QHash<int, int> rowById;
    rowById.reserve(list.rowCount());
    for (int i = 0; i < list.rowCount(); ++i)
        if (!list.row(i).isNull(ListField::ContractID))
            rowById.insert(list.row(i).id, i);
    // Cancellations need both the flag and a valid start instant.
    if (cancel && cancelledSince.isValid()) {
        QSet<int> shownIds;
        for (const int rowIndex : shown) {
            const ContractRow &row = list.row(rowIndex);
            // The shown set applies the same administrator filter that the events use.
            if (!options.administratorId ||
                (!row.isNull(ListField::AdministratorID) && row.administratorId == *options.administratorId))
                shownIds.insert(row.id);
        }
        writeCancellations(connection, list, rowById, shownIds, liveUids, cancelledSince, options, writer,
                           counts);
    }
    // The cancellations went to the main writer, so its text comes just before the closing line.
    put(writer.take() + end);
    return counts;
}

CalendarReport ExportCalendar(Connection &connection, const ContractList &list, const QString &path,
                              const CalendarOptions &options, const Clock &clock)
{
    const QDateTime now = clock.now();
    // A fresh feed cancels nothing; one written over a feed of the register
    // goes on cancelling what went since that one started.
    QDateTime since = now;
    bool cancel = false;
    // A full export ignores any previous feed.
    if (!options.full) {
        // The previous feed is read before QSaveFile opens the path, and QSaveFile replaces the
        // file only when it commits.
        if (const std::optional<QDateTime> previous = previousSince(path, RegisterIdentity(connection))) {
            since = *previous;
            cancel = true;
        }
    }
    const auto failed = [&](const QString &why) {
        return PctError(
            QCoreApplication::translate("Calendar", "The calendar could not be written to \"%1\": %2")
                .arg(path, why),
            ErrorType::os());
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    CalendarReport report;
    try {
        report = WriteCalendarFeed(connection, list, options, now, since, cancel, file);
    } catch (const PctError &e) {
        // A feed that failed half way is never put in place.
        file.cancelWriting();
        // OS-typed errors, whether from the sink or the system, are reworded to name the path;
        // other errors pass through unchanged.
        if (e.typeName() == ErrorType::os())
            throw failed(e.message());
        throw;
    }
    // commit moves the temporary file into place, and a failure here also reports the path.
    if (!file.commit())
        throw failed(file.errorString());
    return report;
}

CalendarReport RefreshCalendarFile(Connection &connection, const QString &path,
                                   const CalendarOptions &options, const Clock &clock)
{
    ContractList list;
    // All statuses are loaded, so the feed covers every contract that has a date, whatever a
    // window's status choice is.
    list.setStatusChoice(StatusChoice::All);
    list.load(connection, clock, ContractList::Load::WithDetails);
    return ExportCalendar(connection, list, path, options, clock);
}

QString CalendarRegisterName(const QString &registerAddress)
{
    // A server address is shown in its own display form, and a file path as its file name alone.
    return RegisterAddress::isServerText(registerAddress) ? RegisterAddress(registerAddress).shown()
                                                          : QFileInfo(registerAddress).fileName();
}

QString RefreshKeptCalendar(Connection &connection, const QString &registerAddress, UserRegistry &registry,
                            const Clock &clock, CalendarReport *report)
{
    const QString path = registry.ReadCalendarFile(registerAddress);
    // When no calendar file is set for this register, nothing is written and an empty path is
    // returned.
    if (path.isEmpty())
        return {};
    CalendarOptions options;
    // Missing or malformed alarm settings fall back to one alarm seven days before, in addition to
    // the same-day alarm.
    options.alarmDaysBefore = ParseAlarmDays(registry.ReadCalendarAlarmDays()).value_or(QList<int>{7});
    options.registerName = CalendarRegisterName(registerAddress);
    const CalendarReport written = RefreshCalendarFile(connection, path, options, clock);
    // report is optional; the returned path tells the caller which file was refreshed.
    if (report)
        *report = written;
    return path;
}
