#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// One lexical piece of a register SQL text. The texts are written in the Jet
// dialect ("text" literals, [aliases], @@IDENTITY); the tokenizer knows just
// enough of it to tell literals and comments from the rest.
struct SqlToken
{
    enum Kind
    {
        Word,         // identifier or keyword
        Number,       // 12, 1.5, .5, 1e-3
        SingleQuoted, // 'text', '' inside is one quote
        DoubleQuoted, // "text", a string literal in the Jet dialect; "" inside is one quote
        Bracketed,    // [identifier], may hold spaces
        Parameter,    // :Name
        Variable,     // @@IDENTITY and other @-names
        LineComment,  // -- up to the line feed (not included)
        BlockComment, // /* ... */, not nested
        Whitespace,   // ASCII blanks and line breaks
        Symbol,       // any other single character
    };

    Kind kind;
    QStringView text; // a view into the tokenized text
    // A literal, bracket or block comment that runs to the end of the text
    // without its closing character(s).
    bool unterminated = false;
};

// Splits sql into tokens. Never fails: every character of sql lands in exactly
// one token, in order, so the token texts concatenate back to sql.
QList<SqlToken> tokenizeSql(QStringView sql);

// The names (without the colon) of the :Name parameters outside literals and
// comments, each once, in order of first appearance.
QStringList sqlParameterNames(QStringView sql);

// What one backend needs rewritten in a register SQL text. A backend is a rule
// set, so adding one never touches the callers of translateSql.
struct SqlTranslationRules
{
    // Replaces @@IDENTITY (any letter case).
    QString identityExpression;
    // Encloses what was a [bracketed] identifier.
    QChar identifierQuote = u'"';
    // Removes a ";" followed only by blanks and comments.
    bool dropTrailingSemicolon = true;
    // Function names to rename when followed by "(": upper-case register name
    // -> backend name. Empty for SQLite, which gets UCASE registered instead.
    QHash<QString, QString> functionRenames;
    // [Name] with only letters, digits and "_" inside is written bare, so it
    // folds to the case the backend keeps its names in like any other name;
    // an alias after AS keeps its spelling, since it is shown.
    bool bareBracketedNames = false;
    // "INSERT INTO t ..." for a table t of this set (lower case) gets
    // returningClause appended: the backend hands back the new row's key.
    QStringList returningTables;
    QString returningClause;
    // LIKE compares without letter case and knows no escape character, as
    // it does on SQLite: LIKE -> likeOperator, "ESCAPE ''" after a pattern of
    // one piece.
    QString likeOperator;

    static SqlTranslationRules sqlite();
    static SqlTranslationRules postgresql();
};

// Rewrites a register SQL text for a backend: "text" -> 'text', [Alias] ->
// "Alias", @@IDENTITY -> rules.identityExpression, trailing ";" dropped.
// Everything else, including unterminated literals, passes through unchanged
// so that the engine reports what is wrong with it.
QString translateSql(QStringView sql, const SqlTranslationRules &rules);
