/*
 * Reads, edits and writes the pctconf.xml document held in PctConfStorage. parse walks the XML
 * with QXmlStreamReader, taking depth 1 as the root, depth 2 as sections and depth 3 as keys, and
 * leaves the document empty whenever it rejects the data. loadFile bounds the read before handing
 * the bytes to parse. serialize rebuilds the whole file from m_sections with its own escaping, and
 * saveFile writes those bytes through QSaveFile. The typed readers look keys up with findKey and
 * the writers go through keyForWrite, which checks names and creates missing sections and keys;
 * both match names after trimming and take the first match.
 */
#include "core/prefs/PctConfStorage.h"

#include "core/Error.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

// Letters or '_' only; ':' is never accepted, which is stricter than XML itself.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Conservative: a subset of XML names that every reader accepts.
bool isValidElementName(const QString &name)
{
    // Empty names and names starting with a digit, '-' or '.' fail: "1st" and "-x" are rejected,
    // "_1st" passes.
    if (name.isEmpty() || !isNameStart(name.at(0)))
        return false;
    for (QChar c : name) {
        if (!isNameChar(c))
            return false;
    }
    return true;
}

bool isXmlChar(char32_t c)
{
    // The Char ranges of XML 1.0: tab, LF, CR and everything from 0x20 up, minus the surrogate
    // block and U+FFFE/U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// XML escaping for content or attribute values. Line breaks and tabs become
// character references so the reader gives them back unchanged; characters
// XML cannot carry at all are dropped.
void appendEscaped(QString &out, const QString &text, bool attribute)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        char32_t code = c.unicode();
        // A valid surrogate pair is a code point at or above 0x10000, which XML allows, so both
        // halves are copied as they stand.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        // A lone surrogate or a control character other than tab, LF and CR is dropped, so the
        // output stays readable XML.
        if (c.isSurrogate() || !isXmlChar(code))
            continue;
        switch (code) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            // Quotes need escaping only inside the double-quoted Type attribute.
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case 0x9:
            out += QLatin1String("&#9;");
            break;
        case 0xA:
            out += QLatin1String("&#10;");
            break;
        case 0xD:
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
}

int hexValue(QChar c)
{
    // -1 marks a character that is no hex digit; both letter cases count.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool sameName(const QString &a, const QString &b)
{
    // " Skin " and "Skin" name the same section or key.
    return a.trimmed() == b.trimmed();
}

} // namespace

QString PctConfStorage::escapeString(const QString &value)
{
    // Each escaped character becomes '%' and two lowercase hex digits of its UTF-16 code: newline
    // gives "%0a", '"' gives "%22", '%' gives "%25". Every escaped code is below 0x100, so two
    // digits always suffice.
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 32 || u == '"' || u == '%') {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[u >> 4]);
            out += QLatin1Char(hex[u & 0xF]);
        } else {
            out += c;
        }
    }
    return out;
}

QString PctConfStorage::unescapeString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // The bound makes sure both digits exist: a trailing "50%" or "%4" keeps its '%' as text.
        if (c == QLatin1Char('%') && i + 2 < n) {
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                // Any hex pair decodes, in either letter case, so "%41" reads as "A" even though
                // escapeString never writes it.
                out += QChar(char16_t(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        // A '%' that starts no escape stays as it stands.
        out += c;
    }
    return out;
}

namespace {
// A file in another declared encoding can decode to half a surrogate pair,
// which no UTF-8 file can hold; such halves read as U+FFFD, as they would
// once written back.
void replaceLoneSurrogates(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}
} // namespace

bool PctConfStorage::parse(const QByteArray &data)
{
    // Cleared first so every early return leaves an empty document.
    m_sections.clear();
    // Checked here as well, for callers that pass bytes without going through loadFile.
    if (data.size() > maxFileSize)
        return false;

    QVector<Section> sections;
    QXmlStreamReader xml(data);
    // No DTD is accepted below, so nothing is ever expanded; the limit is a
    // second fence should that change.
    xml.setEntityExpansionLimit(0);

    int depth = 0;
    bool sawRoot = false;
    bool keyBroken = false; // current key holds child elements: not ours, drop it
    Key key;

    // Comments, processing instructions and whitespace fall to the default case and are skipped.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // A DTD or an entity reference rejects the whole document rather than being skipped.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement: {
            ++depth;
            // Beyond maxDepth the whole document is rejected; from depth 4 up to maxDepth only the
            // enclosing key is dropped.
            if (depth > maxDepth)
                return false;
            const QString name = xml.name().toString();
            if (depth == 1) {
                // The root must be named rootName(), and a second top-level element rejects the
                // document too.
                if (sawRoot || name != rootName())
                    return false;
                sawRoot = true;
            } else if (depth == 2) {
                // Sections are kept under any name, in file order and with duplicates, so a
                // rewrite reproduces them.
                sections.append(Section{name, {}});
            } else if (depth == 3) {
                // Reset for each key so no Type or text carries over from the previous one.
                key = Key{};
                key.name = name;
                keyBroken = false;
                const QXmlStreamAttributes attributes = xml.attributes();
                if (attributes.hasAttribute(QLatin1String("Type"))) {
                    key.hasType = true;
                    key.type = attributes.value(QLatin1String("Type")).toString();
                }
            } else {
                keyBroken = true;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // An EndElement at depth 3 always follows a depth-2 start, which appended a section,
            // so sections is never empty here.
            if (depth == 3 && !keyBroken)
                sections.last().keys.append(key);
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // A key's text can arrive as several Characters tokens, for example around a CDATA
            // section, so it is appended; text lying directly in the root or a section is ignored.
            if (depth == 3)
                key.text += xml.text();
            break;
        default:
            break;
        }
    }
    // A reader error (malformed or truncated XML) or a missing root discards everything gathered
    // so far.
    if (xml.hasError() || !sawRoot)
        return false;
    for (Section &section : sections) {
        replaceLoneSurrogates(section.name);
        for (Key &k : section.keys) {
            replaceLoneSurrogates(k.name);
            replaceLoneSurrogates(k.type);
            replaceLoneSurrogates(k.text);
        }
    }
    m_sections = std::move(sections);
    return true;
}

