// pactora-cli as a user meets it: a real process, no terminal on stdin, the
// answer read from the exit code, stdout, stderr and the files left behind.
// Registers are of the run's backend; what is about the register file itself
// (the template, backups beside the file, damaged files) runs on files.
#include "CliProcess.h"
#include "RegisterFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The version of the registers this program makes, as messages show it.
QString newest()
{
    // The newest register version as messages print it. It is compared with the "version" field of
    // `info --json` and with output text.
    return versionText(RequiredDBVersion);
}

using Result = CliResult;

// Every file below a folder with its bytes, to prove a command left everything as it was.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keys are paths relative to the folder, so two snapshots of the same folder compare equal
    // wherever it lies. Hidden files are included, so a dot-file left behind, such as a journal or
    // a temporary copy, also shows up as a difference.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder gets the marker "<dir>" instead of bytes, so even an empty folder created by a
        // command makes the comparison fail.
        files.insert(QDir(folder).relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("<dir>") : RegisterFixture::bytes(path));
    }
    return files;
}

// Qt's own diagnostics on stderr mean a code path nobody meant the user to see.
void verifyNoQtNoise(const Result &r)
{
    // Any of these class prefixes on stderr fails the test with the whole run described. The check
    // looks only for the text, wherever it appears.
    for (const char *noise : {"QSqlDatabase", "QSqlQuery", "QObject::", "QFile::", "QIODevice::"})
        QVERIFY2(!r.err.contains(QLatin1String(noise)), qPrintable(describe(r)));
}

void addContracts(const QString &file, int count)
{
    // The recursive CTE yields the numbers 1 to count, one contract per number. With count 3 it
    // inserts "Contract 1" to "Contract 3" with serials SN-1 to SN-3, all sharing one commencement
    // date. A count of 0 or less still yields the single row 1.
    RegisterFixture::exec(
        file,
        {QStringLiteral(
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
             "INSERT INTO tblContracts (Name, Serial, Notes, CommencementDate) "
             "SELECT 'Contract ' || i, 'SN-' || i, 'Notes of contract ' || i || ' ' || (i * 7919 % 104729), "
             "'2024-01-01 00:00:00' FROM n")
             .arg(count)});
}

} // namespace

// Each test gets a fresh working folder and a fresh home folder from init, so no test sees files
// left by another.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void badUsage_data();
    void badUsage();
    void helpForEveryCommand_data();
    void helpForEveryCommand();
    void helpOfNoCommand();

    void createFromTemplate();
    void createAtOlderVersion_data();
    void createAtOlderVersion();
    void infoAndTables();
    void backup();
    void upgradeDeclined();
    void upgradeAccepted();

    void badInput_data();
    void badInput();

    void check_data();
    void check();
    void checkKnowsTheSchemaOfEveryVersion_data();
    void checkKnowsTheSchemaOfEveryVersion();
    void undecodablePathIsRefused_data();
    void undecodablePathIsRefused();

private:
    // A register of the run's backend made by `create`: a file `name` in the
    // test's folder, or a new database on the server.
    QString makeRegister(const QString &name, const QString &version = QString());
    QString makeFileRegister(const QString &name, const QString &version = QString());
    // The backups the program made of the register at `location`.
    QStringList backupsOf(const QString &location) const;

    // Replaced in every init, so the previous test's temporary folder is deleted with everything
    // the program wrote into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The user's home for the program: a server register's backups go to its documents folder.
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestCli::initTestCase()
{
    // Every test runs the built program, so the run stops here, naming the path, when that program
    // is missing or not executable.
    QVERIFY2(QFileInfo(cliProgram()).isExecutable(), qPrintable(cliProgram()));
}

void TestCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The program reads HOME, so a server register's backups land in this temporary home, where
    // backupsOf looks for them, rather than in the real user's home.
    qputenv("HOME", QFile::encodeName(m_home->path()));
}

QString TestCli::makeRegister(const QString &name, const QString &version)
{
    // Without a test server every register is a file, so the same tests cover both backends.
    if (!TestServer::serverRun())
        return makeFileRegister(name, version);
    // The database is named after the file name without its extensions, so "old.pctdb" becomes a
    // database "old".
    const QString location =
        TestServer::cluster().address(TestServer::newDatabase(QFileInfo(name).completeBaseName()));
    QStringList args{QStringLiteral("create"), location};
    if (!version.isEmpty())
        args << QStringLiteral("--at-version") << version;
    const Result r = runCli(args);
    // A failed create marks the test failed, with the exit code and both streams described.
    if (r.code != 0)
        QTest::qFail(qPrintable(describe(r)), __FILE__, __LINE__);
    return location;
}

QString TestCli::makeFileRegister(const QString &name, const QString &version)
{
    const QString path = m_dir->filePath(name);
    QStringList args{QStringLiteral("create"), path};
    if (!version.isEmpty())
        args << QStringLiteral("--at-version") << version;
    const Result r = runCli(args);
    // Exit code 0 alone is not enough: the register file must also exist at the path.
    if (r.code != 0 || !QFileInfo::exists(path))
        QTest::qFail(qPrintable(describe(r)), __FILE__, __LINE__);
    return path;
}

