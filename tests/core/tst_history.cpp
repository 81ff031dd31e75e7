// The history of changes on a real register: what a save records, that a
// change and its history rows land together or not at all, reading it back,
// the revision, and the trim.
#include "RegisterFixture.h"

#include "core/access/AccessList.h"
#include "core/access/Rights.h"
#include "core/contracts/ContractDelete.h"
#include "core/contracts/ContractRecord.h"
#include "core/history/History.h"
#include "core/parties/PartyStore.h"

#include <QtTest>

namespace {

const QDate today(2024, 6, 1);

// field → old → new of the entries, newest first.
QStringList changesOf(const QList<HistoryEntry> &entries)
{
    QStringList out;
    for (const HistoryEntry &e : entries)
        out << e.action + u' ' + e.field + u':' + e.oldValue + QStringLiteral("->") + e.newValue;
    return out;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<RegisterFixture> fx;
    QString file;

    Connection &conn() { return fx->dm->ADOConnection(); }
    int count(const QString &sql) { return RegisterFixture::scalar(file, sql).toInt(); }
    QList<HistoryEntry> contractHistory(int id) { return LoadHistory(conn(), HistoryTable::contracts, id); }

    ContractRecord savedContract()
    {
        ContractRecord r = NewContractRecord(fx->dm->Settings());
        r.name = "Lease";
        r.qty = 2;
        r.localParties = {{"Acme", 10}};
        SaveContractAtOnce(conn(), r, today);
        return r;
    }

private slots:
    void init()
    {
        fx = std::make_unique<RegisterFixture>();
        fx->identity.addAccount("S-1-22-1-1000", "ann", "Unix User");
        file = fx->create();
        RegisterFixture::exec(file,
                              {"INSERT INTO tblPartys (ID, PartyName) VALUES (10, 'Acme'), (11, 'Bolt')",
                               "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (5, 'Ann')"});
        QVERIFY(fx->dm->OpenDatabase(file));
    }
    void cleanup() { fx.reset(); }

    // A new contract records its fields with values; a change records the
    // changed fields alone, with who; a save that changes nothing records nothing.
    void saveRecordsChangedFieldsOnly()
    {
        ContractRecord r = savedContract();
        QList<HistoryEntry> h = contractHistory(r.id);
        QVERIFY2(changesOf(h).contains("insert Name:->Lease"), qPrintable(changesOf(h).join('\n')));
        QVERIFY(changesOf(h).contains("insert QTY:->2"));
        QVERIFY(changesOf(h).contains("insert LocalParties:->Acme (10)"));
        QVERIFY(!changesOf(h).join('\n').contains("Serial"));
        QCOMPARE(h.first().userSid, QString("S-1-22-1-1000"));
        QCOMPARE(h.first().userName, QString("Unix User\\ann"));
        const qint64 created = RecordRevision(conn(), HistoryTable::contracts, r.id);
        QCOMPARE(created, h.first().id);

        r.qty = 3;
        r.terminationDate = "2030-1-2";
        r.localParties = {{"Bolt", 11}, {"Acme", 10}};
        SaveContract(conn(), r, today);
        h = contractHistory(r.id);
        const QStringList changed = changesOf(h).filter("update ");
        QCOMPARE(changed.size(), 3);
        QVERIFY(changed.contains("update QTY:2->3"));
        QVERIFY(changed.contains("update TerminationDate:->2030-01-02"));
        QVERIFY(changed.contains("update LocalParties:Acme (10)->Acme (10); Bolt (11)"));
        QCOMPARE(FieldsChangedSince(conn(), HistoryTable::contracts, r.id, created),
                 (QStringList{"QTY", "TerminationDate", "LocalParties"}));

        // Newest first: the revision is the first entry.
        const qint64 revision = RecordRevision(conn(), HistoryTable::contracts, r.id);
        QVERIFY(revision > created);
        QCOMPARE(h.first().id, revision);
        SaveContractAtOnce(conn(), r, today);
        QCOMPARE(RecordRevision(conn(), HistoryTable::contracts, r.id), revision);
        QCOMPARE(contractHistory(r.id).size(), h.size());

        DeleteContractRows(conn(), r.id);
        QCOMPARE(changesOf(contractHistory(r.id)).first(), QString("delete Name:Lease->"));
    }

    // A save whose history cannot be written stores nothing, and a save that
    // fails stores no history: both ways of saving, on both backends.
    void changeAndHistoryLandTogether_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("at once (command line)") << true;
        QTest::newRow("in groups (editor)") << false;
    }
    void changeAndHistoryLandTogether()
    {
        QFETCH(bool, atOnce);
        ContractRecord r = savedContract();
        const int rows = count("SELECT COUNT(*) FROM tblHistory");
        const auto save = [&](ContractRecord &record) {
            try {
                atOnce ? SaveContractAtOnce(conn(), record, today) : SaveContract(conn(), record, today);
                return true;
            } catch (const PctError &) {
                return false;
            }
        };

        // A party deleted since it was picked: the link group fails, and with it its history.
        ContractRecord gone = r;
        gone.qty = 9;
        gone.localParties = {{"Ghost", 99}};
        QVERIFY(!save(gone));
        const int qty = count(QString("SELECT QTY FROM tblContracts WHERE ID = %1").arg(r.id));
        const int partyRows = count("SELECT COUNT(*) FROM tblHistory WHERE FieldName = 'LocalParties'");
        QCOMPARE(partyRows, 1);
        if (atOnce) {
            QCOMPARE(qty, 2);
            QCOMPARE(count("SELECT COUNT(*) FROM tblHistory"), rows);
        } else {
            // The editor's save stores the row group before the links: row and its history together.
            QCOMPARE(qty, 9);
            QCOMPARE(count("SELECT COUNT(*) FROM tblHistory WHERE FieldName = 'QTY' AND NewValue = '9'"), 1);
        }

        // The history cannot be written: the change is not stored either.
        RegisterFixture::exec(file, {"ALTER TABLE tblHistory RENAME TO tblHistoryAway"});
        ContractRecord changed = r;
        changed.serial = "S-9";
        QVERIFY(!save(changed));
        RegisterFixture::exec(file, {"ALTER TABLE tblHistoryAway RENAME TO tblHistory"});
        QCOMPARE(count(QString("SELECT COUNT(*) FROM tblContracts WHERE Serial = 'S-9'")), 0);
    }

