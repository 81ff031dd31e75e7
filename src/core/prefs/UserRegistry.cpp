/*
 * Reads and writes per-user values through one QSettings object, either the user's store or a
 * named file in the native format. Each value read syncs first so that what another process wrote
 * is seen, and each write syncs right after setting; DBPaths and the filter settings then check
 * the status and raise PctError. Integers go through readInt, which accepts only whole numbers
 * that fit an int, and DBPaths is held to byte limits on both reading and writing.
 */
#include "core/prefs/UserRegistry.h"

#include "core/Error.h"

#include "core/db/RegisterAddress.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

QString dbPathsName()
{
    return QStringLiteral("DBPaths");
}

QString categoryName()
{
    return QStringLiteral("Category");
}

QString filterName()
{
    return QStringLiteral("Filter");
}

QString debugEnableName()
{
    return QStringLiteral("DebugEnable");
}

QString showAttentionName()
{
    return QStringLiteral("ShowAttention");
}

QString ownIconsName()
{
    return QStringLiteral("OwnIcons");
}

QString languageName()
{
    return QStringLiteral("Language");
}

QString windowKey(const QString &name)
{
    // Window values share one group: "Splitter" is kept as "Window/Splitter".
    return QStringLiteral("Window/") + name;
}

// One key per register: the address, a file's made absolute, encoded so
// that its slashes make no groups.
QString calendarKey(const QString &registerAddress)
{
    // Absolute paths make "c.pct" and "./c.pct" in the same folder share one key; server text goes
    // through RegisterAddress::stripPasswords instead.
    const QString address = RegisterAddress::isServerText(registerAddress)
                                ? RegisterAddress::stripPasswords(registerAddress)
                                : QFileInfo(registerAddress).absoluteFilePath();
    // toPercentEncoding leaves only letters, digits and "-._~" as they are, so "/home/u/c.pct"
    // gives "Calendar/%2Fhome%2Fu%2Fc.pct".
    return QStringLiteral("Calendar/") + QString::fromLatin1(QUrl::toPercentEncoding(address));
}

PctError setDataFailed(const QString &valueName)
{
    return PctError(QStringLiteral("Failed to set data for : ") + valueName, ErrorType::os());
}

// An integer value as the registry would give it: a whole number that fits
// 32 bits, else unreadable.
bool readInt(const QSettings &settings, const QString &name, int *value)
{
    const QVariant v = settings.value(name);
    // A missing value is unreadable, not zero.
    if (!v.isValid())
        return false;
    bool ok = false;
    // Going through trimmed text accepts " 42 " as 42 whether it was stored as a number or as a
    // string; "4.2" or "99999999999" fail and leave *value untouched.
    const int i = v.toString().trimmed().toInt(&ok);
    if (ok)
        *value = i;
    return ok;
}

} // namespace

UserRegistry::UserRegistry()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Orvisk"), QStringLiteral("Pactora")))
{
}

UserRegistry::UserRegistry(const QString &fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::NativeFormat))
{
}

UserRegistry::~UserRegistry() = default;

QString UserRegistry::fileName() const
{
    return m_settings->fileName();
}

qint64 UserRegistry::dbPathsByteSize(const QStringList &paths)
{
    // Each path costs its UTF-16 units plus one terminator, at two bytes per unit: ["ab", "c"]
    // gives (3 + 2) × 2 = 10.
    qint64 units = 0;
    for (const QString &path : paths)
        units += path.size() + 1;
    return units * 2;
}

QStringList UserRegistry::readDBPaths() const
{
    m_settings->sync();
    const QVariant value = m_settings->value(dbPathsName());
    // No value, or one that cannot be a list, reads as an empty list.
    if (!value.isValid() || !value.canConvert<QStringList>())
        return {};

    // Rebuild the NUL-separated layout and read it back under the byte limit,
    // so a stored list behaves exactly as the limit makes it behave elsewhere.
    QString layout;
    for (const QString &path : value.toStringList()) {
        layout += path;
        layout += QChar(0);
    }
    // The extra NUL ends the list with an empty entry, which stops the loop below.
    layout += QChar(0);
    // dbPathsReadLimit counts bytes; halving it gives UTF-16 units.
    layout.truncate(dbPathsReadLimit / 2);

    QStringList result;
    qsizetype start = 0;
    // For ["a", "", "b"] the layout is a, NUL, NUL, b, NUL, NUL, and only "a" comes back; a cut
    // falling inside "de" of abc, NUL, de keeps just "abc".
    for (;;) {
        const qsizetype end = layout.indexOf(QChar(0), start);
        if (end < 0 || end == start)
            break; // a path cut off by the limit, or the first empty entry
        result.append(layout.mid(start, end - start));
        start = end + 1;
    }
    return result;
}

void UserRegistry::writeDBPaths(const QStringList &paths)
{
    // The size is checked before anything is stored, so a list that is too big leaves the stored
    // one unchanged.
    if (dbPathsByteSize(paths) > dbPathsWriteLimit) {
        throw PctError(QStringLiteral("Failed to set data for : DBPaths\r\nBuffer too small to hold data."),
                       ErrorType::general());
    }
    m_settings->setValue(dbPathsName(), paths);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw setDataFailed(dbPathsName());
}

