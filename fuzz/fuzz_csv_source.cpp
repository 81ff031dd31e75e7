// A CSV file as untrusted bytes for the import: reading must never crash; a
// refused file says why, and an accepted one has a row number for each row.
#include "core/Error.h"
#include "core/import/CsvSource.h"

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
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const SourceTable table = CsvSource::read(bytes, CsvSource::Options{});
        check(table.rows.size() == table.rowNumbers.size());
    } catch (const PctError &e) {
        check(!e.message().isEmpty());
    }
    try {
        CsvSource::Options firstRows;
        firstRows.maxRows = 2;
        const SourceTable head = CsvSource::read(bytes, firstRows);
        check(head.rows.size() <= 2 && head.rows.size() == head.rowNumbers.size());
    } catch (const PctError &e) {
        check(!e.message().isEmpty());
    }
    return 0;
}
