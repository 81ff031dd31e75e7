/*
 * Finds the first argument after the program name whose bytes do not survive a round trip through
 * the local 8-bit encoding, and returns the path-not-text message for it. The argument is shown
 * with its valid UTF-8 sequences as text and each other byte as \xHH.
 */
#include "core/platform/ArgumentText.h"

#include "core/db/Messages.h"

#include <QByteArray>

namespace {

// The argument as far as it is text, each byte that is not shown as \xHH.
QString shown(const QByteArray &raw)
{
    QString out;
    qsizetype i = 0;
    while (i < raw.size()) {
        const auto lead = uchar(raw.at(i));
        // For example, lead byte 0xC3 gives 2, while a continuation byte such as 0xA9 gives 0.
        const int length = lead < 0x80             ? 1
                           : (lead & 0xE0) == 0xC0 ? 2
                           : (lead & 0xF0) == 0xE0 ? 3
                           : (lead & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (length > 0 && i + length <= raw.size()) {
            const QByteArray piece = raw.mid(i, length);
            const QString text = QString::fromUtf8(piece);
            // fromUtf8 turns a bad sequence into U+FFFD, so only a byte-exact round trip counts as
            // text.
            if (text.toUtf8() == piece) {
                out += text;
                i += length;
                continue;
            }
        }
        // A rejected sequence emits just its lead byte, so 0xA9 shows as \xA9 and scanning resumes
        // at the next byte.
        out +=
            QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return out;
}

} // namespace

QString UndecodableArgumentMessage(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        if (QString::fromLocal8Bit(raw).toLocal8Bit() != raw)
            return DbMessages::pathNotText(shown(raw));
    }
    return {};
}
