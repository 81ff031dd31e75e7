/*
 * Tests the stored preferences in three layers. TdmSettings reads and writes the per-user XML
 * settings file through its PctConfStorage parser, UserRegistry keeps registry-style values in an
 * INI-format file, and RecentDatabases keeps the recent-database list on top of UserRegistry. Each
 * slot works in a private temporary directory that init wipes and recreates, so every test starts
 * with neither file present. Missing, malformed, mistyped or oversized input reads as defaults. A
 * write that cannot be done throws PctError and leaves the cached or stored value as it was. The
 * exact byte layouts expected after writing are kept as files under the test data directory.
 */
#include "core/Error.h"
#include "core/prefs/PctConfStorage.h"
#include "core/prefs/RecentDatabases.h"
#include "core/prefs/TdmSettings.h"
#include "core/prefs/UserRegistry.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates, so an older and longer file leaves no tail behind; the size check catches a short
// write.
void writeAll(const QString &fileName, const QByteArray &data)
{
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

QString testData(const char *name)
{
    // PACTORA_TEST_DATA must expand to a string literal, since it is pasted next to "/" inside
    // QStringLiteral at compile time.
    return QStringLiteral(PACTORA_TEST_DATA "/") + QLatin1String(name);
}

QByteArray validWithSkin(const QByteArray &skin)
{
    // Wraps already-encoded bytes in a minimal valid settings document. The skin bytes go in
    // unescaped, so callers pass text exactly as it should appear in the file. The declaration and
    // the two newlines after it take the first 40 bytes, which the DOCTYPE row relies on.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<LMDStorageData>\n  <GeneralSettings>\n"
           "    <SkinName Type=\"String\">" +
           skin + "</SkinName>\n  </GeneralSettings>\n</LMDStorageData>\n";
}

} // namespace

class TestPrefs : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole test object; init clears its contents before each slot
    // instead of creating a new one.
    QTemporaryDir m_dir;
    // The settings folder sits two levels below the temporary root, so TdmSettings has to create
    // the intermediate directories. The registry file lies at the root, outside that folder.
    QString folder() const { return m_dir.path() + QStringLiteral("/cfg/Pactora"); }
    QString confFile() const { return folder() + QStringLiteral("/pctconf.xml"); }
    QString registryFile() const { return m_dir.path() + QStringLiteral("/Pactora.conf"); }

