/*
 * Builds the main window and runs its start-up and shutdown. The constructor stacks the ribbon
 * over the menu bar as the menu widget, puts the pages in the centre and adds a status bar. It
 * then creates the pages and command groups, each given the window so that it can add its
 * commands, and disables every command registered as needing a connection. The first activation
 * restores the stored state and opens the start-up register, exactly once. Moves, resizes and dock
 * changes are stored through a 300 ms single-shot timer, and the window runs the hooks other parts
 * added when a register opens or closes and when the window closes.
 */
#include "gui/app/ufrmMain.h"

#include "gui/import/ImportCommands.h"

#include "core/access/Messages.h"
#include "core/db/PCTSettings.h"
#include "core/prefs/UserRegistry.h"
#include "core/register/uDataModule.h"
#include "gui/app/ApplicationMenu.h"
#include "gui/app/ErrorReportCommands.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/HelpCommands.h"
#include "gui/app/Icons.h"
#include "gui/app/LanguageCommands.h"
#include "gui/app/PlaceholderCommands.h"
#include "gui/app/RegisterCommands.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ScreenFit.h"
#include "gui/app/SkinCommands.h"
#include "gui/contracts/ContractsPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// The order in the body matters: the menus and status labels exist before any command group is
// given *this, and the skin group exists before its signal is connected and before RestoreSkin
// runs at the end.
TfrmMain::TfrmMain(const MainWindowServices &services, TfrmDataModule &dataModule, TfrmToolsModule &tools,
                   TfrmAbout &about)
    : m_services(services), m_dm(dataModule), m_tools(tools), m_about(about)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(Icons::logo());

    m_ribbon = new Ribbon(this);
    m_ribbon->addTab(tr("Contracts"), QStringLiteral("tabContracts"));
    m_ribbon->addTab(tr("Options"), QStringLiteral("tabOptions"));
    m_ribbon->addTab(tr("Help"), QStringLiteral("tabHelp"));
    buildMenuBar();
    buildStatusBar();
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("pnlPages"));
    auto *pages = new QVBoxLayout(m_page);
    pages->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_page);

    // The pages and command groups, in the order their buttons and entries appear.
    m_contracts = new ContractsPage(*this);
    pages->addWidget(m_contracts);
    Placeholders::otherContractCommands(*this);
    m_registers = new RegisterCommands(*this);
    addImportCommands(*this);
    m_skins = new SkinCommands(*this);
    // Connected before RestoreSkin is called, so any heading colour emitted while the stored skin
    // is applied already reaches the contracts page.
    connect(m_skins, &SkinCommands::headingColorChanged, m_contracts, &ContractsPage::setHeadingColor);
    m_errorReport = new ErrorReportCommands(*this);
    new LanguageCommands(*this);
    Placeholders::debugCommands(*this);
    m_help = new HelpCommands(*this);
    m_appMenu = new ApplicationMenu(*this);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(m_ribbon);
    topLayout->addWidget(m_menuBar);
    // The ribbon and the menu bar share one widget in the menu area, the ribbon on top.
    setMenuWidget(top);

    // Placed now, so that a progress window shown before the first showing
    // (an upgrade at start-up) is centred where the window will appear.
    resize(1024, 700);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    restoreWindowGeometry();
    ScreenFit::fitInside(this);
    // Moving or resizing fires many events: the layout is stored once they stop.
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setSingleShot(true);
    // Each layout change restarts the timer, so the layout is written once, 300 ms after the last
    // move or resize.
    m_layoutTimer->setInterval(300);
    connect(m_layoutTimer, &QTimer::timeout, this, [this] { storeWindowLayout(); });
    // A dock resized by its splitter resizes the page.
    m_page->installEventFilter(this);

    SetCaption();
    // Commands registered by the groups above are all disabled here, and the contracts tab hidden,
    // until a register is connected.
    SetConnectedState(false);
    setDebugMenuShown(false);
    m_skins->RestoreSkin();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::buildMenuBar()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu"));
    m_menuBar->setNativeMenuBar(false); // it sits under the ribbon, not in a desktop panel
    const std::pair<const char *, const char *> menus[] = {{QT_TR_NOOP("&File"), "File1"},
                                                           {QT_TR_NOOP("&Options"), "Options1"},
                                                           {QT_TR_NOOP("&Debug"), "Debug1"},
                                                           {QT_TR_NOOP("&Columns"), "Columns1"},
                                                           {QT_TR_NOOP("C&ustom Menu"), "CustomMenu1"},
                                                           {QT_TR_NOOP("&Help"), "Help1"}};
    for (const auto &[title, name] : menus) {
        QMenu *menu = m_menuBar->addMenu(tr(title));
        menu->setObjectName(QLatin1String(name));
        m_menus.append(menu);
    }
}

