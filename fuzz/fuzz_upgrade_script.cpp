// libFuzzer target for the upgrade-script parser: script files ship beside the
// executable and may be edited by hand.
#include "core/db/UpgradeScript.h"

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

bool isTrimmed(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

void exercise(const QString &script)
{
    const QStringList statements = parseUpgradeScript(script);
    for (const QString &statement : statements) {
        require(!statement.isEmpty(), "empty statement");
        for (const QString &line : statement.split(u'\n')) {
            require(!line.isEmpty(), "empty line in a statement");
            require(!isTrimmed(line.front()) && !isTrimmed(line.back()), "untrimmed line");
            require(!line.contains(u'\r'), "line break inside a line");
            require(line.toLatin1().toLower() != "process;", "PROCESS; kept");
            require(!line.startsWith(QLatin1String("--")) && !line.startsWith(QLatin1String("/*")) &&
                        !line.startsWith(u'{') && !line.startsWith(u'}') &&
                        !line.endsWith(QLatin1String("*/")),
                    "comment line kept");
        }
    }
    // The statements written back as a script, one PROCESS; each, read the same.
    QString rewritten(u'\n'); // keeps a leading U+FEFF of a line from reading as a byte-order mark
    for (const QString &statement : statements)
        rewritten += statement + QLatin1String("\nPROCESS;\n");
    require(parseUpgradeScript(rewritten) == statements, "statements do not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *chars = reinterpret_cast<const char *>(data);
    exercise(QString::fromUtf8(chars, qsizetype(size)));
    exercise(QString(reinterpret_cast<const QChar *>(chars), qsizetype(size / 2)));
    return 0;
}
