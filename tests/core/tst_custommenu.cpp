/*
 * Checks the custom menu support end to end: how MenuDocument writes its XML layout and reads it
 * back across encodings, how it turns down malformed or oversized input without keeping leftover
 * entries, and how it names backup copies and menu files. It also covers MenuConstants, which
 * replaces percent-delimited names with machine values, and MenuRun, which splits parameters and
 * decides what a click does. Finally it covers DesktopDefaults, which finds the text editor from
 * XDG files. All tests share one temporary folder kept by the test object. The plan rows use the
 * pct_record_args program from the build's bin folder as a real executable.
 */
#include "core/Error.h"
#include "core/custommenu/DesktopDefaults.h"
#include "core/custommenu/MenuConstants.h"
#include "core/custommenu/MenuDocument.h"
#include "core/custommenu/MenuRun.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Used only as an existing executable file; plan also copies it to make a program file without the
// execute bit.
const QString recorder = QStringLiteral(PACTORA_BIN_DIR "/pct_record_args");

// QVERIFY and QCOMPARE here return from this helper only; a failure is still recorded, but the
// calling test goes on.
void writeAll(const QString &fileName, const QByteArray &data)
{
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// A file that cannot be opened reads as empty bytes instead of failing.
QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Wraps the items in the declaration and a Menu root with CRLF line ends; the default encoding is
// the one serialize writes.
QByteArray menu(const QByteArray &items, const QByteArray &encoding = "windows-1252")
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\r\n<Menu>" + items + "</Menu>\r\n";
}

// Fields go in TMenuItemRec order: caption, action, file, parameters, directory, image index, with
// the image defaulting to -1.
TMenuItemRec rec(const QString &caption, const QString &action, const QString &file,
                 const QString &parameters = QString(), const QString &directory = QString(), int image = -1)
{
    return {caption, action, file, parameters, directory, image};
}

// Fixed machine values make expansions predictable; the plan rows check expansion through the user
// name.
MenuConstants sampleValues()
{
    return {QStringLiteral("desk-7"), QStringLiteral("anna"), QStringLiteral("10.0.0.5"),
            QStringLiteral("00:1A:2B:3C:4D:5E")};
}

} // namespace

class TestCustomMenu : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files from one test or data row are still there in the
    // next.
    QTemporaryDir m_dir;