void TfrmMain::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(26);
    bar->setSizeGripEnabled(true);

    auto icon = [bar](const QIcon &picture, const QString &name) {
        auto *label = new QLabel(bar);
        label->setObjectName(name);
        label->setPixmap(picture.pixmap(16, 16));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(24);
        return label;
    };
    auto text = [bar](const QString &caption, const QString &name, int width) {
        auto *label = new QLabel(caption, bar);
        label->setObjectName(name);
        if (width > 0)
            label->setFixedWidth(width);
        return label;
    };
    bar->addWidget(icon(Icons::database(), QStringLiteral("imgDatabase")));
    m_lblDatabase = text(tr("Not Connected"), QStringLiteral("lblDatabase"), 170);
    bar->addWidget(m_lblDatabase);
    bar->addWidget(icon(Icons::rights(), QStringLiteral("imgAccessRights")));
    m_lblAccessRights = text(tr("No Access"), QStringLiteral("lblAccessRights"), 0);
    m_lblAccessRights->setMinimumWidth(170);
    bar->addWidget(m_lblAccessRights);
    m_lblStatusText = text(QString(), QStringLiteral("lblStatusText"), 0);
    bar->addWidget(m_lblStatusText, 1);
    setStatusBar(bar);
}

// ---- Start-up and closing

void TfrmMain::FormActivate()
{
    // Runs only once. The flag is set only after every step returns, and until it is set,
    // layoutChanged stores nothing, so the defaults never overwrite the stored layout.
    if (m_firstActivationDone)
        return;
    // Recent databases are loaded before the recent menus are built from them, and the filters,
    // columns, grid and docks are restored before the start-up register opens.
    m_registers->LoadRecentDatabases();
    m_contracts->RestoreFilters();
    m_registers->BuildRecentMenus();
    m_contracts->RestoreColumns();
    m_contracts->RestoreGridLayout();
    restoreDockState();
    m_registers->OpenAtStartup(m_startupFile);
    if (m_buildCustomMenu)
        m_buildCustomMenu();
    m_firstActivationDone = true;
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layoutChanged();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        errors().guard([this] { FormActivate(); });
}

void TfrmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    layoutChanged();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutChanged();
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Dock splitter drags change the page's size without moving or resizing the window, so the
    // page's own resize is watched as well.
    if (watched == m_page && event->type() == QEvent::Resize)
        layoutChanged();
    return QMainWindow::eventFilter(watched, event);
}

namespace {

QString geometryKey()
{
    return QStringLiteral("Geometry");
}

QString docksKey()
{
    return QStringLiteral("Docks");
}

} // namespace

