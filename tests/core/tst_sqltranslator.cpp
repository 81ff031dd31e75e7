/*
 * Checks the SQL tokenizer, the translator built on it and the parameter-name reader, first
 * against expected strings and then against SQLite itself. tokenizeSql cuts text into tokens of
 * one kind each, whose texts joined give the input back exactly. translateSql rewrites those
 * tokens by a SqlTranslationRules set, mostly sqlite(): bracketed names become quoted identifiers,
 * double-quoted literals become single-quoted, @@IDENTITY becomes last_insert_rowid(), and a final
 * semicolon is dropped. sqlParameterNames lists the :names. In the cases shown, text inside
 * literals and comments is neither rewritten nor read as a parameter.
 */
#include "core/db/SqlTranslator.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Short codes used in the expected strings below; "?" is returned only for a value outside the
// listed kinds.
QString kindName(SqlToken::Kind kind)
{
    switch (kind) {
    case SqlToken::Word:
        return QStringLiteral("W");
    case SqlToken::Number:
        return QStringLiteral("N");
    case SqlToken::SingleQuoted:
        return QStringLiteral("SQ");
    case SqlToken::DoubleQuoted:
        return QStringLiteral("DQ");
    case SqlToken::Bracketed:
        return QStringLiteral("BR");
    case SqlToken::Parameter:
        return QStringLiteral("P");
    case SqlToken::Variable:
        return QStringLiteral("V");
    case SqlToken::LineComment:
        return QStringLiteral("LC");
    case SqlToken::BlockComment:
        return QStringLiteral("BC");
    case SqlToken::Whitespace:
        return QStringLiteral("_");
    case SqlToken::Symbol:
        return QStringLiteral("S");
    }
    return QStringLiteral("?");
}

// Tokens as "KIND<text>" joined by spaces, "!" marking an unterminated token.
QString render(const QList<SqlToken> &tokens)
{
    QStringList parts;
    // Each token renders as its code, "!" when unterminated, then its text in angle brackets; an
    // unclosed 'ab'' gives SQ!<'ab''>.
    for (const SqlToken &t : tokens)
        parts << kindName(t.kind) + (t.unterminated ? QStringLiteral("!") : QString()) + u'<' +
                     t.text.toString() + u'>';
    return parts.join(u' ');
}

} // namespace

class TestSqlTranslator : public QObject
{
    Q_OBJECT

private slots:
    void tokenize_data();
    void tokenize();
    void translate_data();
    void translate();
    void otherRuleSet();
    void parameterNames_data();
    void parameterNames();
    void engineAcceptsTranslation();
};

void TestSqlTranslator::tokenize_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("statement") << QStringLiteral("Select a,b From t Where x=:X;")
                               << QStringLiteral("W<Select> _< > W<a> S<,> W<b> _< > W<From> _< > W<t> _< > "
                                                 "W<Where> _< > W<x> S<=> P<:X> S<;>");
    QTest::newRow("literals keep escapes and colons")
        << QStringLiteral("'it''s :a' \"say \"\"hi\"\" :b\"")
        << QStringLiteral("SQ<'it''s :a'> _< > DQ<\"say \"\"hi\"\" :b\">");
    QTest::newRow("brackets hold spaces and quotes")
        << QStringLiteral("[Contract \"Name\"].x") << QStringLiteral("BR<[Contract \"Name\"]> S<.> W<x>");
    // The line comment keeps the "\r" and stops before "\n", which is whitespace of its own;
    // quotes and colons inside comments start nothing.
    QTest::newRow("comments") << QStringLiteral("a -- c ':p' \"\r\n/* :q \n */b")
                              << QStringLiteral("W<a> _< > LC<-- c ':p' \"\r> _<\n> BC</* :q \n */> W<b>");
    // An exponent needs digits: "3e" is the number 3 followed by the word e, while "7." is one
    // number.
    QTest::newRow("numbers") << QStringLiteral("1 2.5 .5 1e-3 3e 7.")
                             << QStringLiteral(
                                    "N<1> _< > N<2.5> _< > N<.5> _< > N<1e-3> _< > N<3> W<e> _< > N<7.>");
    QTest::newRow("variables") << QStringLiteral("@@IDENTITY @x @@ @")
                               << QStringLiteral("V<@@IDENTITY> _< > V<@x> _< > S<@> S<@> _< > S<@>");
    // "::" is two symbols and a lone colon is one; only a colon followed by a name, here ":_1", is
    // a parameter.
    QTest::newRow("cast and lone colon are not parameters")
        << QStringLiteral("a::int : :_1") << QStringLiteral("W<a> S<:> S<:> W<int> _< > S<:> _< > P<:_1>");
    QTest::newRow("non-ASCII is part of names")
        << QStringLiteral(":Näme€ Größe") << QStringLiteral("P<:Näme€> _< > W<Größe>");
    // The doubled quote at the end is an escaped quote, so the literal never closes.
    QTest::newRow("unterminated single")
        << QStringLiteral("x = 'ab''") << QStringLiteral("W<x> _< > S<=> _< > SQ!<'ab''>");
    QTest::newRow("unterminated double") << QStringLiteral("\"ab") << QStringLiteral("DQ!<\"ab>");
    QTest::newRow("unterminated bracket") << QStringLiteral("[a b") << QStringLiteral("BR!<[a b>");
    QTest::newRow("unterminated comment") << QStringLiteral("/*/ x") << QStringLiteral("BC!</*/ x>");
    QTest::newRow("empty") << QString() << QString();
}