QStringList TestCli::backupsOf(const QString &location) const
{
    // A server register's backups go to Documents in the test's home and carry the database's
    // name. A file register's go beside the file and carry its base name. The pattern
    // "*-reg.pctdb" matches a backup named with eight digits, a dash, six digits and "-reg.pctdb".
    const bool server = RegisterAddress::isServerText(location);
    const QDir folder(server ? QDir(m_home->path()).filePath(QStringLiteral("Documents")) : m_dir->path());
    const QString name =
        server ? RegisterAddress(location).server().database : QFileInfo(location).completeBaseName();
    QStringList paths;
    for (const QString &f : folder.entryList({QStringLiteral("*-") + name + QStringLiteral(".pctdb")},
                                             QDir::Files | QDir::Hidden))
        paths << folder.filePath(f);
    return paths;
}

void TestCli::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    // "NEW" stands for a file in the test's folder that must not come into being.
    const QString n = QStringLiteral("NEW");
    // Each row pairs the arguments with a fragment that stderr must contain. The same run must
    // also exit 2, print nothing on stdout and create nothing.
    QTest::newRow("no arguments") << QStringList() << QStringLiteral("Usage:");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate"), n}
                                     << QStringLiteral("unknown command \"frobnicate\"");
    QTest::newRow("info without FILE") << QStringList{QStringLiteral("info")} << QStringLiteral("FILE");
    QTest::newRow("create without FILE") << QStringList{QStringLiteral("create")} << QStringLiteral("FILE");
    QTest::newRow("two FILEs") << QStringList{QStringLiteral("create"), n, n} << QStringLiteral("FILE");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("create"), n, QStringLiteral("--bogus")}
                                    << QStringLiteral("bogus");
    QTest::newRow("--at-version without value")
        << QStringList{QStringLiteral("create"), n, QStringLiteral("--at-version")}
        << QStringLiteral("at-version");
    // Text, values outside the range, a value finer than one decimal, a negative and an empty
    // value are each expected to get the same message. That message gives the range with the
    // newest version at one decimal.
    for (const char *v : {"abc", "0.9", "9.9", "1.95", "-1", ""})
        QTest::newRow(qPrintable(QStringLiteral("--at-version '%1'").arg(QLatin1String(v))))
            << QStringList{QStringLiteral("create"), n, QStringLiteral("--at-version"),
                           QString::fromLatin1(v)}
            << QStringLiteral("--at-version takes a version from 1.0 to %1")
                   .arg(RequiredDBVersion, 0, 'f', 1);
}

void TestCli::badUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString target = m_dir->filePath(QStringLiteral("NEW"));
    // The regular expression is anchored, so only an argument that is exactly "NEW" becomes the
    // full path. The program also runs in the test's folder, so a relative path would land there
    // too.
    args.replaceInStrings(QRegularExpression(QStringLiteral("^NEW$")), target);

    const Result r = runCli(args, {}, m_dir->path());
    EXPECT_EXIT(r, 2);
    QVERIFY2(r.err.contains(message), qPrintable(describe(r)));
    QVERIFY2(r.out.isEmpty(), qPrintable(describe(r)));
    QVERIFY2(!QFileInfo::exists(target), "bad usage must not create the file");
}

// Every command the overall help lists, by its words ("list", "template add").
void TestCli::helpForEveryCommand_data()
{
    QTest::addColumn<QStringList>("words");
    // The rows come from the program's own overall help, so a new command is tested without this
    // list changing.
    const Result r = runCli({QStringLiteral("--help")});
    QVERIFY2(r.code == 0 && r.err.isEmpty(), qPrintable(describe(r)));
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    const qsizetype from = lines.indexOf(QStringLiteral("Commands:"));
    QVERIFY(from > 0);
    int listed = 0;
    // An entry starts at column 2: its words run until FILE, SOURCE or an option.
    static const QRegularExpression entry(QStringLiteral("^  ([a-z][a-z ]*[a-z]) [A-Z\\[-]"));
    // Listing ends at the first empty line after "Commands:". A found index of 0 would mean there
    // is no usage line before it, which the check refuses.
    for (qsizetype i = from + 1; i < lines.size() && !lines.at(i).isEmpty(); ++i) {
        const QRegularExpressionMatch m = entry.match(lines.at(i));
        if (!m.hasMatch())
            continue;
        QTest::newRow(qPrintable(m.captured(1))) << m.captured(1).split(QLatin1Char(' '));
        ++listed;
    }
    // A floor of 30 catches a help layout change that would leave the regular expression matching
    // only a few lines and silently drop rows.
    QVERIFY2(listed >= 30, qPrintable(r.out));
}

