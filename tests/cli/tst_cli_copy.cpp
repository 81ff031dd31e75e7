// pactora-cli copy as a script meets it: a real process copying a real
// register to a new file or an empty server database, its row counts, its
// refusals, and a password in the target's address kept out of what it prints.
#include "CliProcess.h"
#include "RegisterFixture.h"
#include "TestServer.h"

#include <QtTest>

#include <unistd.h>

namespace {

using Result = CliResult;

// A target for the copy, and the same register as the checks reach it: on the
// server the target carries the password user's password in its address.
struct Target
{
    // The address handed to the CLI as TARGET; on a server run it is the one place that holds the
    // password.
    QString address;
    // Where the fixture's checks open the same register; for a file it equals the address, and a
    // refusal's register target leaves it empty.
    QString reach;
    // Empty for file targets, so the checks that the password never appears in the output are
    // skipped there.
    QString password;
};

// Without a server run both fields are the path of stem.pctdb in the temporary directory. With a
// server, a fresh database named from the stem is made, and the TCP address gets the password
// spliced in after the user name, e.g. "://u@host" becomes "://u:pw@host". The reach is
// cluster.address(database), which is built without that password.
Target newTarget(const QTemporaryDir &dir, const QString &stem)
{
    if (!TestServer::serverRun()) {
        const QString file = dir.filePath(stem + QStringLiteral(".pctdb"));
        return {file, file, {}};
    }
    const TestServer::Cluster &cluster = TestServer::cluster();
    const QString database = TestServer::newDatabase(stem);
    QString address = cluster.tcpAddress(database);
    // QString::replace leaves the address unchanged if it has no "://user@" part, yet the password
    // would still be returned in the Target.
    address.replace(QStringLiteral("://%1@").arg(cluster.passwordUser),
                    QStringLiteral("://%1:%2@").arg(cluster.passwordUser, cluster.password));
    return {address, cluster.address(database), cluster.password};
}

} // namespace

class TestCliCopy : public QObject
{
    Q_OBJECT

private slots:
    // Two party rows and one contract row are inserted so the per-table counts can be told apart.
    // The CLI writes "1 rows", not a singular form.
    void copyPrintsTheRowsOfEveryTable()
    {
        RegisterFixture fx;
        const QString source = fx.create();
        RegisterFixture::exec(source,
                              {"INSERT INTO tblPartys (ID, PartyName) VALUES (7, 'Brandt AG'), (9, 'Zeta')",
                               "INSERT INTO tblContracts (ID, Name) VALUES (41, 'Lease')"});
        const Target target = newTarget(fx.dir, QStringLiteral("copy"));
        const Result r = runCli({"copy", source, target.address});
        EXPECT_EXIT(r, 0);
        QVERIFY2(r.lines().contains("tblPartys: 2 rows") && r.lines().contains("tblContracts: 1 rows"),
                 qPrintable(describe(r)));
        // The last line is held against shown() and not the raw address, since on a server the raw
        // address carries the password that the next check forbids in the output.
        QVERIFY2(r.lines().last().startsWith("Copied ") &&
                     r.lines().last().endsWith(RegisterAddress(target.address).shown()),
                 qPrintable(describe(r)));
        if (!target.password.isEmpty())
            QVERIFY2(!(r.out + r.err).contains(target.password), qPrintable(describe(r)));
        // A max(ID) of 9 shows the rows kept their own IDs rather than being renumbered from 1.
        QCOMPARE(RegisterFixture::scalar(target.reach, "SELECT max(ID) FROM tblPartys").toInt(), 9);
        QCOMPARE(RegisterFixture::scalar(target.reach, "SELECT count(*) FROM tblContracts").toInt(), 1);
    }

    // Each refusal says why, and leaves the target as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("sourceKind"); // register, missing, unlisted
        QTest::addColumn<QString>("targetKind"); // new, register
        QTest::addColumn<QString>("message");
        QTest::newRow("target holds a register")
            << "register"
            << "register"
            << (TestServer::serverRun() ? "already holds tables" : "The database already exists: ");
        QTest::newRow("no source") << "missing"
                                   << "new"
                                   << "could not be opened";
        QTest::newRow("source's list leaves the user out") << "unlisted"
                                                           << "new"
                                                           << "You do not have sufficient rights";
    }
    void refusals()
    {
        QFETCH(QString, sourceKind);
        QFETCH(QString, targetKind);
        QFETCH(QString, message);
        RegisterFixture fx;
        // The source starts as a path that is never created; only the "missing" row keeps it.
        QString source = fx.path(QStringLiteral("missing.pctdb"));
        if (sourceKind != QLatin1String("missing"))
            source = fx.create(QStringLiteral("source.pctdb"));
        if (sourceKind == QLatin1String("unlisted"))
            RegisterFixture::exec(source, {"INSERT INTO tblAccessControl VALUES ('S-1-22-1-1', 3)"});
        // An existing register is always a fixture file, even on a server run, so it has no reach
        // and no password.
        const Target target = targetKind == QLatin1String("register")
                                  ? Target{fx.create(QStringLiteral("target.pctdb")), QString(), QString()}
                                  : newTarget(fx.dir, QStringLiteral("refused"));
        const QString reach = target.reach.isEmpty() ? target.address : target.reach;
        // The bytes taken before the run are compared afterwards to prove the refusal wrote
        // nothing to the target.
        const QByteArray before = RegisterFixture::contents(reach);

        const Result r = runCli({"copy", source, target.address});
        // Refusals exit with 1; usage errors, as in usage(), exit with 2.
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.err.contains(message), qPrintable(describe(r)));
        QVERIFY2(!r.out.contains("Copied"), qPrintable(describe(r)));
        QCOMPARE(RegisterFixture::contents(reach), before);
        if (!target.password.isEmpty())
            QVERIFY2(!(r.out + r.err).contains(target.password), qPrintable(describe(r)));
    }

    void usage()
    {
        RegisterFixture fx;
        // Only the source is given, so the missing TARGET must be named in the usage error.
        const Result r = runCli({"copy", fx.create()});
        EXPECT_EXIT(r, 2);
        QVERIFY2(r.err.contains("TARGET"), qPrintable(describe(r)));
    }
};

QTEST_GUILESS_MAIN(TestCliCopy)
#include "tst_cli_copy.moc"
