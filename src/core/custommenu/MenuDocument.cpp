/*
 * Reads and writes the XML files behind custom menus. Loading runs loadFile, then parse, then
 * decode: the bytes become text by their byte order mark or declared encoding, and a streaming
 * reader then walks the root, Item and field elements into entries. Saving runs saveFile, then
 * serialize, which writes windows-1252 through encodeEscaped. When those bytes would pass decode's
 * UTF-8 test, serialize writes the text again with every non-ASCII character as a reference.
 * m_entries is the only state; the editing calls change it in place, and keepAside copies a file
 * to a new backup name.
 */
#include "core/custommenu/MenuDocument.h"

#include "core/Error.h"
#include "core/custommenu/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// windows-1252 at 0x80..0x9F; 0 where the code page defines nothing (those
// bytes read as the C1 character of the same number, as Windows reads them).
constexpr char16_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString decodeCp1252(const QByteArray &data)
{
    QString out;
    out.reserve(data.size());
    for (char byte : data) {
        const uchar b = uchar(byte);
        // Bytes 0x80..0x9F that have a table entry take it; every other byte, including those in a
        // zero slot, becomes the code point of the same number, so 0xE9 reads as U+00E9.
        if (b >= 0x80 && b <= 0x9F && cp1252High[b - 0x80])
            out += QChar(cp1252High[b - 0x80]);
        else
            out += QChar(char16_t(b));
    }
    return out;
}

// The windows-1252 byte of a character, or -1.
int cp1252Byte(char32_t c)
{
    // ASCII and U+00A0..U+00FF map to the byte of the same number, so U+00E9 gives 0xE9; any other
    // character is looked up in the table, and a match at index i gives 0x80 + i.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i) {
        if (cp1252High[i] && cp1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool hasHighBytes(const QByteArray &data)
{
    for (char byte : data) {
        if (uchar(byte) >= 0x80)
            return true;
    }
    return false;
}

bool decodeUtf8(const QByteArray &data, QString &text)
{
    // The whole buffer is decoded in one stateless pass. hasError() reports any malformed
    // sequence, yet text is still assigned, so every caller overwrites or clears it on failure.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(data);
    text = decoded;
    return !decoder.hasError();
}

// The encoding named by the XML declaration, lower case; empty when none.
QString declaredEncoding(const QByteArray &data)
{
    if (!data.startsWith("<?xml"))
        return QString();
    const qsizetype end = data.indexOf("?>");
    // A declaration counts only when its "?>" starts within the first 256 bytes; otherwise the
    // file is treated as having no declaration.
    if (end < 0 || end > 256)
        return QString();
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]*)[\"']"));
    // Reading the bytes as Latin-1 is enough because the pattern accepts only ASCII name
    // characters; encoding='UTF-8' gives "utf-8".
    const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(data.left(end)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool isWesternName(const QString &encoding)
{
    static const QStringList names = {
        QStringLiteral("windows-1252"), QStringLiteral("cp1252"), QStringLiteral("iso-8859-1"),
        QStringLiteral("iso8859-1"),    QStringLiteral("latin1"), QStringLiteral("iso_8859-1"),
        QStringLiteral("us-ascii"),     QStringLiteral("ascii"),  QStringLiteral("x-cp1252"),
    };
    return names.contains(encoding);
}

// The single-byte code pages Qt decodes that a menu file may declare
// (ISO 8859-x, windows-125x), by the name Qt knows them; empty for others.
QString singleByteEncoding(const QString &encoding)
{
    static const QRegularExpression iso(QStringLiteral("^iso[-_]?8859[-_]([0-9]{1,2})$"));
    static const QRegularExpression windows(QStringLiteral("^(?:windows-|x-cp|cp)(125[0-8])$"));
    QRegularExpressionMatch m = iso.match(encoding);
    if (m.hasMatch()) {
        const int part = m.captured(1).toInt();
        // Only parts 1 to 16, without 12: "iso_8859-15" gives "ISO-8859-15", while "iso8859-12"
        // gives an empty name.
        return part >= 1 && part <= 16 && part != 12 ? QStringLiteral("ISO-8859-%1").arg(part) : QString();
    }
    m = windows.match(encoding);
    // "cp1251" gives "windows-1251"; only 1250..1258 are accepted, so "windows-1259" gives an
    // empty name.
    return m.hasMatch() ? QStringLiteral("windows-") + m.captured(1) : QString();
}

} // namespace