void TestCli::helpForEveryCommand()
{
    QFETCH(QStringList, words);
    const Result help = runCli(QStringList{QStringLiteral("help")} + words);
    EXPECT_EXIT(help, 0);
    // The trailing space makes "template" fail to match where "template add" is meant, so each
    // command's usage must name exactly its own words.
    const QString usage =
        QStringLiteral("Usage: pactora-cli ") + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    QVERIFY2(help.out.startsWith(usage), qPrintable(describe(help)));
    QVERIFY2(help.out.contains(QStringLiteral("\nOptions:\n")), qPrintable(describe(help)));
    QVERIFY(help.err.isEmpty());

    // "COMMAND --help" prints the same, whatever else is given.
    for (const QStringList &extra :
         {QStringList{QStringLiteral("--help")},
          QStringList{QStringLiteral("NEW"), QStringLiteral("--bogus"), QStringLiteral("-h")}}) {
        const Result again = runCli(words + extra, {}, m_dir->path());
        EXPECT_EXIT(again, 0);
        QCOMPARE(again.out, help.out);
    }
    QVERIFY(QDir(m_dir->path()).isEmpty());

    // The README's command-line section shows the usage the help shows.
    QFile readme(QDir(QStringLiteral(PACTORA_TEST_DATA)).filePath(QStringLiteral("../../README.md")));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString documented = QString::fromUtf8(readme.readAll()).simplified();
    // The usage is the help's first line and the indented lines after it.
    const QString shown = help.out.section(QRegularExpression(QStringLiteral("\n(?! )")), 0, 0)
                              .simplified()
                              .mid(int(QStringLiteral("Usage: ").size()));
    // Only the usage is compared, and with whitespace folded on both sides, so line wrapping in
    // the README does not matter.
    QVERIFY2(documented.contains(shown), qPrintable(QStringLiteral("README.md lacks \"%1\"").arg(shown)));
}

void TestCli::helpOfNoCommand()
{
    Result r = runCli({QStringLiteral("help"), QStringLiteral("frobnicate")});
    // An unknown command is bad usage (exit 2) even after "help". So is an unknown command inside
    // a known group.
    EXPECT_EXIT(r, 2);
    QVERIFY2(r.err.contains(QStringLiteral("unknown command \"frobnicate\"")), qPrintable(describe(r)));
    r = runCli({QStringLiteral("help"), QStringLiteral("template"), QStringLiteral("rename")});
    EXPECT_EXIT(r, 2);
    // A group's help lists its commands.
    r = runCli({QStringLiteral("help"), QStringLiteral("template")});
    EXPECT_EXIT(r, 0);
    // The group's help must list each of its commands as an indented line followed by FILE.
    for (const char *sub : {"list", "show", "add", "set", "delete"})
        QVERIFY2(r.out.contains(QStringLiteral("  template %1 FILE").arg(QLatin1String(sub))),
                 qPrintable(r.out));
}

void TestCli::createFromTemplate()
{
    const QString path = m_dir->filePath(QStringLiteral("new.pctdb"));
    Result r = runCli({QStringLiteral("create"), path});
    EXPECT_EXIT(r, 0);
    QCOMPARE(r.out.trimmed(), path);
    // A new register is at the newest version and holds exactly one settings row.
    QCOMPARE(RegisterFixture::scalar(path, QStringLiteral("SELECT DBVersion FROM tblSettings")).toDouble(),
             RequiredDBVersion);
    QCOMPARE(RegisterFixture::scalar(path, QStringLiteral("SELECT count(*) FROM tblSettings")).toInt(), 1);
    // The template shipped beside the program stays as it was.
    const QString templatePath =
        QDir(QStringLiteral(PACTORA_BIN_DIR)).filePath(QStringLiteral("DB/contracts.pctdb"));
    // The template's bytes are read before the forced create, to prove that --force leaves the
    // template as it was.
    const QByteArray templateBytes = RegisterFixture::bytes(templatePath);

    // An existing register is kept unless --force is given.
    addContracts(path, 3);
    const QByteArray withData = RegisterFixture::bytes(path);
    r = runCli({QStringLiteral("create"), path});
    // Without --force an existing register gives exit 1 and stays byte for byte the same.
    EXPECT_EXIT(r, 1);
    QVERIFY2(r.err.contains(QStringLiteral("already exists")), qPrintable(describe(r)));
    QCOMPARE(RegisterFixture::bytes(path), withData);

    r = runCli({QStringLiteral("create"), path, QStringLiteral("--force")});
    EXPECT_EXIT(r, 0);
    QCOMPARE(RegisterFixture::scalar(path, QStringLiteral("SELECT count(*) FROM tblContracts")).toInt(), 0);
    QCOMPARE(RegisterFixture::bytes(templatePath), templateBytes);
    // After the forced create the folder holds only the register, with no backup or temporary copy
    // left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("new.pctdb")});
}

void TestCli::createAtOlderVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("1.0") << QStringLiteral("1.0");
    QTest::newRow("1.2") << QStringLiteral("1.2");
    QTest::newRow("1.8 (a step without script)") << QStringLiteral("1.8");
    QTest::newRow("1.9") << QStringLiteral("1.9");
    // The newest version, at one decimal, takes the branch of the test that expects `info` to
    // succeed.
    QTest::newRow("newest") << QString::number(RequiredDBVersion, 'f', 1);
}

