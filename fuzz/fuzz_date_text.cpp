// Dates as a shared register stores them are untrusted text: reading must
// never crash, a date read and written again must read back the same, and
// the fast path for the stored form must agree with the general reader.
#include "core/dates/DateText.h"
#include "core/dates/DayNumber.h"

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

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Without clock changes every stored wall-clock time exists once, so the
    // two readers must give the same instant.
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QDateTime stored = DateText::fromStorage(text);
    if (stored.isValid()) {
        // What the engine writes back reads as the same instant, to the second.
        const QDateTime again = DateText::fromStorage(DateText::toStorage(stored));
        check(again.isValid());
        check(again == stored.addMSecs(-stored.time().msec()));
    }

    qint64 fast = 0;
    if (DateText::parseFixed(text, &fast)) {
        check(stored.isValid());
        check(DayNumber::msecsFromDateTime(stored) == fast);
    }

    qint64 msecs = 0;
    if (DateText::parse(text, &msecs)) {
        check(stored.isValid() && msecs == DayNumber::msecsFromDateTime(stored));
        const QString shown = DateText::format(msecs);
        qint64 back = 0;
        // Shown dates are whole seconds of the fixed form; they read back exactly.
        if (msecs % 1000 == 0 && DateText::parse(shown, &back))
            check(back == msecs);
    }
    return 0;
}