void TestSqlTranslator::tokenize()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);

    const QList<SqlToken> tokens = tokenizeSql(sql);
    QCOMPARE(render(tokens), expected);
    // Joining the token texts must give the input back unchanged, so the tokens leave no gap and
    // overlap nowhere.
    QString joined;
    for (const SqlToken &t : tokens)
        joined += t.text;
    QCOMPARE(joined, sql);
}

void TestSqlTranslator::translate_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("identity") << QStringLiteral("Select @@IDENTITY as NewID From tblContracts;")
                              << QStringLiteral("Select last_insert_rowid() as NewID From tblContracts");
    QTest::newRow("identity any case")
        << QStringLiteral("SELECT @@identity AS ID;") << QStringLiteral("SELECT last_insert_rowid() AS ID");
    // Brackets become double-quoted identifiers and the double-quoted literal becomes
    // single-quoted; the single-quoted literal stays as written, its own double quotes included.
    QTest::newRow("alias, double-quoted literal, single-quoted literal")
        << QStringLiteral(
               "SELECT Name AS [Contract Name] FROM tblContracts WHERE UCASE(Name) LIKE \"%ACME%\" "
               "AND Notes = 'it''s \"x\"';")
        << QStringLiteral(
               "SELECT Name AS \"Contract Name\" FROM tblContracts WHERE UCASE(Name) LIKE '%ACME%' "
               "AND Notes = 'it''s \"x\"'");
    // Converting the literal doubles the single quote inside it and undoubles the escaped double
    // quotes.
    QTest::newRow("quotes inside double-quoted literal")
        << QStringLiteral("x = \"O'Neil \"\"Jr\"\"\"") << QStringLiteral("x = 'O''Neil \"Jr\"'");
    QTest::newRow("quote inside bracket") << QStringLiteral("[a\"b]") << QStringLiteral("\"a\"\"b\"");
    QTest::newRow("nothing to rewrite in literals and comments")
        << QStringLiteral("x = ':a [b] @@IDENTITY \"c\";' -- [d] \"e\"\n/* @@IDENTITY; */ AND y = :P")
        << QStringLiteral("x = ':a [b] @@IDENTITY \"c\";' -- [d] \"e\"\n/* @@IDENTITY; */ AND y = :P");
    QTest::newRow("semicolon before blanks and comments")
        << QStringLiteral("SELECT 1; -- done\r\n /* x */ \n")
        << QStringLiteral("SELECT 1 -- done\r\n /* x */ \n");
    QTest::newRow("only the last semicolon") << QStringLiteral("SELECT 1;;") << QStringLiteral("SELECT 1;");
    QTest::newRow("inner semicolon stays")
        << QStringLiteral("SELECT 1; SELECT 2") << QStringLiteral("SELECT 1; SELECT 2");
    QTest::newRow("semicolon inside trailing comment stays")
        << QStringLiteral("SELECT 1 -- a;") << QStringLiteral("SELECT 1 -- a;");
    // "Ac" is a closed literal and becomes 'Ac'; the last double quote opens a literal that never
    // closes, so it and the semicolon inside it are kept as typed.
    QTest::newRow("unterminated literal kept")
        << QStringLiteral("WHERE a = \"Ac\"me\";") << QStringLiteral("WHERE a = 'Ac'me\";");
    QTest::newRow("unterminated bracket kept")
        << QStringLiteral("SELECT [a b;") << QStringLiteral("SELECT [a b;");
    // Rewritten tokens must not fuse with their neighbours into something else.
    QTest::newRow("adjacent literals stay apart")
        << QStringLiteral("'a'\"b\"[c][d]") << QStringLiteral("'a' 'b'\"c\" \"d\"");
    // The blank keeps the new name from joining the word before it into "xlast_insert_rowid", and
    // from turning ":" into the parameter ":last_insert_rowid".
    QTest::newRow("identity after a name or colon")
        << QStringLiteral("x@@IDENTITY :@@IDENTITY")
        << QStringLiteral("x last_insert_rowid() : last_insert_rowid()");
    // Dropping the semicolon alone would leave "1--- c", where "--" would start a comment and
    // swallow the minus; the blank keeps "1-" apart.
    QTest::newRow("dropped semicolon opens no comment")
        << QStringLiteral("1-;-- c") << QStringLiteral("1- -- c");
}

