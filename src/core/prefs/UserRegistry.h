#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// The per-user values that are not in pctconf.xml: recent databases, the list
// filters and the error-report switch. Kept by QSettings("Orvisk", "Pactora")
// in the native format (~/.config/Orvisk/Pactora.conf), under the same value
// names, types and defaults the program has always used.
class UserRegistry
{
public:
    // The user's store.
    UserRegistry();
    // Another file in the native format, for tests and tools.
    explicit UserRegistry(const QString &fileName);
    ~UserRegistry();
    UserRegistry(const UserRegistry &) = delete;
    UserRegistry &operator=(const UserRegistry &) = delete;

    QString fileName() const;

    // DBPaths keeps the size limit of its original layout: the paths each
    // followed by a NUL and one more NUL at the end, 2 bytes per UTF-16 code
    // unit. Reading looks at the first 102,400 bytes of that layout, splits at
    // the NULs, drops a path cut off by the limit and stops at the first empty
    // entry. Writing refuses a list needing more than 102,397 bytes before the
    // final NUL.
    static constexpr qint64 dbPathsReadLimit = 102400;
    static constexpr qint64 dbPathsWriteLimit = 102397;
    // Bytes the list needs before the final NUL.
    static qint64 dbPathsByteSize(const QStringList &paths);

    // Empty when the value is missing or unreadable.
    QStringList readDBPaths() const;
    // PctError "Failed to set data for : DBPaths\r\nBuffer too small to hold
    // data." beyond the limit; PctError when the store cannot be written.
    void writeDBPaths(const QStringList &paths);

    struct FilterSettings
    {
        QString categoryFilter; // empty: all categories
        int statusFilter = 255; // 0..3 one status, 254 or 255 all
        bool operator==(const FilterSettings &o) const
        {
            return categoryFilter == o.categoryFilter && statusFilter == o.statusFilter;
        }
    };

    // Category (missing: empty) and Filter; when Filter cannot be read both
    // fall back to their defaults.
    FilterSettings LoadFilterSettings() const;
    // PctError when the store cannot be written; nobody catches it.
    void SaveFilterSettings(const FilterSettings &filters);

    // False when missing or unreadable; any non-zero integer is true.
    bool ReadDebugEnable() const;
    // Stored as 0 or 1; failures are ignored.
    void WriteDebugEnable(bool enabled);

    // Whether the Needs Attention panel opens with a register: true when
    // missing or unreadable. Stored as 0 or 1; failures are ignored.
    bool ReadShowAttention() const;
    void WriteShowAttention(bool show);

    // Whether the program's own icons stand in for the desktop theme's:
    // false when missing or unreadable. Stored as 0 or 1; failures are ignored.
    bool ReadOwnIcons() const;
    void WriteOwnIcons(bool own);

    // The language the window speaks from the next start ("de", "en"):
    // empty when missing, meaning the system's language. Failures are ignored.
    QString ReadLanguage() const;
    void WriteLanguage(const QString &language);

    // The main window's layout, stored under "Window/<name>" as it changes:
    // geometry and dock state as Qt saves them, the grid's splitter, the
    // grouping and the sort order. Writes ignore failures.
    QByteArray ReadWindowBytes(const QString &name) const;
    void WriteWindowBytes(const QString &name, const QByteArray &value);
    // fallback when missing or unreadable.
    int ReadWindowInt(const QString &name, int fallback) const;
    void WriteWindowInt(const QString &name, int value);

    // The calendar file the user keeps up to date for a register (by its
    // address; a file by its absolute path), rewritten after each of the
    // user's contract saves and on each reminder run; empty for none. The
    // days before the dates its alarms come, as "7,1".
    QString ReadCalendarFile(const QString &registerAddress) const;
    void WriteCalendarFile(const QString &registerAddress, const QString &calendarFile);
    QString ReadCalendarAlarmDays() const;
    void WriteCalendarAlarmDays(const QString &days);

    // The last import's choices ("header=field" pairs and "option=value"
    // entries), offered again at the next import. Writes ignore failures.
    QStringList ReadImportChoices() const;
    void WriteImportChoices(const QStringList &choices);

private:
    std::unique_ptr<QSettings> m_settings;
};
