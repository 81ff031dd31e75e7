// Dates as a shared register stores them are untrusted text: reading must
// never crash, and a date read and written again must read back the same.
#include "core/contracts/ContractList.h"
#include "core/db/DateText.h"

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

    const QDateTime stored = DateText::fromStorage(text);
    if (stored.isValid()) {
        // What the engine writes back reads as the same instant, to the second.
        const QDateTime again = DateText::fromStorage(DateText::toStorage(stored));
        check(again.isValid());
        check(again == stored.addMSecs(-stored.time().msec()));
    }

    qint64 msecs = 0;
    if (ListDate::parse(text, &msecs)) {
        const QString shown = ListDate::format(msecs);
        qint64 back = 0;
        // Shown dates are whole seconds of the fixed form; they read back exactly.
        if (msecs % 1000 == 0 && ListDate::parse(shown, &back))
            check(back == msecs);
    }
    return 0;
}
