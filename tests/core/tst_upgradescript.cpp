/*
 * Table-driven Qt test of parseUpgradeScript, which turns upgrade-script text into a list of
 * statement strings. parse_data defines rows, each pairing a script with the statements it should
 * yield. parse runs once per row and compares the parser's output with the expected list. The rows
 * cover PROCESS; terminators, line trimming and line ends, and comment skipping.
 */
#include "core/db/UpgradeScript.h"

#include <QtTest>

class TestUpgradeScript : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestUpgradeScript::parse_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    // Builds each QString from UTF-8 so rows holding escaped bytes, such as the byte-order mark
    // row, are read as UTF-8.
    const auto s = [](const char *text) { return QString::fromUtf8(text); };

    // Statements and their ends.
    QTest::newRow("statements ended by PROCESS;")
        << s("CREATE TABLE a (x INT);\nPROCESS;\nCREATE TABLE b (y INT);\nPROCESS;\n")
        << QStringList{s("CREATE TABLE a (x INT);"), s("CREATE TABLE b (y INT);")};
    QTest::newRow("last statement without PROCESS; still runs")
        << s("A\nPROCESS;\nB") << QStringList{s("A"), s("B")};
    QTest::newRow("lower-case process; at the end runs it once")
        << s("A\nPROCESS;\nB\nprocess;") << QStringList{s("A"), s("B")};
    // The first PROCESS; line has trailing text, so it stays in the statement; the trimmed,
    // mixed-case second one ends it.
    QTest::newRow("PROCESS; must stand alone on its line")
        << s("A\nPROCESS; -- go\n \tProcess;  \n") << QStringList{s("A\nPROCESS; -- go")};
    QTest::newRow("PROCESS; matches ASCII letters only")
        << s("A\nPROCE\xC5\xBFS;") << QStringList{s("A\nPROCE\xC5\xBFS;")};
    // Repeated and leading PROCESS; lines add no empty statements, so only A comes out.
    QTest::newRow("PROCESS; with nothing buffered yields nothing")
        << s("PROCESS;\n\nPROCESS;\nA\nPROCESS;\nPROCESS;") << QStringList{s("A")};
    // A null script gives an empty list.
    QTest::newRow("empty script") << QString() << QStringList();

    // Lines: trimming and line ends.
    QTest::newRow("lines trimmed of blanks and control characters, joined by line feeds")
        << s("  CREATE TABLE t (\t\n\tx INT,\x01\n\n  y INT)  \nPROCESS;")
        << QStringList{s("CREATE TABLE t (\nx INT,\ny INT)")};
    // A lone CR also ends a line: A and B join before PROCESS;, and the trailing C is flushed at
    // the end.
    QTest::newRow("CRLF, CR and LF line ends")
        << s("A\r\nB\rPROCESS;\r\nC\r") << QStringList{s("A\nB"), s("C")};
    QTest::newRow("byte-order mark before the first line")
        << s("\xEF\xBB\xBF-- header\nA") << QStringList{s("A")};

    // Comments.
    QTest::newRow("-- only at the start of a line")
        << s("-- drop\n  -- indented\nSELECT 1 -- keep\nPROCESS;") << QStringList{s("SELECT 1 -- keep")};
    QTest::newRow("-- line leaves the comment flag as it is")
        << s("/* open\n-- not the end */\nA\n*/\nB") << QStringList{s("B")};
    QTest::newRow("/* ... */ on one line is skipped and leaves the flag off")
        << s("/* note */\nA\nPROCESS;") << QStringList{s("A")};
    QTest::newRow("block comment over lines hides PROCESS;")
        << s("/*\nA\nPROCESS;\n*/\nB\nPROCESS;") << QStringList{s("B")};
    // The opening line ending with } does not close the comment; the later } line does, leaving
    // only B.
    QTest::newRow("{ line ending with } keeps the comment open")
        << s("{ note }\nA\nPROCESS;\n}\nB") << QStringList{s("B")};
    QTest::newRow("{ comment ends at a line ending with */") << s("{\nA\nx */\nB") << QStringList{s("B")};
    QTest::newRow("line ending with */ is skipped outside a comment")
        << s("A /* why */\nB\nPROCESS;") << QStringList{s("B")};
    QTest::newRow("/* only at the start of a line")
        << s("A /* not a comment\nB\nPROCESS;") << QStringList{s("A /* not a comment\nB")};
    QTest::newRow("line starting with } is skipped outside a comment")
        << s("A\n} x\nB") << QStringList{s("A\nB")};
    // A is flushed at the end, while B and PROCESS; stay inside the unclosed comment.
    QTest::newRow("buffer before an unclosed comment still runs")
        << s("A\n/* open\nB\nPROCESS;") << QStringList{s("A")};
}

void TestUpgradeScript::parse()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);

    QCOMPARE(parseUpgradeScript(script), expected);
}

// A Q_OBJECT class defined in a .cpp file needs its moc output included here.
QTEST_GUILESS_MAIN(TestUpgradeScript)
#include "tst_upgradescript.moc"
