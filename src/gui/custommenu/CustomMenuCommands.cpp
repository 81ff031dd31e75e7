/*
 * Puts the custom menu into the main window: the menu bar's "Custom Menu", the Custom Menu
 * submenus of the grid and list context menus found by object name, the Debug menu, a pop-up and a
 * ribbon button. Each host gets a fixed "Menu Builder" entry and separator at construction, and
 * the builder later appends its own entries after them. LoadAndBuild and MenuBuilderClick both
 * give the builder its menu name and pictures before rebuilding the hosts, and the pop-up is
 * rebuilt on each click of the ribbon button.
 */
#include "gui/custommenu/CustomMenuCommands.h"

#include "gui/contracts/ContractsPage.h"

#include "gui/app/ErrorReporter.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"
#include "gui/custommenu/uFrmMenuBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

CustomMenuCommands::CustomMenuCommands(TfrmMain &main, TfrmMenuBuilder &builder, ErrorReporter &errors)
    : QObject(&main), m_main(main), m_builder(builder), m_errors(errors), m_expansion(systemMenuExpansion())
{
    setObjectName(QStringLiteral("CustomMenuCommands"));

    // The menu bar's "Custom Menu" and the Contracts page's two.
    m_men1 = m_main.menu(TfrmMain::Menu::CustomMenu);
    m_men2 = m_main.contracts().gridMenu()->findChild<QMenu *>(QStringLiteral("menGridCustomMenu"));
    m_men3 = m_main.contracts().listMenu()->findChild<QMenu *>(QStringLiteral("menListCustomMenu"));
    // Numbers run only over the hosts that exist: if the grid's submenu is missing, the list's
    // entry gets 2.
    int n = 1;
    for (QMenu *host : hostMenus()) {
        if (!host)
            continue;
        host->addAction(builderEntry(host, tr("Menu Builder"), QStringLiteral("menMenuBuider%1").arg(n++)));
        host->addSeparator();
    }

    if (QMenu *debug = m_main.menu(TfrmMain::Menu::Debug))
        debug->addAction(builderEntry(debug, tr("Menu Builder"), QStringLiteral("menDebugMenuBuilder")));

    m_menTest = new QMenu(&m_main);
    m_menTest->setObjectName(QStringLiteral("menTest"));
    m_menTest->addAction(builderEntry(m_menTest, tr("Menu Builder"), QStringLiteral("menTestMenuBuilder")));
    m_menTest->addSeparator();

    Ribbon *ribbon = m_main.ribbon();
    // An existing "Other" group is reused rather than adding a second one.
    auto *other = ribbon->findChild<RibbonGroup *>(QStringLiteral("grpOther"));
    if (!other)
        other = ribbon->addGroup(TfrmMain::ContractsTab, tr("Other"), QStringLiteral("grpOther"));
    auto *popup = new QAction(CustomImages16().value(0), tr("Custom Menu"), this);
    popup->setObjectName(QStringLiteral("actCustomMenu"));
    connect(popup, &QAction::triggered, this, m_errors.guarded([this] { btnCustomMenuClick(); }));
    other->addLargeButton(popup, QStringLiteral("btnCustomMenu"));
}

QAction *CustomMenuCommands::builderEntry(QMenu *menu, const QString &caption, const QString &objectName)
{
    auto *entry = new QAction(caption, menu);
    entry->setObjectName(objectName);
    connect(entry, &QAction::triggered, this, m_errors.guarded([this] { MenuBuilderClick(); }));
    return entry;
}

QList<QIcon> CustomMenuCommands::CustomImages16()
{
    const QStyle *style = QApplication::style();
    return {style->standardIcon(QStyle::SP_FileDialogDetailedView), style->standardIcon(QStyle::SP_FileIcon)};
}

void CustomMenuCommands::BuildCustomMenus()
{
    for (QMenu *host : hostMenus())
        m_builder.BuildCustomMenu(host, m_expansion);
}

void CustomMenuCommands::LoadAndBuild()
{
    m_builder.setMenuName(menuName());
    m_builder.setImages(CustomImages16());
    BuildCustomMenus();
}

void CustomMenuCommands::MenuBuilderClick()
{
    m_builder.setMenuName(menuName());
    m_builder.setImages(CustomImages16());
    m_builder.ShowForm(&m_main);
    BuildCustomMenus();
}

void CustomMenuCommands::btnCustomMenuClick()
{
    // Rebuilt on every click so the pop-up shows the current entries without rebuilding the three
    // hosts.
    m_builder.BuildCustomMenu(m_menTest, m_expansion);
    m_menTest->popup(QCursor::pos());
}
