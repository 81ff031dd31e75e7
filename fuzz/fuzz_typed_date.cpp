// Text typed into a date field, or given as a date option on the command
// line: reading must never crash, a date read is a real day between years 1
// and 9999, and its shown form reads back as the same day.
#include "core/dates/TypedDate.h"

#include <QString>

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
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QDate today : {QDate(2024, 6, 1), QDate(1999, 12, 31), QDate(9999, 1, 1)}) {
        const QDate date = TypedDate::parse(text, today);
        if (!date.isValid())
            continue;
        check(date.year() >= 1 && date.year() <= 9999);
        const QString shown = TypedDate::format(date);
        check(shown.size() == 10);
        check(TypedDate::parse(shown, today) == date);
    }
    return 0;
}
