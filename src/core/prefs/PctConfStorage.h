#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The document behind pctconf.xml: sections of typed keys under the root
// LMDStorageData. Keeps every section and key it reads, known or not, so a
// rewrite loses nothing another version of Pactora stored.
//
// Files are untrusted: anything that is not a well-formed document of this
// shape (garbage, truncated, a DTD, entity references, deeper nesting than the
// layout has room for, more than maxFileSize bytes) is rejected as a whole and
// reads as an empty document, that is as defaults.
class PctConfStorage
{
public:
    struct Key
    {
        QString name;
        bool hasType = false;
        QString type;
        // The text exactly as it stands in the file (XML-decoded); for String
        // keys still %xx-escaped.
        QString text;

        bool operator==(const Key &o) const
        {
            return name == o.name && hasType == o.hasType && type == o.type && text == o.text;
        }
    };

    struct Section
    {
        QString name;
        QVector<Key> keys;

        bool operator==(const Section &o) const { return name == o.name && keys == o.keys; }
    };

    static constexpr qint64 maxFileSize = qint64(1024) * 1024;
    static constexpr int maxDepth = 32;
    static QString rootName() { return QStringLiteral("LMDStorageData"); }
    static QString typeString() { return QStringLiteral("String"); }
    static QString typeIdentifier() { return QStringLiteral("Identifier"); }

    // Replaces the document with the parsed data; false (and an empty
    // document) when the data is rejected.
    bool parse(const QByteArray &data);
    // Reads the file; false (and an empty document) when it is missing,
    // unreadable, too big or rejected.
    bool loadFile(const QString &fileName);

    // The file's exact bytes.
    QByteArray serialize() const;
    // Writes atomically (QSaveFile); raises PctError on failure.
    void saveFile(const QString &fileName) const;

    void clear() { m_sections.clear(); }
    const QVector<Section> &sections() const { return m_sections; }

    // Typed access. A missing key, or one whose Type is not the expected one,
    // reads as the default. Names are compared exactly after trimming.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    // Create the section and key when missing; raise PctError for a name that
    // cannot be an XML element name.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeBool(const QString &section, const QString &key, bool value);

    // %xx escaping of String values: codes below 32, '"' and '%'.
    static QString escapeString(const QString &value);
    static QString unescapeString(const QString &text);

    bool operator==(const PctConfStorage &o) const { return m_sections == o.m_sections; }

private:
    const Key *findKey(const QString &section, const QString &key) const;
    Key &keyForWrite(const QString &section, const QString &key);

    QVector<Section> m_sections;
};