    void partiesAndAdministratorsRecordTheirChanges()
    {
        PartyFields fields;
        fields.name = "Crane";
        fields.phone = "1";
        const int id = SavePartyRecord(conn(), RecordKind::Party, -1, fields);
        fields.phone = " 2 ";
        fields.email = "c@x.org";
        SavePartyRecord(conn(), RecordKind::Party, id, fields);
        QStringList h = changesOf(LoadHistory(conn(), HistoryTable::parties, id));
        QCOMPARE(h.mid(0, 2), (QStringList{"update Email:->c@x.org", "update Phone:1->2"}));
        QVERIFY(h.contains("insert Name:->Crane"));
        QVERIFY(h.contains("insert PartyDisplay:->3"));

        DeletePartyRows(conn(), id, 0);
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::parties, id)).first(),
                 QString("delete Name:Crane->"));

        PartyFields admin;
        admin.name = "Ann";
        admin.notes = "new";
        SavePartyRecord(conn(), RecordKind::Administrator, 5, admin);
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::administrators, 5)),
                 QStringList{"update Notes:->new"});
        // One record's history holds none of another's.
        QCOMPARE(LoadHistory(conn(), HistoryTable::parties, 5).size(), 0);
    }

    void sinceKeepsTheLaterChanges()
    {
        RegisterFixture::exec(
            file, {"INSERT INTO tblHistory (ChangedAt, UserSID, UserName, TableName, RecordID, Action, "
                   "FieldName, OldValue, NewValue) VALUES "
                   "('2020-01-01 10:00:00', 'S-1', 'old', 'tblContracts', 7, 'update', 'QTY', '1', '2'), "
                   "('2021-05-01 00:00:00', 'S-1', 'old', 'tblContracts', 7, 'update', 'QTY', '2', '3')"});
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::contracts, 7)),
                 (QStringList{"update QTY:2->3", "update QTY:1->2"}));
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::contracts, 7,
                                       QDateTime(QDate(2021, 5, 1), QTime(0, 0)))),
                 QStringList{"update QTY:2->3"});
    }

    // Only a Super-User trims, and the trim stays on record.
    void trimIsForSuperUsersAndRecorded()
    {
        RegisterFixture::exec(
            file, {"INSERT INTO tblHistory (ChangedAt, UserSID, UserName, TableName, RecordID, Action, "
                   "FieldName, OldValue, NewValue) VALUES "
                   "('2020-01-01 10:00:00', 'S-1', 'old', 'tblContracts', 7, 'update', 'QTY', '1', '2')"});
        const ContractRecord r = savedContract();
        const int rows = count("SELECT COUNT(*) FROM tblHistory");
        const QDateTime before(QDate(2021, 1, 1), QTime(0, 0));
        conn().setRights(Change);
        try {
            TrimHistory(conn(), before);
            QFAIL("a Change user trimmed the history");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), RightsRefusalText(Change));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM tblHistory"), rows);

        conn().setRights(SuperUser);
        QCOMPARE(TrimHistory(conn(), before), 1);
        QCOMPARE(LoadHistory(conn(), HistoryTable::contracts, 7).size(), 0);
        QCOMPARE(contractHistory(r.id).size(), rows - 1);
        const QList<HistoryEntry> trims = LoadHistory(conn(), HistoryTable::history);
        QCOMPARE(trims.size(), 1);
        QCOMPARE(trims.first().action, QString("trim"));
        QCOMPARE(trims.first().newValue, QString("2021-01-01 00:00:00"));
        QCOMPARE(trims.first().oldValue, QString("1"));
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
