// Bringing older registers up to date: the question, the backup, the steps
// with their data moves, and what a failure leaves behind. The schema of the
// file engine, damaged pages and read-only files are about register files;
// the rest runs on the run's backend.
#include "RegisterFixture.h"
#include "core/Error.h"
#include "core/access/AccessControl.h"
#include "core/access/Rights.h"
#include "core/contracts/ContractDelete.h"
#include "core/contracts/ContractRecord.h"
#include "core/db/RegisterIdentity.h"
#include "core/db/RegisterTemplate.h"
#include "core/db/RegisterUpgrade.h"
#include "core/db/SqlDialect.h"
#include "core/history/History.h"

#include <QScopeGuard>
#include <QSqlRecord>
#include <QtTest>
#include <utility>

namespace {

// Tables with their columns in order, as the engine describes them.
QStringList schemaOf(const QString &file)
{
    QStringList out;
    const QString name = QStringLiteral("schema-reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery tables(db);
        tables.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                           "ORDER BY name"));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QStringList columns;
            QSqlQuery info(db);
            info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            while (info.next())
                columns << info.value(1).toString() + QLatin1Char(' ') + info.value(2).toString();
            out << table + QStringLiteral(": ") + columns.join(QStringLiteral(", "));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// Answers the upgrade question only after another program has done `meanwhile`,
// as when two users open one old register at nearly the same moment.
class PromptThenAnotherProgram : public ScriptedPrompter
{
public:
    // Runs at most once: std::exchange clears it before the call, so any later question passes
    // straight to the scripted answers.
    std::function<void()> meanwhile;
    Answer ask(Kind kind, const QString &text, Buttons buttons) override
    {
        // Only the upgrade question triggers it; every other prompt is answered from the script at
        // once.
        if (meanwhile && text.contains(QLatin1String("Upgrade the database now?")))
            std::exchange(meanwhile, nullptr)();
        return ScriptedPrompter::ask(kind, text, buttons);
    }
};

// The progress of the steps alone, without that of a backup before them.
QStringList upgradeProgress(const ScriptedPrompter &prompter)
{
    QStringList steps;
    for (const QString &p : prompter.progress)
        if (p.startsWith(QLatin1String("Upgrade")))
            steps << p;
    return steps;
}

QStringList backupsIn(const QString &folder)
{
    // Backups carry a time stamp first, like the 20240601-093015- prefix checked below, so the
    // pattern leaves out the register file itself.
    return QDir(folder).entryList({QStringLiteral("2*-*.pctdb")}, QDir::Files);
}

// The scripts' folder for the register at `location` (upgrade/<engine>).
QString scriptFolder(const QString &location)
{
    return QStringLiteral("upgrade/") + dialectFor(location)->name();
}

// A copy of the program's scripts and template in `dest`, to be spoilt by a test.
void copyApp(const QString &dest)
{
    // Copies the script folders of both engines and the DB folder with the template; QVERIFY here
    // returns from this helper only.
    const QDir from(RegisterFixture::appDir());
    for (const QString &folder :
         {QStringLiteral("upgrade/sqlite"), QStringLiteral("upgrade/postgresql"), QStringLiteral("DB")}) {
        QVERIFY(QDir().mkpath(dest + u'/' + folder));
        for (const QString &f : QDir(from.filePath(folder)).entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath(folder + u'/' + f), dest + u'/' + folder + u'/' + f));
    }
}

// Makes the page of a table unreadable, leaving the rest of the file as it was.
void damageTable(const QString &file, const QString &table)
{
    // The root page number and the page size come from the file itself. Pages are numbered from 1,
    // so page n starts at (n - 1) * page size, and root > 1 leaves page 1, which holds the schema,
    // intact. Only 16 bytes at the start of that page are overwritten.
    const int root =
        RegisterFixture::scalar(
            file, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table))
            .toInt();
    const int pageSize = RegisterFixture::scalar(file, QStringLiteral("PRAGMA page_size")).toInt();
    QFile f(file);
    QVERIFY(root > 1 && f.open(QIODevice::ReadWrite));
    f.seek(qint64(root - 1) * pageSize);
    f.write(QByteArray(16, '\xEE'));
}

// The message a step raises; empty when it raises nothing.
QString failure(const std::function<void()> &step)
{
    // Only PctError is caught; any other exception leaves the test.
    try {
        step();
    } catch (const PctError &e) {
        return e.message();
    }
    return QString();
}

