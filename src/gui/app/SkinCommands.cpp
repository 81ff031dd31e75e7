/*
 * Builds the Skin drop-down in the ribbon's Configuration group and applies the chosen skin file
 * to the whole application. Each skin is a checkable action in one exclusive group that calls
 * ApplySkin, which finds the file without regard to case, loads it and sets the application's
 * palette and style sheet, or falls back to the default look when the file cannot be used. A
 * successful apply stores the name and emits the new heading colour. RestoreSkin reapplies the
 * stored choice, and the checked Blue, Silver or Black entry is stored again when the window
 * closes.
 */
#include "gui/app/SkinCommands.h"

#include "core/prefs/TdmSettings.h"
#include "core/prefs/UserRegistry.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/IconSet.h"
#include "gui/app/Icons.h"
#include "gui/app/Ribbon.h"
#include "gui/app/Skin.h"
#include "gui/app/ufrmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

SkinCommands::SkinCommands(TfrmMain &shell)
    : QObject(&shell), m_shell(shell), m_headingColor(QColor::fromRgb(HeadingColorForSkin(QString())))
{
    m_skinGroup = new QActionGroup(this);
    m_skinGroup->setExclusive(true);
    auto *menu = new QMenu(&shell);
    menu->setObjectName(QStringLiteral("mnuSkin"));
    // The empty name puts a separator between the first three skins and the last two; Blue starts
    // checked until RestoreSkin runs.
    for (const char *skin : {"Blue", "Silver", "Black", "", "Seven", "Glass"}) {
        const QString name = QLatin1String(skin);
        if (name.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *entry =
            shell.command(name, QStringLiteral("menSkin") + name, [this, name] { ApplySkin(name); });
        entry->setCheckable(true);
        entry->setChecked(name == QLatin1String("Blue"));
        m_skinGroup->addAction(entry);
        menu->addAction(entry);
    }
    RibbonGroup *configuration =
        shell.ribbon()->group(TfrmMain::OptionsTab, tr("Configuration"), QStringLiteral("grpConfiguration"));
    configuration->addLargeDropDown(tr("Skin"), Icons::skin(), menu, QStringLiteral("btnSkin"))
        ->setToolTip(tr("The look of the window"));
    // The desktop's icon theme serves the standard commands unless the user
    // keeps the program's own set; icons already shown change at the next start.
    menu->addSeparator();
    QAction *ownIcons = menu->addAction(tr("Pactora's Own Icons"));
    ownIcons->setObjectName(QStringLiteral("menOwnIcons"));
    ownIcons->setCheckable(true);
    ownIcons->setChecked(IconSet::preferBundled());
    ownIcons->setToolTip(tr("Use Pactora's icons instead of the desktop's icon theme (from the next start)"));
    // Only the stored preference changes here; the icons in use stay as they are.
    connect(ownIcons, &QAction::toggled, this, [this](bool own) {
        m_shell.errors().guard([&] { m_shell.services().registry.WriteOwnIcons(own); });
    });
    shell.onWindowClose([this] { saveOnClose(); });
}

void SkinCommands::RestoreSkin()
{
    m_shell.errors().guard([this] {
        const QString skinName = m_shell.services().dmSettings.LoadSkinName();
        // Compared without case, so a stored "black" checks the Black entry; the skin is applied
        // even when no entry matches.
        for (QAction *entry : m_skinGroup->actions()) {
            if (entry->text().compare(skinName, Qt::CaseInsensitive) == 0)
                entry->setChecked(true);
        }
        ApplySkin(skinName);
    });
}

QString SkinCommands::checkedSkin() const
{
    const QAction *checked = m_skinGroup->checkedAction();
    return checked ? checked->text() : QString();
}

QString SkinCommands::skinFile(const QString &name) const
{
    // Example: "black" finds an existing Black.skinres; with no match the path is built from the
    // name as given, its load fails and the default look is used.
    const QDir skins(QDir(m_shell.services().appDir).filePath(QStringLiteral("Skins")));
    const QString fileName = name + QStringLiteral(".skinres");
    // Skin names are not case-sensitive ("black" is the Black skin).
    const QStringList entries = skins.entryList({QStringLiteral("*.skinres")}, QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return skins.filePath(entry);
    }
    return skins.filePath(fileName);
}

void SkinCommands::useDefaultLook()
{
    qApp->setStyleSheet(QString());
    // The current style's standard palette, so colours a previous skin set do not linger.
    qApp->setPalette(qApp->style()->standardPalette());
    m_shell.ribbon()->setColorScheme(QStringLiteral("Blue"));
}

bool SkinCommands::ApplySkin(const QString &name)
{
    const std::optional<Skin> skin = Skin::load(skinFile(name));
    // A failed load stores nothing and leaves the heading colour as it was.
    if (!skin) {
        useDefaultLook();
        return false;
    }
    // The skin styles the ribbon too, so the ribbon's own scheme steps aside.
    m_shell.ribbon()->setColorScheme(QString());
    // resolve fills every colour the skin left unset from the style's standard palette, so a skin
    // setting only Window still has readable text.
    qApp->setPalette(skin->hasPalette ? skin->palette.resolve(qApp->style()->standardPalette())
                                      : qApp->style()->standardPalette());
    qApp->setStyleSheet(skin->styleSheet);
    m_shell.services().dmSettings.SaveSkinName(name);
    m_headingColor = QColor::fromRgb(HeadingColorForSkin(name));
    emit headingColorChanged(m_headingColor);
    return true;
}

void SkinCommands::saveOnClose()
{
    const QString skin = checkedSkin();
    // Seven and Glass were stored when they were applied.
    if (skin == QLatin1String("Blue") || skin == QLatin1String("Silver") || skin == QLatin1String("Black"))
        m_shell.services().dmSettings.SaveSkinName(skin);
}
