// The contract record on a real register: what a load reads, what a save
// writes and in which groups, and what is refused.
#include "RegisterFixture.h"

#include "core/contracts/ContractRecord.h"
#include "core/contracts/Messages.h"
#include "core/db/Query.h"

#include <QtTest>

namespace {

// Fixed day handed to every SaveContract call below, so what a save writes does not depend on when
// the tests run; loads use the fixture's clock instead.
const QDate today(2024, 6, 1);

// Runs body and returns the message of a PctError it throws, or an empty string if body returns
// normally, so an empty result means the save went through; exceptions of other types are not
// caught here.
QString errorOf(const std::function<void()> &body)
{
    try {
        body();
    } catch (const PctError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// Each test gets a new register file from RegisterFixture, seeded in init and then opened through
// the fixture's data module. conn() is the connection that loads and saves go through, while
// scalar and count query the register file by its path to check what was really stored.
class TestContractRecord : public QObject
{
    Q_OBJECT

    std::unique_ptr<RegisterFixture> fx;
    // Path of the register created for the current test; the raw SQL helpers need it.
    QString file;

    Connection &conn() { return fx->dm->ADOConnection(); }
    QVariant scalar(const QString &sql) { return RegisterFixture::scalar(file, sql); }
    // Also used for boolean SQL expressions over one row, which give 1 when the whole condition
    // holds.
    int count(const QString &sql) { return scalar(sql).toInt(); }

private slots:
    void init()
    {
        fx = std::make_unique<RegisterFixture>();
        file = fx->create();
        // The settings turn the review reminder on with 30 days, the value a new record and a bare
        // save are expected to carry. The administrator's name and phone have surrounding blanks,
        // and parties 10, 11 and 12 are the IDs that later links point at.
        RegisterFixture::exec(
            file,
            {
                "UPDATE tblSettings SET DefContractLifeDays = 365, DefReminderState = '1', "
                "DefReminderTimeDays "
                "= 30",
                "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorPhone) VALUES (5, ' Ann "
                "', ' 123 ')",
                "INSERT INTO tblPartys (ID, PartyName) VALUES (10, 'Acme'), (11, 'Bolt'), (12, 'Crane')",
            });
        // Seeding goes straight to the file before it is opened; a failed open fails the test in
        // init.
        QVERIFY(fx->dm->OpenDatabase(file));
    }
    // Dropping the fixture means the next init builds a register from scratch, so no test sees
    // another's rows.
    void cleanup() { fx.reset(); }

    void newContractTakesTheDefaults()
    {
        // ID -1 names no row: found is false and the record carries the settings defaults, with
        // status None rather than an empty optional.
        const ContractLoad load = LoadContract(conn(), -1, fx->dm->Settings(), fx->clock);
        QVERIFY(!load.found);
        QCOMPARE(load.record.id, -1);
        QVERIFY(load.record.reviewReminder);
        QCOMPARE(load.record.reminderDays, qint64(30));
        QCOMPARE(load.record.administratorId, NoAdministrator);
        QCOMPARE(load.status, std::optional(ContractStatus::None));
    }

    void saveWithOnlyANameWritesNulls()
    {
        ContractRecord r = NewContractRecord(fx->dm->Settings());
        r.name = "Alpha";
        // A save of a new record writes the generated ID back into r.
        SaveContract(conn(), r, today);
        QVERIFY(r.id > 0);
        const QString row = QString("FROM tblContracts WHERE ID = %1").arg(r.id);
        // Blank dates, no administrator and an empty category are stored as NULL, not as empty
        // text or zero.
        QCOMPARE(
            count("SELECT CommencementDate IS NULL AND TerminationDate IS NULL AND AdministratorID IS NULL "
                  "AND Category IS NULL " +
                  row),
            1);
        QCOMPARE(scalar("SELECT ReminderDaysBefore " + row).toInt(), 30);
        // With neither date set the status is None.
        QCOMPARE(SavedContractStatus(r, fx->clock), ContractStatus::None);
    }

    // Everything a save writes reads back the same, links in list order.
    void roundTrip()
    {
        ContractRecord r = NewContractRecord(fx->dm->Settings());
        // Non-ASCII text and a 10000-character name check that a save neither truncates nor
        // re-encodes it.
        r.name = QString::fromUtf8("Überweisung ") + QString(10000, QChar('x'));
        // A tab and a control character must come back unchanged.
        r.serial = QString("tab\there\x01");
        r.notes = notesWithCrLf("one\ntwo\rthree");
        r.category = "  Cars ";
        // A negative quantity is accepted and stored as is.
        r.qty = -7;
        // A short year-month-day form; it is read back with a four-digit year and zero-padded
        // month and day.
        r.commencementDate = "12-5-3";
        r.terminationDate = "2030-01-02";
        r.administratorId = 5;
        // Local parties are deliberately not in ID order, so the comparison shows the list order
        // is what is kept.
        r.localParties = {{"Bolt", 11}, {"Acme", 10}};
        r.otherParties = {{"Acme", 10}};
        // The same path twice stays two entries.
        r.files = {{"C:\\docs\\a.pdf"}, {"/home/x/b.txt"}, {"/home/x/b.txt"}};
        SaveContract(conn(), r, today);

        const ContractLoad load = LoadContract(conn(), r.id, fx->dm->Settings(), fx->clock);
        QVERIFY(load.found);
        const ContractRecord &b = load.record;
        QCOMPARE(b.name, r.name);
        QCOMPARE(b.serial, r.serial);
        // Bare line feeds and carriage returns come back as CRLF pairs, matching what
        // notesWithCrLf produced before the save.
        QCOMPARE(b.notes, QString("one\r\ntwo\r\nthree"));
        QCOMPARE(b.category, r.category);
        QCOMPARE(b.qty, qint64(-7));
        QCOMPARE(b.commencementDate, QString("2012-05-03"));
        QCOMPARE(b.terminationDate, QString("2030-01-02"));
        QCOMPARE(b.administratorId, 5);
        QCOMPARE(b.localParties, r.localParties);
        QCOMPARE(b.otherParties, r.otherParties);
        QCOMPARE(b.files, r.files);
        // fileName takes the part after the last backslash for a Windows-style path too.
        QCOMPARE(b.files.first().fileName(), QString("a.pdf"));
        QCOMPARE(load.status, std::optional(ContractStatus::Current));
        // The table holds the date with a midnight time; the record carries only the date part.
        QCOMPARE(
            scalar(QString("SELECT CommencementDate FROM tblContracts WHERE ID = %1").arg(r.id)).toString(),
            QString("2012-05-03 00:00:00"));
    }

    void earlyDatesAndDeletedAdministratorLoadAsNone()
    {
        // Both stored dates lie at or below the cutoff that the load treats as blank, and
        // administrator 99 has no row in tblAdministrators.
        RegisterFixture::exec(
            file, {"INSERT INTO tblContracts (ID, Name, CommencementDate, TerminationDate, "
                   "AdministratorID) VALUES (3, 'Old', '1900-01-08 00:00:00', '1899-12-30 00:00:00', 99)"});
        const ContractLoad load = LoadContract(conn(), 3, fx->dm->Settings(), fx->clock);
        QCOMPARE(load.record.commencementDate, QString());
        QCOMPARE(load.record.terminationDate, QString());
        // A missing administrator loads as NoAdministrator rather than the dangling ID.
        QCOMPARE(load.record.administratorId, NoAdministrator);
        ContractRecord r = load.record;
        // Saving the loaded record unchanged therefore writes NULLs where the odd values were.
        SaveContract(conn(), r, today);
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts WHERE ID = 3 AND CommencementDate IS NULL AND "
                       "TerminationDate IS NULL AND AdministratorID IS NULL"),
                 1);
        // One day later than the blank commencement value reads back as a real date, which marks
        // where the cutoff lies.
        RegisterFixture::exec(
            file, {"UPDATE tblContracts SET CommencementDate = '1900-01-09 00:00:00' WHERE ID = 3"});
        QCOMPARE(LoadContract(conn(), 3, fx->dm->Settings(), fx->clock).record.commencementDate,
                 QString("1900-01-09"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("termination");
        QTest::addColumn<QString>("message");
        // 2^31 is one past the largest signed 32-bit value; the days row uses -2^31 - 1, one below
        // the smallest.
        const qint64 big = qint64(1) << 31;
        QTest::newRow("blank name") << "   " << 0ll << 0ll << "" << ContractMessages::nameBlank();
        // Checked against the 'Alpha' row refusals inserts, so a new name is compared without
        // regard to case.
        QTest::newRow("same name in another case")
            << "aLPHA" << 0ll << 0ll << "" << ContractMessages::nameExists();
        QTest::newRow("QTY beyond 32 bits")
            << "New" << big << 0ll << ""
            << ContractMessages::numberOutOfRange(ContractMessages::qtyCaption());
        QTest::newRow("days beyond 32 bits")
            << "New" << 0ll << -big - 1 << ""
            << ContractMessages::numberOutOfRange(ContractMessages::reminderDaysCaption());
        // A date string that does not validate is refused with the text quoted in the message.
        QTest::newRow("bad date left in a field") << "New" << 0ll << 0ll << "2012-02-30"
                                                  << "'2012-02-30' is not a valid date";
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(qint64, qty);
        QFETCH(qint64, days);
        QFETCH(QString, termination);
        QFETCH(QString, message);
        // One existing row to clash with; the count check later expects exactly this row.
        RegisterFixture::exec(file, {"INSERT INTO tblContracts (Name) VALUES ('Alpha')"});
        // A default record has ID -1, so this is a new contract.
        ContractRecord r;
        r.name = name;
        r.qty = qty;
        r.reminderDays = days;
        r.terminationDate = termination;
        // A link is set so the check on tblPartyLinks shows a refused row writes no links either.
        r.localParties = {{"Acme", 10}};
        QCOMPARE(errorOf([&] { SaveContract(conn(), r, today); }), message);
        // A refused save leaves the record's ID untouched.
        QCOMPARE(r.id, -1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks"), 0);
    }

    void renamingToAnotherNameIsAllowed()
    {
        RegisterFixture::exec(file, {"INSERT INTO tblContracts (ID, Name) VALUES (1, 'Alpha'), (2, 'Beta')"});
        // The loaded record keeps ID 2, so this save updates row 2 and stores the name exactly as
        // typed.
        ContractRecord r = LoadContract(conn(), 2, fx->dm->Settings(), fx->clock).record;
        r.name = "ALPHA";
        SaveContract(conn(), r, today);
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts WHERE Name = 'ALPHA'"), 1);
    }

    void readOnlyRightsWriteNothing()
    {
        // With these rights the save fails with a message mentioning Read-Only and inserts no row.
        conn().setRights(1);
        ContractRecord r;
        r.name = "Alpha";
        QVERIFY(errorOf([&] { SaveContract(conn(), r, today); }).contains("Read-Only"));
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 0);
    }

    // Another user deleted the contract: no row changes, no links are written.
    void contractDeletedMeanwhile()
    {
        RegisterFixture::exec(file, {"INSERT INTO tblContracts (ID, Name) VALUES (4, 'Gone')"});
        ContractRecord r = LoadContract(conn(), 4, fx->dm->Settings(), fx->clock).record;
        // The row vanishes after the load. The save reports contractGone with that ID, and neither
        // the party links nor the file set on r below are written.
        RegisterFixture::exec(file, {"DELETE FROM tblContracts WHERE ID = 4"});
        r.localParties = {{"Acme", 10}};
        r.files = {{"/x"}};
        QCOMPARE(errorOf([&] { SaveContract(conn(), r, today); }), ContractMessages::contractGone(4));
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks") + count("SELECT COUNT(*) FROM tblLinkedFiles"),
                 0);
    }

    // A failing second local-party insert rolls back only the local group:
    // the row stays, the old local links stay, nothing after is written.
    void failingLinkGroupRollsBackAlone()
    {
        // Contract 1 links party 12 as type 1 and type 2 and has one file. Party 11 already holds
        // type 1 for contract 2, and the unique index makes a second type-1 link to it fail.
        RegisterFixture::exec(
            file, {
                      "INSERT INTO tblContracts (ID, Name) VALUES (1, 'Alpha')",
                      "INSERT INTO tblPartyLinks VALUES (1, 12, 1), (1, 12, 2)",
                      "INSERT INTO tblLinkedFiles VALUES (1, '/old')",
                      // Bolt is another contract's local party, and a party may be so only once.
                      "INSERT INTO tblPartyLinks VALUES (2, 11, 1)",
                      "CREATE UNIQUE INDEX oneLinkPerParty ON tblPartyLinks (PartyID, LinkPartyType)",
                  });
        ContractRecord r = LoadContract(conn(), 1, fx->dm->Settings(), fx->clock).record;
        r.name = "Renamed";
        // Party 10 is inserted first and succeeds, then party 11 hits the index; the whole local
        // group is undone, including party 10's insert.
        r.localParties = {{"Acme", 10}, {"Bolt", 11}};
        r.otherParties = {{"Acme", 10}};
        r.files = {{"/new"}};
        try {
            SaveContract(conn(), r, today);
            QFAIL("no error");
        } catch (const ContractLinkError &e) {
            QVERIFY2(e.message().contains("unique", Qt::CaseInsensitive), qPrintable(e.message()));
            QVERIFY(e.sql().startsWith("INSERT INTO tblPartyLinks (ContractID,PartyID,LinkPartyType)"));
            // messageWithSql is the database message, CRLF, then the failing statement.
            QCOMPARE(e.messageWithSql(), e.message() + "\r\n" + e.sql());
        }
        // The row update is kept although a later group failed.
        QCOMPARE(scalar("SELECT Name FROM tblContracts WHERE ID = 1").toString(), QString("Renamed"));
        QCOMPARE(RegisterFixture::column(file,
                                         "SELECT ContractID || ':' || PartyID || ':' || LinkPartyType FROM "
                                         "tblPartyLinks ORDER BY 1"),
                 (QStringList{"1:12:1", "1:12:2", "2:11:1"}));
        QCOMPARE(RegisterFixture::column(file, "SELECT FilePath FROM tblLinkedFiles"), QStringList{"/old"});
        // No transaction may be left open after the failure.
        QVERIFY(!conn().inTransaction());
    }

    // The parties and the administrator were read, then another user deleted
    // one before the save: no link may point at it. The command line's save
    // stores nothing; the window's keeps its row and refuses that link group.
    void staleReadsLeaveNoDanglingLink_data()
    {
        // atOnce picks SaveContractAtOnce, the command line's save; false picks SaveContract, the
        // window's.
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rowsStored");
        const QString party = "DELETE FROM tblPartys WHERE ID = 11";
        QTest::newRow("party, command line") << true << party << ContractMessages::partyGone(11) << 0;
        QTest::newRow("party, window") << false << party << ContractMessages::partyGone(11) << 1;
        QTest::newRow("administrator, command line") << true << "DELETE FROM tblAdministrators WHERE ID = 5"
                                                     << ContractMessages::administratorGone(5) << 0;
    }
    // The deletion runs after the record's party and administrator IDs are set but before the
    // save, as if read earlier and deleted by someone else in between.
    void staleReadsLeaveNoDanglingLink()
    {
        QFETCH(bool, atOnce);
        QFETCH(QString, deletion);
        QFETCH(QString, message);
        QFETCH(int, rowsStored);
        ContractRecord r = NewContractRecord(fx->dm->Settings());
        r.name = "Alpha";
        r.administratorId = 5;
        r.localParties = {{"Acme", 10}, {"Bolt", 11}};
        r.otherParties = {{"Bolt", 11}};
        RegisterFixture::exec(file, {deletion});
        QCOMPARE(errorOf([&] {
                     if (atOnce)
                         SaveContractAtOnce(conn(), r, today);
                     else
                         SaveContract(conn(), r, today);
                 }),
                 message);
        // The at-once save keeps no row; the window's save keeps its row.
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), rowsStored);
        // Whatever path is taken, no link may refer to a party that no longer exists.
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks WHERE PartyID NOT IN (SELECT ID FROM tblPartys)"),
                 0);
        if (atOnce) {
            // On the at-once path the record still has no ID and no links exist at all.
            QCOMPARE(r.id, -1);
            QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks"), 0);
        }
        QVERIFY(!conn().inTransaction());
    }

    // A link that fails to be written takes the row with it, so the same
    // save succeeds once the cause is gone (no "name exists").
    void atOnceSaveStoresAllOrNothing()
    {
        // Contract 2 holds party 11 as a type-1 link and the index forbids a second one, so the
        // local group of this save must fail.
        RegisterFixture::exec(
            file, {"INSERT INTO tblPartyLinks VALUES (2, 11, 1)",
                   "CREATE UNIQUE INDEX oneLinkPerParty ON tblPartyLinks (PartyID, LinkPartyType)"});
        ContractRecord r = NewContractRecord(fx->dm->Settings());
        r.name = "Alpha";
        r.otherParties = {{"Acme", 10}};
        r.localParties = {{"Bolt", 11}};
        r.files = {{"/a"}};
        QVERIFY_THROWS_EXCEPTION(ContractLinkError, SaveContractAtOnce(conn(), r, today));
        // Nothing of the failed save is kept: no ID, no row, no file, and only the link that was
        // already there.
        QCOMPARE(r.id, -1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblLinkedFiles"), 0);
        // With the cause removed, the same record saves; had the first attempt kept its row, this
        // second save would clash on the name.
        RegisterFixture::exec(file, {"DROP INDEX oneLinkPerParty"});
        SaveContractAtOnce(conn(), r, today);
        const ContractRecord back = LoadContract(conn(), r.id, fx->dm->Settings(), fx->clock).record;
        QCOMPARE(back.localParties, r.localParties);
        QCOMPARE(back.otherParties, r.otherParties);
        QCOMPARE(back.files, r.files);
    }

    void linkPartyKeepsOneEntry()
    {
        QList<LinkedParty> list{{"Acme", 10}};
        // An entry whose ID is already listed is updated in place with the new name, and the call
        // returns its index and false.
        QCOMPARE(LinkParty(list, {"Acme Ltd", 10}), std::make_pair(0, false));
        // A new ID is appended; the call returns its index and true.
        QCOMPARE(LinkParty(list, {"Bolt", 11}), std::make_pair(1, true));
        QCOMPARE(list, (QList<LinkedParty>{{"Acme Ltd", 10}, {"Bolt", 11}}));
    }

    void proposalAndFileNames()
    {
        // A blank termination gets a proposal 365 days after the commencement, with the
        // single-digit day padded in the result.
        QCOMPARE(ProposeTermination("2012-05-1", "", 365, today), std::optional<QString>("2013-05-01"));
        // Any termination text, even one with a leading blank, means no proposal is made.
        QCOMPARE(ProposeTermination("2012-05-1", " x", 365, today), std::nullopt);
        // A commencement without a day is not a date and gives no proposal.
        QCOMPARE(ProposeTermination("2012-05", "", 365, today), std::nullopt);
        // At the last day of year 9999 there is no proposal.
        QCOMPARE(ProposeTermination("9999-12-31", "", 365, today), std::nullopt);
        // The name is taken after a drive prefix, after the last backslash of a share path with
        // its blanks kept, and after the last slash, even without an extension.
        QCOMPARE(linkedFileName("C:report.doc"), QString("report.doc"));
        QCOMPARE(linkedFileName("\\\\server\\share\\a b.txt"), QString("a b.txt"));
        QCOMPARE(linkedFileName("/home/u/notes"), QString("notes"));
    }
};

QTEST_GUILESS_MAIN(TestContractRecord)
#include "tst_contractrecord.moc"
