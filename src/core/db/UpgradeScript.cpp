#include "core/db/UpgradeScript.h"

#include <QStringView>

namespace {

bool isTrimmed(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QStringView trimLine(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isTrimmed(line[begin]))
        ++begin;
    while (end > begin && isTrimmed(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin);
}

// "PROCESS;" in any letter case; ASCII only, so that no Unicode case folding
// (the long s folds to "s") turns some other line into a statement end.
bool isProcessLine(QStringView line)
{
    static constexpr char16_t keyword[] = u"process;";
    if (line.size() != 8)
        return false;
    for (qsizetype i = 0; i < 8; ++i) {
        char16_t c = line[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != keyword[i])
            return false;
    }
    return true;
}

} // namespace

QStringList parseUpgradeScript(const QString &text)
{
    QStringList statements;
    QStringList buffer;
    bool inComment = false;

    QStringView rest(text);
    // A byte-order mark left by an editor is not part of the first line.
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.sliced(1);

    const auto flush = [&] {
        if (!buffer.isEmpty())
            statements.append(buffer.join(u'\n'));
        buffer.clear();
    };

    while (!rest.isEmpty()) {
        qsizetype eol = 0;
        while (eol < rest.size() && rest[eol] != u'\n' && rest[eol] != u'\r')
            ++eol;
        const QStringView line = trimLine(rest.first(eol));
        qsizetype next = eol;
        if (next < rest.size())
            next += (rest[next] == u'\r' && next + 1 < rest.size() && rest[next + 1] == u'\n') ? 2 : 1;
        rest = rest.sliced(next);

        if (line.startsWith(QLatin1String("--")))
            continue;
        if (line.startsWith(QLatin1String("/*")) || line.startsWith(u'{'))
            inComment = true;
        if (line.endsWith(QLatin1String("*/")) || line.startsWith(u'}')) {
            inComment = false;
            continue;
        }
        if (inComment || line.isEmpty())
            continue;
        if (isProcessLine(line))
            flush();
        else
            buffer.append(line.toString());
    }
    // Every buffered line is non-empty after trimming, so a non-empty buffer is
    // never blank text.
    flush();
    return statements;
}
