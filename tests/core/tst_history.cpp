// The history of changes on a real register: what a save records, that a
// change and its history rows land together or not at all, reading it back,
// the revision, and the trim.
#include "RegisterFixture.h"

#include "core/access/AccessControl.h"
#include "core/access/AccessList.h"
#include "core/access/Rights.h"
#include "core/contracts/ContractDelete.h"
#include "core/contracts/ContractRecord.h"
#include "core/contracts/Messages.h"
#include "core/db/Query.h"
#include "core/email/EmailTemplates.h"
#include "core/history/History.h"
#include "core/parties/PartyStore.h"

#include <QtTest>

namespace {

// The day handed to every save, so values derived from today are the same on each run.
const QDate today(2024, 6, 1);

// field → old → new of the entries, newest first.
QStringList changesOf(const QList<HistoryEntry> &entries)
{
    // One line per entry, such as update QTY:2->3; an empty old or new value leaves nothing on its
    // side of the arrow.
    QStringList out;
    for (const HistoryEntry &e : entries)
        out << e.action + u' ' + e.field + u':' + e.oldValue + QStringLiteral("->") + e.newValue;
    return out;
}

// What a conflict check compares, in one line a failure message can show.
QString summary(const ContractRecord &r)
{
    // Dates are compared as their stored text; party ids are listed per list and files in their
    // stored order.
    QStringList parts{r.name, r.serial, QString::number(r.qty), r.notes, r.terminationDate};
    for (const auto *list : {&r.localParties, &r.otherParties}) {
        QStringList ids;
        for (const LinkedParty &p : *list)
            ids << QString::number(p.id);
        // The ids are sorted, so the order in which parties were picked does not count as a
        // difference.
        ids.sort();
        parts << ids.join(',');
    }
    QStringList files;
    for (const LinkedFile &f : r.files)
        files << f.path;
    parts << files.join(',');
    // The parts are joined into one line, so a failed comparison shows both records in full.
    return parts.join(" | ");
}

using Edit = void (*)(Connection &, ContractRecord &);

// One case of two users editing one contract: the other user's edit is saved
// first, then the user's own, made on the record as loaded before.
struct ConcurrentEdit
{
    // Row name for the data table.
    const char *name;
    // The edit saved first, by the other user; it gets the connection so that it can also change
    // tables outside the record.
    Edit theirs;
    Edit yours;
    // The fields expected to conflict, in the order the save reports them.
    QStringList conflicts;
    // Their changed fields that your save is expected to take over.
    QStringList merged;
};

// Each case sets the same fields as its counterpart or different ones; conflicts and merged give
// what the check must report.
const ConcurrentEdit concurrentEdits[] = {
    {"one field, two values",
     [](Connection &, ContractRecord &r) { r.qty = 5; },
     [](Connection &, ContractRecord &r) { r.qty = 7; },
     {"QTY"},
     {}},
    {"one field, the same value",
     [](Connection &, ContractRecord &r) { r.qty = 5; },
     [](Connection &, ContractRecord &r) { r.qty = 5; },
     {},
     {}},
    {"different fields merge",
     [](Connection &, ContractRecord &r) {
         // Two fields changed by them only, so both merge into a save that touches neither.
         r.notes = "theirs";
         r.terminationDate = "2031-01-01";
     },
     [](Connection &, ContractRecord &r) { r.serial = "S-1"; },
     {},
     {"Notes", "TerminationDate"}},
    {"a conflict and a merge",
     [](Connection &, ContractRecord &r) {
         // Their QTY conflicts with yours while their notes, a field you left alone, still merge.
         r.notes = "theirs";
         r.qty = 5;
     },
     [](Connection &, ContractRecord &r) { r.qty = 7; },
     {"QTY"},
     {"Notes"}},
    {"both changed the local parties",
     [](Connection &, ContractRecord &r) {
         // Both sides changed the local party list to different lists, so the whole list
         // conflicts, as one field.
         r.localParties = {{"Bolt", 11}};
     },
     [](Connection &, ContractRecord &r) {
         r.localParties = {{"Acme", 10}, {"Bolt", 11}};
     },
     {"LocalParties"},
     {}},
    {"their files, your other parties",
     [](Connection &, ContractRecord &r) { r.files = {{"/srv/a.pdf"}}; },
     [](Connection &, ContractRecord &r) {
         // The link lists are separate fields: their files and your other parties do not overlap.
         r.otherParties = {{"Bolt", 11}};
     },
     {},
     {"LinkedFiles"}},
    {"both changed the files",
     [](Connection &, ContractRecord &r) { r.files = {{"/srv/a.pdf"}}; },
     [](Connection &, ContractRecord &r) { r.files = {{"/srv/b.pdf"}}; },
     {"LinkedFiles"},
     {}},
    {"a party renamed is no change",
     [](Connection &c, ContractRecord &) {
         // Renames party 10 in the party table only; the contract's links do not change, so there
         // is no contract change to merge.
         Query q(c);
         q.setSql("UPDATE tblPartys SET PartyName = 'Acme Ltd' WHERE ID = 10;");
         q.execSql();
     },
     [](Connection &, ContractRecord &r) {
         // Adds Bolt to the local parties as loaded; no conflict, because their edit changed no
         // field of the contract.
         r.localParties = {{"Acme", 10}, {"Bolt", 11}};
     },
     {},
     {}},
};

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<RegisterFixture> fx;
    // Path of the register created for the current test function.
    QString file;