QString MenuDocument::menusFolder(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QStringLiteral("Menus"));
}

QString MenuDocument::menuFilePath(const QString &settingsFolder, const QString &menuName)
{
    return QDir(menusFolder(settingsFolder)).filePath(menuName + QStringLiteral(".XML"));
}

bool MenuDocument::decode(const QByteArray &data, QString &text, QString *reason)
{
    // Every rejection clears text and fills reason only when the caller passed one.
    auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        text.clear();
        return false;
    };
    // A UTF-8 byte order mark takes precedence over any declaration, and its three bytes are
    // dropped before decoding.
    if (data.startsWith("\xEF\xBB\xBF")) {
        if (!decodeUtf8(data.mid(3), text))
            return fail(CustomMenuMessages::notWellFormed(QStringLiteral("the text is not valid UTF-8")));
        return true;
    }
    // UTF-16 is recognised only by its byte order mark; a file that only declares UTF-16 reaches
    // unknownEncoding at the end.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(data.mid(2));
        text = decoded;
        if (decoder.hasError())
            return fail(CustomMenuMessages::notWellFormed(QStringLiteral("the text is not valid UTF-16")));
        return true;
    }
    const QString encoding = declaredEncoding(data);
    if (encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8")) {
        if (!decodeUtf8(data, text))
            return fail(CustomMenuMessages::notWellFormed(QStringLiteral("the text is not valid UTF-8")));
        return true;
    }
    if (encoding.isEmpty() || isWesternName(encoding)) {
        // UTF-8 with non-ASCII text is almost never valid windows-1252 text
        // by chance: such a file was written by another program in UTF-8.
        // Without a declaration XML means UTF-8; a hand-written file in the
        // code page still reads.
        if (hasHighBytes(data) && decodeUtf8(data, text))
            return true;
        // Decoding windows-1252 cannot fail, so every undeclared or Western-declared file that is
        // not valid UTF-8 still reads; files declared ISO-8859-1 or ASCII go through the same
        // table.
        text = decodeCp1252(data);
        return true;
    }
    const QString single = singleByteEncoding(encoding);
    if (!single.isEmpty()) {
        QStringDecoder decoder(single.toLatin1().constData(), QStringDecoder::Flag::Stateless);
        // A name this Qt build cannot decode leaves the decoder invalid and falls through to
        // unknownEncoding.
        if (decoder.isValid()) {
            const QString decoded = decoder.decode(data);
            text = decoded;
            if (decoder.hasError())
                return fail(CustomMenuMessages::notWellFormed(
                    QStringLiteral("the text is not valid %1").arg(single)));
            return true;
        }
    }
    return fail(CustomMenuMessages::unknownEncoding(encoding));
}

QString MenuDocument::keepAside(const QString &fileName)
{
    // The first free name: an earlier copy is never replaced.
    const QString base = fileName + QStringLiteral(".bak");
    for (int n = 1; n <= 1000; ++n) {
        const QString copy = n == 1 ? base : base + QString::number(n);
        if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
            continue;
        QFile source(fileName);
        // QFile::copy never replaces an existing file.
        if (source.copy(copy))
            return copy;
        // When the copy failed but the name now exists, the next name is tried; any other failure
        // is raised at once.
        if (!QFileInfo::exists(copy))
            throw PctError(CustomMenuMessages::cannotKeep(fileName, copy, source.errorString()),
                           ErrorType::os());
    }
    throw PctError(CustomMenuMessages::cannotKeep(fileName, base, QStringLiteral("no free name")),
                   ErrorType::os());
}

