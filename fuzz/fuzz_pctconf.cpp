// pctconf.xml as untrusted bytes: reading must never crash, a rejected file
// must leave nothing behind, and whatever is accepted must survive a rewrite
// unchanged.
#include "core/prefs/PctConfStorage.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool writableAsXml(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF || c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString general = QStringLiteral("GeneralSettings");
    const QString skin = QStringLiteral("SkinName");

    PctConfStorage storage;
    if (!storage.parse(bytes)) {
        check(storage.sections().isEmpty());
        check(storage.readString(general, skin, QStringLiteral("Blue")) == QStringLiteral("Blue"));
        return 0;
    }
    storage.readString(general, skin, QString());
    storage.readBool(QStringLiteral("MainColumns"), QStringLiteral("ID"), false);

    // What was accepted is written and read back as the same document.
    const QByteArray written = storage.serialize();
    PctConfStorage reread;
    check(reread.parse(written));
    check(reread == storage);
    check(reread.serialize() == written);

    // Values stored over it round-trip, escaping included.
    const QString value = QString::fromUtf8(bytes.left(256));
    check(PctConfStorage::unescapeString(PctConfStorage::escapeString(value)) == value);
    reread.writeString(general, skin, value);
    reread.writeBool(QStringLiteral("MainColumns"), QStringLiteral("ID"), size % 2 == 0);
    PctConfStorage third;
    check(third.parse(reread.serialize()));
    if (writableAsXml(value))
        check(third.readString(general, skin, QString()) == value);
    check(third.readBool(QStringLiteral("MainColumns"), QStringLiteral("ID"), size % 2 != 0) ==
          (size % 2 == 0));
    return 0;
}