// `info` on an old register asks the upgrade question; without a terminal the
// answer is No, so it fails, names the version, and leaves the file alone.
void TestCli::createAtOlderVersion()
{
    QFETCH(QString, version);
    const QString path = makeRegister(QStringLiteral("old.pctdb"), version);
    QCOMPARE(RegisterFixture::scalar(path, QStringLiteral("SELECT DBVersion FROM tblSettings")).toDouble(),
             version.toDouble());

    // Both the folder and the register's contents are compared afterwards, since a server register
    // lies outside the folder.
    const auto before = snapshot(m_dir->path());
    const QByteArray contents = RegisterFixture::contents(path);
    const Result r = runCli({QStringLiteral("info"), path, QStringLiteral("--json")});
    verifyNoQtNoise(r);
    if (version.toDouble() == RequiredDBVersion) {
        EXPECT_EXIT(r, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("version")).toString(),
                 newest());
    } else {
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.out.isEmpty(), qPrintable(describe(r)));
        // QString::number drops a trailing zero, so "1.0" is expected as "1" while "1.2" stays
        // "1.2".
        QVERIFY2(r.err.contains(QStringLiteral("Current Database Version   : ") +
                                QString::number(version.toDouble())),
                 qPrintable(describe(r)));
        QVERIFY2(
            r.err.contains(QStringLiteral("The database is not compatible with this version of Pactora.")),
            qPrintable(describe(r)));
    }
    QCOMPARE(snapshot(m_dir->path()), before);
    QCOMPARE(RegisterFixture::contents(path), contents);
}

void TestCli::infoAndTables()
{
    const QString path = makeRegister(QStringLiteral("reg.pctdb"));
    Result r = runCli({QStringLiteral("info"), path, QStringLiteral("--json")});
    EXPECT_EXIT(r, 0);
    verifyNoQtNoise(r);
    QJsonParseError parseError;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &parseError).object();
    QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(r.out));
    // QJsonObject keeps its keys sorted, so this alphabetical list also rules out any extra or
    // missing field.
    QCOMPARE(QStringList(o.keys()),
             (QStringList{QStringLiteral("path"), QStringLiteral("rights"), QStringLiteral("tables"),
                          QStringLiteral("userSid"), QStringLiteral("version")}));
    QCOMPARE(o.value(QStringLiteral("path")).toString(), RegisterAddress(path).display());
    QCOMPARE(o.value(QStringLiteral("version")).toString(), newest());
    // An empty access list lets everyone in as Super-User.
    QCOMPARE(o.value(QStringLiteral("rights")).toString(), QStringLiteral("Super-User"));
    // The user's SID is expected to be built from the running process's uid.
    QCOMPARE(o.value(QStringLiteral("userSid")).toString(), QStringLiteral("S-1-22-1-%1").arg(::getuid()));
    QStringList tables;
    for (const QJsonValue &t : o.value(QStringLiteral("tables")).toArray())
        tables << t.toString();
    QStringList expected{QStringLiteral("tblAccessControl"),    QStringLiteral("tblAdministrators"),
                         QStringLiteral("tblContracts"),        QStringLiteral("tblEmailTemplates"),
                         QStringLiteral("tblHistory"),          QStringLiteral("tblLinkedFiles"),
                         QStringLiteral("tblPartyLinks"),       QStringLiteral("tblPartys"),
                         QStringLiteral("tblRegisterIdentity"), QStringLiteral("tblReminderLog"),
                         QStringLiteral("tblReminderMarks"),    QStringLiteral("tblReminderSettings"),
                         QStringLiteral("tblSettings")};
    // A sorted copy is checked against the expected set; the unsorted order is kept so that
    // `tables` can be compared with it line by line.
    QStringList sorted = tables;
    sorted.sort();
    QCOMPARE(sorted, expected);

    // `tables` lists the same names in the same order, one per line.
    r = runCli({QStringLiteral("tables"), path});
    EXPECT_EXIT(r, 0);
    // SkipEmptyParts drops the empty piece after the final newline.
    QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), tables);

    // The plain form carries the same facts.
    r = runCli({QStringLiteral("info"), path});
    EXPECT_EXIT(r, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Version  : ") + newest()), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Rights   : Super-User")), qPrintable(r.out));
}

