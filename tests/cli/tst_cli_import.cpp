// pactora-cli import as a user meets it: a demo register exported by our own
// CSV and xlsx writers comes back row for row into an empty register; a
// file with a problem stores nothing and exits 1; a dry run stores nothing.
#include "CliProcess.h"
#include "RegisterFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <unistd.h>

class TestCliImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_demo;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A new register at `file`; false when it could not be made.
    bool makeEmpty(const QString &file) { return runCli({"create", file}).code == 0; }
    int count(const QString &file, const QString &sql) { return RegisterFixture::scalar(file, sql).toInt(); }

    // The columns a round trip carries, and the list that shows them.
    const QString columns = QStringLiteral(
        "ContractName,CommencementDate,TerminationDate,AdministratorName,AdminEmail,QTY,Category,Serial,"
        "ReminderEnabled,ReminderDays");

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = path("demo.pctdb");
        EXPECT_EXIT(runCli({"demo", m_demo}), 0);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("csv") << "csv";
        QTest::newRow("xlsx") << "xlsx";
    }
    void roundTrip()
    {
        QFETCH(QString, format);
        const QString sheet = path("demo." + format);
        EXPECT_EXIT(runCli({"export", m_demo, "--format", format, "--output", sheet, "--columns", columns}),
                    0);
        const QString target = path("target-" + format + ".pctdb");
        QVERIFY(makeEmpty(target));
        const CliResult r = runCli({"import", target, sheet, "--create-parties"});
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        QVERIFY2(r.out.startsWith("Imported from " + sheet +
                                  ": 250 new contracts, 0 updated, 0 duplicates "
                                  "skipped, 8 new administrators, 0 new parties."),
                 qPrintable(r.out));
        const QStringList list = {"list", "--columns", columns, "--at", "2026-12-01"};
        const CliResult before = runCli(QStringList{list[0], m_demo} + list.mid(1));
        const CliResult after = runCli(QStringList{list[0], target} + list.mid(1));
        QCOMPARE(after.code, 0);
        QCOMPARE(after.out, before.out);

        // Imported again: every row is a duplicate (same name and serial).
        const CliResult again = runCli({"import", target, sheet, "--dry-run", "--format", "json"});
        QVERIFY2(again.code == 0, qPrintable(describe(again)));
        const QJsonObject o = QJsonDocument::fromJson(again.out.toUtf8()).object();
        QCOMPARE(o["skipped"].toInt(), 250);
        QCOMPARE(o["newContracts"].toInt(), 0);
        QCOMPARE(o["imported"].toBool(), false);
    }

    // A problem in any row: nothing stored, every problem on standard error, exit 1.
    void problemStoresNothing()
    {
        const QString target = path("problems.pctdb");
        QVERIFY(makeEmpty(target));
        const QString csv = path("bad.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Name;Quantity;Ends\nGood;1;31.12.2030\nBad;1.5;31.12.2030\nWorse;2;31.13.2030\n");
        f.close();
        const CliResult r = runCli({"import", target, csv});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err,
                 QString("row 3, column \"Quantity\", value \"1.5\": not a whole number\n"
                         "row 4, column \"Ends\", value \"31.13.2030\": not a date (2025-01-31, 31.01.2025, "
                         "31/01/2025 or 01/31/2025)\n"
                         "2 row(s) have problems; nothing was imported.\n"));
        QCOMPARE(count(target, "SELECT COUNT(*) FROM tblContracts"), 0);

        // Mapped away, the column's problem goes; a dry run still stores nothing.
        const CliResult dry =
            runCli({"import", target, csv, "--map", "Quantity=ignore", "--map", "3=ignore", "--dry-run"});
        QVERIFY2(dry.code == 0, qPrintable(describe(dry)));
        QVERIFY(dry.out.contains("Dry run: nothing was stored."));
        QCOMPARE(count(target, "SELECT COUNT(*) FROM tblContracts"), 0);
        EXPECT_EXIT(runCli({"import", target, csv, "--map", "Quantity=ignore", "--map", "Ends=ignore"}), 0);
        QCOMPARE(count(target, "SELECT COUNT(*) FROM tblContracts"), 3);
    }

    // A Read-Only user is refused before the file is read: a missing file
    // is not even looked for.
    void readOnlyRefused()
    {
        const QString target = path("readonly.pctdb");
        QVERIFY(makeEmpty(target));
        RegisterFixture::exec(
            target, {QString("INSERT INTO tblAccessControl VALUES ('S-1-22-1-%1', 1)").arg(getuid())});
        const CliResult r = runCli({"import", target, path("missing.csv")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Read-Only"), qPrintable(r.err));
        QVERIFY(!r.err.contains("missing.csv"));
    }
};

QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cli_import.moc"