    Connection &conn() { return fx->dm->ADOConnection(); }
    // Runs one query on the file and takes its single value as a number.
    int count(const QString &sql) { return RegisterFixture::scalar(file, sql).toInt(); }
    // Entries of one contract, newest first.
    QList<HistoryEntry> contractHistory(int id) { return LoadHistory(conn(), HistoryTable::contracts, id); }

    // Saves a new contract with a name, a QTY and one local party; the returned record carries the
    // id the save gave it.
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
    // A fresh register for every test function, with two parties and an administrator already in
    // place.
    void init()
    {
        fx = std::make_unique<RegisterFixture>();
        // The account under which the saves are recorded, as userSid and userName show.
        fx->identity.addAccount("S-1-22-1-1000", "ann", "Unix User");
        file = fx->create();
        RegisterFixture::exec(file,
                              {"INSERT INTO tblPartys (ID, PartyName) VALUES (10, 'Acme'), (11, 'Bolt')",
                               "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (5, 'Ann')"});
        QVERIFY(fx->dm->OpenDatabase(file));
    }
    // Drops the fixture after each test function, so no open connection carries over into the
    // next.
    void cleanup() { fx.reset(); }

    // A new contract records its fields with values; a change records the
    // changed fields alone, with who; a save that changes nothing records nothing.
    void saveRecordsChangedFieldsOnly()
    {
        ContractRecord r = savedContract();
        QList<HistoryEntry> h = contractHistory(r.id);
        // A new contract records every field that has a value, with an empty old value.
        QVERIFY2(changesOf(h).contains("insert Name:->Lease"), qPrintable(changesOf(h).join('\n')));
        QVERIFY(changesOf(h).contains("insert QTY:->2"));
        QVERIFY(changesOf(h).contains("insert LocalParties:->Acme (10)"));
        // Fields left empty, such as Serial, are not recorded.
        QVERIFY(!changesOf(h).join('\n').contains("Serial"));
        QCOMPARE(h.first().userSid, QString("S-1-22-1-1000"));
        // The user name is recorded with its domain, Unix User\ann.
        QCOMPARE(h.first().userName, QString("Unix User\\ann"));
        const qint64 created = RecordRevision(conn(), HistoryTable::contracts, r.id);
        // A record's revision is the id of its newest history entry.
        QCOMPARE(created, h.first().id);

        r.qty = 3;
        // Given without leading zeros, and recorded as 2030-01-02.
        r.terminationDate = "2030-1-2";
        // The list is recorded sorted by name, whatever order it was picked in: Acme (10); Bolt
        // (11).
        r.localParties = {{"Bolt", 11}, {"Acme", 10}};
        SaveContract(conn(), r, today);
        h = contractHistory(r.id);
        const QStringList changed = changesOf(h).filter("update ");
        // Only the three changed fields are recorded; name and the rest are not.
        QCOMPARE(changed.size(), 3);
        QVERIFY(changed.contains("update QTY:2->3"));
        QVERIFY(changed.contains("update TerminationDate:->2030-01-02"));
        QVERIFY(changed.contains("update LocalParties:Acme (10)->Acme (10); Bolt (11)"));
        // The fields changed after the given revision, in the order they were saved.
        QCOMPARE(FieldsChangedSince(conn(), HistoryTable::contracts, r.id, created),
                 (QStringList{"QTY", "TerminationDate", "LocalParties"}));

        // Newest first: the revision is the first entry.
        const qint64 revision = RecordRevision(conn(), HistoryTable::contracts, r.id);
        QVERIFY(revision > created);
        QCOMPARE(h.first().id, revision);
        // Saving the unchanged record adds no entry and leaves the revision where it was.
        SaveContractAtOnce(conn(), r, today);
        QCOMPARE(RecordRevision(conn(), HistoryTable::contracts, r.id), revision);
        QCOMPARE(contractHistory(r.id).size(), h.size());

        DeleteContractRows(conn(), r.id);
        // A delete records the name it had, with an empty new value.
        QCOMPARE(changesOf(contractHistory(r.id)).first(), QString("delete Name:Lease->"));
    }

