/*
 * Keeps the per-user skin name and column visibility in pctconf.xml through a PctConfStorage,
 * which storage() loads from configFilePath() on first use. The Load methods read from that cached
 * document; the Save methods change it and then write the whole file through writeFile. The cached
 * skin name decides the heading colour.
 */
#include "core/prefs/TdmSettings.h"

#include "core/contracts/ContractColumns.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString generalSection()
{
    return QStringLiteral("GeneralSettings");
}

QString columnsSection()
{
    return QStringLiteral("MainColumns");
}

QString skinKey()
{
    return QStringLiteral("SkinName");
}

// The stored order of the column flags, which the file keeps.
constexpr MainColumn storedColumnOrder[mainColumnCount] = {
    MainColumn::ContractName,
    MainColumn::CommencementDate,
    MainColumn::TerminationDate,
    MainColumn::Status,
    MainColumn::AdministratorName,
    MainColumn::Serial,
    MainColumn::ID,
    MainColumn::QTY,
    MainColumn::Category,
    MainColumn::ReminderEnabled,
    MainColumn::ReminderDays,
    MainColumn::AdminPhone,
    MainColumn::AdminEmail,
};

} // namespace

TdmSettings::TdmSettings(const QString &settingsFolder)
    : m_folder(settingsFolder.isEmpty() ? defaultSettingsFolder() : settingsFolder)
{
    // A failure here is ignored; writeFile tries again before each save.
    QDir().mkpath(m_folder);
}

QString TdmSettings::defaultSettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pactora");
}

QString TdmSettings::configFilePath() const
{
    return m_folder + QLatin1Char('/') + configFileName();
}

PctConfStorage &TdmSettings::storage()
{
    // Loaded at most once per object, so later changes made to the file by others go unseen, and a
    // rejected file stays an empty document that the next save writes over.
    if (!m_loaded) {
        // A missing or unusable file reads as an empty document: defaults.
        m_storage.loadFile(configFilePath());
        m_loaded = true;
    }
    return m_storage;
}

void TdmSettings::writeFile()
{
    // Made again in case the folder was removed, or could not be made at construction.
    QDir().mkpath(m_folder);
    m_storage.saveFile(configFilePath());
}

QString TdmSettings::LoadSkinName()
{
    m_skinName = storage().readString(generalSection(), skinKey(), QStringLiteral("Blue"));
    return m_skinName;
}

void TdmSettings::SaveSkinName(const QString &skinName)
{
    // m_skinName changes only after writeFile returns, so a raised PctError leaves the cached name
    // as it was while the document already holds the new one.
    storage().writeString(generalSection(), skinKey(), skinName);
    writeFile();
    m_skinName = skinName;
}

MainColumnFlags TdmSettings::LoadMainColumns()
{
    const PctConfStorage &s = storage();
    MainColumnFlags flags;
    // Each column reads its own Identifier key; a missing or unreadable key takes that column's
    // defaultVisible.
    for (MainColumn column : storedColumnOrder) {
        const ContractColumns::Info *info = ContractColumns::of(column);
        flags.setVisible(column, s.readBool(columnsSection(), info->keyText(), info->defaultVisible));
    }
    return flags;
}

void TdmSettings::SaveMainColumns(const MainColumnFlags &flags)
{
    PctConfStorage &s = storage();
    // Every column is written, visible or not; keyForWrite appends keys missing from the file in
    // this order, while existing keys keep their place.
    for (MainColumn column : storedColumnOrder)
        s.writeBool(columnsSection(), ContractColumns::of(column)->keyText(), flags.isVisible(column));
    writeFile();
}

quint32 HeadingColorForSkin(const QString &skinName)
{
    if (skinName.compare(QLatin1String("Black"), Qt::CaseInsensitive) == 0)
        return 0x28343E;
    return 0x15406A;
}

quint32 TdmSettings::HeadingColor() const
{
    return HeadingColorForSkin(m_skinName);
}
