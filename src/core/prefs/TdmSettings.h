#pragma once

#include "core/contracts/PctGlobal.h"
#include "core/prefs/PctConfStorage.h"

#include <QString>

// 0xRRGGBB of the heading bars of all windows under a skin: dark for
// "Black" (any letter case), blue otherwise.
quint32 HeadingColorForSkin(const QString &skinName);

// The per-user preferences kept in pctconf.xml: the skin and the visibility
// of the optional list columns. The file is read when first needed and
// written only by the Save operations.
class TdmSettings
{
public:
    // settingsFolder empty: the user's folder, ~/.config/Pactora. The folder
    // (with its parents) is created here when missing; failing to create it
    // only shows later, when a save cannot write.
    explicit TdmSettings(const QString &settingsFolder = QString());

    static QString defaultSettingsFolder();
    static QString configFileName() { return QStringLiteral("pctconf.xml"); }

    QString SettingsFolder() const { return m_folder; }
    QString configFilePath() const;

    // Reads GeneralSettings/SkinName ("Blue" by default) and caches it.
    QString LoadSkinName();
    // Stores the name, writes the file, then caches the name. PctError when
    // the file cannot be written.
    void SaveSkinName(const QString &skinName);

    MainColumnFlags LoadMainColumns();
    void SaveMainColumns(const MainColumnFlags &flags);

    // 0xRRGGBB of form headings for the cached skin name.
    quint32 HeadingColor() const;
    // The skin name last read or written; empty before either.
    QString SkinName() const { return m_skinName; }

private:
    PctConfStorage &storage();
    void writeFile();

    QString m_folder;
    QString m_skinName;
    PctConfStorage m_storage;
    bool m_loaded = false;
};