    // A save whose history cannot be written stores nothing, and a save that
    // fails stores no history: both ways of saving, on both backends.
    void changeAndHistoryLandTogether_data()
    {
        QTest::addColumn<bool>("atOnce");
        // The two rows run the same checks through the command line's save and through the
        // editor's.
        QTest::newRow("at once (command line)") << true;
        QTest::newRow("in groups (editor)") << false;
    }
    void changeAndHistoryLandTogether()
    {
        QFETCH(bool, atOnce);
        ContractRecord r = savedContract();
        // History rows before the failed saves, to check that none are added.
        const int rows = count("SELECT COUNT(*) FROM tblHistory");
        // Reports whether the save went through; a PctError means it was refused.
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
        // Party 99 is not in the register, so storing the links fails.
        gone.localParties = {{"Ghost", 99}};
        QVERIFY(!save(gone));
        const int qty = count(QString("SELECT QTY FROM tblContracts WHERE ID = %1").arg(r.id));
        // Only the first save recorded the local parties: the failed link group left no entry.
        const int partyRows = count("SELECT COUNT(*) FROM tblHistory WHERE FieldName = 'LocalParties'");
        QCOMPARE(partyRows, 1);
        // The save at once stores everything or nothing: QTY stays 2 and no history row is added.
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
        // The table gets its name back before checking, so later checks can read the history.
        RegisterFixture::exec(file, {"ALTER TABLE tblHistoryAway RENAME TO tblHistory"});
        // The serial was not stored, because its history could not be written.
        QCOMPARE(count(QString("SELECT COUNT(*) FROM tblContracts WHERE Serial = 'S-9'")), 0);
    }