// Two distinct SIDs: the tests list `other` as Super-User, and whatever code `me` is listed with
// becomes the current rights, so `me` is the user running the program.
const QString me = QStringLiteral("S-1-22-1-1000");
const QString other = QStringLiteral("S-1-22-1-1001");

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void newAndUpgradedRegistersHaveTheSameSchema()
    {
        RegisterFixture fx;
        // Made with createFile because schemaOf reads the file directly; after the upgrade from
        // 1.0, its tables and their columns, in order, must equal the shipped template's.
        const QString old = fx.createFile(QStringLiteral("old.pctdb"), 1.0);
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(fx.dm->OpenDatabase(old));
        fx.dm->CloseDatabase();
        const QString shipped =
            QDir(RegisterFixture::appDir()).filePath(QStringLiteral("DB/contracts.pctdb"));
        QVERIFY(QFileInfo::exists(shipped));
        QCOMPARE(schemaOf(old), schemaOf(shipped));
        // Tables are sorted by name, so tblAccessControl comes first; the template holds exactly
        // one settings row.
        QCOMPARE(schemaOf(shipped).first(),
                 QStringLiteral("tblAccessControl: SID TEXT, AccessRights INTEGER"));
        QVERIFY(schemaOf(shipped).contains(QStringLiteral(
            "tblContracts: ID INTEGER, Name TEXT, Active BOOLEAN, Serial TEXT, QTY INTEGER, Notes TEXT, "
            "CommencementDate DATETIME, TerminationDate DATETIME, ReviewReminder BOOLEAN, "
            "ReminderDaysBefore INTEGER, Category TEXT, AdministratorID INTEGER")));
        QCOMPARE(RegisterFixture::scalar(shipped, QStringLiteral("SELECT count(*) FROM tblSettings")).toInt(),
                 1);
    }

    // A register from before the history takes it on: its contracts are kept,
    // and their first change after the upgrade is on record.
    void upgradedRegisterKeepsAHistory_data()
    {
        QTest::addColumn<double>("from");
        QTest::newRow("1.9") << 1.9;
        QTest::newRow("2.0") << 2.0;
    }
    void upgradedRegisterKeepsAHistory()
    {
        QFETCH(double, from);
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("before.pctdb"), from);
        // The contract has QTY 1 before the upgrade. Right after it the record has revision 0, as
        // no history exists yet, and the first save with QTY 2 makes one entry whose id becomes
        // the revision.
        RegisterFixture::exec(
            path, {QStringLiteral("INSERT INTO tblContracts (ID, Name, QTY) VALUES (4, 'Kept', 1)")});
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(fx.dm->OpenDatabase(path));
        QCOMPARE(fx.dm->Settings().DBVersion, RequiredDBVersion);
        Connection &c = fx.dm->ADOConnection();
        QCOMPARE(RecordRevision(c, HistoryTable::contracts, 4), qint64(0));
        ContractRecord record = LoadContract(c, 4, fx.dm->Settings(), fx.clock).record;
        record.qty = 2;
        SaveContractAtOnce(c, record, QDate(2024, 6, 1));
        const QList<HistoryEntry> history = LoadHistory(c, HistoryTable::contracts, 4);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().field, QStringLiteral("QTY"));
        QCOMPARE(history.first().oldValue, QStringLiteral("1"));
        QCOMPARE(RecordRevision(c, HistoryTable::contracts, 4), history.first().id);
    }

    // Each register upgraded to 2.2 gets an identity of its own; so does each
    // register made from the template, which has one as well.
    void registersGetIdentitiesOfTheirOwn()
    {
        RegisterFixture fx;
        // Two registers upgraded from 2.1, two copies of the template and the template itself give
        // five identities; five distinct values show that no copy kept the template's.
        QStringList identities;
        for (const QString name : {"a.pctdb", "b.pctdb"}) {
            const QString path = fx.create(name, 2.1);
            fx.prompter.answers << Prompter::Answer::Yes;
            QVERIFY(fx.dm->OpenDatabase(path));
            identities << RegisterIdentity(fx.dm->ADOConnection());
            // Each upgraded register holds exactly one identity row.
            QCOMPARE(RegisterFixture::scalar(path, "SELECT count(*) FROM tblRegisterIdentity").toInt(), 1);
            fx.dm->CloseDatabase();
        }
        for (const QString name : {"c.pctdb", "d.pctdb"}) {
            CopyRegisterTemplate(fx.appDir(), fx.path(name));
            identities << RegisterFixture::scalar(fx.path(name), "SELECT RegisterID FROM tblRegisterIdentity")
                              .toString();
        }
        identities << RegisterFixture::scalar(RegisterTemplatePath(fx.appDir()),
                                              "SELECT RegisterID FROM tblRegisterIdentity")
                          .toString();
        QCOMPARE(QSet<QString>(identities.begin(), identities.end()).size(), 5);
        QVERIFY(!identities.contains(QString()));
    }

    void upgradeFrom12AsksBacksUpAndRunsTheRestInOrder()
    {
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), 1.2);
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(fx.dm->OpenDatabase(path));
        // One message, the upgrade question, its lines parted by "\r\n" and the versions given in
        // text form.
        QCOMPARE(fx.prompter.messages.size(), 1);
        QCOMPARE(
            fx.prompter.messages.first().text,
            QStringLiteral("The database needs to be upgraded to work with this version of Pactora.\r\n\r\n"
                           "Exclusive access to the database is required to perform the upgrade (No other "
                           "users can be connected).\r\n\r\nCurrent Database Version   : 1.2\r\n"
                           "Required Database Version : ") +
                versionText(RequiredDBVersion) + QStringLiteral("\r\n\r\nUpgrade the database now?"));
        // A register file either way, named after the register.
        const QStringList backups = backupsIn(fx.dir.path());
        QCOMPARE(backups.size(), 1);
        // The name starts with the fixture clock's time and ends with the register's file name.
        QVERIFY2(backups.first().startsWith(QStringLiteral("20240601-093015-")) &&
                     backups.first().endsWith(QStringLiteral("r.pctdb")),
                 qPrintable(backups.first()));
        // The backup holds the register as it was, still at 1.2.
        QCOMPARE(RegisterFixture::scalar(fx.path(backups.first()),
                                         QStringLiteral("SELECT DBVersion FROM tblSettings"))
                     .toDouble(),
                 1.2);
        // The steps in order (a server register's backup shows progress of its own first).
        QStringList operations;
        // Progress entries read "operation|detail|percent"; the first field is kept once, in order
        // of first appearance, so "Upgrade to Version 1.3|Processing : 1.3.sql|0" adds "Upgrade to
        // Version 1.3".
        for (const QString &p : fx.prompter.progress)
            if (p.startsWith(QLatin1String("Upgrade")) &&
                !operations.contains(p.section(QLatin1Char('|'), 0, 0)))
                operations << p.section(QLatin1Char('|'), 0, 0);
        // Ten steps from 1.3 to 2.2; version 2.0 is written "2".
        QCOMPARE(operations,
                 (QStringList{"Upgrade to Version 1.3", "Upgrade to Version 1.4", "Upgrade to Version 1.5",
                              "Upgrade to Version 1.6", "Upgrade to Version 1.7", "Upgrade to Version 1.8",
                              "Upgrade to Version 1.9", "Upgrade to Version 2", "Upgrade to Version 2.1",
                              "Upgrade to Version 2.2"}));
        QCOMPARE(upgradeProgress(fx.prompter).value(0),
                 QStringLiteral("Upgrade to Version 1.3|Processing : 1.3.sql|0"));
        QCOMPARE(fx.dm->Settings().DBVersion, RequiredDBVersion);
        // The progress display is hidden exactly once.
        QCOMPARE(fx.prompter.hides, 1);
        // The access list did not exist before 1.7: whoever upgrades is Super-User.
        QCOMPARE(fx.dm->CurrentRights(), quint8(SuperUser));
    }

    void migrationsMoveAdministratorsPartiesAndVariables()
    {
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), 1.0);
        // Six contracts from 1.0 hold administrator and other-party data with quotes, blanks,
        // empty and NULL values, and company names that clash when case is ignored.
        RegisterFixture::exec(
            path,
            {
                QStringLiteral("UPDATE tblSettings SET EmailReminderSubject = 'Due <TeminationDate>', "
                               "EmailReminderTemplate = '<OtherCompany>/<othercontact> <TerminationDate>'"),
                // Administrator names: a quote, blanks around a name, a blank name.
                QStringLiteral("INSERT INTO tblContracts (Name, AdministratorName, AdministratorPhone, "
                               "AdministratorEmail, "
                               "OtherCompanyName, OtherPhone) VALUES "
                               "('c1', 'O\"Brien', ' 555 ', 'ob@x', 'Acme', ''),"
                               "('c2', '  Lee  ', '', '', 'ACME', ''),"
                               "('c3', '', '', '', '', ''),"
                               "('c4', 'O\"Brien', '', '', '', '777'),"
                               "('c5', NULL, NULL, NULL, 'Acme(1)', NULL),"
                               "('c6', NULL, NULL, NULL, 'acme', NULL)"),
            });
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(fx.dm->OpenDatabase(path));

        auto q = [&](const QString &sql) { return RegisterFixture::scalar(path, sql).toString(); };
        auto rows = [&](const QString &sql) { return RegisterFixture::column(path, sql).join(u','); };
        // Blank and NULL names make no administrator and names are trimmed. The two contracts with
        // the quoted name share one row, which keeps c1's phone, trimmed to 555, and c1's e-mail.
        QCOMPARE(rows(QStringLiteral("SELECT AdministratorName || '/' || AdministratorPhone || '/' || "
                                     "AdministratorEmail FROM tblAdministrators ORDER BY ID")),
                 QStringLiteral("Lee//,O\"Brien/555/ob@x"));
        // Every contract with an administrator name points at its administrator.
        QCOMPARE(rows(QStringLiteral("SELECT c.Name || '=' || COALESCE(a.AdministratorName, '-') FROM "
                                     "tblContracts c LEFT JOIN tblAdministrators a "
                                     "ON a.ID = c.AdministratorID ORDER BY c.ID")),
                 QStringLiteral("c1=O\"Brien,c2=Lee,c3=-,c4=O\"Brien,c5=-,c6=-"));
        // One party per contract with other-party data, names made unique case-blind.
        QCOMPARE(
            rows(QStringLiteral("SELECT c.Name || '=' || p.PartyName || '/' || l.LinkPartyType || '/' || "
                                "p.PartyDisplay FROM tblPartyLinks l "
                                "JOIN tblContracts c ON c.ID = l.ContractID JOIN tblPartys p ON p.ID = "
                                "l.PartyID ORDER BY l.ContractID")),
            QStringLiteral("c1=Acme/2/2,c2=ACME(1)/2/2,c4=No Name/2/2,c5=Acme(1)(1)/2/2,c6=acme(2)/2/2"));
        // Party names: c2's differs from c1's only in case and gets "(1)"; c5's, which already
        // ends in "(1)", clashes with that and gets another "(1)"; c6's clashes with both c1's and
        // c2's and gets "(2)". c3 has no party data and gets no party; c4 has only a phone, so its
        // party is No Name with phone 777.
        QCOMPARE(q(QStringLiteral("SELECT PartyPhone FROM tblPartys WHERE PartyName = 'No Name'")),
                 QStringLiteral("777"));
        // The reminder template, with both renamings applied in order.
        QCOMPARE(q(QStringLiteral("SELECT Name || '|' || Subject || '|' || Body FROM tblEmailTemplates")),
                 QStringLiteral("Reminder Email|Due <ExpiryDate>|<PartyName>/<PartyContact> <ExpiryDate>"));
    }

    // The old variable names of e-mail templates, renamed by the steps that
    // still lie ahead of the register and by no other: what 1.6 renamed
    // away is plain text to a register already past it.
    void templateVariablesRenamedByTheStepsAhead_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("renamed");
        const QString names = QStringLiteral("<OtherCompany>/<othercontact>/<OtherPhone>/<OtherFAX>/"
                                             "<TeminationDate>/<TerminationDate>");
        QTest::newRow("from 1.5: both renamings") << 1.5 << names
                                                  << "<PartyName>/<PartyContact>/<PartyPhone>/<PartyFAX>/"
                                                     "<ExpiryDate>/<ExpiryDate>";
        QTest::newRow("from 1.6: the dates alone")
            << 1.6 << names
            << "<OtherCompany>/<othercontact>/<OtherPhone>/<OtherFAX>/<ExpiryDate>/<ExpiryDate>";
        QTest::newRow("from 1.7: the dates alone")
            << 1.7 << names
            << "<OtherCompany>/<othercontact>/<OtherPhone>/<OtherFAX>/<ExpiryDate>/<ExpiryDate>";
    }
    void templateVariablesRenamedByTheStepsAhead()
    {
        QFETCH(double, start);
        QFETCH(QString, text);
        QFETCH(QString, renamed);
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), start);
        RegisterFixture::exec(path, {QStringLiteral("INSERT INTO tblEmailTemplates (Name, Subject, Body) "
                                                    "VALUES ('Notice', '%1', 'Dear %1')")
                                         .arg(text)});
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(fx.dm->OpenDatabase(path));
        // Starting from 1.5, the 1.6 step renames the other-party names. The date names are
        // renamed from 1.6 and from 1.7 as well, so that renaming lies in a later step.
        QCOMPARE(RegisterFixture::scalar(
                     path, QStringLiteral("SELECT Subject || '|' || Body FROM tblEmailTemplates "
                                          "WHERE Name = 'Notice'"))
                     .toString(),
                 renamed + QStringLiteral("|Dear ") + renamed);
    }

    // A register that already has an access list (1.7 and 1.8) is what the
    // list says from the moment it opens: the upgrade question grants nothing,
    // and only a Super-User may upgrade it.
    void rightsOfAListedRegisterHoldThroughTheUpgrade_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("listed"); // the user's code on the list; -1: not on it
        QTest::addColumn<int>("rights");
        // Each start version gets four rows: listed is the code written for `me`, and rights is
        // what the user must end with, equal to listed, or 0 when unlisted.
        for (const double start : {1.7, 1.8}) {
            const QByteArray v = QByteArray::number(start);
            QTest::newRow(v + " Read-Only") << start << 1 << 1;
            QTest::newRow(v + " unlisted") << start << -1 << 0;
            QTest::newRow(v + " Change") << start << 2 << 2;
            QTest::newRow(v + " Super-User") << start << 3 << 3;
        }
    }
    void rightsOfAListedRegisterHoldThroughTheUpgrade()
    {
        QFETCH(double, start);
        QFETCH(int, listed);
        QFETCH(int, rights);
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), start);
        // `other` is always listed as Super-User, and a contract is added for the deletion tried
        // below.
        QStringList rows{QStringLiteral("INSERT INTO tblAccessControl VALUES ('%1', 3)").arg(other),
                         QStringLiteral("INSERT INTO tblContracts (ID, Name) VALUES (1, 'Lease')")};
        if (listed >= 0)
            rows << QStringLiteral("INSERT INTO tblAccessControl VALUES ('%1', %2)").arg(me).arg(listed);
        RegisterFixture::exec(path, rows);
        // The whole content is kept to prove that a refused open writes nothing.
        const QByteArray before = RegisterFixture::contents(path);
        QList<int> heard;
        QObject::connect(fx.dm.get(), &TfrmDataModule::rightsChanged, [&](quint8 code) { heard << code; });
        // Only a listed user is asked; an unlisted one is refused before any question, so no
        // answer is queued.
        if (listed >= 0)
            fx.prompter.answers << Prompter::Answer::Yes;

        const bool superUser = rights == SuperUser;
        QCOMPARE(fx.dm->OpenDatabase(path), superUser);
        QCOMPARE(int(fx.dm->CurrentRights()), rights);
        QCOMPARE(heard.value(0), rights); // before the question, from the list
        if (listed < 0) {
            QCOMPARE(fx.prompter.texts(),
                     QStringList{
                         QStringLiteral("You do not have sufficient rights to access this database.\r\n\r\n"
                                        "A user with \"Super-User\" rights must grant you access.")});
        } else if (!superUser) {
            // A listed user short of Super-User finds the refusal text for their rights on the
            // clipboard.
            QVERIFY2(fx.prompter.clipboard.contains(RightsRefusalText(rights)),
                     qPrintable(fx.prompter.clipboard));
        }

        Connection &c = fx.dm->ADOConnection();
        // After the open, deleting a contract and switching off access control are both tried. For
        // a Super-User both work on the upgraded register; otherwise both fail, the switch-off
        // with the same refusal text, and the file is unchanged once closed.
        const QString deleted = failure([&] { DeleteContractRows(c, 1); });
        const QString switchedOff = failure([&] { AccessControl::disable(c); });
        if (superUser) {
            QCOMPARE(fx.dm->Settings().DBVersion, RequiredDBVersion);
            QCOMPARE(deleted, QString());
            QCOMPARE(switchedOff, QString());
            return;
        }
        QVERIFY(!deleted.isEmpty());
        QCOMPARE(switchedOff, RightsRefusalText(rights));
        fx.dm->CloseDatabase();
        QCOMPARE(RegisterFixture::contents(path), before);
    }

    // The rights are worked out again after the upgrade: a list another
    // program made while the question was on the screen holds at once.
    void aListMadeDuringTheQuestionHoldsAfterTheUpgrade()
    {
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), 1.6);
        // A second data module whose prompter runs `meanwhile` while its upgrade question is on
        // the screen; fx.dm plays the other program.
        PromptThenAnotherProgram prompter;
        TfrmDataModule dm(prompter, fx.identity, fx.clock, RegisterFixture::appDir());
        // Backups go to the test folder, where backupsIn can count them.
        dm.SetBackupFolder(fx.dir.path());
        prompter.answers << Prompter::Answer::Yes;
        // The other program upgrades and closes the register, then lists `other` as Super-User.
        prompter.meanwhile = [&] {
            fx.prompter.answers << Prompter::Answer::Yes;
            QVERIFY(fx.dm->OpenDatabase(path));
            fx.dm->CloseDatabase();
            RegisterFixture::exec(
                path, {QStringLiteral("INSERT INTO tblAccessControl VALUES ('%1', 3)").arg(other)});
        };
        QVERIFY(!dm.OpenDatabase(path));
        QCOMPARE(int(dm.CurrentRights()), int(NoAccess));
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("You do not have sufficient rights to access this database.\r\n\r\n"
                                "A user with \"Super-User\" rights must grant you access."));
    }

    void failingStepIsReportedAndRolledBack()
    {
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), 1.2);
        // A copy of the scripts where 1.6 fails half-way.
        const QString appDir = fx.path(QStringLiteral("app"));
        // A private copy of the app folder is spoilt, leaving the fixture's scripts as they are.
        copyApp(appDir);
        QFile bad(appDir + u'/' + scriptFolder(path) + QStringLiteral("/1.6.sql"));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // "PROCESS;" lines end each batch: the first creates tblHalfWay, the second fails on a
        // table that does not exist.
        bad.write("CREATE TABLE tblHalfWay (X INTEGER)\nPROCESS;\nSELECT nonsense\nFROM nowhere\nPROCESS;\n");
        bad.close();

        TfrmDataModule dm(fx.prompter, fx.identity, fx.clock, appDir);
        dm.SetBackupFolder(fx.dir.path());
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(!dm.OpenDatabase(path));
        // The engine's own words about the missing table, then the statement.
        const QString report = fx.prompter.clipboard;
        // The report gives the step's version and the exception type, then the engine's message in
        // quotes, and ends with the failing statement in quotes.
        QVERIFY2(report.startsWith(
                     QStringLiteral("An error occured while updating the database to version 1.6.\r\n\r\n"
                                    "Exception Type: EDatabaseError\r\n"
                                    "Error Message: \"")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("nowhere")), qPrintable(report));
        QVERIFY2(report.endsWith(QStringLiteral("\r\nSQL:\"SELECT nonsense\nFROM nowhere\"\"")),
                 qPrintable(report));
        // texts() starts with the upgrade question, which mid(1) skips.
        QCOMPARE(fx.prompter.texts().mid(1),
                 (QStringList{
                     QStringLiteral("The following information has been copied to the clipboard:\r\n\r\n") +
                         report,
                     QStringLiteral("The database is not compatible with this version of Pactora.")}));
        // Steps before the failing one stay; the failing one left nothing.
        QCOMPARE(
            RegisterFixture::scalar(path, QStringLiteral("SELECT DBVersion FROM tblSettings")).toDouble(),
            1.5);
        {
            // Steps 1.3 to 1.5 stay committed. tblHalfWay is absent, so the whole 1.6 step, its
            // first batch included, was undone, and the file shows no integrity problems.
            Connection c;
            c.open(path);
            QVERIFY(!c.tables().contains(QStringLiteral("tblHalfWay"), Qt::CaseInsensitive));
            QCOMPARE(c.integrityProblems(false), QStringList());
        }

        // The next open offers the upgrade again, from there.
        fx.prompter.clear();
        fx.prompter.answers << Prompter::Answer::Yes;
        // The clock moves on one second so a second backup gets a name of its own; fx.dm uses the
        // fixture's unspoilt scripts.
        fx.clock.set(fx.clock.now().addSecs(1));
        QVERIFY(fx.dm->OpenDatabase(path));
        QVERIFY(
            fx.prompter.messages.first().text.contains(QLatin1String("Current Database Version   : 1.5")));
        QCOMPARE(upgradeProgress(fx.prompter).value(0),
                 QStringLiteral("Upgrade to Version 1.6|Processing : 1.6.sql|0"));
    }

    // Another program upgrades the register between this one's question and
    // its steps: this one waits its turn, skips what is done, shows no error,
    // and ends with the same register as one upgrade alone.
    void anotherProgramUpgradesMeanwhile_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("otherReaches");
        QTest::addColumn<int>("backups");
        // backups counts files in the test folder: an other program that finished through fx.dm
        // backed up there.
        QTest::newRow("from 1.7, the other finished") << 1.7 << RequiredDBVersion << 1;
        QTest::newRow("from 1.0, the other finished") << 1.0 << RequiredDBVersion << 1;
        // The other program backed up before its first step; none is made again.
        QTest::newRow("from 1.7, the other did one step") << 1.7 << 1.8 << 0;
        QTest::newRow("from 1.0, the other is half-way") << 1.0 << 1.4 << 0;
    }
    void anotherProgramUpgradesMeanwhile()
    {
        QFETCH(double, start);
        QFETCH(double, otherReaches);
        QFETCH(int, backups);
        RegisterFixture fx;
        // Made with createFile because schemaOf reads the file; the added contract must come
        // through both upgrades.
        const QString path = fx.createFile(QStringLiteral("r.pctdb"), start);
        RegisterFixture::exec(path, {QStringLiteral("INSERT INTO tblContracts (Name) VALUES ('Lease')")});
        const QString alone = fx.path(QStringLiteral("alone.pctdb"));
        // `alone` is an untouched copy, upgraded later by one program alone, as the reference.
        QVERIFY(QFile::copy(path, alone));

        PromptThenAnotherProgram prompter;
        TfrmDataModule dm(prompter, fx.identity, fx.clock, RegisterFixture::appDir());
        prompter.answers << Prompter::Answer::Yes;
        prompter.meanwhile = [&] {
            if (otherReaches == RequiredDBVersion) {
                fx.prompter.answers << Prompter::Answer::Yes;
                QVERIFY(fx.dm->OpenDatabase(path));
                fx.dm->CloseDatabase();
            } else {
                // Otherwise the other program runs the steps itself up to otherReaches, say from
                // 1.0 to 1.4, with settings loaded from the register.
                Connection other;
                other.open(path);
                TPCTSettings settings;
                settings.Load(other);
                RunUpgradeSteps(other, settings, fx.prompter, RegisterFixture::appDir(), otherReaches);
            }
        };
        fx.clock.set(fx.clock.now().addSecs(1)); // this program's backup would be named apart
        QVERIFY(dm.OpenDatabase(path));
        QCOMPARE(prompter.messages.size(), 1); // the question, and nothing after it
        QCOMPARE(dm.Settings().DBVersion, RequiredDBVersion);
        QCOMPARE(backupsIn(fx.dir.path()).size(), backups);
        dm.CloseDatabase();

        fx.prompter.clear();
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(fx.dm->OpenDatabase(alone));
        fx.dm->CloseDatabase();
        // Schema, e-mail templates and contract names must match the reference; group_concat folds
        // each table into one string.
        QCOMPARE(schemaOf(path), schemaOf(alone));
        for (const char *sql :
             {"SELECT group_concat(Name || '|' || Subject || '|' || Body, ';') FROM tblEmailTemplates",
              "SELECT group_concat(Name, ';') FROM tblContracts"})
            QCOMPARE(RegisterFixture::scalar(path, QString::fromLatin1(sql)),
                     RegisterFixture::scalar(alone, QString::fromLatin1(sql)));
    }

    // A register whose pages are damaged is neither backed up nor upgraded;
    // the user is told to restore a backup.
    void damagedRegisterIsNotUpgraded()
    {
        RegisterFixture fx;
        const QString path = fx.createFile(QStringLiteral("r.pctdb"), 1.7);
        // 300 contracts with 200 hex digits of notes each, about 60,000 bytes, so the table
        // reaches well beyond its root page.
        RegisterFixture::exec(
            path,
            {QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO tblContracts (Name, Notes) SELECT 'c' || i, hex(randomblob(100)) FROM n")});
        damageTable(path, QStringLiteral("tblContracts"));
        const QByteArray before = RegisterFixture::bytes(path);
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(!fx.dm->OpenDatabase(path));
        const QStringList texts = fx.prompter.texts();
        // The upgrade question, the damage report and the incompatibility message.
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts.at(1).startsWith(
                     QStringLiteral("The register \"%1\" is damaged and cannot be upgraded:\r\n").arg(path)),
                 qPrintable(texts.at(1)));
        QVERIFY2(texts.at(1).endsWith(QStringLiteral("Restore a backup of it and upgrade that copy.")),
                 qPrintable(texts.at(1)));
        QCOMPARE(texts.at(2), QStringLiteral("The database is not compatible with this version of Pactora."));
        // Neither the file nor the backup folder changed.
        QCOMPARE(RegisterFixture::bytes(path), before);
        QCOMPARE(backupsIn(fx.dir.path()), QStringList());
    }

    // A register that cannot be written fails at the step it was brought to,
    // saying why, before any backup is made (so retries leave none behind).
    void registerThatCannotBeWrittenIsNotUpgraded_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("cause");
        // Such a register opens read-only, so the upgrade is refused for that cause.
        QTest::newRow("read-only file") << false << "This register is read-only: its file cannot be written";
        QTest::newRow("read-only folder")
            << true << "This register is read-only: the folder it lies in cannot be written";
    }
    void registerThatCannotBeWrittenIsNotUpgraded()
    {
        QFETCH(bool, folder);
        QFETCH(QString, cause);
        RegisterFixture fx;
        // The register lies in a folder of its own so that the folder alone can be made read-only.
        QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("shared")));
        const QString dir = fx.path(QStringLiteral("shared"));
        const QString path = fx.createFile(QStringLiteral("shared/r.pctdb"), 1.7);
        const QString locked = folder ? dir : path;
        // Skipped when makeReadOnly fails; the guard makes the target writable again however the
        // test ends.
        if (!RegisterFixture::makeReadOnly(locked))
            QSKIP("cannot make a file read-only here");
        auto release = qScopeGuard([&] { RegisterFixture::makeWritable(locked); });
        const QByteArray before = RegisterFixture::bytes(path);
        // Two attempts, one second apart on the clock, both fail at 1.8, the first step from 1.7,
        // with the cause in the report.
        for (int attempt = 0; attempt < 2; ++attempt) {
            fx.prompter.clear();
            fx.prompter.answers << Prompter::Answer::Yes;
            QVERIFY(!fx.dm->OpenDatabase(path));
            QVERIFY2(fx.prompter.clipboard.startsWith(
                         QStringLiteral("An error occured while updating the database to version 1.8.\r\n")),
                     qPrintable(fx.prompter.clipboard));
            QVERIFY2(
                fx.prompter.clipboard.contains(
                    QString(cause).replace(QStringLiteral("%1"), path).replace(QStringLiteral("%2"), dir)),
                qPrintable(fx.prompter.clipboard));
            fx.clock.set(fx.clock.now().addSecs(1));
        }
        QCOMPARE(RegisterFixture::bytes(path), before);
        // Only the register is left in its folder: no other file from either attempt, hidden ones
        // included.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.pctdb")});
    }

    void missingScriptIsReported()
    {
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), 1.8);
        const QString emptyApp = fx.path(QStringLiteral("app"));
        copyApp(emptyApp);
        QVERIFY(QFile::remove(emptyApp + u'/' + scriptFolder(path) + QStringLiteral("/1.9.sql")));
        // A data module on the spoilt copy; the fixture's own module keeps the complete scripts.
        TfrmDataModule dm(fx.prompter, fx.identity, fx.clock, emptyApp);
        dm.SetBackupFolder(fx.dir.path());
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(!dm.OpenDatabase(path));
        QCOMPARE(
            fx.prompter.clipboard,
            QStringLiteral("An error occured while updating the database to version 1.9.\r\n\r\n"
                           "Exception Type: Exception\r\nError Message: \"The database upgrade file:\r\n\"") +
                emptyApp + u'/' + scriptFolder(path) + QStringLiteral("/1.9.sql\"\r\ncould not be found.\""));
        // With 1.9.sql gone, the step from 1.8 cannot start; the message names the full path
        // looked for, and the version stays 1.8.
        QCOMPARE(
            RegisterFixture::scalar(path, QStringLiteral("SELECT DBVersion FROM tblSettings")).toDouble(),
            1.8);
    }

    void declinedUpgradeChangesNothing()
    {
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), 1.4);
        const QByteArray before = RegisterFixture::contents(path);
        fx.prompter.answers << Prompter::Answer::No;
        QVERIFY(!fx.dm->OpenDatabase(path));
        QCOMPARE(fx.prompter.texts().last(),
                 QStringLiteral("The database is not compatible with this version of Pactora."));
        // Answering No leaves two messages, the question and the incompatibility message, and
        // changes neither the file nor the backup folder.
        QCOMPARE(fx.prompter.messages.size(), 2);
        QCOMPARE(RegisterFixture::contents(path), before);
        QCOMPARE(backupsIn(fx.dir.path()), QStringList());
    }

    // Empty settings: every step runs, yet the version stays 0 and the open fails.
    void emptySettingsNeverReachTheVersion()
    {
        RegisterFixture fx;
        const QString path = fx.create(QStringLiteral("r.pctdb"), 1.0);
        RegisterFixture::exec(path, {QStringLiteral("DELETE FROM tblSettings")});
        fx.prompter.answers << Prompter::Answer::Yes;
        QVERIFY(!fx.dm->OpenDatabase(path));
        QCOMPARE(fx.dm->Settings().DBVersion, 0.0);
        QCOMPARE(fx.prompter.texts().last(),
                 QStringLiteral("The database is not compatible with this version of Pactora."));
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