bool MenuDocument::parse(const QByteArray &data, QString *reason)
{
    // Clearing first means any rejection leaves an empty document; the parsed entries replace it
    // only after every check has passed.
    m_entries.clear();
    auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // loadFile reads one byte past the limit, so a longer file arrives here as maxFileSize + 1
    // bytes and is rejected.
    if (data.size() > maxFileSize)
        return fail(CustomMenuMessages::tooLarge(maxFileSize));

    QString text;
    if (!decode(data, text, reason))
        return false;

    QVector<Entry> entries;
    // Fed as text, the reader keeps to it whatever the declaration says.
    QXmlStreamReader xml(text);
    // No DTD is accepted, so nothing is ever expanded; a second fence.
    xml.setEntityExpansionLimit(0);

    // Depth 1 is the root, 2 an entry, and 3 one of its fields; any element at depth 2 becomes an
    // entry, whatever its name, and deeper elements count toward maxDepth without their text being
    // collected.
    int depth = 0;
    bool sawRoot = false;
    QString field; // the child element of an entry being read
    QString fieldText;

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return fail(CustomMenuMessages::declarations());
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth > maxDepth)
                return fail(CustomMenuMessages::tooDeep());
            if (depth == 1) {
                // A second element at depth 1 is rejected just like a root with the wrong name.
                if (sawRoot || xml.name() != rootName())
                    return fail(CustomMenuMessages::wrongRoot());
                sawRoot = true;
            } else if (depth == 2) {
                if (entries.size() >= maxEntries)
                    return fail(CustomMenuMessages::tooManyEntries(maxEntries));
                Entry entry;
                // A missing Caption reads as empty, and ImageIndex starts at 0 instead of
                // TMenuItemRec's -1, so a caption-only entry equals what appendNew makes.
                entry.item.Caption = xml.attributes().value(QLatin1String("Caption")).toString();
                entry.item.ImageIndex = 0;
                entries.append(entry);
            } else if (depth == 3) {
                field = xml.name().toString();
                fieldText.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 3) {
                // An entry always exists here, because depth 3 is reached only inside a depth-2
                // element, and that element appended one.
                TMenuItemRec &item = entries.last().item;
                bool known = true;
                if (field == QLatin1String("Action"))
                    item.Action = fieldText;
                else if (field == QLatin1String("FileName"))
                    item.FileName = fieldText;
                else if (field == QLatin1String("Parameters"))
                    item.Parameters = fieldText;
                else if (field == QLatin1String("Directory"))
                    item.Directory = fieldText;
                else if (field == QLatin1String("ImageIndex"))
                    item.ImageIndex = fieldText.trimmed().toInt(); // 0 when not a number
                else
                    known = false;
                // Only a known field marks details, so an Item holding only unknown children is
                // saved back with its caption alone and those children dropped.
                if (known)
                    entries.last().hasDetails = true;
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth == 3)
                fieldText += xml.text();
            break;
        default:
            break;
        }
    }
    // The reader also stops on errors such as a premature end, so a truncated file is rejected
    // here.
    if (xml.hasError())
        return fail(CustomMenuMessages::notWellFormed(xml.errorString()));
    if (!sawRoot)
        return fail(CustomMenuMessages::wrongRoot());
    m_entries = std::move(entries);
    return true;
}

bool MenuDocument::loadFile(const QString &fileName, QString *reason)
{
    // A missing file succeeds with an empty document; an unreadable one fails with the reason.
    m_entries.clear();
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = CustomMenuMessages::unreadable(file.errorString());
        return false;
    }
    // One byte past the limit tells a big file from one at the limit without
    // trusting the size the file system reports.
    const QByteArray data = file.read(maxFileSize + 1);
    return parse(data, reason);
}

