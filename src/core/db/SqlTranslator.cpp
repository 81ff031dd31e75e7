/*
 * Splits SQL text into tokens whose texts join back into the input, and rewrites a text for one
 * backend by changing only chosen tokens. tokenizeSql is the single pass that both
 * sqlParameterNames and translateSql build on, so literals and comments are never rewritten by
 * accident. translateSql first looks over the whole token list for an INSERT into a listed table
 * and for a final ";". It then emits the tokens in order, adding a space only where a changed
 * token would fuse with its neighbour, and appends the RETURNING clause last. Which rewrites
 * happen is set by the rule set from sqlite() or postgresql().
 */
#include "core/db/SqlTranslator.h"

#include <QSet>

namespace {

// Character classes follow SQLite's own tokenizer, so that what we call a
// parameter or a literal is exactly what the engine will see: every
// non-ASCII character is an identifier character there.
bool isSpaceChar(char16_t c)
{
    // Only ASCII blanks count here; any code unit from 0x80 up falls to isWordChar instead.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigitChar(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isWordChar(char16_t c)
{
    // "$" continues a word, so ":a$b" is one parameter; every code unit from 0x80 up, surrogate
    // halves included, is a word character.
    return c >= 0x80 || isDigitChar(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
           c == u'$';
}

bool isWordStart(char16_t c)
{
    // A word cannot begin with a digit or "$": "1abc" starts a Number, and a lone "$" becomes a
    // Symbol.
    return isWordChar(c) && !isDigitChar(c) && c != u'$';
}

// End (exclusive) of a literal opened by quote at start; a doubled quote is
// part of the text. Returns n with unterminated set when it never closes.
qsizetype quotedEnd(QStringView sql, qsizetype start, char16_t quote, bool &unterminated)
{
    const qsizetype n = sql.size();
    qsizetype j = start + 1;
    while (j < n) {
        if (sql[j].unicode() == quote) {
            // A doubled quote is skipped as a pair; for 'a''b' the pair at 2..3 moves j to 4, and
            // the quote at 5 closes it, returning 6.
            if (j + 1 < n && sql[j + 1].unicode() == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    unterminated = true;
    return n;
}

// Whether appending b right after a would fuse two tokens into one (or open a
// comment). Only checked where translation changed the text, so that a
// rewritten token never merges with its neighbour.
bool wouldGlue(QChar a, QChar b)
{
    const char16_t x = a.unicode();
    const char16_t y = b.unicode();
    if (isWordChar(x) && isWordChar(y))
        return true;
    // Two quotes in a row would read as one escaped quote, and two dashes would open a line
    // comment.
    if (x == y && (x == u'\'' || x == u'"' || x == u'-'))
        return true;
    if (x == u'/' && y == u'*')
        return true;
    // Text after ":" or "@" would become a Parameter or a Variable.
    if ((x == u':' || x == u'@') && (isWordChar(y) || y == u'@'))
        return true;
    return x == u'.' && isDigitChar(y);
}

QString doubleQuotedToSingle(QStringView token)
{
    // token is "..." with both quotes present.
    const QStringView inner = token.sliced(1, token.size() - 2);
    QString out;
    out.reserve(inner.size() + 2);
    out += u'\'';
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        // A doubled "" inside stands for one " and needs no escaping in single quotes; a ' must be
        // doubled, so "a""b'c" becomes 'a"b''c'.
        if (c == u'"') {
            ++i; // the tokenizer guarantees the pair
            out += u'"';
        } else if (c == u'\'') {
            out += QLatin1String("''");
        } else {
            out += c;
        }
    }
    out += u'\'';
    return out;
}

QString bracketedToQuoted(QStringView token, QChar quote)
{
    const QStringView inner = token.sliced(1, token.size() - 2);
    QString out;
    out.reserve(inner.size() + 2);
    out += quote;
    for (const QChar c : inner) {
        out += c;
        // Inner quote characters are doubled, so [a"b] becomes "a""b" with the default quote; no
        // "]" can be inside, since the tokenizer closes at the first one.
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

} // namespace

QList<SqlToken> tokenizeSql(QStringView sql)
{
    QList<SqlToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = sql[i].unicode();
        const char16_t next = i + 1 < n ? sql[i + 1].unicode() : u'\0';
        // Anything matched by no branch below is a one-character Symbol; end = i + 1 guarantees
        // the loop always advances.
        SqlToken::Kind kind = SqlToken::Symbol;
        bool unterminated = false;
        qsizetype end = i + 1;

        if (isSpaceChar(c)) {
            kind = SqlToken::Whitespace;
            while (end < n && isSpaceChar(sql[end].unicode()))
                ++end;
        } else if (c == u'-' && next == u'-') {
            // Ends at the line feed, as SQLite ends it; the feed is whitespace.
            kind = SqlToken::LineComment;
            end = i + 2;
            // Stops before the line feed, so the feed starts the next Whitespace token.
            while (end < n && sql[end] != u'\n')
                ++end;
        } else if (c == u'/' && next == u'*') {
            kind = SqlToken::BlockComment;
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0) {
                unterminated = true;
                end = n;
            } else {
                end = close + 2;
            }
        } else if (c == u'\'' || c == u'"') {
            kind = c == u'\'' ? SqlToken::SingleQuoted : SqlToken::DoubleQuoted;
            end = quotedEnd(sql, i, c, unterminated);
        } else if (c == u'[') {
            kind = SqlToken::Bracketed;
            // A bracket has no escape for "]"; the first one closes it.
            const qsizetype close = sql.indexOf(u']', i + 1);
            if (close < 0) {
                unterminated = true;
                end = n;
            } else {
                end = close + 1;
            }
        } else if (c == u':' && isWordChar(next) && (i == 0 || sql[i - 1] != u':')) {
            // "::" is a cast elsewhere, never a parameter.
            kind = SqlToken::Parameter;
            while (end < n && isWordChar(sql[end].unicode()))
                ++end;
        } else if (c == u'@' &&
                   (isWordChar(next) || (next == u'@' && i + 2 < n && isWordChar(sql[i + 2].unicode())))) {
            kind = SqlToken::Variable;
            // The name's characters start after "@" or "@@"; "@@" is taken only when a word
            // character follows it.
            end = next == u'@' ? i + 2 : i + 1;
            while (end < n && isWordChar(sql[end].unicode()))
                ++end;
        } else if (isDigitChar(c) || (c == u'.' && isDigitChar(next))) {
            kind = SqlToken::Number;
            while (end < n && isDigitChar(sql[end].unicode()))
                ++end;
            // A fraction is read only for numbers not begun with ".", so ".5.3" is Number ".5"
            // followed by Number ".3".
            if (c != u'.' && end < n && sql[end] == u'.') {
                ++end;
                while (end < n && isDigitChar(sql[end].unicode()))
                    ++end;
            }
            if (end < n && (sql[end] == u'e' || sql[end] == u'E')) {
                qsizetype e = end + 1;
                if (e < n && (sql[e] == u'+' || sql[e] == u'-'))
                    ++e;
                // The exponent is taken only when digits follow: "1ex" is Number "1" then Word
                // "ex".
                if (e < n && isDigitChar(sql[e].unicode())) {
                    end = e;
                    while (end < n && isDigitChar(sql[end].unicode()))
                        ++end;
                }
            }
        } else if (isWordStart(c)) {
            kind = SqlToken::Word;
            while (end < n && isWordChar(sql[end].unicode()))
                ++end;
        }

        // Token texts are views into sql, valid only while that text lives.
        tokens.append(SqlToken{kind, sql.sliced(i, end - i), unterminated});
        i = end;
    }
    return tokens;
}

QStringList sqlParameterNames(QStringView sql)
{
    QStringList names;
    // Names are compared as written, so ":a" and ":A" are two parameters.
    QSet<QStringView> seen;
    for (const SqlToken &token : tokenizeSql(sql)) {
        if (token.kind != SqlToken::Parameter)
            continue;
        const QStringView name = token.text.sliced(1);
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name.toString());
        }
    }
    return names;
}

SqlTranslationRules SqlTranslationRules::sqlite()
{
    SqlTranslationRules rules;
    // Only the identity expression is set; quoting, the dropped ";" and everything else keep the
    // defaults.
    rules.identityExpression = QStringLiteral("last_insert_rowid()");
    return rules;
}

SqlTranslationRules SqlTranslationRules::postgresql()
{
    SqlTranslationRules rules;
    // @@IDENTITY becomes a named parameter cast to integer, so its value comes from whatever is
    // bound to :pct_last_identity.
    rules.identityExpression = QStringLiteral("CAST(:pct_last_identity AS integer)");
    rules.functionRenames.insert(QStringLiteral("UCASE"), QStringLiteral("UPPER"));
    rules.functionRenames.insert(QStringLiteral("LCASE"), QStringLiteral("LOWER"));
    rules.bareBracketedNames = true;
    // The register's tables with an autonumber key.
    rules.returningTables = {QStringLiteral("tblcontracts"), QStringLiteral("tblemailtemplates"),
                             QStringLiteral("tbladministrators"), QStringLiteral("tblpartys")};
    // The leading space lets the clause be inserted straight after the last token.
    rules.returningClause = QStringLiteral(" RETURNING ID");
    rules.likeOperator = QStringLiteral("ILIKE");
    return rules;
}

namespace {

bool isSignificant(const SqlToken &t)
{
    return t.kind != SqlToken::Whitespace && t.kind != SqlToken::LineComment &&
           t.kind != SqlToken::BlockComment;
}

qsizetype nextSignificant(const QList<SqlToken> &tokens, qsizetype k)
{
    // Returns tokens.size() when only blanks and comments remain.
    while (k < tokens.size() && !isSignificant(tokens[k]))
        ++k;
    return k;
}

bool isWord(const SqlToken &t, const char *word)
{
    // Only Word tokens match, so [LIKE] or 'LIKE' never do.
    return t.kind == SqlToken::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// "INSERT INTO <table>" of one of `tables`, with no RETURNING of its own.
bool insertsInto(const QList<SqlToken> &tokens, const QStringList &tables)
{
    if (tables.isEmpty())
        return false;
    // INSERT must be the first significant token; leading blanks and comments are skipped.
    const qsizetype a = nextSignificant(tokens, 0);
    if (a >= tokens.size() || !isWord(tokens[a], "INSERT"))
        return false;
    const qsizetype b = nextSignificant(tokens, a + 1);
    if (b >= tokens.size() || !isWord(tokens[b], "INTO"))
        return false;
    const qsizetype c = nextSignificant(tokens, b + 1);
    if (c >= tokens.size())
        return false;
    QString table;
    if (tokens[c].kind == SqlToken::Word)
        table = tokens[c].text.toString();
    else if (tokens[c].kind == SqlToken::Bracketed && !tokens[c].unterminated)
        table = tokens[c].text.sliced(1, tokens[c].text.size() - 2).toString();
    // A target that is neither a Word nor a closed bracket leaves table empty, which matches no
    // listed name; names are compared in lower case, so tblPartys matches "tblpartys".
    if (!tables.contains(table.toLower()))
        return false;
    // A RETURNING anywhere in the text, in any letter case, means the text already asks for the
    // key.
    for (const SqlToken &t : tokens)
        if (isWord(t, "RETURNING"))
            return false;
    return true;
}

// Whether the LIKE at k has a pattern of one piece (a parameter, a literal or a
// name) that ends the comparison, so an ESCAPE clause can follow it.
bool likePatternIsOnePiece(const QList<SqlToken> &tokens, qsizetype k)
{
    const qsizetype p = nextSignificant(tokens, k + 1);
    if (p >= tokens.size())
        return false;
    const SqlToken &pattern = tokens[p];
    if (pattern.unterminated ||
        !(pattern.kind == SqlToken::Parameter || pattern.kind == SqlToken::SingleQuoted ||
          pattern.kind == SqlToken::DoubleQuoted || pattern.kind == SqlToken::Word ||
          pattern.kind == SqlToken::Bracketed))
        return false;
    const qsizetype after = nextSignificant(tokens, p + 1);
    if (after >= tokens.size())
        return true;
    const SqlToken &t = tokens[after];
    // "x LIKE :p)" qualifies, but in "x LIKE 'a' || :b" the "|" is not in this set, so no ESCAPE
    // lands inside the concatenation.
    if (t.kind == SqlToken::Symbol)
        return t.text == u')' || t.text == u';' || t.text == u',';
    for (const char *word :
         {"AND", "OR", "ORDER", "GROUP", "LIMIT", "HAVING", "UNION", "THEN", "WHEN", "ELSE", "END"})
        if (isWord(t, word))
            return true;
    return false;
}

bool isPlainName(QStringView inner)
{
    // The first character must be an ASCII letter or "_", and the loop below allows only ASCII
    // letters, digits and "_": [Order Date] with its space is quoted, not bared.
    if (inner.isEmpty() || !isWordStart(inner.front().unicode()) || inner.front().unicode() >= 0x80)
        return false;
    for (const QChar c : inner)
        if (!(c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// Whether the token at k follows AS: an alias of a result column, which keeps
// its spelling, as it is shown (the headings of a report's tables).
bool namesAlias(const QList<SqlToken> &tokens, qsizetype k)
{
    // Looks back over blanks and comments to the previous significant token only.
    for (qsizetype j = k - 1; j >= 0; --j)
        if (isSignificant(tokens[j]))
            return isWord(tokens[j], "AS");
    return false;
}

} // namespace

QString translateSql(QStringView sql, const SqlTranslationRules &rules)
{
    const QList<SqlToken> tokens = tokenizeSql(sql);
    // Decided once, on the untranslated tokens, before anything is emitted.
    const bool returning = insertsInto(tokens, rules.returningTables);

    qsizetype trailingSemicolon = -1;
    if (rules.dropTrailingSemicolon) {
        // Scans back over blanks and comments; the ";" is recorded only if it is the last
        // significant token.
        for (qsizetype k = tokens.size() - 1; k >= 0; --k) {
            const SqlToken &t = tokens[k];
            if (t.kind == SqlToken::Whitespace || t.kind == SqlToken::LineComment ||
                t.kind == SqlToken::BlockComment)
                continue;
            if (t.kind == SqlToken::Symbol && t.text == u';')
                trailingSemicolon = k;
            break;
        }
    }

    QString out;
    out.reserve(sql.size() + 16);
    // Whether the previous emitted text was a replacement, so the glue check covers both sides of
    // each change.
    bool lastChanged = false;
    // Index of the pattern token after which " ESCAPE ''" is written, or -1.
    qsizetype likeEscapeAfter = -1;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const SqlToken &t = tokens[k];
        QString replacement;
        bool changed = false;
        switch (t.kind) {
        case SqlToken::DoubleQuoted:
            // An unterminated literal passes through unchanged, so the engine reports it.
            if (!t.unterminated) {
                replacement = doubleQuotedToSingle(t.text);
                changed = true;
            }
            break;
        case SqlToken::Bracketed:
            if (!t.unterminated) {
                const QStringView inner = t.text.sliced(1, t.text.size() - 2);
                // With postgresql rules, [ID] becomes ID, but "AS [Total]" keeps "Total" quoted
                // and its spelling.
                replacement = rules.bareBracketedNames && isPlainName(inner) && !namesAlias(tokens, k)
                                  ? inner.toString()
                                  : bracketedToQuoted(t.text, rules.identifierQuote);
                changed = true;
            }
            break;
        case SqlToken::Variable:
            if (!rules.identityExpression.isEmpty() &&
                t.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
                replacement = rules.identityExpression;
                changed = true;
            }
            break;
        case SqlToken::Word:
            if (!rules.likeOperator.isEmpty() && isWord(t, "LIKE")) {
                replacement = rules.likeOperator;
                changed = true;
                // "name LIKE :p AND" becomes "name ILIKE :p ESCAPE '' AND".
                if (likePatternIsOnePiece(tokens, k))
                    likeEscapeAfter = nextSignificant(tokens, k + 1);
                // A LIKE is never also looked up as a function name.
                break;
            }
            if (!rules.functionRenames.isEmpty()) {
                qsizetype j = k + 1;
                // Only whitespace may separate the name from "("; a comment between them prevents
                // the rename.
                while (j < tokens.size() && tokens[j].kind == SqlToken::Whitespace)
                    ++j;
                if (j < tokens.size() && tokens[j].kind == SqlToken::Symbol && tokens[j].text == u'(') {
                    // The lookup is in upper case, so "ucase(" becomes "UPPER(".
                    const auto it = rules.functionRenames.constFind(t.text.toString().toUpper());
                    if (it != rules.functionRenames.constEnd()) {
                        replacement = it.value();
                        changed = true;
                    }
                }
            }
            break;
        case SqlToken::Symbol:
            // A changed token with an empty replacement is how the final ";" is dropped.
            changed = k == trailingSemicolon;
            break;
        default:
            break;
        }

        const QStringView text = changed ? QStringView(replacement) : t.text;
        // Nothing is written, but the change is carried forward so the next token is still checked
        // for gluing.
        if (text.isEmpty()) {
            lastChanged = lastChanged || changed;
            continue;
        }
        // Spaces are added only next to a change, so untouched text stays exactly as it was:
        // "SELECT [ID]FROM t" becomes "SELECT ID FROM t".
        if ((changed || lastChanged) && !out.isEmpty() && wouldGlue(out.back(), text.front()))
            out += u' ';
        out += text;
        lastChanged = changed;
        // Marked as a change, so a following token that would fuse with the closing quote gets a
        // space.
        if (k == likeEscapeAfter) {
            out += QLatin1String(" ESCAPE ''");
            lastChanged = true;
        }
    }
    if (returning) {
        // Before trailing blanks and comments, which the dropped ";" left.
        qsizetype end = out.size();
        // The end of the text without trailing blanks, which is where the clause goes.
        while (end > 0 && isSpaceChar(out[end - 1].unicode()))
            --end;
        bool endsInComment = false;
        // Walks back over the trailing blanks, comments and the dropped ";"; a trailing line
        // comment would swallow the clause.
        for (qsizetype k = tokens.size() - 1; k >= 0 && (!isSignificant(tokens[k]) || k == trailingSemicolon);
             --k)
            endsInComment = endsInComment || tokens[k].kind == SqlToken::LineComment ||
                            tokens[k].kind == SqlToken::BlockComment;
        // "VALUES (1); -- done" ends as "VALUES (1) -- done" plus a new line with "RETURNING ID";
        // without a comment, "VALUES (1);\n" becomes "VALUES (1) RETURNING ID\n".
        if (endsInComment)
            out += u'\n' + rules.returningClause.trimmed();
        else
            out.insert(end, rules.returningClause);
    }
    return out;
}
