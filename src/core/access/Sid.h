#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A security identifier in its binary layout: revision byte, sub-authority
// count byte, 48-bit identifier authority (6 bytes, most significant first),
// then the sub-authorities as little-endian unsigned 32-bit numbers. SID texts
// are stored in register files shared with other machines, so the layout and
// the text rules must match byte for byte whatever the host platform.
class Sid
{
public:
    static constexpr int MaxSubAuthorities = 15;
    static constexpr quint64 MaxAuthority = (quint64(1) << 48) - 1;

    // An empty structure; not valid.
    Sid() = default;
    // Builds a revision-1 SID. The authority is cut to its low 48 bits; more than
    // MaxSubAuthorities sub-authorities give an invalid structure.
    Sid(quint64 authority, const QList<quint32> &subAuthorities);

    // Wraps raw bytes as they came from elsewhere; they may well be invalid.
    static Sid fromBytes(const QByteArray &bytes);

    // Revision 1, at most MaxSubAuthorities, and enough bytes for the count.
    bool isValid() const;

    // Accessors read the structure as it stands; call only on a valid SID.
    quint8 revision() const;
    int subAuthorityCount() const;
    quint64 identifierAuthority() const;
    quint32 subAuthority(int index) const;
    QList<quint32> subAuthorities() const;

    // The structure itself, exactly as many bytes as the count calls for when valid.
    QByteArray bytes() const;

    bool operator==(const Sid &other) const { return bytes() == other.bytes(); }
    bool operator!=(const Sid &other) const { return !(*this == other); }

private:
    QByteArray m_bytes;
};

// "S-1-<authority>-<sub>-<sub>..."; raises "SID is not valid" for an invalid structure.
QString SIDToString(const Sid &sid);

// The inverse: "S-" in either case, revision 1, the authority in decimal or as
// 0x and twelve hex digits, up to 15 decimal sub-authorities of 32 bits each.
// Anything else raises "The security ID structure is invalid.".
Sid StringToSID(const QString &text);

// Removes blanks and control characters (anything up to U+0020) at both ends, as
// account and SID texts are trimmed before use.
QString trimControls(const QString &text);