void TestSqlTranslator::translate()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);

    QCOMPARE(translateSql(sql, SqlTranslationRules::sqlite()), expected);
}

void TestSqlTranslator::otherRuleSet()
{
    // Built from default rules with three changes; in this set @@IDENTITY is left as typed.
    SqlTranslationRules rules;
    rules.identifierQuote = u'`';
    rules.dropTrailingSemicolon = false;
    rules.functionRenames.insert(QStringLiteral("UCASE"), QStringLiteral("UPPER"));

    // The rename matches "ucase" whatever its case, even with a blank before the bracket, writes
    // the name as the map spells it, and leaves UCASE alone where no call follows; the backtick
    // inside the bracket is doubled.
    QCOMPARE(translateSql(QStringLiteral("SELECT ucase (a) AS [x`y], UCASE, @@IDENTITY;"), rules),
             QStringLiteral("SELECT UPPER (a) AS `x``y`, UCASE, @@IDENTITY;"));
}

void TestSqlTranslator::parameterNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");

    // Names come in order of first appearance, each once, without the colon.
    QTest::newRow("in order, once each") << QStringLiteral("UPDATE t SET a = :B, b = :A WHERE c = :B;")
                                         << QStringList{QStringLiteral("B"), QStringLiteral("A")};
    QTest::newRow("names differ by case")
        << QStringLiteral(":id,:ID") << QStringList{QStringLiteral("id"), QStringLiteral("ID")};
    QTest::newRow("not in literals or comments")
        << QStringLiteral("SELECT ':a', \":b\", [:c] -- :d\n/* :e */ FROM t WHERE x=:f")
        << QStringList{QStringLiteral("f")};
    // "12:30" is inside a literal and "::text" is a cast, so neither yields a name.
    QTest::newRow("no parameters in times or casts")
        << QStringLiteral("SELECT \"12:30\", x::text") << QStringList();
}

void TestSqlTranslator::parameterNames()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);

    QCOMPARE(sqlParameterNames(sql), expected);
}

// The translation must be what SQLite itself accepts, not just what we expect.
void TestSqlTranslator::engineAcceptsTranslation()
{
    // The inner block destroys the database handle and every query before removeDatabase, which Qt
    // expects once a connection is no longer in use.
    const QString connectionName = QStringLiteral("tst_sqltranslator");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        // Translates with the sqlite rules, prints the engine's error if there is one, and returns
        // the query so the caller can check isActive or read rows.
        const auto run = [&](const QString &jet) {
            QSqlQuery q(db);
            const bool ok = q.exec(translateSql(jet, SqlTranslationRules::sqlite()));
            if (!ok)
                qWarning() << q.lastError().text();
            return q;
        };

        QVERIFY(
            run(QStringLiteral("CREATE TABLE tblContracts (ID INTEGER PRIMARY KEY, Name TEXT, Notes TEXT);"))
                .isActive());
        QVERIFY(
            run(QStringLiteral(
                    "INSERT INTO tblContracts (Name, Notes) VALUES (\"ACME \"\"One\"\"\", 'it''s \"x\"');"))
                .isActive());

        // The bracketed alias becomes the column name "New ID", and the value is 1, the key of the
        // only row in the new table.
        QSqlQuery id = run(QStringLiteral("SELECT @@IDENTITY AS [New ID];"));
        QVERIFY(id.next());
        QCOMPARE(id.record().indexOf(QStringLiteral("New ID")), 0);
        QCOMPARE(id.value(0).toInt(), 1);

        // SQLite's LIKE ignores case for ASCII letters, so "%acme%" finds the upper-case name; the
        // semicolon before the trailing comment is dropped.
        QSqlQuery found = run(QStringLiteral("SELECT Name AS [Contract Name] FROM tblContracts WHERE Name "
                                             "LIKE \"%acme%\" AND Notes = 'it''s \"x\"'; -- end"));
        QVERIFY(found.next());
        QCOMPARE(found.value(QStringLiteral("Contract Name")).toString(), QStringLiteral("ACME \"One\""));
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QTEST_GUILESS_MAIN(TestSqlTranslator)
#include "tst_sqltranslator.moc"
