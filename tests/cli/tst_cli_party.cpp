// pactora-cli party and admin as a script meets them: a real process on a
// real register, the answer read from the exit code, stdout and stderr.
#include "CliProcess.h"
#include "RegisterFixture.h"
#include "core/parties/Messages.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <unistd.h>

namespace {

using Result = CliResult;

// Parses stdout as UTF-8 JSON and returns the top-level array or object. Output that is not valid
// JSON gives an empty object, so the test fails later on missing fields rather than here.
QJsonValue json(const Result &r)
{
    return QJsonDocument::fromJson(r.out.toUtf8()).isArray()
               ? QJsonValue(QJsonDocument::fromJson(r.out.toUtf8()).array())
               : QJsonValue(QJsonDocument::fromJson(r.out.toUtf8()).object());
}

// Each test builds its own register with create() and fills it, so no test sees another's changes.
// Party 3 has a comma and quotes for CSV quoting and two contract links for delete. Party 4 has
// non-ASCII letters and no email. As the list tests show, PartyDisplay 1 appears only in local
// mode, 2 only in other mode, and 3 in both. One administrator's name is lower-case to test
// sorting.
struct CliRegister : RegisterFixture
{
    QString file;
    CliRegister()
    {
        file = create();
        exec(file,
             {"INSERT INTO tblPartys (ID, PartyName, PartyContactName, PartyEmail, PartyDisplay) VALUES "
              "(1, 'Hannah Ltd', 'Hannah', 'h@x', 1), (2, 'Brandt AG', 'Bo', 'b@x', 2), "
              "(3, 'Zeta, \"plc\"', NULL, NULL, 3), (4, 'Ærø Shipping', 'Åse', NULL, 3)",
              "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 3, 1), (2, 3, 2)",
              "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorPhone) VALUES "
              "(1, 'Margaret Hughes', '01'), (2, 'anders berg', NULL)"});
    }
    // Reads one value from the register with SQL and returns it as text, so counts are compared as
    // strings such as "2".
    QString stored(const QString &sql) const { return scalar(file, sql).toString(); }
};

} // namespace

class TestCliParty : public QObject
{
    Q_OBJECT

private slots:
    void partiesAreListedByModeAndSearch()
    {
        CliRegister reg;
        Result r = runCli({"party", "list", reg.file, "--format", "json"});
        EXPECT_EXIT(r, 0);
        const QJsonArray all = json(r).toArray();
        QCOMPARE(all.size(), 4);
        // JSON rows are sorted by name, not by ID: Brandt AG comes first and Ærø Shipping comes
        // last, after Zeta.
        QCOMPARE(all[0].toObject()["name"].toString(), QStringLiteral("Brandt AG"));
        QCOMPARE(all[3].toObject()["name"].toString(), QStringLiteral("Ærø Shipping"));
        QCOMPARE(all[0].toObject()["contact"].toString(), QStringLiteral("Bo"));

        // Local mode keeps displays 1 and 3. The search "P" matches the lower-case p in Zeta "plc"
        // and in Shipping, so it ignores case; Hannah Ltd has no p. CSV uses CRLF line ends,
        // doubles quotes, quotes fields holding a comma, and leaves missing contact and email
        // empty.
        r = runCli({"party", "list", reg.file, "--mode", "local", "--search", "P", "--format", "csv"});
        EXPECT_EXIT(r, 0);
        QCOMPARE(r.out, QStringLiteral(
                            "ID,Name,Contact,Email\r\n3,\"Zeta, \"\"plc\"\"\",,\r\n4,Ærø Shipping,Åse,\r\n"));
        r = runCli({"party", "list", reg.file, "--mode", "other", "--format", "csv"});
        EXPECT_EXIT(r, 0);
        // A header plus three rows; Hannah Ltd has display 1 and is left out of other mode.
        QCOMPARE(r.out.count("\r\n"), 4); // Brandt, Zeta, Ærø

        // Upper-case ÆRØ finds Ærø, so case is ignored beyond ASCII. The default text table pads
        // each column to its widest entry, right-aligns the ID and drops blanks after the last
        // value.
        r = runCli({"party", "list", reg.file, "--search", "ÆRØ"});
        EXPECT_EXIT(r, 0);
        QCOMPARE(r.out, QStringLiteral("ID  Name          Contact  Email\n 4  Ærø Shipping  Åse\n"));

        r = runCli({"admin", "list", reg.file, "--format", "csv"});
        EXPECT_EXIT(r, 0);
        // Administrators are sorted by name ignoring case, so anders berg comes before Margaret
        // Hughes even though its ID is higher.
        QCOMPARE(r.out, QStringLiteral("ID,Name\r\n2,anders berg\r\n1,Margaret Hughes\r\n"));
    }