private slots:
    // ---- The file

    void writesTheLayout()
    {
        MenuDocument doc;
        // Two separators, then entry 1 gets details carrying quotes, an ampersand, angle brackets,
        // characters both inside and outside the code page, a tab and a CRLF.
        doc.appendNew(QStringLiteral("-"));
        doc.appendNew(QStringLiteral("-"));
        doc.commit(1, rec(QStringLiteral("Notes \"A&B\" <é>"), QStringLiteral("Open"),
                          QStringLiteral("/opt/€ ☃ 😀/x\ty"), QStringLiteral("-n\r\n\"two\""), QString(), -1));
        // Characters the code page has go out as single bytes and the rest as numeric references.
        // A CR in text is written as a reference so it survives the line-end normalisation of XML
        // readers, while LF and tab stay literal. An entry without details is a self-closing Item
        // with only Caption, and an empty Directory is a self-closing element.
        const QByteArray expected = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
                                    "<Menu>\r\n"
                                    "  <Item Caption=\"-\"/>\r\n"
                                    "  <Item Caption=\"Notes &quot;A&amp;B&quot; &lt;\xE9&gt;\">\r\n"
                                    "    <Action>Open</Action>\r\n"
                                    "    <FileName>/opt/\x80 &#9731; &#128512;/x\ty</FileName>\r\n"
                                    "    <Parameters>-n&#13;\n\"two\"</Parameters>\r\n"
                                    "    <Directory/>\r\n"
                                    "    <ImageIndex>-1</ImageIndex>\r\n"
                                    "  </Item>\r\n"
                                    "</Menu>\r\n";
        QCOMPARE(doc.serialize(), expected);

        MenuDocument back;
        QVERIFY(back.parse(expected));
        QCOMPARE(back, doc);
        // The separator read back still has no details, which equality alone would not show.
        QVERIFY(!back.entry(0).hasDetails);
        QCOMPARE(back.item(1).FileName, QStringLiteral("/opt/€ ☃ 😀/x\ty"));
        QCOMPARE(back.item(1).Parameters, QStringLiteral("-n\r\n\"two\""));

        // Code-page text that reads as UTF-8 as well goes out as references.
        MenuDocument ambiguous;
        // These characters' code-page bytes would also form valid UTF-8, which the reader decodes
        // as UTF-8 even under this declaration (see the readRules row for that case), so the
        // writer must emit references to keep the text unchanged.
        ambiguous.appendNew(QStringLiteral("caf\u00C3\u00A9 x"));
        QCOMPARE(ambiguous.serialize(),
                 QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Menu>\r\n"
                            "  <Item Caption=\"caf&#195;&#169; x\"/>\r\n</Menu>\r\n"));
        QVERIFY(back.parse(ambiguous.serialize()));
        QCOMPARE(back, ambiguous);

        // An empty menu is the declaration and an empty root.
        MenuDocument empty;
        // An empty menu is still a valid file that parses.
        QCOMPARE(empty.serialize(),
                 QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Menu/>\r\n"));
        QVERIFY(empty.parse(empty.serialize()));
    }

    void everyCharacterSurvives()
    {
        // The code page's whole upper half, the bytes it leaves undefined, and beyond.
        QString text;
        // Every code point from space to 0x2FF, which includes the code page's whole upper half
        // and points it cannot encode.
        for (char16_t c = 0x20; c < 0x300; ++c)
            text += QChar(c);
        // Characters outside Latin-1, one outside the Basic Multilingual Plane, and the three
        // whitespace controls.
        text += QStringLiteral("\u20AC\u2122\u0153\u4E2D\U0001F600\t\n\r");
        MenuDocument doc;
        doc.appendNew(text);
        // The same text in every field, with image index 3, so each field is written and read the
        // same way.
        doc.commit(0, rec(text, text, text, text, text, 3));
        MenuDocument back;
        QVERIFY(back.parse(doc.serialize()));
        QCOMPARE(back, doc);
        // XML cannot carry NUL or lone surrogates; they are dropped, nothing else is.
        doc.commit(0, rec(QStringLiteral("a") + QChar(0) + QChar(0xD800) + QStringLiteral("b"), {}, {}));
        QVERIFY(back.parse(doc.serialize()));
        QCOMPARE(back.item(0).Caption, QStringLiteral("ab"));
    }

    void readRules_data()
    {
        // Raw file bytes, then the captions of all entries in order, and the action, image index
        // and details flag of entry 0.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("imageIndex");
        QTest::addColumn<bool>("details");

        // An absent image index reads as 0, unlike the -1 rec uses by default.
        QTest::newRow("caption only")
            << menu("<Item Caption=\"-\"/>") << QStringList{"-"} << "" << 0 << false;
        // No Caption attribute gives an empty caption, and any child element sets hasDetails.
        QTest::newRow("missing caption and elements")
            << menu("<Item><Action>Play</Action></Item>") << QStringList{""} << "Play" << 0 << true;
        // A non-numeric image index reads as 0, while blanks around a number are ignored.
        QTest::newRow("non-numeric image") << menu("<Item Caption=\"a\"><ImageIndex>x1</ImageIndex></Item>")
                                           << QStringList{"a"} << "" << 0 << true;
        QTest::newRow("image with blanks") << menu("<Item Caption=\"a\"><ImageIndex> 4 </ImageIndex></Item>")
                                           << QStringList{"a"} << "" << 4 << true;
        // Values keep their blanks; whitespace-only text between elements is dropped.
        QTest::newRow("blanks kept, whitespace between ignored")
            << menu("\r\n  <Item Caption=\"  two  \">\n <Action> Edit </Action>\n</Item>\n")
            << QStringList{"  two  "} << " Edit " << 0 << true;
        // The element name is not checked, so any child of the root is an entry; comments and
        // processing instructions are skipped.
        QTest::newRow("every child element is an entry, comments are not")
            << menu("<Item Caption=\"a\"/><!-- note --><Other Caption=\"b\"/><?pi x?>")
            << QStringList{"a", "b"} << "" << 0 << false;
        QTest::newRow("CDATA and character references")
            << menu("<Item Caption=\"&#8364;&amp;\"><Action><![CDATA[<Open>]]></Action></Item>")
            << QStringList{"€&"} << "<Open>" << 0 << true;
        QTest::newRow("windows-1252 bytes") << menu("<Item Caption=\"caf\xE9 \x80\x81\"/>")
                                            << QStringList{"café €\u0081"} << "" << 0 << false;
        // Bytes that form valid UTF-8 are decoded as UTF-8 even under a windows-1252 declaration.
        QTest::newRow("UTF-8 declared as windows-1252")
            << menu("<Item Caption=\"caf\xC3\xA9 \xE2\x82\xAC\"/>") << QStringList{"café €"} << "" << 0
            << false;
        QTest::newRow("declared UTF-8")
            << menu("<Item Caption=\"\xE2\x98\x83\"/>", "UTF-8") << QStringList{"☃"} << "" << 0 << false;
        // Without a declaration plain ASCII content still parses.
        QTest::newRow("no declaration")
            << QByteArray("<Menu><Item Caption=\"x\"/></Menu>") << QStringList{"x"} << "" << 0 << false;
        // The other single-byte code pages a hand-written file may declare.
        QTest::newRow("ISO-8859-2") << menu("<Item Caption=\"\xA3\xF3"
                                            "d\xBC\"/>",
                                            "ISO-8859-2")
                                    << QStringList{"Łódź"} << "" << 0 << false;
        QTest::newRow("iso8859-15") << menu("<Item Caption=\"\xA4 \xBD\"/>", "iso8859-15")
                                    << QStringList{"€ œ"} << "" << 0 << false;
        QTest::newRow("windows-1251") << menu("<Item Caption=\"\xCC\xE5\xED\xFE\"/>", "windows-1251")
                                      << QStringList{"Меню"} << "" << 0 << false;
        QTest::newRow("cp1250") << menu("<Item Caption=\"\x8Akoda\"/>", "cp1250") << QStringList{"Škoda"}
                                << "" << 0 << false;
        QTest::newRow("ISO-8859-7") << menu("<Item Caption=\"\xC1\xE8\xDE\xED\xE1\"/>", "ISO-8859-7")
                                    << QStringList{"Αθήνα"} << "" << 0 << false;
        // A UTF-8 byte order mark before the declaration is accepted.
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") +
                                          menu("<Item Caption=\"\xC3\xA9\"/>", "UTF-8")
                                   << QStringList{"é"} << "" << 0 << false;
    }

    void readRules()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, captions);
        QString reason;
        MenuDocument doc;
        // On failure the parser's reason is printed with the test failure.
        QVERIFY2(doc.parse(data, &reason), qPrintable(reason));
        QStringList read;
        for (int i = 0; i < doc.count(); ++i)
            read << doc.item(i).Caption;
        QCOMPARE(read, captions);
        QTEST(doc.item(0).Action, "action");
        QTEST(doc.item(0).ImageIndex, "imageIndex");
        QTEST(doc.entry(0).hasDetails, "details");
    }

    void hostileFilesReadEmpty_data()
    {
        // Every row must be refused; each covers a different way a file can be malformed, too
        // large or outside the supported encodings.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x00\x01not xml", 9);
        QTest::newRow("truncated") << menu("<Item Caption=\"a\"/>").left(40);
        QTest::newRow("wrong root") << QByteArray("<LMDStorageData><Item Caption=\"a\"/></LMDStorageData>");
        QTest::newRow("two roots") << QByteArray("<Menu/><Menu/>");
        // A DTD is refused even when it declares no entities.
        QTest::newRow("DTD") << QByteArray("<!DOCTYPE Menu [<!ELEMENT Menu ANY>]><Menu/>");
        QTest::newRow("entity expansion")
            << QByteArray("<!DOCTYPE Menu [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                          "<Menu><Item Caption=\"&b;\"/></Menu>");
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE Menu [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Menu><Item "
                          "Caption=\"&x;\"/></Menu>");
        QTest::newRow("undeclared entity") << menu("<Item Caption=\"&nope;\"/>");
        // One hundred unclosed levels below an Item.
        QByteArray deep = "<Menu><Item>";
        for (int i = 0; i < 100; ++i)
            deep += "<a>";
        QTest::newRow("deep nesting") << deep;
        QTest::newRow("unknown encoding") << menu("<Item Caption=\"a\"/>", "x-made-up");
        QTest::newRow("multi-byte encoding") << menu("<Item Caption=\"a\"/>", "Shift_JIS");
        QTest::newRow("no such ISO 8859 part") << menu("<Item Caption=\"a\"/>", "iso-8859-12");
        QTest::newRow("invalid UTF-8") << menu("<Item Caption=\"\xC3\x28\"/>", "UTF-8");
        QByteArray many = "<Menu>";
        // The loop runs maxEntries + 1 times, one entry over the limit.
        for (int i = 0; i <= MenuDocument::maxEntries; ++i)
            many += "<I/>";
        QTest::newRow("too many entries") << many + "</Menu>";
        // The caption alone is maxFileSize bytes, so the wrapper pushes the file past the limit.
        QTest::newRow("megabytes") << menu("<Item Caption=\"" + QByteArray(MenuDocument::maxFileSize, 'a') +
                                           "\"/>");
    }

    void hostileFilesReadEmpty()
    {
        QFETCH(QByteArray, data);
        MenuDocument doc;
        // A leftover entry shows that a failed parse clears what was there instead of keeping it.
        doc.appendNew(QStringLiteral("left over"));
        QString reason;
        QVERIFY(!doc.parse(data, &reason));
        QCOMPARE(doc.count(), 0);
        QVERIFY(!reason.isEmpty());

        // From a file the same, and the file is left as it was.
        const QString file = m_dir.filePath(QStringLiteral("hostile.XML"));
        writeAll(file, data);
        QVERIFY(!doc.loadFile(file, &reason));
        QCOMPARE(doc.count(), 0);
        // A failed load neither rewrites nor moves the file.
        QCOMPARE(readAll(file), data);
    }

    // A copy kept aside never replaces an earlier one.
    void keepAsideTakesTheNextFreeName()
    {
        const QString file = m_dir.filePath(QStringLiteral("KeptMenu.XML"));
        writeAll(file, "first");
        // The first copy takes .bak; numbering starts at 2 after that.
        QCOMPARE(MenuDocument::keepAside(file), file + QStringLiteral(".bak"));
        writeAll(file, "second");
        QCOMPARE(MenuDocument::keepAside(file), file + QStringLiteral(".bak2"));
        // .bak3 is already taken, so the next copy skips it and takes .bak4 without touching it.
        writeAll(file + QStringLiteral(".bak3"), "someone else's");
        writeAll(file, "third");
        QCOMPARE(MenuDocument::keepAside(file), file + QStringLiteral(".bak4"));
        QCOMPARE(readAll(file + QStringLiteral(".bak")), QByteArray("first"));
        QCOMPARE(readAll(file + QStringLiteral(".bak2")), QByteArray("second"));
        QCOMPARE(readAll(file + QStringLiteral(".bak3")), QByteArray("someone else's"));
        QCOMPARE(readAll(file + QStringLiteral(".bak4")), QByteArray("third"));
        // keepAside copies: the original is still in place with its content.
        QCOMPARE(readAll(file), QByteArray("third"));
    }

    void files()
    {
        const QString folder = m_dir.filePath(QStringLiteral("settings"));
        const QString file = MenuDocument::menuFilePath(folder, QStringLiteral("CustomMenu"));
        // The folder, then Menus, then the name with an .XML extension.
        QCOMPARE(file, folder + QStringLiteral("/Menus/CustomMenu.XML"));

        MenuDocument doc;
        QString reason;
        // A missing file loads as an empty menu and counts as success.
        QVERIFY(doc.loadFile(file, &reason)); // missing: an empty menu, no failure
        QCOMPARE(doc.count(), 0);

        doc.appendNew(QStringLiteral("-"));
        doc.saveFile(file); // creates the folder
        MenuDocument back;
        QVERIFY(back.loadFile(file));
        QCOMPARE(back, doc);

        // At the size limit it reads; a byte more does not.
        QByteArray big = menu("<Item Caption=\"\"/>");
        // The caption is padded so the whole file is exactly maxFileSize bytes.
        big.insert(big.indexOf("\"\"") + 1, QByteArray(MenuDocument::maxFileSize - big.size(), 'x'));
        QCOMPARE(big.size(), MenuDocument::maxFileSize);
        writeAll(file, big);
        QVERIFY(back.loadFile(file));
        // One more byte inside the caption puts the file one byte over the limit, and loading
        // fails.
        big.insert(big.indexOf("x"), "x");
        writeAll(file, big);
        QVERIFY(!back.loadFile(file));

        // A folder in the way: the write fails with the file named.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked.XML"));
        // A folder at the file's path makes saveFile throw a PctError that names the path.
        QVERIFY(QDir().mkpath(blocked));
        try {
            doc.saveFile(blocked);
            QFAIL("no error");
        } catch (const PctError &e) {
            QVERIFY(e.message().contains(blocked));
        }
    }

    // ---- The expansion

    void expansion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        // All four names, names in any case, back-to-back names, unknown names, lone percents and
        // an unclosed name; anything not recognised stays as written.
        QTest::newRow("all four") << "%ComputerName% %UserName% %IPAddress% %MACAddress%"
                                  << "desk-7 anna 10.0.0.5 00:1A:2B:3C:4D:5E";
        QTest::newRow("case ignored") << "/h/%USERNAME%/%ipaddress%.log"
                                      << "/h/anna/10.0.0.5.log";
        QTest::newRow("repeated, glued") << "%UserName%%UserName%"
                                         << "annaanna";
        QTest::newRow("unknown and stray percents") << "%Home% 100% %UserName"
                                                    << "%Home% 100% %UserName";
        QTest::newRow("plain") << "no constants"
                               << "no constants";
    }

    void expansion()
    {
        QFETCH(QString, text);
        QTEST(sampleValues().expand(text), "expanded");
    }

    void expansionIsOnePass()
    {
        MenuConstants values = sampleValues();
        // A value that itself looks like a name is inserted as text and not expanded again.
        values.userName = QStringLiteral("%ComputerName%");
        QCOMPARE(values.expand(QStringLiteral("%UserName%")), QStringLiteral("%ComputerName%"));
    }

    void currentValues()
    {
        // Live system values: the IP address, when found, is dotted decimal and not loopback, and
        // the MAC address, when found, is uppercase hex pairs joined by colons.
        const MenuConstants values = MenuConstants::current();
        QCOMPARE(values.computerName, QSysInfo::machineHostName());
        QVERIFY(!values.userName.isEmpty());
        if (!values.ipAddress.isEmpty()) {
            QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                        .match(values.ipAddress)
                        .hasMatch());
            QVERIFY(!values.ipAddress.startsWith(QLatin1String("127.")));
        }
        if (!values.macAddress.isEmpty())
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{2}(:[0-9A-F]{2})+$"))
                        .match(values.macAddress)
                        .hasMatch());
        // systemMenuExpansion gives a function that expands with these same current values.
        QCOMPARE(systemMenuExpansion()(QStringLiteral("%UserName%")), values.userName);
    }

    // ---- The argument split

    void split_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("balanced");
        // Blanks and tabs separate, quotes group and may sit inside a word, three quotes give a
        // literal quote, and empty quotes add no argument.
        QTest::newRow("blanks") << "  -a   b\tc " << QStringList{"-a", "b", "c"} << true;
        QTest::newRow("quoted group") << "\"two words\" x" << QStringList{"two words", "x"} << true;
        QTest::newRow("quotes inside a word") << "a\"b c\"d" << QStringList{"ab cd"} << true;
        QTest::newRow("literal quote") << "say \"\"\"hi\"\"\"" << QStringList{"say", "\"hi\""} << true;
        QTest::newRow("empty quotes give nothing") << "a \"\" b" << QStringList{"a", "b"} << true;
        // Shell syntax is split into plain words and never interpreted.
        QTest::newRow("shell text stays text")
            << "; rm -rf ~ | cat $(id) `id` > /tmp/x && echo $HOME"
            << QStringList{";",    "rm", "-rf",    "~",  "|",    "cat",  "$(id)",
                           "`id`", ">",  "/tmp/x", "&&", "echo", "$HOME"}
            << true;
        QTest::newRow("newline separates") << "a\nb" << QStringList{"a", "b"} << true;
        // An unclosed quote still yields its text, but quotesBalanced reports false.
        QTest::newRow("unclosed") << "\"open ended" << QStringList{"open ended"} << false;
        QTest::newRow("unclosed after a group") << "\"a\" \"b" << QStringList{"a", "b"} << false;
        QTest::newRow("closing quote last") << "\"a b\"" << QStringList{"a b"} << true;
        QTest::newRow("three quotes alone") << "\"\"\"" << QStringList{"\""} << true;
    }

    void split()
    {
        QFETCH(QString, parameters);
        QTEST(MenuRun::splitArguments(parameters), "arguments");
        QTEST(MenuRun::quotesBalanced(parameters), "balanced");
        // splitArguments must give the same list as QProcess::splitCommand for every row.
        QCOMPARE(MenuRun::splitArguments(parameters), QProcess::splitCommand(parameters));
    }

    // ---- What a click does

    void plan_data()
    {
        QTest::addColumn<QString>("action");
        // "@" is replaced by the plan folder before use, in file, directory and detail alike.
        QTest::addColumn<QString>("file"); // "@" stands for the temporary folder
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<int>("kind");
        // For Refuse, detail is a part of the message; for StartProgram, it is the program path;
        // for other kinds, it is the target.
        QTest::addColumn<QString>("detail"); // program, target or a part of the message
        QTest::addColumn<QStringList>("arguments");

        const int refuse = int(MenuRunPlan::Kind::Refuse);
        const int start = int(MenuRunPlan::Kind::StartProgram);
        const int open = int(MenuRunPlan::Kind::OpenTarget);
        const int edit = int(MenuRunPlan::Kind::EditText);

        // A program gets its parameters split and expanded and runs in the given directory.
        QTest::newRow("program") << "Open" << recorder << "\"a b\" %UserName%"
                                 << "@" << start << recorder << QStringList{"a b", "anna"};
        // The verb is trimmed and matched without regard to case.
        QTest::newRow("verb ignores case, empty verb opens") << " oPEN" << recorder << ""
                                                             << "" << start << recorder << QStringList{};
        QTest::newRow("empty verb") << "" << recorder << "x"
                                    << "" << start << recorder << QStringList{"x"};
        QTest::newRow("script") << "Open"
                                << "@/run.sh"
                                << ""
                                << "" << start << "@/run.sh" << QStringList{};
        // A bare name is resolved through PATH.
        QTest::newRow("bare name on PATH")
            << "Open"
            << "true"
            << "--x"
            << "" << start << QStandardPaths::findExecutable("true") << QStringList{"--x"};
        // A relative file is resolved against the entry's directory.
        QTest::newRow("relative to the directory") << "Open"
                                                   << "run.sh"
                                                   << ""
                                                   << "@" << start << "@/run.sh" << QStringList{};
        QTest::newRow("expanded file") << "Open"
                                       << "@/%UserName%.txt"
                                       << ""
                                       << "" << open << "@/anna.txt" << QStringList{};
        // Opening a document ignores the parameters.
        QTest::newRow("document") << "Open"
                                  << "@/anna.txt"
                                  << "ignored"
                                  << "" << open << "@/anna.txt" << QStringList{};
        QTest::newRow("play") << "Play"
                              << "@/anna.txt"
                              << ""
                              << "" << open << "@/anna.txt" << QStringList{};
        // Edit on a text file, even an executable script, gives EditText; on a picture it falls
        // back to opening it.
        QTest::newRow("edit text") << "Edit"
                                   << "@/anna.txt"
                                   << ""
                                   << "" << edit << "@/anna.txt" << QStringList{};
        QTest::newRow("edit a script is text") << "edit"
                                               << "@/run.sh"
                                               << ""
                                               << "" << edit << "@/run.sh" << QStringList{};
        QTest::newRow("edit a picture") << "Edit"
                                        << "@/pic.png"
                                        << ""
                                        << "" << open << "@/pic.png" << QStringList{};
        QTest::newRow("folder") << "Open"
                                << "@"
                                << ""
                                << "" << open << "@" << QStringList{};
        QTest::newRow("URL") << "Open"
                             << "https://example.org/a?b=%UserName%"
                             << ""
                             << "" << open << "https://example.org/a?b=anna" << QStringList{};
        // A file URL becomes a local path; an http URL is expanded and passed on as a URL.
        QTest::newRow("file URL") << "Open"
                                  << "file://@/anna.txt"
                                  << ""
                                  << "" << open << "@/anna.txt" << QStringList{};
        // A text file with the execute bit but no interpreter line is opened, not run.
        QTest::newRow("executable document") << "Open"
                                             << "@/exec.txt"
                                             << ""
                                             << "" << open << "@/exec.txt" << QStringList{};
        QTest::newRow("no file") << "Open"
                                 << "  "
                                 << ""
                                 << "" << refuse << "has no file" << QStringList{};
        QTest::newRow("unknown verb") << "print"
                                      << "@/anna.txt"
                                      << ""
                                      << "" << refuse << "\"print\" is not known" << QStringList{};
        QTest::newRow("missing file") << "Open"
                                      << "@/gone.exe"
                                      << ""
                                      << "" << refuse << "was not found" << QStringList{};
        // Shell text in the file field is taken as one literal file name, which does not exist.
        QTest::newRow("shell text as a file") << "Open"
                                              << "true; touch @/pwned"
                                              << ""
                                              << "" << refuse << "was not found" << QStringList{};
        QTest::newRow("command substitution as a file") << "Open"
                                                        << "$(touch @/pwned)"
                                                        << ""
                                                        << "" << refuse << "was not found" << QStringList{};
        QTest::newRow("missing directory")
            << "Open" << recorder << ""
            << "@/nowhere" << refuse << "\"@/nowhere\" does not exist" << QStringList{};
        QTest::newRow("unbalanced quotes") << "Open" << recorder << "\"a b"
                                           << "" << refuse << "not closed" << QStringList{};
        // Play or Edit on a compiled program is refused; only Open starts it.
        QTest::newRow("play a program") << "Play" << recorder << ""
                                        << "" << refuse << "only Open runs a program" << QStringList{};
        QTest::newRow("edit a compiled program")
            << "Edit" << recorder << ""
            << "" << refuse << "only Open runs a program" << QStringList{};
        // A copy of a program without the execute bit is refused.
        QTest::newRow("program without the x bit") << "Open"
                                                   << "@/noexec"
                                                   << ""
                                                   << "" << refuse << "not a program" << QStringList{};
    }

    void plan()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QString, parameters);
        QFETCH(QString, directory);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        QFETCH(QStringList, arguments);

        // The fixtures are rewritten for every row, since the shared folder outlives each row.
        const QString base = m_dir.filePath(QStringLiteral("plan"));
        QDir().mkpath(base);
        writeAll(base + QStringLiteral("/anna.txt"), "notes\n");
        writeAll(base + QStringLiteral("/run.sh"), "#!/bin/sh\necho hi\n");
        QFile::setPermissions(base + QStringLiteral("/run.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeAll(base + QStringLiteral("/exec.txt"), "just text\n");
        QFile::setPermissions(base + QStringLiteral("/exec.txt"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeAll(base + QStringLiteral("/pic.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
        // QFile::copy does not overwrite an existing file, so the copy from an earlier row is
        // removed first.
        QFile::remove(base + QStringLiteral("/noexec"));
        QVERIFY(QFile::copy(recorder, base + QStringLiteral("/noexec")));
        QFile::setPermissions(base + QStringLiteral("/noexec"), QFile::ReadOwner | QFile::WriteOwner);

        auto at = [&](QString s) { return s.replace(QLatin1Char('@'), base); };
        const MenuConstants values = sampleValues();
        const MenuRunPlan plan =
            MenuRun::plan(rec(QStringLiteral("Entry"), action, at(file), parameters, at(directory)),
                          [&](const QString &t) { return values.expand(t); });
        QCOMPARE(int(plan.kind), kind);
        switch (plan.kind) {
        case MenuRunPlan::Kind::Refuse:
            QVERIFY2(plan.message.contains(at(detail)), qPrintable(plan.message));
            break;
        case MenuRunPlan::Kind::StartProgram:
            QCOMPARE(plan.program, at(detail));
            QCOMPARE(plan.arguments, arguments);
            QCOMPARE(plan.directory, at(directory));
            break;
        // OpenTarget and EditText both report the target.
        default:
            QCOMPARE(plan.target, at(detail));
        }
        // Planning must not run anything from the file text, so no row may create this file.
        QVERIFY(!QFile::exists(base + QStringLiteral("/pwned")));
    }

    void planWithoutExpansion()
    {
        const MenuRunPlan plan = MenuRun::plan(
            rec(QStringLiteral("x"), QStringLiteral("Open"), recorder, QStringLiteral("%UserName%")), {});
        QCOMPARE(plan.arguments, QStringList{QStringLiteral("%UserName%")});
    }

    // ---- The default application for text

    void execLine_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("command");
        // A field code is replaced by the path as one argument, blank included; with no code, the
        // path is appended.
        QTest::newRow("file code") << "gedit %U" << QStringList{"gedit", "/t/a b.txt"};
        QTest::newRow("no code appends")
            << "mousepad --new" << QStringList{"mousepad", "--new", "/t/a b.txt"};
        // %i is dropped, %c becomes empty, and %% becomes a single percent.
        QTest::newRow("quotes and other codes")
            << "\"/opt/my ed/ed\" %i --title=\"%c\" -p 50%% %f"
            << QStringList{"/opt/my ed/ed", "--title=", "-p", "50%", "/t/a b.txt"};
        QTest::newRow("escaped quote")
            << "ed \"say \\\"x\\\"\" %f" << QStringList{"ed", "say \"x\"", "/t/a b.txt"};
        // An unclosed quote or an empty line gives an invalid command, which this test turns into
        // an empty list.
        QTest::newRow("unclosed") << "ed \"x %f" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void execLine()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, command);
        const DesktopCommand c = DesktopDefaults::execCommand(exec, QStringLiteral("/t/a b.txt"));
        QStringList got;
        if (c.isValid())
            got = QStringList{c.program} + c.arguments;
        QCOMPARE(got, command);
    }

    void defaultTextApplication()
    {
        const QString config = m_dir.filePath(QStringLiteral("xdg/config"));
        const QString data = m_dir.filePath(QStringLiteral("xdg/data"));
        QDir().mkpath(config);
        QDir().mkpath(data + QStringLiteral("/applications"));
        // All XDG lookups point into the temporary folder; the system-wide paths name a subfolder
        // that does not exist, so only files written here count.
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", config.toLocal8Bit() + "/none");
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", data.toLocal8Bit() + "/none");

        // Before any association file exists, no command is found.
        QVERIFY(!DesktopDefaults::commandFor(QStringLiteral("text/plain"), QStringLiteral("/a")).isValid());

        // Default Applications is used over Added Associations. Of its three entries, the first
        // has no desktop file, and the second is a terminal entry without a Name, so the third is
        // the one expected.
        writeAll(
            config + QStringLiteral("/mimeapps.list"),
            "[Added Associations]\ntext/plain=wrong.desktop;\n"
            "[Default "
            "Applications]\ntext/html=web.desktop\ntext/plain=missing.desktop;term.desktop;ed.desktop;\n");
        writeAll(data + QStringLiteral("/applications/term.desktop"),
                 "[Desktop Entry]\nType=Application\nExec=vi %f\nTerminal=true\n");
        // The Exec line of a [Desktop Action] group must not be taken for the entry's own, and %F
        // receives the single path.
        writeAll(data + QStringLiteral("/applications/ed.desktop"),
                 "[Desktop Entry]\nName=Ed\nExec=" + recorder.toLocal8Bit() +
                     " --edit %F\n[Desktop Action x]\nExec=no\n");
        const DesktopCommand c =
            DesktopDefaults::commandFor(QStringLiteral("text/plain"), QStringLiteral("/a"));
        QCOMPARE(c.program, recorder);
        QCOMPARE(c.arguments, (QStringList{"--edit", "/a"}));
    }
};

QTEST_GUILESS_MAIN(TestCustomMenu)
#include "tst_custommenu.moc"