bool PctConfStorage::loadFile(const QString &fileName)
{
    // Cleared here too, so a missing or unreadable file leaves an empty document just as a
    // rejected one does.
    m_sections.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read one byte past the limit to tell a big file from one at the limit
    // without trusting the size the file system reports.
    const QByteArray data = file.read(maxFileSize + 1);
    if (data.size() > maxFileSize)
        return false;
    return parse(data);
}

QByteArray PctConfStorage::serialize() const
{
    QString out;
    // Declared UTF-8 to match toUtf8 below; the blank lines and the closing comment are part of
    // the exact bytes every save produces.
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n");
    out += QLatin1String("<LMDStorageData>\n");
    for (const Section &section : m_sections) {
        // Names go out unescaped: those from parse were accepted by the reader as element names,
        // and those from keyForWrite passed isValidElementName.
        out += QLatin1String("  <") + section.name + QLatin1String(">\n");
        for (const Key &key : section.keys) {
            out += QLatin1String("    <") + key.name;
            // A key read without a Type attribute is written back without one, so keys of unknown
            // kinds survive a rewrite.
            if (key.hasType) {
                out += QLatin1String(" Type=\"");
                appendEscaped(out, key.type, true);
                out += QLatin1Char('"');
            }
            out += QLatin1Char('>');
            // Content escaping leaves '"' as it is; String values already hold %xx escapes from
            // escapeString.
            appendEscaped(out, key.text, false);
            out += QLatin1String("</") + key.name + QLatin1String(">\n");
        }
        out += QLatin1String("  </") + section.name + QLatin1String(">\n");
    }
    out += QLatin1String("</LMDStorageData>\n\n");
    out += QLatin1String("<!-- Pactora user preferences -->\n");
    return out.toUtf8();
}

void PctConfStorage::saveFile(const QString &fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any step leaves the old file as it was.
    QSaveFile file(fileName);
    const QByteArray data = serialize();
    // A short write fails just as an open or commit error does; the message carries QSaveFile's
    // error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        throw PctError(
            QStringLiteral("Could not write the settings file \"%1\": %2").arg(fileName, file.errorString()),
            ErrorType::os());
    }
}

const PctConfStorage::Key *PctConfStorage::findKey(const QString &section, const QString &key) const
{
    // The first matching key in file order among all sections of that name; later duplicates are
    // never read.
    for (const Section &s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        for (const Key &k : s.keys) {
            if (sameName(k.name, key))
                return &k;
        }
    }
    return nullptr;
}

PctConfStorage::Key &PctConfStorage::keyForWrite(const QString &section, const QString &key)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // The trimmed names are checked, so " Skin " is stored as "Skin"; "Skin Name" or "2Skin"
    // raises, with the names quoted as given.
    if (!isValidElementName(sectionName) || !isValidElementName(keyName)) {
        throw PctError(QStringLiteral("Invalid settings name \"%1/%2\"").arg(section, key),
                       ErrorType::general());
    }
    // The first key of that name in any section of that name, as findKey reads it.
    for (Section &s : m_sections) {
        if (!sameName(s.name, sectionName))
            continue;
        for (Key &k : s.keys) {
            if (sameName(k.name, keyName))
                return k;
        }
    }
    // No such key yet: it joins the first section of that name, or a new section appended at the
    // end of the document.
    Section *target = nullptr;
    for (Section &s : m_sections) {
        if (sameName(s.name, sectionName)) {
            target = &s;
            break;
        }
    }
    if (!target) {
        m_sections.append(Section{sectionName, {}});
        target = &m_sections.last();
    }
    Key k;
    k.name = keyName;
    target->keys.append(k);
    // The reference points into m_sections and holds only until the document next changes; both
    // writers set the key's fields at once.
    return target->keys.last();
}

QString PctConfStorage::readString(const QString &section, const QString &key,
                                   const QString &defaultValue) const
{
    const Key *k = findKey(section, key);
    // A key with another Type, such as Identifier, reads as the default and is not converted.
    if (!k || !k->hasType || k->type != typeString())
        return defaultValue;
    return unescapeString(k->text);
}

bool PctConfStorage::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const Key *k = findKey(section, key);
    if (!k || !k->hasType || k->type != typeIdentifier())
        return defaultValue;
    const QString text = k->text.trimmed();
    // Identifier booleans are -1 for true and 0 for false; " -1 " reads true after trimming, while
    // "1" or "yes" give the default.
    if (text == QLatin1String("-1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return defaultValue;
}

void PctConfStorage::writeString(const QString &section, const QString &key, const QString &value)
{
    Key &k = keyForWrite(section, key);
    // Writing replaces any existing Type, so a key stored as an Identifier becomes a String.
    k.hasType = true;
    k.type = typeString();
    k.text = escapeString(value);
}

void PctConfStorage::writeBool(const QString &section, const QString &key, bool value)
{
    Key &k = keyForWrite(section, key);
    k.hasType = true;
    k.type = typeIdentifier();
    // The same -1/0 pair that readBool accepts.
    k.text = value ? QStringLiteral("-1") : QStringLiteral("0");
}