    void addShowAndSetGoThroughTheEditorsRules()
    {
        CliRegister reg;
        Result r = runCli({"party",
                           "add",
                           reg.file,
                           "--name",
                           "Nordlys AS",
                           "--contact",
                           "Kari",
                           "--email",
                           "k@n",
                           "--phone",
                           "1",
                           "--mobile",
                           "2",
                           "--fax",
                           "3",
                           "--address",
                           "Kaigata 1\nBergen",
                           "--notes",
                           "n",
                           "--use",
                           "other"});
        EXPECT_EXIT(r, 0);
        // stdout holds only the new ID, 5 after the four seeded parties, so a script can capture
        // it.
        QCOMPARE(r.out, QStringLiteral("5\n"));
        // A line break given as \n is stored as CRLF.
        QCOMPARE(reg.stored("SELECT PartyAddress FROM tblPartys WHERE ID = 5"),
                 QStringLiteral("Kaigata 1\r\nBergen"));

        r = runCli({"party", "set", reg.file, "5", "--phone", "99", "--use", "local"});
        EXPECT_EXIT(r, 0);
        r = runCli({"party", "show", reg.file, "5", "--json"});
        EXPECT_EXIT(r, 0);
        const QJsonObject shown = json(r).toObject();
        QCOMPARE(shown["name"].toString(), QStringLiteral("Nordlys AS"));
        QCOMPARE(shown["phone"].toString(), QStringLiteral("99"));
        // set changes only the options given, so the mobile from add is kept.
        QCOMPARE(shown["mobile"].toString(), QStringLiteral("2"));
        // --use local stored display 1.
        QCOMPARE(shown["display"].toInt(), 1);
        QCOMPARE(shown["address"].toString(), QStringLiteral("Kaigata 1\r\nBergen"));

        // Without --use a new party is offered everywhere.
        r = runCli({"party", "add", reg.file, "--name", "Plain"});
        EXPECT_EXIT(r, 0);
        // 3 is the display that both list modes show.
        QCOMPARE(reg.stored("SELECT PartyDisplay FROM tblPartys WHERE PartyName = 'Plain'"),
                 QStringLiteral("3"));

        r = runCli({"admin", "add", reg.file, "--name", "Kenji Tanaka", "--email", "k@t"});
        EXPECT_EXIT(r, 0);
        // Administrators are numbered on their own: 3 after the two seeded.
        QCOMPARE(r.out, QStringLiteral("3\n"));
        r = runCli({"admin", "set", reg.file, "1", "--name", "ANDERS BERG"}); // renaming is not checked
        EXPECT_EXIT(r, 0);
        r = runCli({"admin", "show", reg.file, "1"});
        EXPECT_EXIT(r, 0);
        // The text form pads labels to one width before the colon, and an administrator has no
        // Contact line.
        QVERIFY2(r.out.contains("Name    : ANDERS BERG\n") && r.out.contains("Phone   : 01\n") &&
                     !r.out.contains("Contact"),
                 qPrintable(r.out));
    }

