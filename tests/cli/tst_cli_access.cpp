// pactora-cli access as a script meets it: a real process on a real register
// with this machine's own accounts, the answer read from the exit code,
// stdout and stderr, the list read back from the file.
#include "CliProcess.h"
#include "RegisterFixture.h"
#include "core/access/Messages.h"
#include "core/access/Rights.h"
#include "core/db/Messages.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

using Result = CliResult;

// Who runs the tests, and two system accounts every Debian machine has.
const QString own = QStringLiteral("S-1-22-1-%1").arg(getuid());
const QString daemonSid = QStringLiteral("S-1-22-1-1");
const QString binSid = QStringLiteral("S-1-22-1-2");

QString ownName()
{
    // getpwuid returns null when the uid has no passwd entry; the empty name that results is what
    // initTestCase rejects.
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Each CliRegister makes its own register file in its constructor, so every test or data row
// starts from a register with an empty list, and access() puts "access" and that file before the
// given arguments.
struct CliRegister : RegisterFixture
{
    QString file;
    CliRegister() { file = create(); }
    Result access(const QStringList &args) const { return runCli(QStringList{"access", file} + args); }
    // The list as stored: "SID=code" in row order.
    QStringList stored() const
    {
        // On an empty table group_concat gives NULL, which becomes an empty string; SkipEmptyParts
        // then turns that into an empty list, which is why isEmpty() means "no entries". Example:
        // rows (S-1-22-1-1, 2) and (S-1-22-1-2, 3) read back as {"S-1-22-1-1=2", "S-1-22-1-2=3"}.
        return scalar(file, "SELECT group_concat(SID || '=' || AccessRights, ' ') FROM tblAccessControl")
            .toString()
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
};

} // namespace

class TestCliAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // daemonSid and binSid are written as S-1-22-1-1 and S-1-22-1-2, so they match these
        // accounts only if daemon has uid 1 and bin has uid 2.
        QVERIFY2(getpwnam("daemon") && getpwnam("bin") && getpwnam("daemon")->pw_uid == 1 &&
                     getpwnam("bin")->pw_uid == 2,
                 "the tests need the system accounts daemon (1) and bin (2)");
        QVERIFY(!ownName().isEmpty());
    }

    void superUserManagesTheList()
    {
        CliRegister reg;
        Result r = reg.access({"list"});
        EXPECT_EXIT(r, 0);
        // A fresh register has no list, so list succeeds and reports the disabled state.
        QCOMPARE(r.out.trimmed(), AccessMessages::disabledState());

        // Adding to an empty list would lock everybody out.
        r = reg.access({"add", "daemon"});
        EXPECT_EXIT(r, 1);
        QCOMPARE(r.err.trimmed(), AccessMessages::addWhileOff());

        // Turning the list on stores the caller alone, with code 3 (Super-User), so whoever
        // enables the list keeps full rights.
        r = reg.access({"on"});
        EXPECT_EXIT(r, 0);
        QCOMPARE(reg.stored(), QStringList{own + "=3"});
        // A second "on" is refused with exit 1 and leaves the single entry as it was.
        r = reg.access({"on"});
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.err.contains(AccessMessages::alreadyEnabled()), qPrintable(r.err));
        QCOMPARE(reg.stored().size(), 1);

        // In order: the listed one is skipped, an unknown name stops the rest.
        r = reg.access(
            {"add", "daemon", "Unix User\\bin", ownName(), "no-such-user-here", "sys", "--rights", "read"});
        // The names are handled in order. daemon is added, "Unix User\bin" resolves to bin, and
        // the caller's own name is only reported on stdout. The unknown name then fails with exit
        // 1, and "sys" is never reached. The two additions made before the failure stay stored,
        // each with code 1 from --rights read.
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.out.contains(ownName() + " (" + own + "): already on the list"), qPrintable(r.out));
        QCOMPARE(r.err.trimmed(),
                 QStringLiteral("LookupAccountName Failed : Error(1332) : Can't resolve SID"));
        QCOMPARE(reg.stored(), (QStringList{own + "=3", daemonSid + "=1", binSid + "=1"}));

        // "super" stores code 3 and "change" stores code 2, as the stored list below shows.
        r = reg.access({"set", "bin", "--rights", "super"});
        EXPECT_EXIT(r, 0);
        r = reg.access({"set", daemonSid, "--rights", "change"}); // a SID as it stands
        EXPECT_EXIT(r, 0);
        QCOMPARE(reg.stored(), (QStringList{own + "=3", daemonSid + "=2", binSid + "=3"}));

        r = reg.access({"list", "--json"});
        EXPECT_EXIT(r, 0);
        // The JSON holds "enabled" and an "entries" array in the same order as the stored rows.
        // That is why index 0 is the caller's entry, marked "own", and index 2 is bin.
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("enabled").toBool(), true);
        const QJsonArray entries = o.value("entries").toArray();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0).toObject().value("own").toBool(), true);
        const QJsonObject bin = entries.at(2).toObject();
        QCOMPARE(bin.value("domain").toString(), QStringLiteral("Unix User"));
        QCOMPARE(bin.value("userName").toString(), QStringLiteral("bin"));
        QCOMPARE(bin.value("access").toString(), QStringLiteral("Super-User"));
        QCOMPARE(bin.value("sid").toString(), binSid);
        r = reg.access({"list"});
        // The plain listing pads its columns with spaces, so the pattern allows any run of spaces
        // between domain, name, rights and SID.
        QVERIFY2(r.out.contains(QRegularExpression("Unix User +daemon +Change +S-1-22-1-1\n")),
                 qPrintable(r.out));

        r = reg.access({"remove", "daemon"});
        EXPECT_EXIT(r, 0);
        QCOMPARE(reg.stored(), (QStringList{own + "=3", binSid + "=3"}));

        // "off" empties the table, Super-User entries included.
        r = reg.access({"off"});
        EXPECT_EXIT(r, 0);
        QVERIFY(reg.stored().isEmpty());
    }

    void refusals_data()
    {
        // daemon is always stored beside the caller with code 2, so set and remove on daemon
        // target an existing entry.
        QTest::addColumn<int>("rights"); // mine on the stored list
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // The refusal text depends on the caller's own code: 2 (Change) may not run on, off or
        // add, and 1 (Read-Only) may not run set or remove.
        const QString change = RightsRefusalText(2);
        const QString readOnly = RightsRefusalText(1);
        QTest::newRow("on as Change") << 2 << QStringList{"on"} << change;
        QTest::newRow("off as Change") << 2 << QStringList{"off"} << change;
        QTest::newRow("add as Change") << 2 << QStringList{"add", "bin"} << change;
        QTest::newRow("set as Read-Only")
            << 1 << QStringList{"set", "daemon", "--rights", "read"} << readOnly;
        QTest::newRow("remove as Read-Only") << 1 << QStringList{"remove", "daemon"} << readOnly;
        QTest::newRow("own rights") << 3 << QStringList{"set", ownName(), "--rights", "read"}
                                    << AccessMessages::ownEntry();
        // The caller's SID in lower case is still recognised as its own entry, so a Super-User
        // cannot remove itself by changing the letter case.
        QTest::newRow("own entry") << 3 << QStringList{"remove", own.toLower()} << AccessMessages::ownEntry();
        // bin resolves to its SID, and the refusal names that SID rather than the name given.
        QTest::newRow("not listed") << 3 << QStringList{"remove", "bin"} << AccessMessages::notListed(binSid);
        QTest::newRow("unknown account") << 3 << QStringList{"set", "no-such-user-here", "--rights", "read"}
                                         << "LookupAccountName Failed : Error(1332) : Can't resolve SID";
    }
    void refusals()
    {
        QFETCH(int, rights);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        CliRegister reg;
        // The rows are written straight into the table rather than through the CLI, so the caller
        // can be stored with less than Super-User rights.
        RegisterFixture::exec(reg.file,
                              {QString("INSERT INTO tblAccessControl VALUES ('%1', %2)").arg(own).arg(rights),
                               QString("INSERT INTO tblAccessControl VALUES ('%1', 2)").arg(daemonSid)});
        const QStringList before = reg.stored();
        const Result r = reg.access(args);
        EXPECT_EXIT(r, 1);
        QCOMPARE(r.err.trimmed(), message);
        // A refused action leaves the stored list exactly as it was.
        QCOMPARE(reg.stored(), before);
        // list succeeds at codes 1, 2 and 3 alike.
        EXPECT_EXIT(reg.access({"list"}), 0); // anyone who may open the register may read the list
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no action") << QStringList{};
        QTest::newRow("unknown action") << QStringList{"grant", "bin"};
        QTest::newRow("list with an account") << QStringList{"list", "bin"};
        QTest::newRow("add without account") << QStringList{"add"};
        QTest::newRow("remove two") << QStringList{"remove", "bin", "daemon"};
        QTest::newRow("set without rights") << QStringList{"set", "bin"};
        QTest::newRow("bad rights value") << QStringList{"add", "bin", "--rights", "admin"};
        QTest::newRow("rights on remove") << QStringList{"remove", "bin", "--rights", "read"};
        QTest::newRow("json on add") << QStringList{"add", "bin", "--json"};
    }
    // Usage errors exit with 2, while refusals exit with 1. They carry the "pactora-cli access: "
    // prefix and never create a list.
    void badUsage()
    {
        QFETCH(QStringList, args);
        CliRegister reg;
        const Result r = reg.access(args);
        EXPECT_EXIT(r, 2);
        QVERIFY2(r.err.startsWith("pactora-cli access: "), qPrintable(r.err));
        QVERIFY(reg.stored().isEmpty());
    }

    // Replacing a register (create --force, demo --force) is a change to it:
    // only its Super-User may. Reading it (check) needs a place on a list that
    // is on, as every other command does.
    void replacingAndCheckingFollowTheList_data()
    {
        // Each entry completes the quoted INSERT built below. For example, "S-1-22-1-1', 3" fills
        // "('%1)" to give "('S-1-22-1-1', 3)".
        QTest::addColumn<QStringList>("list"); // stored entries
        QTest::addColumn<bool>("mayReplace");
        QTest::addColumn<bool>("mayCheck");
        QTest::newRow("no list") << QStringList{} << true << true;
        QTest::newRow("Super-User") << QStringList{own + "', 3", daemonSid + "', 2"} << true << true;
        QTest::newRow("Change") << QStringList{own + "', 2", daemonSid + "', 3"} << false << true;
        QTest::newRow("Read-Only") << QStringList{own + "', 1", daemonSid + "', 3"} << false << true;
        // Code 0 is stored but gives no rights, so it blocks both replacing and checking, just as
        // being absent from a list that is on does.
        QTest::newRow("No Access") << QStringList{own + "', 0", daemonSid + "', 3"} << false << false;
        QTest::newRow("unlisted") << QStringList{daemonSid + "', 3"} << false << false;
    }
    void replacingAndCheckingFollowTheList()
    {
        QFETCH(QStringList, list);
        QFETCH(bool, mayReplace);
        QFETCH(bool, mayCheck);
        const QList<QStringList> replacing{{"create", "--force"}, {"demo", "--force", "--contracts", "1"}};
        for (const QStringList &command : replacing) {
            // Each command gets a fresh register, because one command's replacement must not
            // affect the next.
            CliRegister reg;
            QStringList rows;
            for (const QString &entry : list)
                rows << QString("INSERT INTO tblAccessControl VALUES ('%1)").arg(entry);
            if (!rows.isEmpty())
                RegisterFixture::exec(reg.file, rows);
            // The bytes are compared with the file after the run, to prove that a refused
            // replacement left the file untouched.
            const QByteArray before = RegisterFixture::bytes(reg.file);
            const Result r = runCli(QStringList{command.first(), reg.file} + command.mid(1));
            EXPECT_EXIT(r, mayReplace ? 0 : 1);
            // After a successful replacement the seeded list is gone, so checking against it would
            // prove nothing.
            if (mayReplace)
                continue;
            QVERIFY2(r.err.contains("only a Super-User of its access list may replace it"),
                     qPrintable(r.err));
            QCOMPARE(RegisterFixture::bytes(reg.file), before);

            const Result checked = runCli({"check", reg.file});
            EXPECT_EXIT(checked, mayCheck ? 0 : 1);
            QCOMPARE(checked.err.contains("You do not have sufficient rights"), !mayCheck);
            // A refused check writes nothing to stdout, while a permitted one prints its report
            // there.
            QCOMPARE(checked.out.isEmpty(), !mayCheck);
        }
    }

    // A register reached through a link into a folder nobody may write: the
    // folder of the real file decides, for the rights shown and for a write.
    void linkIntoReadOnlyFolder()
    {
        RegisterFixture fx;
        QVERIFY(QDir(fx.dir.path()).mkdir("shared"));
        const QString real = fx.createFile("shared/reg.pctdb");
        const QString link = fx.path("link.pctdb");
        // The link sits in the fixture's writable folder, while the real file sits in "shared".
        // Only the folder of the real file is made read-only, so the results show which folder the
        // CLI consults.
        QVERIFY(QFile::link(real, link));
        // Some environments cannot make a folder read-only, and then there would be nothing to
        // test.
        if (!RegisterFixture::makeReadOnly(fx.path("shared")))
            QSKIP("cannot make a folder read-only here");
        // The guard restores write permission on every way out of the test, including a failed
        // QCOMPARE that returns early.
        auto release = qScopeGuard([&] { RegisterFixture::makeWritable(fx.path("shared")); });
        const Result info = runCli({"info", link});
        EXPECT_EXIT(info, 0);
        QVERIFY2(info.out.contains("Rights   : Read-Only (folder not writable)\n"), qPrintable(info.out));
        const Result write = runCli({"settings", link, "--contract-days", "30"});
        EXPECT_EXIT(write, 1);
        // The write is refused with the folder cause, even though it went through a link in a
        // writable folder.
        QCOMPARE(write.err.trimmed(), DbMessages::readOnlyRefusal(ReadOnlyCause::FolderNotWritable));
    }
};

QTEST_GUILESS_MAIN(TestCliAccess)
#include "tst_cli_access.moc"
