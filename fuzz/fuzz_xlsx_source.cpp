// A workbook as untrusted bytes for the import: the zip package and its XML
// parts must never crash the reader or run past its limits; a refused file
// says why.
#include "core/Error.h"
#include "core/import/XlsxSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader takes a file, as the import hands it one.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.xlsx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    try {
        const SourceTable table = XlsxSource::readFile(path);
        check(table.rows.size() == table.rowNumbers.size());
    } catch (const PctError &e) {
        check(!e.message().isEmpty());
    }
    // The preview's reading of the first rows, which looks for what follows them.
    try {
        const SourceTable head = XlsxSource::readFile(path, {}, 2);
        check(head.rows.size() <= 2 && head.rows.size() == head.rowNumbers.size());
    } catch (const PctError &e) {
        check(!e.message().isEmpty());
    }
    return 0;
}
