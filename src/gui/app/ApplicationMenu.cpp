/*
 * Builds the drop-down of the ribbon's application button: a column of large command buttons
 * beside a list of recent databases. Everything sits on one panel, which a QWidgetAction holds as
 * the menu's only entry. Each command closes the menu and then runs its handler inside the shell's
 * error guard, so a failure is reported instead of leaving the click handler. The recent list is
 * handed to the register commands' recent-menu keeper, which fills it; clicking an entry opens the
 * path it shows.
 */
#include "gui/app/ApplicationMenu.h"

#include "gui/app/ErrorReporter.h"
#include "gui/app/HelpCommands.h"
#include "gui/app/Icons.h"
#include "gui/app/RecentMenus.h"
#include "gui/app/RegisterCommands.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

ApplicationMenu::ApplicationMenu(TfrmMain &shell) : QObject(&shell), m_shell(shell)
{
    m_menu = new QMenu(&shell);
    m_menu->setObjectName(QStringLiteral("ApplicationMenu"));

    auto *panel = new QWidget(m_menu);
    panel->setObjectName(QStringLiteral("pnlApplicationMenu"));
    auto *columns = new QHBoxLayout(panel);
    columns->setContentsMargins(4, 4, 4, 4);

    auto *commands = new QVBoxLayout;
    commands->setSpacing(2);
    // The lambda captures the constructor's locals by reference and is called only while the
    // constructor runs. Each handler is copied into the guarded slot, so the slot stays valid
    // after construction ends.
    auto addCommand = [&](const QString &caption, const QString &name, const QIcon &icon, auto handler) {
        auto *button = new QToolButton(panel);
        button->setObjectName(name);
        button->setText(caption);
        button->setIcon(icon);
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setMinimumWidth(150);
        connect(button, &QToolButton::clicked, this, shell.errors().guarded([this, handler] {
            // The popup is closed before the handler runs, so a handler that opens a modal dialog
            // or closes the main window does not do so with the menu still showing.
            m_menu->close();
            handler();
        }));
        commands->addWidget(button);
    };
    addCommand(tr("Open Database"), QStringLiteral("btnOpenDatabse"), Icons::openDatabase(),
               [this] { m_shell.registers().OpenDBClick(); });
    addCommand(tr("Help"), QStringLiteral("btnAppHelp"), Icons::help(), [this] { m_shell.ShowHelp(10); });
    addCommand(tr("About"), QStringLiteral("btnAppAbout"), Icons::about(),
               [this] { m_shell.help().ShowAbout(); });
    addCommand(tr("Close"), QStringLiteral("btnAppClose"), Icons::closeDatabase(),
               [this] { m_shell.close(); });
    commands->addStretch(1);

    auto *recentColumn = new QVBoxLayout;
    recentColumn->addWidget(new QLabel(tr("<b>Recent Databases</b>"), panel));
    m_recentPane = new QListWidget(panel);
    m_recentPane->setObjectName(QStringLiteral("ApplicationMenuExtraPane"));
    m_recentPane->setMinimumSize(360, 180);
    m_recentPane->setFrameShape(QFrame::NoFrame);
    m_recentPane->setIconSize(QSize(16, 16));
    recentColumn->addWidget(m_recentPane, 1);
    connect(m_recentPane, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The path is copied out of the item before the menu closes, so the open call does not
        // read from the item afterwards.
        const QString path = item->text();
        m_menu->close();
        m_shell.errors().guard([&] { m_shell.OpenDatabaseFile(path); });
    });
    // The list is only created here; it is filled by the recent-menu keeper it is registered with.
    shell.registers().recentMenus().addPane(m_recentPane);

    columns->addLayout(commands);
    columns->addLayout(recentColumn, 1);

    // The menu takes ownership of the action, and the action shows the panel in place of an
    // ordinary menu entry.
    auto *holder = new QWidgetAction(m_menu);
    holder->setDefaultWidget(panel);
    m_menu->addAction(holder);
    // Attaching the menu here makes the application button drop it down.
    shell.ribbon()->applicationButton()->setMenu(m_menu);
}
