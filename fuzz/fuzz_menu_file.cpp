// A custom-menu file as untrusted bytes: reading must never crash, a rejected
// file must leave an empty menu, and whatever is accepted must survive a
// rewrite unchanged.
#include "core/custommenu/MenuDocument.h"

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
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    MenuDocument doc;
    QString reason;
    if (!doc.parse(bytes, &reason)) {
        check(doc.count() == 0);
        check(!reason.isEmpty());
        return 0;
    }

    // What was accepted is written and read back as the same menu; a second
    // write gives the same bytes.
    const QByteArray written = doc.serialize();
    MenuDocument reread;
    check(reread.parse(written));
    check(reread == doc);
    const QByteArray again = reread.serialize();
    check(again == written);
    MenuDocument third;
    check(third.parse(again));
    check(third == reread);

    // Any text committed into an entry comes back, less what XML cannot carry.
    if (doc.count() > 0) {
        const QString text = QString::fromUtf8(bytes.left(256));
        TMenuItemRec item{text, text, text, text, text, int(size)};
        reread.commit(0, item);
        MenuDocument fourth;
        check(fourth.parse(reread.serialize()));
        check(fourth.item(0).ImageIndex == int(size));
        check(fourth.item(0).FileName.size() <= text.size());
    }
    return 0;
}