void TestCli::backup()
{
    // A file register only, since the test checks where the backup lies next to the file.
    const QString path = makeFileRegister(QStringLiteral("reg.pctdb"));
    addContracts(path, 50);
    const QByteArray before = RegisterFixture::bytes(path);

    const Result r = runCli({QStringLiteral("backup"), path});
    EXPECT_EXIT(r, 0);
    const QString backupPath = r.out.trimmed();
    const QFileInfo backup(backupPath);
    QVERIFY2(backup.isFile(), qPrintable(backupPath));
    QCOMPARE(backup.absolutePath(), QFileInfo(path).absolutePath());
    // The backup is named with eight digits, a dash, six digits, a dash and then the register's
    // own file name.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}-reg\\.pctdb$")).match(backup.fileName()).hasMatch(),
        qPrintable(backup.fileName()));
    QCOMPARE(RegisterFixture::bytes(path), before);
    // Nothing but the register and its backup: no temporary copy left over.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // The copy is a register of its own that opens and holds the data.
    const Result info = runCli({QStringLiteral("info"), backupPath, QStringLiteral("--json")});
    EXPECT_EXIT(info, 0);
    // The backup must hold all 50 contracts and pass SQLite's integrity check, whose clean answer
    // is the single word "ok".
    QCOMPARE(RegisterFixture::scalar(backupPath, QStringLiteral("SELECT count(*) FROM tblContracts")).toInt(),
             50);
    QCOMPARE(RegisterFixture::scalar(backupPath, QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
}

void TestCli::upgradeDeclined()
{
    const QString path = makeRegister(QStringLiteral("old.pctdb"), QStringLiteral("1.0"));
    addContracts(path, 20);
    const auto before = snapshot(m_dir->path());
    const QByteArray contents = RegisterFixture::contents(path);

    // Without --yes and without a terminal, the upgrade question is expected to be answered No.
    const Result r = runCli({QStringLiteral("upgrade"), path});
    EXPECT_EXIT(r, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Upgrade the database now?")), qPrintable(describe(r)));
    QVERIFY2(r.err.contains(QStringLiteral("not compatible")), qPrintable(describe(r)));
    // No backup, no step: nothing changed.
    QCOMPARE(snapshot(m_dir->path()), before);
    QCOMPARE(RegisterFixture::contents(path), contents);
    // No backup either: declining happens before any file is written.
    QVERIFY(backupsOf(path).isEmpty());
}

void TestCli::upgradeAccepted()
{
    const QString path = makeRegister(QStringLiteral("old.pctdb"), QStringLiteral("1.0"));
    // Two contracts share an administrator name containing quotes, and two party names differ only
    // in case. Contract C has an empty company name. The checks below show how the upgrade is
    // expected to turn these into rows.
    RegisterFixture::exec(
        path, {QStringLiteral("INSERT INTO tblContracts (Name, AdministratorName, OtherCompanyName) "
                              "VALUES ('A', 'Ann \"Q\" Lee', 'Acme'), ('B', 'Ann \"Q\" Lee', "
                              "'ACME'), ('C', 'Bob', '')")});

    const Result r = runCli({QStringLiteral("upgrade"), path, QStringLiteral("--yes")});
    EXPECT_EXIT(r, 0);
    verifyNoQtNoise(r);
    QVERIFY2(r.out.contains(QStringLiteral("version ") + newest()), qPrintable(describe(r)));

    const Result info = runCli({QStringLiteral("info"), path, QStringLiteral("--json")});
    EXPECT_EXIT(info, 0);
    QCOMPARE(QJsonDocument::fromJson(info.out.toUtf8()).object().value(QStringLiteral("version")).toString(),
             newest());
    QCOMPARE(RegisterFixture::column(
                 path, QStringLiteral("SELECT AdministratorName FROM tblAdministrators ORDER BY 1")),
             (QStringList{"Ann \"Q\" Lee", "Bob"}));
    QCOMPARE(RegisterFixture::column(path, QStringLiteral("SELECT PartyName FROM tblPartys ORDER BY ID")),
             (QStringList{"Acme", "ACME(1)"}));

    // The backup made before the first step, a register file, holds the register as it was.
    const QStringList backups = backupsOf(path);
    // Exactly one backup, taken before the first step, at version 1.0 and holding the three
    // contracts.
    QCOMPARE(backups.size(), 1);
    const QString backupPath = backups.first();
    QCOMPARE(
        RegisterFixture::scalar(backupPath, QStringLiteral("SELECT DBVersion FROM tblSettings")).toDouble(),
        1.0);
    QCOMPARE(RegisterFixture::scalar(backupPath, QStringLiteral("SELECT count(*) FROM tblContracts")).toInt(),
             3);

    // Up to date now: a second upgrade asks nothing and makes no backup.
    const Result again = runCli({QStringLiteral("upgrade"), path});
    EXPECT_EXIT(again, 0);
    QVERIFY2(!again.err.contains(QStringLiteral("Upgrade the database now?")), qPrintable(describe(again)));
    // The backup count is still 1, so the second run made no new backup.
    QCOMPARE(backupsOf(path).size(), 1);
}

void TestCli::badInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("messages");

    const QString notOpened = QStringLiteral("could not be opened.");
    const QString notCompatible =
        QStringLiteral("The database is not compatible with this version of Pactora.");
    // Each row names the kind of thing placed at the path, the exit code, and fragments that
    // stderr must contain. A fragment with "%1" is filled with the path later.
    QTest::newRow("missing path") << "missing" << 1
                                  << QStringList{notOpened,
                                                 QStringLiteral("The file \"%1\" does not exist.")};
    QTest::newRow("missing non-ASCII path")
        << "missing-nonascii" << 1 << QStringList{QStringLiteral("\"%1\" could not be opened.")};
    QTest::newRow("a directory") << "directory" << 1 << QStringList{notOpened};
    QTest::newRow("random bytes") << "random" << 1
                                  << QStringList{notOpened, QStringLiteral("not a database")};
    QTest::newRow("a text file") << "text" << 1 << QStringList{notOpened, QStringLiteral("not a database")};
    QTest::newRow("0-byte file") << "empty-file" << 1
                                 << QStringList{notOpened, QStringLiteral("the file is empty")};
    QTest::newRow("truncated register") << "truncated" << 1 << QStringList{notOpened};
    QTest::newRow("another application's SQLite file")
        << "foreign" << 1 << QStringList{notOpened, QStringLiteral("without the register's tables")};
    QTest::newRow("newer version") << "newer" << 1
                                   << QStringList{
                                          QStringLiteral("The database version is newer than expected."),
                                          QStringLiteral("Current Database Version   : 2.5"), notCompatible};
    QTest::newRow("empty tblSettings") << "no-settings-row" << 1 << QStringList{notCompatible};
    // A duplicate settings row and a non-ASCII path are expected to open normally, with exit 0 and
    // JSON output.
    QTest::newRow("two tblSettings rows") << "two-settings-rows" << 0 << QStringList();
    QTest::newRow("non-ASCII path") << "nonascii" << 0 << QStringList();
}

// Whatever lies at the path, `info` ends in one clear message and a plain exit
// code, and the folder is left byte for byte as it was.
void TestCli::badInput()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QStringList, messages);

    const QString work = m_dir->filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    // The source lies outside "work", so only "work" is snapshotted and the program runs there.
    // 2000 contracts make the source larger than 64 KiB, so the cut copy below really lacks most
    // of it.
    const QString source = makeFileRegister(QStringLiteral("source.pctdb"));
    addContracts(source, 2000);

    QString path = QDir(work).filePath(QStringLiteral("reg.pctdb"));
    auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto copySource = [&](const QStringList &statements) {
        QVERIFY(QFile::copy(source, path));
        RegisterFixture::exec(path, statements);
    };
    // Nothing is written: the path simply does not exist.
    if (kind == QLatin1String("missing")) {
    } else if (kind == QLatin1String("missing-nonascii")) {
        QVERIFY(QDir().mkpath(QDir(work).filePath(QStringLiteral("Ordner é"))));
        path = QDir(work).filePath(QStringLiteral("Ordner é/fehlt ü.pctdb"));
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("random")) {
        // 16384 random bytes, new on every run, so no fixed content can pass by chance.
        QByteArray bytes(16384, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(QRandomGenerator::global()->bounded(256));
        write(bytes);
    } else if (kind == QLatin1String("text")) {
        write("Contracts to review:\nAcme lease, 2024-05-01\nCopier service, 2024-07-15\n");
    } else if (kind == QLatin1String("empty-file")) {
        write(QByteArray());
    } else if (kind == QLatin1String("truncated")) {
        const QByteArray whole = RegisterFixture::bytes(source);
        QVERIFY(whole.size() > 64 * 1024);
        // Only the first 8 KiB of a larger register is kept.
        write(whole.left(8192));
    } else if (kind == QLatin1String("foreign")) {
        // Only a notes table is created: an SQLite file with none of the register's tables.
        RegisterFixture::exec(path,
                              {QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"),
                               QStringLiteral("INSERT INTO notes (body) VALUES ('remember the milk')")});
    } else if (kind == QLatin1String("newer")) {
        copySource({QStringLiteral("UPDATE tblSettings SET DBVersion = 2.5")});
    } else if (kind == QLatin1String("no-settings-row")) {
        copySource({QStringLiteral("DELETE FROM tblSettings")});
    } else if (kind == QLatin1String("two-settings-rows")) {
        // Copies the only settings row into the table, leaving two identical rows.
        copySource({QStringLiteral("INSERT INTO tblSettings SELECT * FROM tblSettings")});
    } else if (kind == QLatin1String("nonascii")) {
        QVERIFY(QDir().mkpath(QDir(work).filePath(QStringLiteral("Ordner é"))));
        path = QDir(work).filePath(QStringLiteral("Ordner é/Verträge ü.pctdb"));
        QVERIFY(QFile::copy(source, path));
    } else {
        QFAIL(qPrintable(kind));
    }
    // Fills the path into the fragments that contain "%1", such as the missing-file message.
    for (QString &m : messages)
        if (m.contains(QLatin1String("%1")))
            m = m.arg(path);

    const auto before = snapshot(work);
    const Result r = runCli({QStringLiteral("info"), path, QStringLiteral("--json")}, {}, work);

    EXPECT_EXIT(r, exitCode);
    verifyNoQtNoise(r);
    // The snapshot is compared before exit 0 returns, so even a successful open must leave the
    // folder as it was.
    QCOMPARE(snapshot(work), before);
    if (exitCode == 0) {
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // The path in the JSON must be the path exactly as given, non-ASCII characters included.
        QCOMPARE(o.value(QStringLiteral("path")).toString(), path);
        QCOMPARE(o.value(QStringLiteral("version")).toString(), newest());
        return;
    }
    QVERIFY2(r.out.isEmpty(), qPrintable(describe(r)));
    for (const QString &m : messages)
        QVERIFY2(r.err.contains(m), qPrintable(QStringLiteral("missing \"%1\"\n").arg(m) + describe(r)));
    // The failure is said once, not repeated by every layer it passed through.
    QVERIFY2(r.err.count(QStringLiteral("could not be opened")) <= 1, qPrintable(describe(r)));
    QVERIFY2(r.err.count(QStringLiteral("not compatible")) <= 1, qPrintable(describe(r)));
}

