/*
 * Keeps a SID as raw bytes and reads the header and sub-authorities straight from them, converting
 * to and from the S-1-... text. Building a SID from numbers writes a well-formed buffer, but
 * fromBytes accepts any bytes, so isValid guards the text conversion. The text parser checks each
 * dash-separated field with small digit parsers that bound the value as they go. Any deviation
 * raises the same OS-typed error.
 */
#include "core/access/Sid.h"

#include "core/Error.h"

#include <QStringView>
#include <QtEndian>

namespace {

// The revision byte, the count byte and six authority bytes come before the sub-authorities.
constexpr int HeaderSize = 8;
constexpr quint8 Revision = 1;

[[noreturn]] void invalidSidText()
{
    // The platform's wording for a malformed SID (error 1337).
    throw PctError(QStringLiteral("The security ID structure is invalid."), ErrorType::os());
}

// Decimal digits only (no sign, no blanks), at most `limit`.
bool parseDecimal(QStringView digits, quint64 limit, quint64 &value)
{
    if (digits.isEmpty())
        return false;
    value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Example: with a limit of 255, "256" reaches 256 on its third digit and fails, while
        // "0255" passes because leading zeros keep the value small.
        value = value * 10 + quint64(c.unicode() - '0');
        if (value > limit) // checked per digit, so the product never overflows
            return false;
    }
    return true;
}

bool parseHexAuthority(QStringView digits, quint64 &value)
{
    // Exactly twelve hex digits make 48 bits, so the value never exceeds MaxAuthority and needs no
    // limit check; the caller has already cut off "0x".
    if (digits.size() != 12)
        return false;
    value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else
            return false;
        value = (value << 4) | quint64(d);
    }
    return true;
}

} // namespace

Sid::Sid(quint64 authority, const QList<quint32> &subAuthorities)
{
    const int count = int(subAuthorities.size());
    m_bytes.resize(HeaderSize + 4 * count);
    auto *p = reinterpret_cast<uchar *>(m_bytes.data());
    p[0] = Revision;
    // The count byte saturates at 255, and any count above MaxSubAuthorities leaves the structure
    // invalid.
    p[1] = uchar(qMin(count, 255));
    // The authority is stored most significant byte first, so authority 5 becomes the bytes 0, 0,
    // 0, 0, 0, 5.
    for (int i = 0; i < 6; ++i)
        p[2 + i] = uchar(authority >> (8 * (5 - i)));
    for (int i = 0; i < count; ++i)
        qToLittleEndian<quint32>(subAuthorities.at(i), p + HeaderSize + qsizetype(4) * i);
}

Sid Sid::fromBytes(const QByteArray &bytes)
{
    Sid sid;
    sid.m_bytes = bytes;
    return sid;
}

bool Sid::isValid() const
{
    // A buffer too short for the header is invalid before its revision or count are read.
    if (m_bytes.size() < HeaderSize)
        return false;
    const int count = subAuthorityCount();
    // Trailing bytes beyond the count are allowed; only too few bytes for the count make the SID
    // invalid.
    return revision() == Revision && count <= MaxSubAuthorities && m_bytes.size() >= HeaderSize + 4 * count;
}

quint8 Sid::revision() const
{
    // An empty buffer reads as revision 0 and a buffer under 2 bytes as count 0, so these
    // accessors never index past the end.
    return m_bytes.isEmpty() ? 0 : quint8(m_bytes.at(0));
}

int Sid::subAuthorityCount() const
{
    return m_bytes.size() < 2 ? 0 : quint8(m_bytes.at(1));
}

quint64 Sid::identifierAuthority() const
{
    quint64 value = 0;
    // Only the bytes that exist are read, so a short buffer gives a partial value instead of
    // reading out of range.
    for (int i = 0; i < 6 && 2 + i < m_bytes.size(); ++i)
        value = (value << 8) | quint8(m_bytes.at(2 + i));
    return value;
}

quint32 Sid::subAuthority(int index) const
{
    const int offset = HeaderSize + 4 * index;
    Q_ASSERT(index >= 0 && offset + 4 <= m_bytes.size());
    return qFromLittleEndian<quint32>(m_bytes.constData() + offset);
}

QList<quint32> Sid::subAuthorities() const
{
    QList<quint32> result;
    const int count = subAuthorityCount();
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(subAuthority(i));
    return result;
}

QByteArray Sid::bytes() const
{
    // A caller's buffer may be longer than the structure; the rest is not part of it.
    if (isValid())
        return m_bytes.left(HeaderSize + 4 * subAuthorityCount());
    // An invalid SID returns its raw buffer unchanged, so equality compares raw bytes for such
    // SIDs.
    return m_bytes;
}

QString SIDToString(const Sid &sid)
{
    if (!sid.isValid())
        throw PctError(QStringLiteral("SID is not valid"), ErrorType::general());
    // isValid has required revision 1, so the prefix is fixed; for example, authority 22 with
    // sub-authorities 1 and 1000 gives "S-1-22-1-1000".
    QString text = QStringLiteral("S-1-") + QString::number(sid.identifierAuthority());
    for (int i = 0; i < sid.subAuthorityCount(); ++i)
        text += QLatin1Char('-') + QString::number(sid.subAuthority(i));
    return text;
}

Sid StringToSID(const QString &text)
{
    // A doubled or trailing dash leaves an empty part, which parseDecimal rejects.
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('-'));
    // "S", revision, authority, then the sub-authorities.
    if (parts.size() < 3 || parts.size() > 3 + Sid::MaxSubAuthorities)
        invalidSidText();
    if (parts.at(0).compare(QLatin1String("S"), Qt::CaseInsensitive) != 0)
        invalidSidText();

    quint64 revision = 0;
    // The revision is bounded by 255 first, so a huge number fails as invalid text rather than
    // overflowing.
    if (!parseDecimal(parts.at(1), 255, revision) || revision != Revision)
        invalidSidText();

    quint64 authority = 0;
    const QStringView auth = parts.at(2);
    // Example: "0x000000000016" reads as 22 through the hex path, and "22" reads as 22 through the
    // decimal path, bounded by MaxAuthority.
    const bool hex = auth.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    if (hex ? !parseHexAuthority(auth.mid(2), authority) : !parseDecimal(auth, Sid::MaxAuthority, authority))
        invalidSidText();

    QList<quint32> subs;
    subs.reserve(parts.size() - 3);
    for (qsizetype i = 3; i < parts.size(); ++i) {
        quint64 value = 0;
        // Each sub-authority must fit in 32 bits, so "4294967296" fails.
        if (!parseDecimal(parts.at(i), 0xFFFFFFFFu, value))
            invalidSidText();
        subs.append(quint32(value));
    }
    return Sid(authority, subs);
}

QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to U+0020 is trimmed, including tab, CR, LF and NUL, but other Unicode
    // spaces are kept.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}