private slots:
    void init()
    {
        // Removing and recreating the root gives each slot an empty directory, so files written by
        // an earlier slot cannot leak into the next.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void firstStart()
    {
        // Constructing the settings creates the folder but not the file.
        TdmSettings settings(folder());
        QVERIFY(QFileInfo(folder()).isDir());
        QVERIFY(!QFile::exists(confFile()));
        QCOMPARE(settings.LoadSkinName(), QStringLiteral("Blue"));
        // The heading colour follows the skin name; the same value appears later after saving
        // Silver.
        QCOMPARE(settings.HeadingColor(), 0x15406Au);
        const MainColumnFlags flags = settings.LoadMainColumns();
        QCOMPARE(flags, MainColumnFlags());
        // Three columns start hidden and the rest visible, matching the defaults of the column
        // table.
        QVERIFY(!flags.id && !flags.adminPhone && !flags.adminEmail);
        QVERIFY(flags.contractName && flags.status && flags.reminderDays);
        QVERIFY(!QFile::exists(confFile())); // reading never writes
    }

    void writesTheExactLayout()
    {
        // The skin mixes a quote, a percent sign, a tab, XML markup characters, a non-ASCII
        // letter, a control character and a CDATA terminator. The saved file must escape each one
        // exactly as the expected file does.
        const QString skin = QStringLiteral("Si\"l%v\t<&>\u00e9\x01]]>");
        MainColumnFlags flags;
        flags.contractName = false;
        flags.id = true;
        flags.qty = false;
        {
            // The inner scope destroys this settings object before the file is read back.
            TdmSettings settings(folder());
            settings.SaveMainColumns(flags);
            settings.SaveSkinName(skin);
            QCOMPARE(settings.SkinName(), skin);
        }
        // The comparison is byte for byte, so any change in indentation, attribute order or
        // escaping fails here.
        QCOMPARE(readAll(confFile()), readAll(testData("pctconf_expected.xml")));

        // A fresh instance must decode everything that was encoded, restoring the exact skin and
        // flags.
        TdmSettings again(folder());
        QCOMPARE(again.LoadSkinName(), skin);
        QCOMPARE(again.LoadMainColumns(), flags);
    }

    void keepsWhatItDoesNotKnow()
    {
        QDir().mkpath(folder());
        // The input carries content the settings never read. After a save, the whole file must
        // match the expected copy, which pins down what survives a rewrite.
        QVERIFY(QFile::copy(testData("pctconf_unknown_in.xml"), confFile()));
        TdmSettings settings(folder());
        QCOMPARE(settings.LoadSkinName(), QStringLiteral("bLaCk"));
        QCOMPARE(settings.HeadingColor(), 0x28343Eu); // Black ignoring case
        const MainColumnFlags flags = settings.LoadMainColumns();
        QVERIFY(flags.id);  // " -1 " counts after trimming
        QVERIFY(flags.qty); // stored with the wrong Type: default
        // Saving a new skin recomputes the heading colour at once, not only on the next load.
        settings.SaveSkinName(QStringLiteral("Silver"));
        QCOMPARE(settings.HeadingColor(), 0x15406Au);
        QCOMPARE(readAll(confFile()), readAll(testData("pctconf_unknown_expected.xml")));
    }

    void readsValues_data()
    {
        QTest::addColumn<QByteArray>("skinText");
        QTest::addColumn<QString>("skin");
        QTest::newRow("plain") << QByteArray("Black") << QStringLiteral("Black");
        // Percent escapes take two hex digits in either case: %22 is a quote, %25 a percent sign,
        // and %0a and %0D a line feed and a carriage return.
        QTest::newRow("escapes, either case")
            << QByteArray("a%22b%25c%0a%0Dd") << QStringLiteral("a\"b%c\n\rd");
        // A percent sign not followed by two hex digits stays literal, including one near the end
        // of the value.
        QTest::newRow("a % that escapes nothing") << QByteArray("50% %zz %4") << QStringLiteral("50% %zz %4");
        QTest::newRow("empty") << QByteArray("") << QString();
        // Predefined entities, numeric character references and CDATA sections come back as their
        // characters.
        QTest::newRow("entities of XML") << QByteArray("&lt;&amp;&#65;") << QStringLiteral("<&A");
        QTest::newRow("CDATA") << QByteArray("<![CDATA[<x>]]>") << QStringLiteral("<x>");
    }

    void readsValues()
    {
        QFETCH(QByteArray, skinText);
        QFETCH(QString, skin);
        QDir().mkpath(folder());
        writeAll(confFile(), validWithSkin(skinText));
        TdmSettings settings(folder());
        QCOMPARE(settings.LoadSkinName(), skin);
    }

    void wrongTypeOrValueReadsDefault_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The fragments are joined so that each row breaks one rule; every row must still read all
        // defaults.
        const QByteArray head = "<?xml version=\"1.0\"?><LMDStorageData><GeneralSettings>";
        const QByteArray mid = "</GeneralSettings><MainColumns>";
        const QByteArray tail = "</MainColumns></LMDStorageData>";
        // A value counts only under its exact Type: String for the skin and Identifier for a
        // column flag. ID -1 and Serial 0 both differ from their defaults, so a value accepted in
        // error would show in the flag comparison.
        QTest::newRow("types swapped")
            << head + "<SkinName Type=\"Identifier\">Black</SkinName>" + mid +
                   "<ID Type=\"String\">-1</ID><Serial Type=\"String\">0</Serial>" + tail;
        QTest::newRow("types missing")
            << head + "<SkinName>Black</SkinName>" + mid + "<ID>-1</ID><Serial>0</Serial>" + tail;
        // The Type check is case-sensitive.
        QTest::newRow("type in other case")
            << head + "<SkinName Type=\"string\">Black</SkinName>" + mid +
                   "<ID Type=\"identifier\">-1</ID><Serial Type=\"IDENTIFIER\">0</Serial>" + tail;
        // Flags accept only -1 and 0, so 1 and False are ignored and the defaults remain.
        QTest::newRow("booleans not -1/0")
            << head + mid + "<ID Type=\"Identifier\">1</ID><Serial Type=\"Identifier\">False</Serial>" + tail;
        // Keys are looked up only in their own section.
        QTest::newRow("keys in the wrong section") << head + "<ID Type=\"Identifier\">-1</ID>" + mid +
                                                          "<SkinName Type=\"String\">Black</SkinName>" + tail;
    }

    void wrongTypeOrValueReadsDefault()
    {
        QFETCH(QByteArray, file);
        QDir().mkpath(folder());
        writeAll(confFile(), file);
        TdmSettings settings(folder());
        QCOMPARE(settings.LoadSkinName(), QStringLiteral("Blue"));
        QCOMPARE(settings.LoadMainColumns(), MainColumnFlags());
    }

    void hostileFileReadsDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Each row must leave every setting at its default, and must not stop a later save from
        // replacing the file.
        const QByteArray good = validWithSkin("Black");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe<<<&&&\x01", 10);
        // Cuts the document five bytes into the closing SkinName tag, in the middle of markup.
        QTest::newRow("truncated") << good.left(good.indexOf("</SkinName>") + 5);
        QTest::newRow("wrong root") << QByteArray(good).replace("LMDStorageData", "Other");
        // Content after the root element makes the document ill-formed even though its first part
        // is complete.
        QTest::newRow("two roots") << validWithSkin("Black") + "<LMDStorageData/>";
        // mid(40) drops the 38-byte XML declaration and its two newlines, so the DOCTYPE comes
        // first. Even a DOCTYPE with no entities makes the file read as defaults.
        QTest::newRow("DTD without entities")
            << QByteArray("<!DOCTYPE LMDStorageData>") + validWithSkin("Black").mid(40);
        // Five levels of entities, each holding ten references to the level below, would expand to
        // 10,000 copies of the skin name. The file reads as defaults instead of being expanded.
        QTest::newRow("billion laughs") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE LMDStorageData [<!ENTITY a \"Black\">"
            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
            "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
            "<LMDStorageData><GeneralSettings><SkinName Type=\"String\">&e;</SkinName>"
            "</GeneralSettings></LMDStorageData>");
        // An external entity is not resolved; the file reads as defaults.
        QTest::newRow("external entity") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE LMDStorageData [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
            "<LMDStorageData><GeneralSettings><SkinName Type=\"String\">&x;</SkinName>"
            "</GeneralSettings></LMDStorageData>");
        QTest::newRow("undeclared entity") << validWithSkin("&black;");
        // The root holds 100,000 nested elements.
        QTest::newRow("deep nesting") << "<LMDStorageData>" + QByteArray("<a>").repeated(100000) +
                                             QByteArray("</a>").repeated(100000) + "</LMDStorageData>";
        // A 10 MB skin name lies far past the read limit.
        QByteArray big = validWithSkin(QByteArray(10 * 1024 * 1024, 'B'));
        QTest::newRow("10 MB") << big;
        // The read limit: a valid file one byte too big.
        QByteArray padded = validWithSkin("Black");
        // Pads with spaces to maxFileSize + 1 bytes. The same file one byte shorter parses in
        // fileAtTheSizeLimitReads, so a file of exactly maxFileSize is still accepted.
        padded += QByteArray(PctConfStorage::maxFileSize - padded.size() + 1, ' ');
        QTest::newRow("1 MB + 1") << padded;
    }

    void hostileFileReadsDefaults()
    {
        QFETCH(QByteArray, file);
        QDir().mkpath(folder());
        writeAll(confFile(), file);
        {
            TdmSettings settings(folder());
            QCOMPARE(settings.LoadSkinName(), QStringLiteral("Blue"));
            QCOMPARE(settings.LoadMainColumns(), MainColumnFlags());
            // The second instance below shows the replacement actually reached the disk.
            settings.SaveSkinName(QStringLiteral("Seven")); // replaces the bad file
        }
        TdmSettings again(folder());
        QCOMPARE(again.LoadSkinName(), QStringLiteral("Seven"));
    }

    void fileAtTheSizeLimitReads()
    {
        QByteArray padded = validWithSkin("Black");
        padded += QByteArray(PctConfStorage::maxFileSize - padded.size(), ' ');
        // Exactly maxFileSize bytes is still accepted.
        QCOMPARE(padded.size(), PctConfStorage::maxFileSize);
        // Parses directly with PctConfStorage, without TdmSettings, and reads by section and key
        // with an empty fallback.
        PctConfStorage storage;
        QVERIFY(storage.parse(padded));
        QCOMPARE(storage.readString(QStringLiteral("GeneralSettings"), QStringLiteral("SkinName"), QString()),
                 QStringLiteral("Black"));
    }

    void saveFailureLeavesCacheAlone()
    {
        // The settings folder is taken by a file: nothing can be written.
        writeAll(m_dir.path() + QStringLiteral("/blocked"), "x");
        // The constructor does not throw when the folder cannot be made, and loading still returns
        // the defaults.
        TdmSettings settings(m_dir.path() + QStringLiteral("/blocked"));
        QCOMPARE(settings.LoadSkinName(), QStringLiteral("Blue"));
        // The save throws PctError, and the cached skin name and heading colour must stay as they
        // were before the attempt.
        QVERIFY_THROWS_EXCEPTION(PctError, settings.SaveSkinName(QStringLiteral("Black")));
        QCOMPARE(settings.SkinName(), QStringLiteral("Blue"));
        QCOMPARE(settings.HeadingColor(), 0x15406Au);
    }

    void filterFallbacks_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("status");
        // With nothing stored, the category falls back to empty and the status filter to 255.
        QTest::newRow("nothing stored") << QByteArray() << QString() << 255;
        // The category is used only together with a valid Filter. Without one, or with a
        // non-numeric or 33-bit value, both fall back; a Filter on its own is kept even without a
        // category.
        QTest::newRow("both") << QByteArray("Category=Leases\nFilter=1\n") << QStringLiteral("Leases") << 1;
        QTest::newRow("Filter without Category") << QByteArray("Filter=2\n") << QString() << 2;
        QTest::newRow("Category without Filter") << QByteArray("Category=Leases\n") << QString() << 255;
        QTest::newRow("Filter not a number")
            << QByteArray("Category=Leases\nFilter=abc\n") << QString() << 255;
        QTest::newRow("Filter beyond 32 bits")
            << QByteArray("Category=Leases\nFilter=4294967296\n") << QString() << 255;
        // 254, one below the fallback value, is kept as stored.
        QTest::newRow("Filter 254 kept")
            << QByteArray("Category=x\nFilter=254\n") << QStringLiteral("x") << 254;
    }

    void filterFallbacks()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, category);
        QFETCH(int, status);
        // With nothing stored, the registry file does not exist at all.
        if (!stored.isEmpty())
            writeAll(registryFile(), "[General]\n" + stored);
        UserRegistry registry(registryFile());
        const UserRegistry::FilterSettings filters = registry.LoadFilterSettings();
        QCOMPARE(filters.categoryFilter, category);
        QCOMPARE(filters.statusFilter, status);
    }

    void filterAndDebugRoundTrip()
    {
        {
            UserRegistry registry(registryFile());
            QVERIFY(!registry.ReadDebugEnable());
            // A category containing a comma, quotes and an equals sign must survive the INI
            // encoding unchanged.
            registry.SaveFilterSettings({QStringLiteral("Rent, \"Office\" = 1"), 3});
            registry.WriteDebugEnable(true);
        }
        UserRegistry registry(registryFile());
        QCOMPARE(registry.LoadFilterSettings(),
                 (UserRegistry::FilterSettings{QStringLiteral("Rent, \"Office\" = 1"), 3}));
        QVERIFY(registry.ReadDebugEnable());
        registry.WriteDebugEnable(false);
        QVERIFY(!registry.ReadDebugEnable());
        // Writing false stores the number 0 rather than removing the key.
        QVERIFY(readAll(registryFile()).contains("DebugEnable=0"));
    }

    void debugEnableValues_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("1") << QByteArray("1") << true;
        // Any non-zero integer reads as enabled; text that is not an integer, and an empty value,
        // read as disabled.
        QTest::newRow("any non-zero") << QByteArray("-7") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("not a number") << QByteArray("true") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }

    void debugEnableValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, enabled);
        writeAll(registryFile(), "[General]\nDebugEnable=" + stored + "\n");
        QCOMPARE(UserRegistry(registryFile()).ReadDebugEnable(), enabled);
    }

    void dbPathsWriteLimit_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("fits");
        // 2 bytes per UTF-16 unit, each path with its NUL: at most 102,397.
        QTest::newRow("one path, 102,396 bytes") << QStringList{QString(51197, QLatin1Char('a'))} << true;
        // 51,197 units plus a NUL make 51,198 units, or 102,396 bytes, which fits. One more unit
        // gives 102,398 bytes, past the limit.
        QTest::newRow("one path, 102,398 bytes") << QStringList{QString(51198, QLatin1Char('a'))} << false;
        // (50,000 + 1) + (1,196 + 1) = 51,198 units, or 102,396 bytes; one more b makes 102,398.
        QTest::newRow("two paths at the limit")
            << QStringList{QString(50000, QLatin1Char('a')), QString(1196, QLatin1Char('b'))} << true;
        QTest::newRow("two paths over it")
            << QStringList{QString(50000, QLatin1Char('a')), QString(1197, QLatin1Char('b'))} << false;
        // A character outside the BMP takes two units.
        QTest::newRow("surrogate pair tips it")
            << QStringList{QString(51195, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600")} << true;
        // 51,196 a's, the two-unit emoji and a NUL make 51,199 units, or 102,398 bytes, which is
        // over; one a fewer fits.
        QTest::newRow("surrogate pair over it")
            << QStringList{QString(51196, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600")} << false;
        // 20,000 × (4 + 1) units make 200,000 bytes, far past the limit even though each path is
        // short.
        QTest::newRow("many short paths") << QStringList(20000, QStringLiteral("/a/b")) << false;
        QTest::newRow("empty list") << QStringList() << true;
    }

    void dbPathsWriteLimit()
    {
        QFETCH(QStringList, paths);
        QFETCH(bool, fits);
        UserRegistry registry(registryFile());
        // A known list is stored first, so a rejected write can be seen to leave it in place.
        registry.writeDBPaths({QStringLiteral("/before")});
        if (fits) {
            registry.writeDBPaths(paths);
            // A fresh UserRegistry reads from the file, so the list must have been written rather
            // than only cached.
            QCOMPARE(UserRegistry(registryFile()).readDBPaths(), paths);
            return;
        }
        try {
            registry.writeDBPaths(paths);
            QFAIL("an over-long list was written");
        } catch (const PctError &e) {
            // The exception carries this exact message, with CR LF between its two parts.
            QCOMPARE(e.message(),
                     QStringLiteral("Failed to set data for : DBPaths\r\nBuffer too small to hold data."));
        }
        // The earlier list is still stored, so a rejected write changes nothing.
        QCOMPARE(registry.readDBPaths(), QStringList{QStringLiteral("/before")});
    }

    void dbPathsRead_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("read");
        // A path holding commas, quotes and QSettings' own @Invalid() marker text must come back
        // unchanged.
        const QString odd = QStringLiteral("/srv/a, \"b\"/@Invalid()/c.pctdb");
        QTest::newRow("separators of the store in a path")
            << QStringList{odd, QStringLiteral("/x")} << QStringList{odd, QStringLiteral("/x")};
        QTest::newRow("one path") << QStringList{odd} << QStringList{odd};
        // Reading stops at the first empty entry and drops everything after it.
        QTest::newRow("stops at the first empty entry")
            << QStringList{QStringLiteral("/a"), QString(), QStringLiteral("/b")}
            << QStringList{QStringLiteral("/a")};
        // 102,400 bytes hold the first path (50,000 units + NUL) but cut the
        // second; the cut-off path is dropped.
        QTest::newRow("cut by the read limit")
            << QStringList{QString(50000, QLatin1Char('a')), QString(1199, QLatin1Char('b'))}
            << QStringList{QString(50000, QLatin1Char('a'))};
        // (50,000 + 1) + (1,198 + 1) = 51,200 units, exactly 102,400 bytes, so both paths are
        // read.
        QTest::newRow("exactly fills the read limit")
            << QStringList{QString(50000, QLatin1Char('a')), QString(1198, QLatin1Char('b'))}
            << QStringList{QString(50000, QLatin1Char('a')), QString(1198, QLatin1Char('b'))};
    }

    void dbPathsRead()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, read);
        {
            // Written past the limit checks, as another program might.
            QSettings raw(registryFile(), QSettings::NativeFormat);
            // The list is stored as a QStringList through QSettings in the native format, the same
            // file UserRegistry reads.
            raw.setValue(QStringLiteral("DBPaths"), stored);
        }
        QCOMPARE(UserRegistry(registryFile()).readDBPaths(), read);
    }

    void recentMoveToTop()
    {
        UserRegistry registry(registryFile());
        RecentDatabases recent(registry);
        recent.LoadRecentDatabases();
        QVERIFY(recent.paths().isEmpty()); // nothing stored yet
        recent.setPaths({QStringLiteral("/d/One.pctdb"), QStringLiteral("/d/Two.pctdb"),
                         QStringLiteral("/d/Three.pctdb")});
        // Matching ignores case: the existing entry moves to the top with its stored spelling, and
        // no second copy is added.
        recent.moveToTop(QStringLiteral("/D/THREE.PCTDB"));
        QCOMPARE(recent.paths(),
                 (QStringList{QStringLiteral("/d/Three.pctdb"), QStringLiteral("/d/One.pctdb"),
                              QStringLiteral("/d/Two.pctdb")}));
        // Moving the entry that is already on top leaves the list as it is.
        recent.moveToTop(QStringLiteral("/d/Three.pctdb"));
        QCOMPARE(recent.paths().size(), 3);
        // A path not yet listed is inserted at the top. moveToTop does not check the disk, so
        // these nonexistent paths remain.
        recent.moveToTop(QStringLiteral("/d/Four.pctdb"));
        QCOMPARE(recent.paths().first(), QStringLiteral("/d/Four.pctdb"));
        QCOMPARE(recent.paths().size(), 4);
    }

    void recentPruneAndSave()
    {
        const QString a = m_dir.path() + QStringLiteral("/a.pctdb");
        const QString b = m_dir.path() + QStringLiteral("/B.pctdb");
        writeAll(a, "x");
        writeAll(b, "x");
        {
            UserRegistry registry(registryFile());
            RecentDatabases recent(registry);
            // Blank and whitespace-only entries, a missing file and a directory are mixed in with
            // two existing files.
            recent.setPaths({QStringLiteral("  "), a, m_dir.path() + QStringLiteral("/gone.pctdb"), QString(),
                             b, m_dir.path(), QStringLiteral("\t")});
            // Opening a file that does not exist: at the top, then pruned before saving.
            recent.moveToTop(m_dir.path() + QStringLiteral("/missing.pctdb"));
            // Saving prunes first and keeps only a and b, in their order; the directory is dropped
            // even though it exists.
            recent.SaveRecentDatabases();
            QCOMPARE(recent.paths(), (QStringList{a, b}));
        }
        UserRegistry registry(registryFile());
        RecentDatabases recent(registry);
        // The saved list loads back unchanged.
        recent.LoadRecentDatabases();
        QCOMPARE(recent.paths(), (QStringList{a, b}));

        QVERIFY(QFile::remove(a));
        // Pruning on its own, without a save, drops the deleted file from the list.
        recent.PruneRecentDatabases();
        QCOMPARE(recent.paths(), QStringList{b});
    }

    // A server address goes in and comes out without its password, even one
    // the stored list holds from elsewhere.
    void recentServerAddressesHoldNoPassword()
    {
        UserRegistry registry(registryFile());
        // The stored address carries the password both in its user part and as a query parameter.
        registry.writeDBPaths(
            {QStringLiteral("postgresql://anna:Pw7xQz@h/db?password=Pw7xQz&sslmode=require")});
        RecentDatabases recent(registry);
        // Loading strips both forms of the password while the other query parameter stays.
        recent.LoadRecentDatabases();
        // moveToTop strips the password from a new address too, under either scheme spelling.
        recent.moveToTop(QStringLiteral("postgres://bo:Pw7xQz@h/other"));
        QCOMPARE(recent.paths(), (QStringList{QStringLiteral("postgres://bo@h/other"),
                                              QStringLiteral("postgresql://anna@h/db?sslmode=require")}));
    }

    void recentSaveOverTheLimitRaises()
    {
        UserRegistry registry(registryFile());
        RecentDatabases recent(registry);
        QStringList many;
        // The long file name is created on disk so that its entries survive the pruning done by
        // saving.
        const QString file = m_dir.path() + QStringLiteral("/") + QString(200, QLatin1Char('x'));
        writeAll(file, "x");
        for (int i = 0; i < 300; ++i)
            many.append(file);
        recent.setPaths(many);
        // 300 copies far exceed the write limit. The throw shows the copies are written as they
        // are rather than collapsed into one.
        QVERIFY_THROWS_EXCEPTION(PctError, recent.SaveRecentDatabases());
    }
};

QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