void TestCli::check_data()
{
    // Each row runs its SQL on a sound register, or damages pages when the list is exactly
    // "pages". It gives the expected exit code and the lines the report must contain, and fileOnly
    // forces a file register.
    QTest::addColumn<QStringList>(
        "damage"); // SQL run on a sound register; "pages" damages tblContracts' pages
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("report");
    // Damage only a file can hold: text in a date column, broken pages.
    QTest::addColumn<bool>("fileOnly");

    QTest::newRow("sound") << QStringList() << 0
                           << QStringList{QStringLiteral("Storage (the engine's integrity check): sound"),
                                          QStringLiteral("Links, dates and settings: sound"),
                                          QStringLiteral("The register is sound.")}
                           << false;
    // Of the three party links, only the one from contract 4 to party 1 is whole. With the
    // administrator and the linked file, that leaves four problems, each named with its numbers.
    QTest::newRow("links")
        << QStringList{QStringLiteral("UPDATE tblContracts SET AdministratorID = 77 WHERE ID = 3"),
                       QStringLiteral("INSERT INTO tblPartys (PartyName) VALUES ('Acme')"),
                       QStringLiteral("INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES "
                                      "(4, 1, 2), (4, 99, 2), (999, 1, 2)"),
                       QStringLiteral("INSERT INTO tblLinkedFiles (ContractID, FilePath) VALUES (888, '/a')")}
        << 1
        << QStringList{QStringLiteral("Storage (the engine's integrity check): sound"),
                       QStringLiteral("Links, dates and settings: 4 problem(s)"),
                       QStringLiteral("  Contract 3 names administrator 77, which does not exist."),
                       QStringLiteral("  A party link names contract 999 (party 1), which does not exist."),
                       QStringLiteral("  Contract 4 is linked to party 99, which does not exist."),
                       QStringLiteral("  A linked file names contract 888, which does not exist."),
                       QStringLiteral(
                           "The register is damaged. Restore a backup of it, or copy what can still be "
                           "read.")}
        << false;
    // Stored as text in a date column, which only a file register accepts, so the row is
    // file-only.
    QTest::newRow("a date that is none")
        << QStringList{QStringLiteral(
               "UPDATE tblContracts SET TerminationDate = '2024-13-45 00:00:00' WHERE ID = 5")}
        << 1
        << QStringList{QStringLiteral("Links, dates and settings: 1 problem(s)"),
                       QStringLiteral("  Contract 5: TerminationDate does not read as a date.")}
        << true;
    QTest::newRow("no settings row") << QStringList{QStringLiteral("DELETE FROM tblSettings")} << 1
                                     << QStringList{QStringLiteral(
                                            "  The settings row (tblSettings) is missing.")}
                                     << false;
    // Only the closing verdict is required, since which lines report the damage depends on where
    // the bytes land.
    QTest::newRow("damaged pages") << QStringList{QStringLiteral("pages")} << 1
                                   << QStringList{QStringLiteral("The register is damaged.")} << true;
    // What opening needs: the version, and the tables and columns of that version.
    QTest::newRow("DBVersion renamed")
        << QStringList{QStringLiteral("ALTER TABLE tblSettings RENAME COLUMN DBVersion TO DBVersion2")} << 1
        << QStringList{QStringLiteral("  The column DBVersion of table tblSettings is missing.")} << false;
    QTest::newRow("empty version") << QStringList{QStringLiteral("UPDATE tblSettings SET DBVersion = NULL")}
                                   << 1
                                   << QStringList{QStringLiteral(
                                          "  The register's version (DBVersion of tblSettings) is empty.")}
                                   << false;
    // File-only like the date row: the text is stored in the numeric version column.
    QTest::newRow("text version")
        << QStringList{QStringLiteral("UPDATE tblSettings SET DBVersion = 'one point nine'")} << 1
        << QStringList{QStringLiteral("  The register's version (DBVersion of tblSettings) is \"one point "
                                      "nine\", which is not a number.")}
        << true;
    QTest::newRow("version 99")
        << QStringList{QStringLiteral("UPDATE tblSettings SET DBVersion = 99")} << 1
        << QStringList{QStringLiteral("  The register's version 99 is newer than this program's %1: it "
                                      "cannot open it.")
                           .arg(newest())}
        << false;
    // A number between two known versions is refused as a version that no register has had.
    QTest::newRow("version between steps")
        << QStringList{QStringLiteral("UPDATE tblSettings SET DBVersion = 1.85")} << 1
        << QStringList{QStringLiteral("  The register's version 1.85 is not one that registers have had.")}
        << false;
    QTest::newRow("tblPartyLinks dropped")
        << QStringList{QStringLiteral("DROP TABLE tblPartyLinks")} << 1
        << QStringList{QStringLiteral("  The table tblPartyLinks is missing.")} << false;
    // One dropped column, one added column and one extra table give exactly three problems. The
    // added column's line is matched without its start, since that start names the table.
    QTest::newRow("column dropped and added")
        << QStringList{QStringLiteral("ALTER TABLE tblContracts DROP COLUMN Serial"),
                       QStringLiteral("ALTER TABLE tblPartys ADD COLUMN notes2 TEXT"),
                       QStringLiteral("CREATE TABLE extra_notes (id INTEGER)")}
        << 1
        << QStringList{QStringLiteral("Links, dates and settings: 3 problem(s)"),
                       QStringLiteral("  The column Serial of table tblContracts is missing."),
                       QStringLiteral("holds a column notes2, which registers of version %1 do not have.")
                           .arg(newest()),
                       QStringLiteral("  The table extra_notes is not one that registers of version %1 have.")
                           .arg(newest())}
        << false;
}

