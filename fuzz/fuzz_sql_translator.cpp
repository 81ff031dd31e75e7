// libFuzzer target for the SQL dialect translator: register SQL texts come from
// upgrade scripts and user-typed values, so the tokenizer must take anything.
#include "core/db/SqlTranslator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

QString unquote(QStringView text, QChar quote)
{
    QString value = text.sliced(1, text.size() - 2).toString();
    value.replace(QString(2, quote), QString(quote));
    return value;
}

// String literal values and quoted identifiers, in order: what translation
// must carry over whatever spelling it gives them.
struct Meaning
{
    QStringList strings;
    QStringList identifiers;
    bool operator==(const Meaning &o) const { return strings == o.strings && identifiers == o.identifiers; }
};

Meaning registerMeaning(const QList<SqlToken> &tokens)
{
    Meaning m;
    for (const SqlToken &t : tokens) {
        if (t.unterminated)
            continue;
        if (t.kind == SqlToken::SingleQuoted)
            m.strings << unquote(t.text, u'\'');
        else if (t.kind == SqlToken::DoubleQuoted)
            m.strings << unquote(t.text, u'"');
        else if (t.kind == SqlToken::Bracketed)
            m.identifiers << t.text.sliced(1, t.text.size() - 2).toString();
    }
    return m;
}

Meaning sqliteMeaning(const QList<SqlToken> &tokens)
{
    Meaning m;
    for (const SqlToken &t : tokens) {
        if (t.unterminated)
            continue;
        if (t.kind == SqlToken::SingleQuoted)
            m.strings << unquote(t.text, u'\'');
        else if (t.kind == SqlToken::DoubleQuoted)
            m.identifiers << unquote(t.text, u'"');
    }
    return m;
}

void exercise(const QString &sql)
{
    const QList<SqlToken> tokens = tokenizeSql(sql);
    qsizetype pos = 0;
    for (const SqlToken &t : tokens) {
        require(!t.text.isEmpty(), "empty token");
        require(t.text.data() == sql.constData() + pos, "token not contiguous with the previous one");
        pos += t.text.size();
    }
    require(pos == sql.size(), "tokens do not cover the input");

    const QString out = translateSql(sql, SqlTranslationRules::sqlite());
    if (!sql.contains(u'"') && !sql.contains(u'[') && !sql.contains(QLatin1String("@@")) &&
        !sql.contains(u';'))
        require(out == sql, "text with nothing to translate was changed");

    require(sqlParameterNames(out) == sqlParameterNames(sql), "parameters changed");

    // An unterminated token swallows the rest, so only compare when all close.
    const QList<SqlToken> outTokens = tokenizeSql(out);
    if (tokens.isEmpty() || !tokens.last().unterminated)
        require(registerMeaning(tokens) == sqliteMeaning(outTokens), "literal or identifier changed");

    SqlTranslationRules other;
    other.identifierQuote = u'`';
    other.dropTrailingSemicolon = false;
    other.functionRenames.insert(QStringLiteral("UCASE"), QStringLiteral("UPPER"));
    (void)translateSql(sql, other);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *chars = reinterpret_cast<const char *>(data);
    exercise(QString::fromUtf8(chars, qsizetype(size)));
    // The same bytes as UTF-16 reach lone surrogates and other odd code units.
    exercise(QString(reinterpret_cast<const QChar *>(chars), qsizetype(size / 2)));
    return 0;
}
