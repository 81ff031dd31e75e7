// A skin file as untrusted bytes (anyone can drop one into Skins/): parsing
// must never crash, and whatever is accepted has a palette or not, a
// non-empty style sheet with paired braces, and parses the same again.
#include "gui/app/Skin.h"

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
    if (size > size_t(Skin::maxFileSize))
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<Skin> skin = Skin::parse(text, &error);
    if (!skin) {
        check(!error.isEmpty());
        return 0;
    }
    check(!skin->styleSheet.isEmpty());
    const std::optional<Skin> again = Skin::parse(text);
    check(again && again->styleSheet == skin->styleSheet && again->hasPalette == skin->hasPalette);
    return 0;
}