void TestCli::checkKnowsTheSchemaOfEveryVersion_data()
{
    QTest::addColumn<QString>("version");
    // Every version listed here is created and then checked; each must come out sound.
    for (const char *version : {"1.0", "1.3", "1.7", "1.8", "1.9", "2.0", "2.1"})
        QTest::newRow(version) << QString::fromLatin1(version);
}

// A register as the upgrade scripts left it at any version is sound: opening
// would offer to upgrade it.
void TestCli::checkKnowsTheSchemaOfEveryVersion()
{
    QFETCH(QString, version);
    const QString path = makeRegister(QStringLiteral("v.pctdb"), version);
    const Result r = runCli({QStringLiteral("check"), path});
    EXPECT_EXIT(r, 0);
    QVERIFY2(r.out.contains(QStringLiteral("The register is sound.")), qPrintable(describe(r)));
}

// `check` reads everything and says plainly what is wrong; exit 1 when anything is.
void TestCli::check()
{
    QFETCH(QStringList, damage);
    QFETCH(int, exitCode);
    QFETCH(QStringList, report);
    QFETCH(bool, fileOnly);
    const QString path =
        fileOnly ? makeFileRegister(QStringLiteral("reg.pctdb")) : makeRegister(QStringLiteral("reg.pctdb"));
    // 400 contracts give the checks rows to read before any damage is done.
    addContracts(path, 400);
    if (damage == QStringList{QStringLiteral("pages")}) {
        // SQLite numbers pages from 1, so the root page starts at (root - 1) × page size. Root 5
        // with 4096-byte pages gives offset 16384, plus 8 bytes, and 64 bytes are overwritten from
        // there.
        const int root =
            RegisterFixture::scalar(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                         "name = 'tblContracts'"))
                .toInt();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const int pageSize = RegisterFixture::scalar(path, QStringLiteral("PRAGMA page_size")).toInt();
        f.seek(qint64(root - 1) * pageSize + 8);
        f.write(QByteArray(64, '\x07'));
    } else {
        RegisterFixture::exec(path, damage);
    }
    const auto before = snapshot(m_dir->path());
    const Result r = runCli({QStringLiteral("check"), path});
    EXPECT_EXIT(r, exitCode);
    verifyNoQtNoise(r);
    // The report's first line names the register in its display form, the same for a file or a
    // server.
    QCOMPARE(r.out.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Register check of \"%1\"").arg(RegisterAddress(path).display()));
    for (const QString &line : report)
        QVERIFY2(r.out.contains(line),
                 qPrintable(QStringLiteral("missing \"%1\"\n").arg(line) + describe(r)));
    // The snapshot is compared for every row: check only reads, even when it finds damage.
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestCli::undecodablePathIsRefused_data()
{
    QTest::addColumn<QString>("command");
    // Every command that takes a path must refuse the name the same way.
    for (const char *command : {"create", "info", "backup", "upgrade", "list", "demo", "check"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// A name that is not valid UTF-8 would be read with U+FFFD in place of its bad
// byte and name another file: refused as bad usage, nothing created.
void TestCli::undecodablePathIsRefused()
{
    QFETCH(QString, command);
    // The shell builds the file name from raw bytes and passes it on unchanged, which a QString
    // argument could not carry. "$0" is the program and "$1" the command.
    const Result r = runProcess(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("exec \"$0\" \"$1\" \"$(printf 'bad\\376\\3762.pctdb')\""),
                                 cliProgram(), command},
                                {}, m_dir->path());
    EXPECT_EXIT(r, 2);
    QVERIFY2(r.err.contains(QStringLiteral("The path \"bad\\xFE\\xFE2.pctdb\" is not valid text (UTF-8)")),
             qPrintable(describe(r)));
    // Neither a file under the bad name nor one under its replacement-character form may appear.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// The tests run in a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