QByteArray MenuDocument::encodeEscaped(const QString &text, bool attribute, bool asciiOnly)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text.at(i).unicode();
        // A valid surrogate pair becomes one code point and uses up both units; a lone surrogate
        // is dropped.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            continue;
        }
        // Characters that XML 1.0 cannot carry, such as U+0001, are dropped instead of referenced,
        // since even a reference to them is not well formed.
        if (!isXmlChar(c))
            continue;
        switch (c) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '"':
            out += attribute ? "&quot;" : "\"";
            continue;
        // A carriage return is always a reference, since parsers turn a raw one into a line feed;
        // in attributes, line feeds and tabs are references too, because attribute normalisation
        // turns them into spaces.
        case '\r':
            out += "&#13;";
            continue;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            continue;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            continue;
        default:
            break;
        }
        // U+00E9 becomes byte 0xE9, or "&#233;" with asciiOnly; U+4E2D has no byte and becomes
        // "&#20013;"; U+0081 becomes "&#129;".
        const int byte = cp1252Byte(c);
        // The C1 characters the code page leaves undefined go out as references too.
        if (byte >= 0 && !(c >= 0x80 && c <= 0x9F) && (byte < 0x80 || !asciiOnly))
            out += char(byte);
        else
            out += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    return out;
}

QByteArray MenuDocument::serialize() const
{
    const QByteArray out = serialize(false);
    // Code-page text that happens to read as UTF-8 ("Ã©") would come back as
    // other characters; such a file spells everything beyond ASCII out.
    QString ignored;
    // decode() reads a windows-1252-declared file as UTF-8 whenever its high bytes form valid
    // UTF-8, so such output is rebuilt; the ASCII-only pass has no high bytes and reads back
    // through the code page.
    if (hasHighBytes(out) && decodeUtf8(out, ignored))
        return serialize(true);
    return out;
}

QByteArray MenuDocument::serialize(bool asciiOnly) const
{
    // The declaration always names windows-1252 to match encodeEscaped's output, and every line
    // ends in CRLF.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";
    // An empty document is written as a self-closing root, which parse() accepts as zero entries.
    if (m_entries.isEmpty()) {
        out += "<Menu/>\r\n";
        return out;
    }
    out += "<Menu>\r\n";
    auto child = [&out, asciiOnly](const char *name, const QString &value) {
        out += "    <";
        out += name;
        // An empty field is written as an empty element, which parse() reads back as empty text.
        if (value.isEmpty()) {
            out += "/>\r\n";
            return;
        }
        out += '>';
        out += encodeEscaped(value, false, asciiOnly);
        out += "</";
        out += name;
        out += ">\r\n";
    };
    for (const Entry &entry : m_entries) {
        out += "  <Item Caption=\"" + encodeEscaped(entry.item.Caption, true, asciiOnly) + '"';
        // An entry that was never committed keeps only its caption, so a file that is loaded and
        // saved unchanged keeps its shape.
        if (!entry.hasDetails) {
            out += "/>\r\n";
            continue;
        }
        out += ">\r\n";
        child("Action", entry.item.Action);
        child("FileName", entry.item.FileName);
        child("Parameters", entry.item.Parameters);
        child("Directory", entry.item.Directory);
        // ImageIndex is always written as a number, so a committed entry always has all five
        // children.
        child("ImageIndex", QString::number(entry.item.ImageIndex));
        out += "  </Item>\r\n";
    }
    out += "</Menu>\r\n";
    return out;
}

void MenuDocument::saveFile(const QString &fileName) const
{
    // The result of mkpath is not checked; a folder that is still missing shows up as the open
    // failure below.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    const QByteArray data = serialize();
    // QSaveFile replaces the target only on commit, so a failure at any step leaves the existing
    // file as it was; the error carries QSaveFile's message.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw PctError(CustomMenuMessages::cannotWrite(fileName, file.errorString()), ErrorType::os());
}

void MenuDocument::appendNew(const QString &caption)
{
    Entry entry;
    entry.item.Caption = caption;
    entry.item.ImageIndex = 0;
    m_entries.append(entry);
}

void MenuDocument::remove(int index)
{
    m_entries.removeAt(index);
}

void MenuDocument::swap(int a, int b)
{
    m_entries.swapItemsAt(a, b);
}

void MenuDocument::commit(int index, const TMenuItemRec &item)
{
    // The index must be in range; once committed, the entry is written with its five children from
    // then on.
    Entry &entry = m_entries[index];
    entry.item = item;
    entry.hasDetails = true;
}
