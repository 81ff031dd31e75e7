// The calendar feed on a real register, read back by two readers: libical's
// parser and python3-icalendar. What each reader decodes must be what the
// register holds, and the two must agree on every event.
#include "RegisterFixture.h"

#include "core/Error.h"
#include "core/calendar/CalendarFeed.h"
#include "core/contracts/ContractDelete.h"
#include "core/contracts/ContractList.h"
#include "core/contracts/ContractRecord.h"
#include "core/contracts/ListFilter.h"
#include "core/db/RegisterIdentity.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QtTest>

#include <libical/ical.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The events as libical's parser decodes them, in the helper script's form.
QJsonObject readWithLibical(const QString &path)
{
    const QByteArray bytes = readAll(path);
    icalcomponent *calendar = icalparser_parse_string(bytes.constData());
    QJsonObject result;
    if (!calendar)
        return result;
    QJsonArray events;
    for (icalcomponent *e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(e);
        const QDate day(start.year, start.month, start.day);
        icalproperty *sequence = icalcomponent_get_first_property(e, ICAL_SEQUENCE_PROPERTY);
        QJsonArray alarms;
        for (icalcomponent *a = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(e, ICAL_VALARM_COMPONENT))
            alarms << QString::fromUtf8(
                icalproperty_get_value_as_string(icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY)));
        const char *description = icalcomponent_get_description(e);
        icalproperty *status = icalcomponent_get_first_property(e, ICAL_STATUS_PROPERTY);
        events << QJsonObject{
            {"uid", QString::fromUtf8(icalcomponent_get_uid(e))},
            {"summary", QString::fromUtf8(icalcomponent_get_summary(e))},
            {"description", description ? QString::fromUtf8(description) : QString()},
            {"dtstart", day.toString(Qt::ISODate)},
            {"sequence", sequence ? icalproperty_get_sequence(sequence) : 0},
            {"status", status ? QString::fromUtf8(icalproperty_get_value_as_string(status)) : QString()},
            {"lastModified", icalcomponent_get_first_property(e, ICAL_LASTMODIFIED_PROPERTY) != nullptr},
            {"alarms", alarms}};
    }
    for (icalproperty *p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY))
        if (QByteArray(icalproperty_get_x_name(p)) == "X-PACTORA-REGISTER")
            result.insert("register", QString::fromUtf8(icalproperty_get_x(p)));
    icalcomponent_free(calendar);
    result.insert("events", events);
    return result;
}

QJsonObject readWithPython(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(PACTORA_TEST_DATA "/../helpers/ics_events.py"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("ics_events.py: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Both readers agree; their events by UID.
QHash<QString, QJsonObject> eventsOf(const QString &path, bool bothReaders = true)
{
    const QJsonObject libical = readWithLibical(path);
    const QJsonObject python = bothReaders ? readWithPython(path) : libical;
    if (libical != python) {
        qWarning("libical: %s\npython: %s", QJsonDocument(libical).toJson().constData(),
                 QJsonDocument(python).toJson().constData());
        return {};
    }
    QHash<QString, QJsonObject> byUid;
    for (const QJsonValue &v : libical.value("events").toArray())
        byUid.insert(v.toObject().value("uid").toString(), v.toObject());
    return byUid;
}

QString uid(const QString &path, int contract, const QString &kind)
{
    return CalendarUid(readWithLibical(path).value("register").toString(), contract, kind);
}

// What RFC 5545 asks of the text itself: CRLF lines of at most 75 octets,
// none cut inside a UTF-8 sequence, and UID, DTSTAMP and DTSTART in every event.
QString structureProblem(const QByteArray &bytes)
{
    if (!bytes.endsWith("\r\n"))
        return "no CRLF at the end";
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    QSet<QByteArray> seen;
    int events = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!line.endsWith('\r'))
            return QString("line %1 lacks its CR").arg(i + 1);
        line.chop(1);
        if (line.size() > 75)
            return QString("line %1 has %2 octets").arg(i + 1).arg(line.size());
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)QString(utf8(line));
        if (utf8.hasError())
            return QString("line %1 is cut inside a character").arg(i + 1);
        if (line == "BEGIN:VEVENT") {
            seen.clear();
            ++events;
        } else if (line == "END:VEVENT") {
            for (const char *name : {"UID", "DTSTAMP", "DTSTART"})
                if (!seen.contains(name))
                    return QString("an event without %1").arg(name);
        } else if (!line.startsWith(' ')) {
            seen.insert(line.left(
                line.indexOf(line.contains(';') && line.indexOf(';') < line.indexOf(':') ? ';' : ':')));
        }
    }
    return events ? QString() : QString("no events");
}

