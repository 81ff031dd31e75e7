#pragma once

#include "core/custommenu/MenuItemRec.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// A custom menu as its file holds it: the root Menu with one Item element per
// entry, each with a Caption attribute and, once its details were committed,
// the five child elements Action, FileName, Parameters, Directory and
// ImageIndex. Written in windows-1252; what that cannot hold goes out as a
// numeric character reference, so nothing typed is lost.
//
// Files are untrusted: one that is not well formed, carries a DTD or entity
// references, nests deeper than the layout has room for, holds more than
// maxEntries entries or is larger than maxFileSize bytes is rejected as a
// whole and reads as an empty menu, with the reason.
class MenuDocument
{
public:
    struct Entry
    {
        // As read: a missing attribute or element is empty, a missing or
        // non-numeric ImageIndex is 0.
        TMenuItemRec item;
        // Whether the five child elements are written.
        bool hasDetails = false;

        bool operator==(const Entry &o) const { return item == o.item && hasDetails == o.hasDetails; }
    };

    static constexpr qint64 maxFileSize = qint64(2) * 1024 * 1024;
    static constexpr int maxDepth = 16;
    static constexpr int maxEntries = 20000;

    static QString rootName() { return QStringLiteral("Menu"); }
    static QString itemName() { return QStringLiteral("Item"); }
    // <folder>/Menus/<name>.XML
    static QString menusFolder(const QString &settingsFolder);
    static QString menuFilePath(const QString &settingsFolder, const QString &menuName);

    // Replaces the document with the parsed data. False, an empty document and
    // the reason when the data is rejected.
    bool parse(const QByteArray &data, QString *reason = nullptr);
    // A missing file is an empty menu and no failure; otherwise as parse().
    bool loadFile(const QString &fileName, QString *reason = nullptr);

    QByteArray serialize() const;
    // Writes atomically (QSaveFile), creating the folder when missing; raises
    // PctError on failure.
    void saveFile(const QString &fileName) const;
    // Copies the file to the first free name of "<file>.bak", "<file>.bak2",
    // ... beside it (an earlier copy is never replaced) and returns that
    // name; raises PctError when no copy could be made.
    static QString keepAside(const QString &fileName);

    void clear() { m_entries.clear(); }
    int count() const { return int(m_entries.size()); }
    const Entry &entry(int index) const { return m_entries.at(index); }
    TMenuItemRec item(int index) const { return m_entries.at(index).item; }

    // A new entry with only its Caption attribute.
    void appendNew(const QString &caption);
    void remove(int index);
    // Exchanges two entries.
    void swap(int a, int b);
    // Writes the caption and the five details into the entry.
    void commit(int index, const TMenuItemRec &item);

    bool operator==(const MenuDocument &o) const { return m_entries == o.m_entries; }

    // Bytes to text as the file declares them: UTF-8, UTF-16 (by its byte
    // order mark), windows-1252 and the other single-byte code pages
    // (ISO 8859-x, windows-125x). A file declared windows-1252 that is valid
    // UTF-8 with non-ASCII characters was written by another program and
    // reads as UTF-8. False and the reason when not decodable.
    static bool decode(const QByteArray &data, QString &text, QString *reason = nullptr);
    // Text to windows-1252 bytes with XML escaping; characters it cannot hold
    // become numeric character references, characters XML cannot carry are
    // dropped. With asciiOnly every character beyond ASCII is a reference.
    static QByteArray encodeEscaped(const QString &text, bool attribute, bool asciiOnly = false);

private:
    QByteArray serialize(bool asciiOnly) const;

    QVector<Entry> m_entries;
};