    void partiesAndAdministratorsRecordTheirChanges()
    {
        PartyFields fields;
        fields.name = "Crane";
        fields.phone = "1";
        // -1 asks for a new record; the id it was given is returned.
        const int id = SavePartyRecord(conn(), RecordKind::Party, -1, fields);
        // Stored and recorded without the blanks: the history shows 2.
        fields.phone = " 2 ";
        fields.email = "c@x.org";
        SavePartyRecord(conn(), RecordKind::Party, id, fields);
        QStringList h = changesOf(LoadHistory(conn(), HistoryTable::parties, id));
        // The two changes of the second save are the newest entries, Email before Phone.
        QCOMPARE(h.mid(0, 2), (QStringList{"update Email:->c@x.org", "update Phone:1->2"}));
        QVERIFY(h.contains("insert Name:->Crane"));
        // The insert records this field as well, though the test never set it.
        QVERIFY(h.contains("insert PartyDisplay:->3"));

        DeletePartyRows(conn(), id, 0);
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::parties, id)).first(),
                 QString("delete Name:Crane->"));

        PartyFields admin;
        admin.name = "Ann";
        admin.notes = "new";
        // Saves administrator 5 under its own kind; the name stays Ann, so only Notes is recorded.
        SavePartyRecord(conn(), RecordKind::Administrator, 5, admin);
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::administrators, 5)),
                 QStringList{"update Notes:->new"});
        // One record's history holds none of another's.
        QCOMPARE(LoadHistory(conn(), HistoryTable::parties, 5).size(), 0);
    }

    // Reads the contract as the register holds it now.
    ContractRecord stored(int id) { return LoadContract(conn(), id, fx->dm->Settings(), fx->clock).record; }

    // Another user saves between the editor's load and its save: a field both
    // changed stops the save with both values and who changed it, nothing
    // written; a field only one side changed merges; overwriting keeps yours
    // and still takes their other changes. Link lists count as fields.
    void editorSaveChecksForConcurrentEdits_data()
    {
        QTest::addColumn<int>("index");
        // One row per case, found again by its index.
        for (int i = 0; i < int(std::size(concurrentEdits)); ++i)
            QTest::newRow(concurrentEdits[i].name) << i;
    }
    void editorSaveChecksForConcurrentEdits()
    {
        QFETCH(int, index);
        const ConcurrentEdit &edit = concurrentEdits[index];
        // The record as the editor loaded it, before either user saved.
        const ContractRecord loaded = stored(savedContract().id);

        // Their save is made as bob, so each conflict has to name bob as the one who changed the
        // field.
        conn().setActor("S-1-22-1-1001", "Unix User\\bob");
        ContractRecord theirs = loaded;
        edit.theirs(conn(), theirs);
        SaveContractAtOnce(conn(), theirs, today);
        const ContractRecord afterTheirs = stored(loaded.id);
        // Back to ann for your own save.
        conn().setActor("S-1-22-1-1000", "Unix User\\ann");

        ContractRecord yours = loaded;
        edit.yours(conn(), yours);
        // The outcome a merge should give: their stored record with your edit applied on top.
        ContractRecord expected = afterTheirs;
        edit.yours(conn(), expected);
        // History rows before your save: a refused save must not add any.
        const int rows = count("SELECT COUNT(*) FROM tblHistory");

        // A copy is passed, since the checked save updates the record it is given; afterwards it
        // has to match the merged result.
        ContractRecord attempt = yours;
        CheckedSave save = SaveContractChecked(conn(), attempt, loaded, today);
        if (edit.conflicts.isEmpty()) {
            // On failure, shows the first field the check reported.
            QVERIFY2(!save.conflict, qPrintable(save.conflict ? save.conflict->fields.first().field : ""));
            QCOMPARE(save.merged, edit.merged);
            QCOMPARE(summary(stored(loaded.id)), summary(expected));
            QCOMPARE(summary(attempt), summary(expected));
            return;
        }
        QVERIFY(save.conflict);
        QStringList fields;
        // Each conflict gives who changed the field and when, with both values differing.
        for (const FieldConflict &f : save.conflict->fields) {
            fields << f.field;
            QCOMPARE(f.who, QString("Unix User\\bob"));
            QVERIFY(f.when.isValid());
            QVERIFY(f.theirs != f.yours);
        }
        QCOMPARE(fields, edit.conflicts);
        QCOMPARE(save.conflict->merged, edit.merged);
        // Nothing was written: the register still holds their version.
        QCOMPARE(summary(stored(loaded.id)), summary(afterTheirs));
        QCOMPARE(count("SELECT COUNT(*) FROM tblHistory"), rows);

        attempt = yours;
        // Overwrite keeps your values for the conflicting fields and still takes their other
        // changes.
        save = SaveContractChecked(conn(), attempt, loaded, today, OnConflict::Overwrite);
        QVERIFY(!save.conflict);
        QCOMPARE(summary(stored(loaded.id)), summary(expected));
    }

    // Values are shown as people read them: the date as 2032-05-04 and parties by name, without
    // ids.
    void conflictShowsValuesAsPeopleReadThem()
    {
        const ContractRecord loaded = stored(savedContract().id);
        ContractRecord theirs = loaded;
        theirs.localParties = {{"Bolt", 11}};
        theirs.terminationDate = "2031-02-03";
        SaveContractAtOnce(conn(), theirs, today);
        ContractRecord yours = loaded;
        yours.localParties = {{"Acme", 10}, {"Bolt", 11}};
        yours.terminationDate = "2032-5-4";
        const CheckedSave save = SaveContractChecked(conn(), yours, loaded, today);
        QVERIFY(save.conflict);
        QCOMPARE(save.conflict->fields.size(), 2);
        // The field conflicts come in a fixed order, the date before the local parties.
        QCOMPARE(save.conflict->fields.at(0).field, QString("TerminationDate"));
        QCOMPARE(save.conflict->fields.at(0).theirs, QString("2031-02-03"));
        QCOMPARE(save.conflict->fields.at(0).yours, QString("2032-05-04"));
        // Unlike the history, the conflict lists only names, joined with a semicolon.
        QCOMPARE(save.conflict->fields.at(1).theirs, QString("Bolt"));
        QCOMPARE(save.conflict->fields.at(1).yours, QString("Acme; Bolt"));
    }

    // A contract deleted while the editor held it: said as before, nothing comes back.
    void deletedMeanwhileIsSaid()
    {
        const ContractRecord loaded = stored(savedContract().id);
        // The contract is deleted while the editor still holds its loaded copy.
        DeleteContractRows(conn(), loaded.id);
        ContractRecord yours = loaded;
        yours.qty = 9;
        try {
            SaveContractChecked(conn(), yours, loaded, today);
            QFAIL("a deleted contract was saved");
        } catch (const PctError &e) {
            // The message for a contract that is gone, with its id.
            QCOMPARE(e.message(), ContractMessages::contractGone(loaded.id));
        }
        QCOMPARE(count(QString("SELECT COUNT(*) FROM tblContracts WHERE ID = %1").arg(loaded.id)), 0);
        // No links came back for the deleted contract either.
        QCOMPARE(count(QString("SELECT COUNT(*) FROM tblPartyLinks WHERE ContractID = %1").arg(loaded.id)),
                 0);
    }

    // The party editor's save: the same check for parties and administrators.
    void partyEditorSaveChecksForConcurrentEdits_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<int>("id");
        // The same checks run for party 10 and administrator 5.
        QTest::newRow("party") << RecordKind::Party << 10;
        QTest::newRow("administrator") << RecordKind::Administrator << 5;
    }
    void partyEditorSaveChecksForConcurrentEdits()
    {
        QFETCH(RecordKind, kind);
        QFETCH(int, id);
        // The record as the editor loaded it.
        const PartyFields loaded = *LoadPartyRecord(conn(), kind, id);
        PartyFields theirs = loaded;
        theirs.name = "Theirs";
        theirs.phone = "555";
        SavePartyRecord(conn(), kind, id, theirs);
        PartyFields yours = loaded;
        yours.name = "Yours";
        yours.email = "y@x.org";
        const int rows = count("SELECT COUNT(*) FROM tblHistory");

        // Only the name is changed on both sides; their phone merges and your email is your own
        // change.
        PartySave save = SavePartyRecordChecked(conn(), kind, id, loaded, yours);
        QVERIFY(save.conflict);
        QCOMPARE(save.conflict->fields.size(), 1);
        QCOMPARE(save.conflict->fields.first().field, QString("Name"));
        QCOMPARE(save.conflict->fields.first().theirs, QString("Theirs"));
        QCOMPARE(save.conflict->fields.first().yours, QString("Yours"));
        QCOMPARE(save.conflict->merged, QStringList{"Phone"});
        // Nothing was saved: their name is still in place.
        QCOMPARE(LoadPartyRecord(conn(), kind, id)->name, QString("Theirs"));
        QCOMPARE(count("SELECT COUNT(*) FROM tblHistory"), rows);

        // Overwrite keeps your name and email and takes their phone.
        save = SavePartyRecordChecked(conn(), kind, id, loaded, yours, OnConflict::Overwrite);
        QVERIFY(!save.conflict);
        const PartyFields after = *LoadPartyRecord(conn(), kind, id);
        QCOMPARE((QStringList{after.name, after.phone, after.email}),
                 (QStringList{"Yours", "555", "y@x.org"}));
        // The returned fields are the ones stored, their phone included.
        QCOMPARE(save.fields.phone, QString("555"));

        // Only their change: merged without asking.
        PartyFields mine = after;
        mine.fax = "9";
        PartyFields other = after;
        other.notes = "n";
        SavePartyRecord(conn(), kind, id, other);
        save = SavePartyRecordChecked(conn(), kind, id, after, mine);
        QVERIFY(!save.conflict);
        // No conflict, so their notes merge without asking.
        QCOMPARE(save.merged, QStringList{"Notes"});
        QCOMPARE(LoadPartyRecord(conn(), kind, id)->notes, QString("n"));
        QCOMPARE(LoadPartyRecord(conn(), kind, id)->fax, QString("9"));

        // The record is deleted outside the editor, so the checked save has nothing left to save
        // to.
        RegisterFixture::exec(file, {QString("DELETE FROM %1 WHERE ID = %2")
                                         .arg(kind == RecordKind::Party ? "tblPartys" : "tblAdministrators")
                                         .arg(id)});
        QVERIFY_THROWS_EXCEPTION(PctError, SavePartyRecordChecked(conn(), kind, id, after, mine));
    }

    // Deleting a party takes it out of every contract's links: each contract
    // records the list it had and has now.
    void partyDeleteRecordsTheLinksItRemoves()
    {
        // Bolt is linked as a local party and as an other party.
        ContractRecord r = savedContract();
        r.localParties = {{"Acme", 10}, {"Bolt", 11}};
        r.otherParties = {{"Bolt", 11}};
        SaveContractAtOnce(conn(), r, today);
        // Deleting party 11 takes it out of both of the contract's lists.
        DeletePartyRows(conn(), 11, 2);
        // The two newest entries are the two lists changed by the delete.
        const QStringList h = changesOf(contractHistory(r.id)).mid(0, 2);
        QVERIFY2(h.contains("update LocalParties:Acme (10); Bolt (11)->Acme (10)"), qPrintable(h.join('\n')));
        QVERIFY(h.contains("update OtherParties:Bolt (11)->"));
    }

    // Settings, templates and access entries: each save records its changed
    // fields, and a save over another user's change of the same field is
    // refused with both values while their other changes merge.
    void settingsTemplatesAndAccessEntriesKeepHistoryAndCheck()
    {
        // Settings: the data module's copy is what the user edited from.
        TPCTSettings theirs = fx->dm->Settings();
        theirs.DefAdminName = "Theirs";
        theirs.DefContractLifeDays = 400;
        TfrmDataModule other(fx->prompter, fx->identity, fx->clock, RegisterFixture::appDir());
        QVERIFY(other.OpenDatabase(file));
        // An empty result means the save went through with no conflict.
        QVERIFY(!other.SaveSettings(theirs));
        // Your edit starts from the first module's copy, read before their save.
        TPCTSettings yours = fx->dm->Settings();
        yours.DefAdminName = "Yours";
        yours.DefAdminEmail = "y@x.org";
        const std::optional<RecordConflict> settingsConflict = fx->dm->SaveSettings(yours);
        QVERIFY(settingsConflict);
        QCOMPARE(settingsConflict->fields.size(), 1);
        QCOMPARE(settingsConflict->fields.first().theirs, QString("Theirs"));
        // Their change to the contract life, a field you did not touch, is reported as merged.
        QCOMPARE(settingsConflict->merged, QStringList{"DefContractLifeDays"});
        QVERIFY(!fx->dm->SaveSettings(yours, OnConflict::Overwrite));
        // The module's copy now holds their merged value as well.
        QCOMPARE(fx->dm->Settings().DefContractLifeDays, 400);
        QCOMPARE(RegisterFixture::scalar(file, "SELECT DefAdminName FROM tblSettings").toString(),
                 QString("Yours"));
        // The settings record has the id 0; its two newest entries come from the overwrite.
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::settings, 0)).mid(0, 2),
                 (QStringList{"update DefAdminEmail:->y@x.org", "update DefAdminName:Theirs->Yours"}));

        // Templates.
        const int id = SaveTemplate(conn(), -1, "Renewal", MailToAdministrator, "Body", "Subject");
        const StoredTemplate loaded = *ReadTemplate(conn(), id);
        // Their save changes who the mail goes to and the body.
        SaveTemplate(conn(), id, "Renewal", MailToLocalParty, "Their body", "Subject");
        StoredTemplate mine = loaded;
        mine.Body = "My body";
        mine.Subject = "My subject";
        // Both changed the body, so that field conflicts and their recipient merges.
        TemplateSave save = SaveTemplateChecked(conn(), loaded, mine);
        QVERIFY(save.conflict);
        QCOMPARE(save.conflict->fields.first().field, QString("Body"));
        QCOMPARE(save.conflict->merged, QStringList{"MailToParty"});
        // The refused save left your subject unsaved.
        QCOMPARE(ReadTemplate(conn(), id)->Subject, QString("Subject"));
        save = SaveTemplateChecked(conn(), loaded, mine, OnConflict::Overwrite);
        // The overwrite saves to the same template and returns its id.
        QCOMPARE(save.id, id);
        QCOMPARE(ReadTemplate(conn(), id)->MailToParty, int(MailToLocalParty));
        QCOMPARE(ReadTemplate(conn(), id)->Body, QString("My body"));
        DeleteTemplate(conn(), "Renewal");
        // The entries are still readable by the id of the deleted template.
        QStringList h = changesOf(LoadHistory(conn(), HistoryTable::templates, id));
        QVERIFY2(h.contains("insert Name:->Renewal") && h.contains("update MailToParty:0->1") &&
                     h.contains("update Body:Their body->My body") && h.contains("delete Name:Renewal->"),
                 qPrintable(h.join('\n')));

        // Access entries: one record whose fields are the SIDs.
        const QString own = "S-1-22-1-1000";
        const QString bob = "S-1-22-1-1001";
        AddAccessEntry(conn(), own, SuperUser);
        AddAccessEntry(conn(), bob, Change);
        // Bob's rights change from Change to Read-Only, while your edit still starts from Change.
        SetAccessEntryRights(conn(), bob, ReadOnly); // someone else, meanwhile
        // The result is true here: your change to Super-User meets their Read-Only, and nothing is
        // stored.
        QVERIFY(AccessControl::setUserRights(conn(), own, bob, SuperUser, int(Change)));
        QCOMPARE(RegisterFixture::scalar(file, "SELECT AccessRights FROM tblAccessControl WHERE SID = '" +
                                                   bob + "'")
                     .toInt(),
                 int(ReadOnly));
        // Asking for the value they already set is no conflict and records nothing.
        QVERIFY(!AccessControl::setUserRights(conn(), own, bob, ReadOnly, int(Change))); // the same change
        QVERIFY(
            !AccessControl::setUserRights(conn(), own, bob, SuperUser, int(Change), OnConflict::Overwrite));
        // Removing bob's entry records his rights with an empty new value.
        RemoveAccessEntry(conn(), bob);
        h = changesOf(LoadHistory(conn(), HistoryTable::access, 0));
        // Newest first: remove, overwrite, their change, bob's entry, your entry. The repeated
        // Read-Only left no entry.
        QCOMPARE(h,
                 (QStringList{"update " + bob + ":Super-User->", "update " + bob + ":Read-Only->Super-User",
                              "update " + bob + ":Change->Read-Only", "update " + bob + ":->Change",
                              "insert " + own + ":->Super-User"}));
    }

    void sinceKeepsTheLaterChanges()
    {
        // Two entries written straight into the table for a contract id 7, at fixed times.
        RegisterFixture::exec(
            file, {"INSERT INTO tblHistory (ChangedAt, UserSID, UserName, TableName, RecordID, Action, "
                   "FieldName, OldValue, NewValue) VALUES "
                   "('2020-01-01 10:00:00', 'S-1', 'old', 'tblContracts', 7, 'update', 'QTY', '1', '2'), "
                   "('2021-05-01 00:00:00', 'S-1', 'old', 'tblContracts', 7, 'update', 'QTY', '2', '3')"});
        // Newest first, whatever order the rows were inserted in.
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::contracts, 7)),
                 (QStringList{"update QTY:2->3", "update QTY:1->2"}));
        // An entry at exactly the given time is kept: the bound is inclusive.
        QCOMPARE(changesOf(LoadHistory(conn(), HistoryTable::contracts, 7,
                                       QDateTime(QDate(2021, 5, 1), QTime(0, 0)))),
                 QStringList{"update QTY:2->3"});
    }

    // Only a Super-User trims, and the trim stays on record.
    void trimIsForSuperUsersAndRecorded()
    {
        // One entry dated before the trim's cutoff.
        RegisterFixture::exec(
            file, {"INSERT INTO tblHistory (ChangedAt, UserSID, UserName, TableName, RecordID, Action, "
                   "FieldName, OldValue, NewValue) VALUES "
                   "('2020-01-01 10:00:00', 'S-1', 'old', 'tblContracts', 7, 'update', 'QTY', '1', '2')"});
        const ContractRecord r = savedContract();
        // All history rows before the trim: the old entry plus those of the saved contract.
        const int rows = count("SELECT COUNT(*) FROM tblHistory");
        const QDateTime before(QDate(2021, 1, 1), QTime(0, 0));
        // With Change rights the trim must be refused.
        conn().setRights(Change);
        try {
            TrimHistory(conn(), before);
            QFAIL("a Change user trimmed the history");
        } catch (const PctError &e) {
            // The refusal text for the user's rights.
            QCOMPARE(e.message(), RightsRefusalText(Change));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM tblHistory"), rows);

        conn().setRights(SuperUser);
        // Removes entries before the cutoff and returns how many: here the one old entry.
        QCOMPARE(TrimHistory(conn(), before), 1);
        QCOMPARE(LoadHistory(conn(), HistoryTable::contracts, 7).size(), 0);
        // The saved contract keeps all of its entries, which are every row counted except the
        // trimmed one.
        QCOMPARE(contractHistory(r.id).size(), rows - 1);
        const QList<HistoryEntry> trims = LoadHistory(conn(), HistoryTable::history);
        // The trim is recorded as the only entry of the history table itself.
        QCOMPARE(trims.size(), 1);
        QCOMPARE(trims.first().action, QString("trim"));
        // The entry keeps the cutoff as its new value and the number of removed rows as its old
        // value.
        QCOMPARE(trims.first().newValue, QString("2021-01-01 00:00:00"));
        QCOMPARE(trims.first().oldValue, QString("1"));
    }
};

// The tests need no windows, so they run without a GUI.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