void TfrmMain::restoreWindowGeometry()
{
    const QByteArray geometry = m_services.registry.ReadWindowBytes(geometryKey());
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

void TfrmMain::restoreDockState()
{
    const QByteArray docks = m_services.registry.ReadWindowBytes(docksKey());
    if (docks.isEmpty())
        return;
    // Sizes and places only: whether a panel shows is its own setting.
    const QList<QDockWidget *> panels = findChildren<QDockWidget *>();
    // Each panel's visibility is recorded before restoreState and put back by index afterwards;
    // the two lists are parallel, taken from the same findChildren result.
    QList<bool> hidden;
    for (const QDockWidget *panel : panels)
        hidden << panel->isHidden();
    restoreState(docks);
    for (qsizetype i = 0; i < panels.size(); ++i)
        panels[i]->setHidden(hidden[i]);
}

// Also skipped while hidden, so layout events from a window that is not shown never reach the
// timer.
void TfrmMain::layoutChanged()
{
    // Nothing is stored before start-up has put the stored layout back.
    if (m_firstActivationDone && isVisible())
        m_layoutTimer->start();
}

void TfrmMain::storeWindowLayout()
{
    // Stopping the timer keeps a store already pending from writing the same layout a second time.
    m_layoutTimer->stop();
    m_services.registry.WriteWindowBytes(geometryKey(), saveGeometry());
    m_services.registry.WriteWindowBytes(docksKey(), saveState());
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The layout is stored at once rather than after the timer, which would not fire after
    // closing.
    if (m_firstActivationDone)
        storeWindowLayout();
    for (const auto &work : m_closeHooks)
        errors().guard(work);
    event->accept();
}

// ---- States

void TfrmMain::SetCaption(const QString &registerPath)
{
    // For example, version "2.1" and register path "C:/r.pct" give "Pactora : 2.1 - C:/r.pct";
    // with no path, the title ends after the version.
    QString caption = QStringLiteral("Pactora : ") + m_services.appVersion;
    if (!registerPath.isEmpty())
        caption += QStringLiteral(" - ") + registerPath;
    setWindowTitle(caption);
}

void TfrmMain::SetConnectedState(bool on)
{
    m_ribbon->setTabVisible(ContractsTab, on);
    for (const QPointer<QObject> &command : std::as_const(m_connectedCommands)) {
        // The list holds QPointers, so a deleted command reads as null, matches neither cast and
        // is skipped.
        if (auto *action = qobject_cast<QAction *>(command.data()))
            action->setEnabled(on);
        else if (auto *widget = qobject_cast<QWidget *>(command.data()))
            widget->setEnabled(on);
    }
}

void TfrmMain::setDebugMenuShown(bool shown)
{
    // The menu stays in the bar; only its entry is shown or hidden.
    menu(Menu::Debug)->menuAction()->setVisible(shown);
}

void TfrmMain::addConnectedCommand(QObject *actionOrWidget)
{
    // The command's enabled state is set only by the next SetConnectedState call, not here.
    m_connectedCommands.append(actionOrWidget);
}

void TfrmMain::ShowConnectionStatus()
{
    if (m_dm.isOpen()) {
        // When a register is open, both labels describe it: its database version and the rights or
        // read-only reason; otherwise both read Not Connected.
        m_lblDatabase->setText(tr("Connected Version : %1").arg(versionText(m_dm.Settings().DBVersion)));
        m_lblAccessRights->setText(AccessMessages::rightsStatus(m_dm.CurrentRights(), m_dm.ReadOnlyCause()));
    } else {
        m_lblDatabase->setText(tr("Not Connected"));
        m_lblAccessRights->setText(tr("Not Connected"));
    }
}

void TfrmMain::showStatusMessage(const QString &text)
{
    m_lblStatusText->setText(text);
}

void TfrmMain::registerOpened()
{
    // Hooks run in the order they were added, without a guard of their own.
    for (const auto &work : m_openedHooks)
        work();
}

void TfrmMain::registerClosed()
{
    for (const auto &work : m_closedHooks)
        work();
}

// ---- Commands

QAction *TfrmMain::command(const QString &caption, const QString &objectName, std::function<void()> handler,
                           const QIcon &icon)
{
    auto *action = new QAction(icon, caption, this);
    action->setObjectName(objectName);
    // The handler is wrapped by the error reporter's guard, so an exception it throws is reported
    // instead of unwinding through Qt's signal delivery.
    connect(action, &QAction::triggered, this, errors().guarded(std::move(handler)));
    return action;
}

// ---- Operations other windows call by name

bool TfrmMain::OpenDatabaseFile(const RegisterAddress &address)
{
    // These forward to the command groups, so other windows can reach them through the main window
    // alone.
    return m_registers->OpenDatabaseFile(address);
}

void TfrmMain::ShowClosedState()
{
    m_registers->ShowClosedState();
}

bool TfrmMain::ApplySkin(const QString &name)
{
    return m_skins->ApplySkin(name);
}

void TfrmMain::ShowHelp(int context)
{
    m_help->ShowHelp(context);
}

void TfrmMain::ApplyAccessRights(quint8 code)
{
    // Rights go to the contracts page first, then to the register commands.
    m_contracts->ApplyAccessRights(code);
    m_registers->ApplyAccessRights(code);
}