    void setIfRevisionRefusesAStaleRevision_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("id");
        QTest::newRow("party") << "party"
                               << "1";
        QTest::newRow("admin") << "admin"
                               << "2";
    }
    // For both a party and an administrator: a set with the current revision succeeds, one with an
    // older revision fails and writes nothing, and --force writes it anyway.
    void setIfRevisionRefusesAStaleRevision()
    {
        QFETCH(QString, command);
        QFETCH(QString, id);
        CliRegister reg;
        // Runs show afresh on each call, so it always reads what is stored.
        const auto shown = [&] { return json(runCli({command, "show", reg.file, id, "--json"})).toObject(); };
        // Gives the record a saved change, and so a revision to load, before the checks.
        EXPECT_EXIT(runCli({command, "set", reg.file, id, "--phone", "7"}), 0);
        const qint64 loaded = shown()["revision"].toInteger();
        QVERIFY(loaded > 0);

        EXPECT_EXIT(runCli({command, "set", reg.file, id, "--email", "new@x", "--if-revision",
                            QString::number(loaded)}),
                    0);
        const qint64 now = shown()["revision"].toInteger();
        // Each saved set raises the revision.
        QVERIFY(now > loaded);
        const Result text = runCli({command, "show", reg.file, id});
        QVERIFY2(text.out.contains(QStringLiteral("Revision: %1\n").arg(now)), qPrintable(text.out));

        // loaded is now older than the stored revision.
        const Result stale =
            runCli({command, "set", reg.file, id, "--mobile", "M", "--if-revision", QString::number(loaded)});
        EXPECT_EXIT(stale, 1);
        // The refusal names the field changed since (Email) and the current revision. Phone
        // changed before loaded was read, and Mobile is only this command's own change, so neither
        // is named.
        QVERIFY2(stale.err.contains("Email") && stale.err.contains(QString::number(now)),
                 qPrintable(stale.err));
        QVERIFY2(!stale.err.contains("Mobile") && !stale.err.contains("Phone"), qPrintable(stale.err));
        // The refused set left both the mobile and the revision as they were.
        QCOMPARE(shown()["mobile"].toString(), QString());
        QCOMPARE(shown()["revision"].toInteger(), now);

        EXPECT_EXIT(runCli({command, "set", reg.file, id, "--mobile", "M", "--if-revision",
                            QString::number(loaded), "--force"}),
                    0);
        const QJsonObject forced = shown();
        QCOMPARE(forced["mobile"].toString(), QString("M"));
        // The forced write set only the mobile; the email and phone saved earlier survive.
        QCOMPARE(forced["email"].toString(), QString("new@x"));
        QCOMPARE(forced["phone"].toString(), QString("7"));
    }

    void refusalsAndUnknownIdsFail_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Whitespace only counts as blank.
        QTest::newRow("blank party") << QStringList{"party", "add", "@", "--name", "  "}
                                     << "The Party Name field can not be blank.";
        QTest::newRow("blank admin") << QStringList{"admin", "set", "@", "1", "--name", ""}
                                     << "The Name field can not be blank.";
        // Names are compared ignoring case. The expected text comes from PartyMessages, so it
        // follows the core's wording.
        QTest::newRow("existing party") << QStringList{"party", "add", "@", "--name", "hannah ltd"}
                                        << PartyMessages::nameExists(RecordKind::Party);
        QTest::newRow("existing admin") << QStringList{"admin", "add", "@", "--name", "MARGARET HUGHES"}
                                        << PartyMessages::nameExists(RecordKind::Administrator);
        QTest::newRow("show unknown") << QStringList{"party", "show", "@", "99"} << "No party has the ID 99.";
        QTest::newRow("set unknown") << QStringList{"admin", "set", "@", "99", "--phone", "1"}
                                     << "No administrator has the ID 99.";
        // Unknown IDs fail with exit 1 for show, set and delete, even when --yes is given.
        QTest::newRow("delete unknown")
            << QStringList{"party", "delete", "@", "99", "--yes"} << "No party has the ID 99.";
    }
    void refusalsAndUnknownIdsFail()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        CliRegister reg;
        // Puts the path of the register made above where the row has "@", since the rows are built
        // before any register exists.
        args.replace(args.indexOf("@"), reg.file);
        // Comparing the raw bytes before and after shows that a refusal leaves the file untouched.
        const QByteArray before = RegisterFixture::contents(reg.file);
        const Result r = runCli(args);
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.err.contains(message), qPrintable(describe(r)));
        QCOMPARE(RegisterFixture::contents(reg.file), before);
    }

    void deleteAsksAboutLinks()
    {
        CliRegister reg;
        // No terminal and no --yes: the question is answered No.
        Result r = runCli({"party", "delete", reg.file, "3"});
        // The question goes to stderr; with the answer No, the party and both links stay.
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.err.contains(
                     "2 contract(s) reference this party.\nIf you delete this party all references to "
                     "this party will also be deleted.\n\nDo you want to delete party \"Zeta, \"plc\"\"?"),
                 qPrintable(r.err));
        QCOMPARE(reg.stored("SELECT COUNT(*) FROM tblPartyLinks"), QStringLiteral("2"));

        // --yes answers the question, so the party and its two links are deleted.
        r = runCli({"party", "delete", reg.file, "3", "--yes"});
        EXPECT_EXIT(r, 0);
        QCOMPARE(reg.stored("SELECT COUNT(*) FROM tblPartyLinks"), QStringLiteral("0"));
        QCOMPARE(reg.stored("SELECT COUNT(*) FROM tblPartys WHERE ID = 3"), QStringLiteral("0"));

        // Unlinked: no question.
        r = runCli({"party", "delete", reg.file, "1"});
        EXPECT_EXIT(r, 0);
        // An unlinked party is deleted without any question, so stderr stays empty.
        QVERIFY(r.err.isEmpty());
        // Two remain: four were seeded, less parties 3 and 1.
        QCOMPARE(reg.stored("SELECT COUNT(*) FROM tblPartys"), QStringLiteral("2"));
    }

    // Usage errors exit with 2, apart from the 1 that refusals by the core give.
    void badUsageExitsWithTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("bad mode") << QStringList{"party", "list", "@", "--mode", "both"};
        QTest::newRow("bad format") << QStringList{"party", "list", "@", "--format", "xml"};
        // --use takes a name, not a display number.
        QTest::newRow("bad use") << QStringList{"party", "add", "@", "--name", "X", "--use", "3"};
        QTest::newRow("ID not a number") << QStringList{"party", "show", "@", "three"};
        QTest::newRow("no ID") << QStringList{"party", "set", "@", "--phone", "1"};
        QTest::newRow("no name") << QStringList{"party", "add", "@", "--phone", "1"};
        // The admin commands have no --contact, no --mode and no delete, so these rows are usage
        // errors rather than refusals.
        QTest::newRow("admin has no contact")
            << QStringList{"admin", "add", "@", "--name", "X", "--contact", "C"};
        QTest::newRow("admin has no mode") << QStringList{"admin", "list", "@", "--mode", "all"};
        QTest::newRow("admins are not deleted") << QStringList{"admin", "delete", "@", "1"};
        QTest::newRow("no sub-command") << QStringList{"party"};
        QTest::newRow("unknown option") << QStringList{"party", "list", "@", "--colour"};
    }
    void badUsageExitsWithTwo()
    {
        QFETCH(QStringList, args);
        CliRegister reg;
        // Only rows with "@" get the path. For "party" alone, indexOf gives -1, which is not a
        // valid index for replace.
        if (args.contains("@"))
            args.replace(args.indexOf("@"), reg.file);
        const QByteArray before = RegisterFixture::contents(reg.file);
        const Result r = runCli(args);
        EXPECT_EXIT(r, 2);
        // A usage error prints nothing to stdout.
        QVERIFY(r.out.isEmpty());
        QCOMPARE(RegisterFixture::contents(reg.file), before);
    }

    void readOnlyRightsAreRefusedByTheCore()
    {
        CliRegister reg;
        // Adds an access-control row for the current user, its SID ending in the uid from getuid,
        // so the core applies these rights to this process.
        RegisterFixture::exec(reg.file, {QString("INSERT INTO tblAccessControl (SID, AccessRights) VALUES "
                                                 "('S-1-22-1-%1', 1)")
                                             .arg(getuid())});
        const QByteArray before = RegisterFixture::contents(reg.file);
        const QString refusal = "Your access rights to this register are Read-Only: changes cannot be saved.";
        for (const QStringList &args : {QStringList{"party", "add", reg.file, "--name", "New"},
                                        QStringList{"party", "set", reg.file, "1", "--phone", "1"},
                                        QStringList{"party", "delete", reg.file, "1", "--yes"},
                                        // Linked: refused before the question is asked.
                                        QStringList{"party", "delete", reg.file, "3"},
                                        QStringList{"admin", "add", reg.file, "--name", "New"}}) {
            const Result r = runCli(args);
            EXPECT_EXIT(r, 1);
            QVERIFY2(r.err.contains(refusal), qPrintable(describe(r)));
            // No delete question is printed, since the rights are checked first.
            QVERIFY2(!r.err.contains("Do you want"), qPrintable(describe(r)));
        }
        // None of the five commands changed the file.
        QCOMPARE(RegisterFixture::contents(reg.file), before);
        // Reading still works, and party 1's display of 1 reads as Local Parties.
        const Result r = runCli({"party", "show", reg.file, "1"});
        EXPECT_EXIT(r, 0);
        QVERIFY(r.out.contains("Use     : Local Parties"));
    }
};

QTEST_GUILESS_MAIN(TestCliParty)
#include "tst_cli_party.moc"