UserRegistry::FilterSettings UserRegistry::LoadFilterSettings() const
{
    m_settings->sync();
    FilterSettings filters;
    const QVariant category = m_settings->value(categoryName());
    if (category.isValid() && category.canConvert<QString>())
        filters.categoryFilter = category.toString();
    int status = 0;
    // Category counts only alongside a readable Filter: when Filter is missing or not a whole
    // number, both fall back, the category to empty and the status to 255.
    if (readInt(*m_settings, filterName(), &status)) {
        filters.statusFilter = status;
    } else {
        filters.categoryFilter.clear();
        filters.statusFilter = 255;
    }
    return filters;
}

void UserRegistry::SaveFilterSettings(const FilterSettings &filters)
{
    m_settings->setValue(categoryName(), filters.categoryFilter);
    m_settings->setValue(filterName(), filters.statusFilter);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw setDataFailed(categoryName());
}

bool UserRegistry::ReadDebugEnable() const
{
    m_settings->sync();
    int value = 0;
    // Missing or unreadable means off; any non-zero number means on.
    return readInt(*m_settings, debugEnableName(), &value) && value != 0;
}

void UserRegistry::WriteDebugEnable(bool enabled)
{
    m_settings->setValue(debugEnableName(), enabled ? 1 : 0);
    m_settings->sync();
}

bool UserRegistry::ReadShowAttention() const
{
    m_settings->sync();
    int value = 1;
    // The opposite default: missing or unreadable means shown, and only a readable 0 hides it.
    return !readInt(*m_settings, showAttentionName(), &value) || value != 0;
}

void UserRegistry::WriteShowAttention(bool show)
{
    m_settings->setValue(showAttentionName(), show ? 1 : 0);
    m_settings->sync();
}

bool UserRegistry::ReadOwnIcons() const
{
    m_settings->sync();
    int value = 0;
    return readInt(*m_settings, ownIconsName(), &value) && value != 0;
}

void UserRegistry::WriteOwnIcons(bool own)
{
    m_settings->setValue(ownIconsName(), own ? 1 : 0);
    m_settings->sync();
}

QString UserRegistry::ReadLanguage() const
{
    m_settings->sync();
    // Trimmed, so a value of spaces reads the same as no value.
    return m_settings->value(languageName()).toString().trimmed();
}

void UserRegistry::WriteLanguage(const QString &language)
{
    // An empty name removes the key, so ReadLanguage then gives an empty string.
    if (language.isEmpty())
        m_settings->remove(languageName());
    else
        m_settings->setValue(languageName(), language);
    m_settings->sync();
}

QStringList UserRegistry::ReadImportChoices() const
{
    m_settings->sync();
    return m_settings->value(QStringLiteral("Import/Choices")).toStringList();
}

void UserRegistry::WriteImportChoices(const QStringList &choices)
{
    m_settings->setValue(QStringLiteral("Import/Choices"), choices);
    m_settings->sync();
}

QByteArray UserRegistry::ReadWindowBytes(const QString &name) const
{
    m_settings->sync();
    const QVariant value = m_settings->value(windowKey(name));
    // A value that cannot become bytes reads as an empty array.
    return value.canConvert<QByteArray>() ? value.toByteArray() : QByteArray();
}

void UserRegistry::WriteWindowBytes(const QString &name, const QByteArray &value)
{
    m_settings->setValue(windowKey(name), value);
    m_settings->sync();
}

int UserRegistry::ReadWindowInt(const QString &name, int fallback) const
{
    m_settings->sync();
    int value = fallback;
    // The fallback covers both a missing and an unreadable value.
    return readInt(*m_settings, windowKey(name), &value) ? value : fallback;
}

void UserRegistry::WriteWindowInt(const QString &name, int value)
{
    m_settings->setValue(windowKey(name), value);
    m_settings->sync();
}

QString UserRegistry::ReadCalendarFile(const QString &registerAddress) const
{
    m_settings->sync();
    return m_settings->value(calendarKey(registerAddress)).toString();
}

void UserRegistry::WriteCalendarFile(const QString &registerAddress, const QString &calendarFile)
{
    // A blank name removes the register's entry; otherwise the trimmed name is kept.
    if (calendarFile.trimmed().isEmpty())
        m_settings->remove(calendarKey(registerAddress));
    else
        m_settings->setValue(calendarKey(registerAddress), calendarFile.trimmed());
    m_settings->sync();
}

QString UserRegistry::ReadCalendarAlarmDays() const
{
    m_settings->sync();
    // "7" only when the key is missing; otherwise the stored text as it stands.
    return m_settings->value(QStringLiteral("CalendarAlarmDays"), QStringLiteral("7")).toString();
}

void UserRegistry::WriteCalendarAlarmDays(const QString &days)
{
    // Trimmed before storing, so an all-space value is kept as an empty string, which then reads
    // back as empty rather than "7".
    m_settings->setValue(QStringLiteral("CalendarAlarmDays"), days.trimmed());
    m_settings->sync();
}