QString sqlText(QString text)
{
    return "'" + text.replace("'", "''") + "'";
}

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

    std::unique_ptr<RegisterFixture> fx;
    QString file;

    Connection &conn() { return fx->dm->ADOConnection(); }
    QString feedPath() const { return fx->path("feed.ics"); }
    CalendarReport refresh(const QString &path, CalendarOptions options = {})
    {
        options.registerName = "Register";
        return RefreshCalendarFile(conn(), path, options, fx->clock);
    }
    void open(const QStringList &statements)
    {
        RegisterFixture::exec(file, statements);
        QVERIFY(fx->dm->OpenDatabase(file));
    }

private slots:
    void init()
    {
        fx = std::make_unique<RegisterFixture>();
        file = fx->create();
    }
    void cleanup() { fx.reset(); }

    // Names and texts with the characters iCalendar escapes, line breaks and
    // characters beyond ASCII (long enough to be folded inside them) come back
    // exactly from both readers; the file keeps the rules of its format.
    void textsComeBackExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("bothReaders");
        QTest::newRow("escaped characters") << "Lease, phase 1; part \\ two"
                                            << "a,b;c\\d" << true;
        // python3-icalendar (4.0.3) unescapes "\\\\n" as a line break: libical alone reads it.
        QTest::newRow("backslash before n") << "Lease \\n"
                                            << "a\\n\\,b" << false;
        QTest::newRow("line breaks") << "First line\nsecond line"
                                     << "one\ntwo\n\nthree" << true;
        QTest::newRow("beyond ASCII") << "Ærø – Zürich 東京 🚀"
                                      << "Grüße" << true;
        QTest::newRow("folded inside characters")
            << QString("Ωμέγα東京🚀").repeated(12) << QString("é").repeated(300) << true;
    }
    void textsComeBackExactly()
    {
        QFETCH(QString, name);
        QFETCH(QString, notes);
        QFETCH(bool, bothReaders);
        open({"INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (5, 'Åsa; Berg')",
              "INSERT INTO tblContracts (ID, Name, QTY, Notes, Serial, Category, TerminationDate, "
              "ReviewReminder, ReminderDaysBefore, AdministratorID) VALUES (1, " +
                  sqlText(name) + ", 1, " + sqlText(notes) +
                  ", 'S/1,2', 'Leases', '2024-09-30 00:00:00', TRUE, 30, 5)"});
        refresh(feedPath());
        QCOMPARE(structureProblem(readAll(feedPath())), QString());
        const QHash<QString, QJsonObject> events = eventsOf(feedPath(), bothReaders);
        QCOMPARE(events.size(), 2);
        const QJsonObject ends = events.value(uid(feedPath(), 1, CalendarKind::ends));
        QCOMPARE(ends.value("summary").toString(), "Ends: " + name);
        QCOMPARE(events.value(uid(feedPath(), 1, CalendarKind::review)).value("summary").toString(),
                 "Review: " + name);
        QCOMPARE(ends.value("description").toString(),
                 "Status: Current\nAdministrator: Åsa; Berg\nSerial: S/1,2\nCategory: Leases\nNotes: " +
                     notes + "\nContract 1 in the register Register");
        // The morning of the day and the default week before.
        QCOMPARE(ends.value("alarms").toArray(), (QJsonArray{"PT9H", "-P6DT15H"}));
    }

    // Each event falls on the day the status rule turns: Review starts on the
    // review event's day (not a moment before), Expired on the end event's.
    void datesFollowTheStatusRule_data()
    {
        QTest::addColumn<QString>("termination"); // as stored
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("ends");
        QTest::addColumn<QDate>("review"); // invalid: no review event
        QTest::newRow("a month before")
            << "2024-07-01 00:00:00" << true << 30 << QDate(2024, 7, 1) << QDate(2024, 6, 1);
        QTest::newRow("ending at noon")
            << "2024-07-01 12:00:00" << true << 1 << QDate(2024, 7, 1) << QDate(2024, 6, 30);
        QTest::newRow("across a leap day")
            << "2024-03-01 00:00:00" << true << 1 << QDate(2024, 3, 1) << QDate(2024, 2, 29);
        QTest::newRow("reminder off") << "2024-07-01 00:00:00" << false << 30 << QDate(2024, 7, 1) << QDate();
        QTest::newRow("no days before") << "2024-07-01 00:00:00" << true << 0 << QDate(2024, 7, 1) << QDate();
    }
    void datesFollowTheStatusRule()
    {
        QFETCH(QString, termination);
        QFETCH(bool, reminder);
        QFETCH(int, days);
        QFETCH(QDate, ends);
        QFETCH(QDate, review);
        open({QString("INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, ReviewReminder, "
                      "ReminderDaysBefore) VALUES (1, 'Lease', 1, '%1', %2, %3)")
                  .arg(termination, reminder ? "TRUE" : "FALSE")
                  .arg(days)});
        refresh(feedPath());
        const QHash<QString, QJsonObject> events = eventsOf(feedPath());
        QCOMPARE(events.value(uid(feedPath(), 1, CalendarKind::ends)).value("dtstart").toString(),
                 ends.toString(Qt::ISODate));
        QCOMPARE(events.contains(uid(feedPath(), 1, CalendarKind::review)), review.isValid());
        QCOMPARE(events.size(), review.isValid() ? 2 : 1);
        if (review.isValid())
            QCOMPARE(events.value(uid(feedPath(), 1, CalendarKind::review)).value("dtstart").toString(),
                     review.toString(Qt::ISODate));

        // The statuses the list shows around those days.
        const auto statusAt = [&](const QDateTime &at) {
            FixedClock clock(at);
            ContractList list;
            list.load(conn(), clock, ContractList::Load::ListOnly);
            return list.row(0).status;
        };
        const QDate reviewOrEnds = review.isValid() ? review : ends;
        QCOMPARE(statusAt(reviewOrEnds.addDays(-1).endOfDay()), ContractStatus::Current);
        QCOMPARE(statusAt(ends.endOfDay()), ContractStatus::Expired);
        QCOMPARE(statusAt(ends.startOfDay().addMSecs(-1)),
                 review.isValid() ? ContractStatus::Review : ContractStatus::Current);
        if (review.isValid())
            QCOMPARE(statusAt(review.endOfDay()), ContractStatus::Review);
    }

    // Feeds of one register name their events alike, byte for byte at one
    // instant; a change of the date raises SEQUENCE and gives LAST-MODIFIED;
    // another register names them otherwise.
    void identitiesAreStableAndChangesAreSequenced()
    {
        open({"INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, ReviewReminder, ReminderDaysBefore) "
              "VALUES (1, 'Lease', 1, '2024-09-30 00:00:00', TRUE, 30), (2, 'Other', 1, NULL, FALSE, 0)"});
        const QString again = fx->path("again.ics");
        refresh(feedPath());
        refresh(again);
        QCOMPARE(readAll(again), readAll(feedPath()));
        const QHash<QString, QJsonObject> before = eventsOf(feedPath());
        QCOMPARE(before.size(), 2);

        ContractRecord record = LoadContract(conn(), 1, fx->dm->Settings(), fx->clock).record;
        record.terminationDate = "2024-10-31";
        SaveContractAtOnce(conn(), record, fx->clock.now().date());
        refresh(again);
        const QHash<QString, QJsonObject> after = eventsOf(again);
        QCOMPARE(after.keys(), before.keys());
        for (const QString &id : after.keys()) {
            QVERIFY(after[id].value("sequence").toInt() > before[id].value("sequence").toInt());
            QVERIFY(after[id].value("lastModified").toBool());
        }
        QCOMPARE(after.value(uid(again, 1, CalendarKind::ends)).value("dtstart").toString(), "2024-10-31");

        // Another register, made apart, with the same contract.
        RegisterFixture other;
        const QString otherFile = other.createFile("other.pctdb");
        RegisterFixture::exec(otherFile, {"INSERT INTO tblContracts (ID, Name, QTY, TerminationDate) "
                                          "VALUES (1, 'Lease', 1, '2024-09-30 00:00:00')"});
        QVERIFY(other.dm->OpenDatabase(otherFile));
        const QString otherFeed = other.path("other.ics");
        RefreshCalendarFile(other.dm->ADOConnection(), otherFeed, {}, other.clock);
        QVERIFY(!RegisterIdentity(other.dm->ADOConnection()).isEmpty());
        QVERIFY(RegisterIdentity(other.dm->ADOConnection()) != RegisterIdentity(conn()));
        const QStringList otherUids = eventsOf(otherFeed).keys();
        QCOMPARE(otherUids.size(), 1);
        QVERIFY(!before.contains(otherUids.first()));
    }

    // A feed written again over one of the same register cancels what was
    // deleted or taken off since that one; a full export starts afresh.
    void removalsSinceThePreviousFeedAreCancelled()
    {
        open({"INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, ReviewReminder, ReminderDaysBefore) "
              "VALUES (1, 'Kept', 1, '2024-09-30 00:00:00', TRUE, 30), "
              "(3, 'Date removed', 1, '2024-09-30 00:00:00', TRUE, 30), "
              "(4, 'Reminder off', 1, '2024-09-30 00:00:00', TRUE, 30)"});
        // One made through the editor, so that its date is on record.
        ContractRecord deleted = NewContractRecord(fx->dm->Settings());
        deleted.name = "Deleted";
        deleted.terminationDate = "2024-09-30";
        deleted.reviewReminder = true;
        deleted.reminderDays = 30;
        SaveContractAtOnce(conn(), deleted, fx->clock.now().date());
        const QString path = feedPath();
        QCOMPARE(refresh(path).cancelled, 0);
        const QHash<QString, QJsonObject> before = eventsOf(path);
        QCOMPARE(before.size(), 8);

        fx->clock.set(fx->clock.now().addSecs(60));
        DeleteContractRows(conn(), deleted.id);
        ContractRecord removed = LoadContract(conn(), 3, fx->dm->Settings(), fx->clock).record;
        removed.terminationDate.clear();
        SaveContractAtOnce(conn(), removed, fx->clock.now().date());
        ContractRecord off = LoadContract(conn(), 4, fx->dm->Settings(), fx->clock).record;
        off.reviewReminder = false;
        SaveContractAtOnce(conn(), off, fx->clock.now().date());

        fx->clock.set(fx->clock.now().addSecs(60));
        const CalendarReport report = refresh(path);
        QCOMPARE(report.cancelled, 5);
        const QHash<QString, QJsonObject> after = eventsOf(path);
        QStringList cancelled;
        for (const QJsonObject &e : after) {
            if (e.value("status").toString() != "CANCELLED")
                continue;
            cancelled << e.value("summary").toString();
            QVERIFY(e.value("sequence").toInt() >
                    before.value(e.value("uid").toString()).value("sequence").toInt());
        }
        cancelled.sort();
        QCOMPARE(cancelled, (QStringList{"Ends: Date removed", "Ends: Deleted", "Review: Date removed",
                                         "Review: Deleted", "Review: Reminder off"}));
        // On the dates the events had.
        QCOMPARE(after.value(uid(path, deleted.id, CalendarKind::ends)).value("dtstart").toString(),
                 "2024-09-30");
        QCOMPARE(after.value(uid(path, 3, CalendarKind::ends)).value("dtstart").toString(), "2024-09-30");
        QCOMPARE(after.size(), 8);

        // Written again later, the cancellations stay; a full export drops them.
        fx->clock.set(fx->clock.now().addSecs(60));
        QCOMPARE(refresh(path).cancelled, 5);
        CalendarOptions full;
        full.full = true;
        QCOMPARE(refresh(path, full).cancelled, 0);
        QCOMPARE(eventsOf(path).size(), 3);
    }

    // A personal feed cancels only what was its own: a deleted contract of
    // another administrator, or in another category, gives no entry.
    void cancellationsFollowTheFeedsFilters_data()
    {
        QTest::addColumn<bool>("byAdministrator");
        QTest::addColumn<QString>("category");
        QTest::newRow("administrator") << true << QString();
        QTest::newRow("category") << false << QString("Leases");
    }
    void cancellationsFollowTheFeedsFilters()
    {
        QFETCH(bool, byAdministrator);
        QFETCH(QString, category);
        open({"INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (5, 'Ann'), (6, 'Ben')"});
        QList<int> ids;
        for (const int admin : {5, 6}) {
            ContractRecord r = NewContractRecord(fx->dm->Settings());
            r.name = admin == 5 ? "Mine" : "Theirs";
            r.terminationDate = "2024-09-30";
            r.administratorId = admin;
            r.category = admin == 5 ? "Leases" : "IT";
            r.reviewReminder = false;
            SaveContractAtOnce(conn(), r, fx->clock.now().date());
            ids << r.id;
        }
        CalendarOptions options;
        options.registerName = "Register";
        if (byAdministrator)
            options.administratorId = 5;
        const auto write = [&] {
            ContractList list;
            list.setStatusChoice(StatusChoice::All);
            list.setCategoryFilter(category);
            list.load(conn(), fx->clock, ContractList::Load::WithDetails);
            return ExportCalendar(conn(), list, feedPath(), options, fx->clock);
        };
        QCOMPARE(write().endEvents, 1);
        for (const int id : ids)
            DeleteContractRows(conn(), id);
        fx->clock.set(fx->clock.now().addSecs(60));
        const CalendarReport report = write();
        QCOMPARE(report.cancelled, 1);
        QCOMPARE(eventsOf(feedPath()).keys(), QStringList{uid(feedPath(), ids.first(), CalendarKind::ends)});
    }

    // A register larger than one block of events: every contract's events
    // come once, in the list's order, and the counts add up.
    void manyContractsComeOnceInOrder()
    {
        open({"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
              "INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, ReviewReminder, ReminderDaysBefore) "
              "SELECT i, 'Contract ' || i, 1, '2025-01-01 00:00:00', i % 3 = 0, 30 FROM n"});
        const CalendarReport report = refresh(feedPath());
        QCOMPARE(report.contracts, 9000);
        QCOMPARE(report.endEvents, 9000);
        QCOMPARE(report.reviewEvents, 3000);
        QList<int> ends;
        QSet<QString> uids;
        int reviews = 0;
        for (const QJsonValue &v : readWithLibical(feedPath()).value("events").toArray()) {
            const QString summary = v.toObject().value("summary").toString();
            uids.insert(v.toObject().value("uid").toString());
            if (summary.startsWith("Ends: Contract "))
                ends << summary.mid(15).toInt();
            else
                ++reviews;
        }
        QCOMPARE(uids.size(), 12000);
        QCOMPARE(reviews, 3000);
        QList<int> expected;
        for (int i = 1; i <= 9000; ++i)
            expected << i;
        QCOMPARE(ends, expected);
    }

    // Contracts without a date, or with one that does not read, give no
    // event; the second kind is counted.
    void contractsWithoutReadableDatesGiveNoEvent()
    {
        if (RegisterAddress::isServerText(file))
            QSKIP("a server's date column holds dates only");
        open({"INSERT INTO tblContracts (ID, Name, QTY, TerminationDate) VALUES "
              "(1, 'No date', 1, NULL), (2, 'Unreadable', 1, 'next spring'), (3, 'Dated', 1, '2024-09-30')"});
        const CalendarReport report = refresh(feedPath());
        QCOMPARE(report.unreadableDates, 1);
        QCOMPARE(report.endEvents, 1);
        QCOMPARE(eventsOf(feedPath()).keys(), QStringList{uid(feedPath(), 3, CalendarKind::ends)});
    }

    void longNotesAreShortened()
    {
        open({"INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, Notes) VALUES (1, 'Lease', 1, "
              "'2024-09-30 00:00:00', '" +
              QString("notes ").repeated(20000) + "')"});
        refresh(feedPath());
        const QString description = eventsOf(feedPath())
                                        .value(uid(feedPath(), 1, CalendarKind::ends))
                                        .value("description")
                                        .toString();
        QVERIFY2(description.size() < 700, qPrintable(QString::number(description.size())));
        QVERIFY(description.contains("Notes: " + QString("notes ").repeated(83) + "no…\n"));
    }

    // A path that cannot be written: a clear message, and nothing half
    // written (a file already there stays as it was).
    void unwritablePathLeavesNothingHalfWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing folder") << "missing/feed.ics";
        QTest::newRow("a folder") << "folder";
    }
    void unwritablePathLeavesNothingHalfWritten()
    {
        QFETCH(QString, path);
        open({"INSERT INTO tblContracts (ID, Name, QTY, TerminationDate) VALUES (1, 'Lease', 1, "
              "'2024-09-30 00:00:00')"});
        QVERIFY(QDir(fx->dir.path()).mkpath("folder"));
        const QString target = fx->path(path);
        const auto everything = [&] {
            QStringList names;
            QDirIterator it(fx->dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                names << it.next();
            names.sort();
            return names;
        };
        const QStringList before = everything();
        try {
            refresh(target);
            QFAIL("written");
        } catch (const PctError &e) {
            QVERIFY2(e.message().startsWith("The calendar could not be written to \"" + target + "\": "),
                     qPrintable(e.message()));
        }
        QCOMPARE(everything(), before);
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
