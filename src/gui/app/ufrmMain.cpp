#include "gui/app/ufrmMain.h"

#include "gui/app/AppInfo.h"
#include "gui/app/CheckRegisterCommand.h"
#include "gui/app/Dialogs.h"
#include "core/Error.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/Icons.h"
#include "gui/app/Ribbon.h"
#include "gui/app/Skin.h"
#include "core/db/PCTSettings.h"
#include "core/db/RegisterTemplate.h"
#include "core/db/uDataModule.h"
#include "gui/email/uToolsModule.h"
#include "core/prefs/TdmSettings.h"
#include "core/prefs/UserRegistry.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/GridIcons.h"
#include "core/db/Connection.h"
#include "core/platform/Clock.h"
#include "gui/app/uFrmAbout.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const QString CRLF = QStringLiteral("\r\n");

const QColor defaultHeading(0x15, 0x40, 0x6A);
const QColor blackHeading(0x28, 0x34, 0x3E);

bool isBlack(const QString &skinName)
{
    return skinName.compare(QLatin1String("Black"), Qt::CaseInsensitive) == 0;
}

// The heading strip over a page: its own colour whatever the skin's sheet says.
class HeadingStrip : public QWidget
{
public:
    explicit HeadingStrip(QWidget *parent) : QWidget(parent) {}
    QColor color = defaultHeading;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), color);
    }
};

// Menu entries show a path as it is: '&' is not an access key.
QString literalCaption(const QString &text)
{
    QString caption = text;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

} // namespace

TfrmMain::TfrmMain(const MainWindowServices &services, TfrmDataModule &dataModule, TfrmToolsModule &tools,
                   TfrmAbout &about)
    : m_dmSettings(services.dmSettings), m_registry(services.registry), m_dialogs(services.dialogs),
      m_errors(services.errorReporter), m_dm(dataModule), m_tools(tools), m_about(about),
      m_appDir(services.appDir), m_appVersion(services.appVersion), m_clock(services.clock),
      m_recent(services.registry)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(Icons::logo());

    // Numbers turned into text (versions, script names) use a point whatever
    // the user's locale.
    QLocale::setDefault(QLocale::c());

    buildActions();
    buildRibbon();
    buildMenuBar();
    buildApplicationMenu();
    buildPage();
    buildStatusBar();

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(m_ribbon);
    topLayout->addWidget(m_menuBar);
    setMenuWidget(top);

    // Placed now, so that a progress window shown before the first showing
    // (an upgrade at start-up) is centred where the window will appear.
    resize(1024, 700);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_errorReportEnabled = m_registry.ReadDebugEnable();
    m_menDebugToggle->setChecked(m_errorReportEnabled);
    m_btnEnableErrorReport->setChecked(m_errorReportEnabled);
    m_menTestReport->setEnabled(m_errorReportEnabled);
    if (m_errorReportEnabled)
        m_errors.resume();
    else
        m_errors.pause();

    SetCaption();
    SetConnectedState(false);

    m_errors.guard([this] {
        const QString skinName = m_dmSettings.LoadSkinName();
        for (QAction *entry : m_skinGroup->actions()) {
            if (entry->text().compare(skinName, Qt::CaseInsensitive) == 0)
                entry->setChecked(true);
        }
        ApplySkin(skinName);
    });
}

TfrmMain::~TfrmMain() = default;

// ---- Building the window

QAction *TfrmMain::command(const QString &caption, const QString &objectName, std::function<void()> handler,
                           const QIcon &icon)
{
    auto *action = new QAction(icon, caption, this);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, m_errors.guarded(std::move(handler)));
    return action;
}

void TfrmMain::buildActions()
{
    m_actDBNew = command(
        QStringLiteral("New"), QStringLiteral("actDBNew"), [this] { NewDBClick(); }, Icons::newDatabase());
    m_actDBOpen = command(
        QStringLiteral("Open"), QStringLiteral("actDBOpen"), [this] { OpenDBClick(); },
        Icons::openDatabase());
    m_actDBRecent = command(
        QStringLiteral("Recent"), QStringLiteral("actDBRecent"), [this] { btnDBRecentClick(); },
        Icons::recent());
    m_actDBClose = command(
        QStringLiteral("Close"), QStringLiteral("actDBClose"), [this] { CloseDBClick(); },
        Icons::closeDatabase());
    m_actDBBackup = command(
        QStringLiteral("Backup"), QStringLiteral("actDBBackup"), [this] { BackupDBClick(); },
        Icons::backupDatabase());

    // The two error-report switches show one state.
    m_btnEnableErrorReport = new QAction(Icons::errorReport(), QStringLiteral("Enable Error Report"), this);
    m_btnEnableErrorReport->setObjectName(QStringLiteral("btnEnableErrorReport"));
    m_btnEnableErrorReport->setCheckable(true);
    m_menDebugToggle = new QAction(QStringLiteral("Enable Error Report"), this);
    m_menDebugToggle->setObjectName(QStringLiteral("menDebugToggle"));
    m_menDebugToggle->setCheckable(true);
    for (QAction *toggle : {m_btnEnableErrorReport, m_menDebugToggle}) {
        connect(toggle, &QAction::triggered, this,
                [this](bool checked) { m_errors.guard([&] { setErrorReportEnabled(checked); }); });
    }
    m_menTestReport =
        command(QStringLiteral("Test Report"), QStringLiteral("menTestReport"), [this] { RaiseTestError(); });

    m_skinGroup = new QActionGroup(this);
    m_skinGroup->setExclusive(true);
}

void TfrmMain::buildRibbon()
{
    m_ribbon = new Ribbon(this);
    const int contracts = m_ribbon->addTab(QStringLiteral("Contracts"), QStringLiteral("tabContracts"));
    const int options = m_ribbon->addTab(QStringLiteral("Options"), QStringLiteral("tabOptions"));
    const int help = m_ribbon->addTab(QStringLiteral("Help"), QStringLiteral("tabHelp"));
    Q_ASSERT(contracts == ContractsTab && options == OptionsTab && help == HelpTab);
    Q_UNUSED(contracts)
    Q_UNUSED(options)
    Q_UNUSED(help)
    buildContractsTab();

    RibbonGroup *database =
        m_ribbon->addGroup(OptionsTab, QStringLiteral("Database"), QStringLiteral("grpDatabase"));
    database->addLargeButton(m_actDBNew, QStringLiteral("btnDBNew"));
    database->addLargeButton(m_actDBOpen, QStringLiteral("btnDBOpen"));
    database->addLargeButton(m_actDBRecent, QStringLiteral("btnDBRecent"));
    database->addLargeButton(m_actDBClose, QStringLiteral("btnDBClose"));
    database->addLargeButton(m_actDBBackup, QStringLiteral("btnDBbackup"));

    RibbonGroup *configuration =
        m_ribbon->addGroup(OptionsTab, QStringLiteral("Configuration"), QStringLiteral("grpConfiguration"));
    m_skinMenu = new QMenu(this);
    m_skinMenu->setObjectName(QStringLiteral("mnuSkin"));
    const QStringList skins = {QStringLiteral("Blue"),  QStringLiteral("Silver"),
                               QStringLiteral("Black"), QString(),
                               QStringLiteral("Seven"), QStringLiteral("Glass")};
    for (const QString &name : skins) {
        if (name.isEmpty()) {
            m_skinMenu->addSeparator();
            continue;
        }
        QAction *entry = command(name, QStringLiteral("menSkin") + name, [this, name] { ApplySkin(name); });
        entry->setCheckable(true);
        entry->setChecked(name == QLatin1String("Blue"));
        m_skinGroup->addAction(entry);
        m_skinMenu->addAction(entry);
    }
    configuration->addLargeDropDown(QStringLiteral("Skin"), Icons::skin(), m_skinMenu,
                                    QStringLiteral("btnSkin"));

    auto *errorMenu = new QMenu(this);
    errorMenu->setObjectName(QStringLiteral("mnuErrorReporting"));
    errorMenu->addAction(m_btnEnableErrorReport);
    errorMenu->addAction(command(
        QStringLiteral("Test Error"), QStringLiteral("btnTestError"), [this] { RaiseTestError(); },
        Icons::testError()));
    configuration->addLargeDropDown(QStringLiteral("Error Reporting"), Icons::errorReport(), errorMenu,
                                    QStringLiteral("btnErrorReporting"));

    RibbonGroup *helpGroup = m_ribbon->addGroup(HelpTab, QStringLiteral("Help"), QStringLiteral("grpHelp"));
    QAction *eula = command(
        QStringLiteral("EULA"), QStringLiteral("actEULA"),
        [this] { openShellDocument(QStringLiteral("License.rtf")); }, Icons::eula());
    eula->setToolTip(QStringLiteral("End User License Agreement"));
    helpGroup->addSmallButton(eula, QStringLiteral("btnEULA"));
    helpGroup->addSmallButton(command(
                                  QStringLiteral("Change Log"), QStringLiteral("actChangeLog"),
                                  [this] { openShellDocument(QStringLiteral("ChangeLog.txt")); },
                                  Icons::changeLog()),
                              QStringLiteral("btnChangeLog"));
    auto *online = new QMenu(this);
    online->setObjectName(QStringLiteral("mnuOnline"));
    for (const AppInfo::Web::Page &page : AppInfo::Web::pages()) {
        const QString url = page.url;
        QAction *entry = command(
            page.caption, QStringLiteral("btnOnline") + QString(page.caption).remove(QLatin1Char(' ')),
            [this, url] { m_tools.OpenWithShell(url); }, Icons::online());
        entry->setVisible(page.caption != QLatin1String("Sales")); // the ribbon leaves Sales out
        online->addAction(entry);
    }
    helpGroup->addSmallDropDown(QStringLiteral("Online"), Icons::online(), online,
                                QStringLiteral("btnOnline"));
    helpGroup->addLargeButton(command(
                                  QStringLiteral("Email Support"), QStringLiteral("actEmailSupport"),
                                  [this] { m_tools.SendSupportRequest(); }, Icons::email()),
                              QStringLiteral("btnEmailSupport"));
    helpGroup->addLargeButton(
        command(
            QStringLiteral("About"), QStringLiteral("actAbout"), [this] { ShowAbout(); }, Icons::about()),
        QStringLiteral("btnAbout"));
    helpGroup->addLargeButton(
        command(
            QStringLiteral("Help"), QStringLiteral("actHelp"), [this] { ShowHelp(10); }, Icons::help()),
        QStringLiteral("btnHelp"));
}

void TfrmMain::buildMenuBar()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu"));
    m_menuBar->setNativeMenuBar(false); // it sits under the ribbon, not in a desktop panel

    QMenu *file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    file->addAction(command(
        QStringLiteral("Open Database"), QStringLiteral("Open1"), [this] { OpenDBClick(); },
        Icons::openDatabase()));
    file->addAction(command(
        QStringLiteral("Close Database"), QStringLiteral("CloseDatabase1"), [this] { CloseDBClick(); },
        Icons::closeDatabase()));
    file->addAction(command(
        QStringLiteral("Backup Database"), QStringLiteral("menBackupDatabase"), [this] { BackupDBClick(); },
        Icons::backupDatabase()));
    file->addAction(command(QStringLiteral("Check Register"), QStringLiteral("menCheckRegister"), [this] { CheckRegisterCommand(this, m_dm, m_dialogs); }));
    file->addAction(command(
        QStringLiteral("New Database"), QStringLiteral("New2"), [this] { NewDBClick(); },
        Icons::newDatabase()));
    m_menRecentFiles = file->addMenu(Icons::recent(), QStringLiteral("Recent Databases"));
    m_menRecentFiles->setObjectName(QStringLiteral("menRecentFiles"));
    file->addSeparator();
    file->addAction(command(QStringLiteral("Exit"), QStringLiteral("Exit1"), [this] { close(); }));

    QMenu *options = m_menuBar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    QMenu *reporting = options->addMenu(Icons::errorReport(), QStringLiteral("Error Reporting"));
    reporting->setObjectName(QStringLiteral("ErrorReporting1"));
    reporting->addAction(m_menDebugToggle);
    reporting->addAction(m_menTestReport);

    QMenu *debug = m_menuBar->addMenu(QStringLiteral("&Debug"));
    debug->setObjectName(QStringLiteral("Debug1"));
    debug->addAction(
        command(QStringLiteral("Show Tables"), QStringLiteral("ShowTables1"), [this] { m_dm.ShowTables(); }));
    debug->addAction(
        command(QStringLiteral("Show Template Names"), QStringLiteral("ShowTemplateNames1"), [] {}));

    m_menColumns = buildColumnChooser(QStringLiteral("Columns1"), QStringLiteral("menColumn"), true);
    m_menColumns->setTitle(QStringLiteral("&Columns"));
    m_menuBar->addMenu(m_menColumns);

    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction *helpEntry = command(
        QStringLiteral("Help"), QStringLiteral("menHelp"), [this] { ShowHelp(10); }, Icons::help());
    helpEntry->setShortcut(QKeySequence(Qt::Key_F1));
    helpEntry->setShortcutContext(Qt::ApplicationShortcut);
    help->addAction(helpEntry);
    QMenu *online = help->addMenu(Icons::online(), QStringLiteral("Online"));
    online->setObjectName(QStringLiteral("menOnline"));
    for (const AppInfo::Web::Page &page : AppInfo::Web::pages()) {
        const QString url = page.url;
        online->addAction(command(page.caption,
                                  QStringLiteral("menOnline") + QString(page.caption).remove(QLatin1Char(' ')),
                                  [this, url] { m_tools.OpenWithShell(url); }));
    }
    help->addAction(command(
        QStringLiteral("Email Support / Bug Report"), QStringLiteral("menEmailSupport"),
        [this] { m_tools.SendSupportRequest(); }, Icons::email()));
    help->addAction(command(
        QStringLiteral("About"), QStringLiteral("menAbout"), [this] { ShowAbout(); }, Icons::about()));

    m_popupRecentFiles = new QMenu(this);
    m_popupRecentFiles->setObjectName(QStringLiteral("PopupRecentFiles"));
}

void TfrmMain::buildApplicationMenu()
{
    m_appMenu = new QMenu(this);
    m_appMenu->setObjectName(QStringLiteral("ApplicationMenu"));

    auto *panel = new QWidget(m_appMenu);
    panel->setObjectName(QStringLiteral("pnlApplicationMenu"));
    auto *columns = new QHBoxLayout(panel);
    columns->setContentsMargins(4, 4, 4, 4);

    auto *commands = new QVBoxLayout;
    commands->setSpacing(2);
    auto addCommand = [&](const QString &caption, const QString &name, const QIcon &icon, auto handler) {
        auto *button = new QToolButton(panel);
        button->setObjectName(name);
        button->setText(caption);
        button->setIcon(icon);
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setMinimumWidth(150);
        connect(button, &QToolButton::clicked, this, m_errors.guarded([this, handler] {
            m_appMenu->close();
            handler();
        }));
        commands->addWidget(button);
    };
    addCommand(QStringLiteral("Open Database"), QStringLiteral("btnOpenDatabse"), Icons::openDatabase(),
               [this] { OpenDBClick(); });
    addCommand(QStringLiteral("Help"), QStringLiteral("btnAppHelp"), Icons::help(), [this] { ShowHelp(10); });
    addCommand(QStringLiteral("About"), QStringLiteral("btnAppAbout"), Icons::about(),
               [this] { ShowAbout(); });
    addCommand(QStringLiteral("Close"), QStringLiteral("btnAppClose"), Icons::closeDatabase(),
               [this] { close(); });
    commands->addStretch(1);

    auto *recentColumn = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("<b>Recent Databases</b>"), panel);
    recentColumn->addWidget(title);
    m_recentPane = new QListWidget(panel);
    m_recentPane->setObjectName(QStringLiteral("ApplicationMenuExtraPane"));
    m_recentPane->setMinimumSize(360, 180);
    m_recentPane->setFrameShape(QFrame::NoFrame);
    m_recentPane->setIconSize(QSize(16, 16));
    recentColumn->addWidget(m_recentPane, 1);
    connect(m_recentPane, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QString path = item->text();
        m_appMenu->close();
        m_errors.guard([&] { OpenDatabaseFile(path); });
    });

    columns->addLayout(commands);
    columns->addLayout(recentColumn, 1);

    auto *holder = new QWidgetAction(m_appMenu);
    holder->setDefaultWidget(panel);
    m_appMenu->addAction(holder);
    m_ribbon->applicationButton()->setMenu(m_appMenu);
}

void TfrmMain::buildPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgContracts"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *heading = new HeadingStrip(page);
    heading->setObjectName(QStringLiteral("pnlContractsHeading"));
    heading->setFixedHeight(30);
    auto *headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(6, 3, 6, 3);
    headingLayout->setSpacing(6);
    auto *icon = new QLabel(heading);
    icon->setPixmap(Icons::contracts().pixmap(24, 24));
    icon->setFixedSize(24, 24);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *caption = new QLabel(QStringLiteral("Contracts"), heading);
    caption->setObjectName(QStringLiteral("lblContractsHeading"));
    // Its own sheet wins over any skin's: white on the heading colour.
    caption->setStyleSheet(
        QStringLiteral("color: white; background: transparent; font-weight: bold; font-size: 13px;"));
    headingLayout->addWidget(icon);
    headingLayout->addWidget(caption);
    headingLayout->addStretch(1);
    m_heading = heading;
    m_headingColor = defaultHeading;

    m_grid = new ContractGrid(page);
    connect(m_grid, &ContractGrid::selectionChanged, this, m_errors.guarded([this] { UpdateSelectionCommands(); }));
    connect(m_grid, &ContractGrid::contractActivated, this,
            [this](int id) { m_errors.guard([&] { EditContract(id); }); });
    connect(m_grid, &ContractGrid::contextMenuRequested, this,
            [this](const QPoint &pos) { m_gridMenu->popup(pos); });
    connect(m_grid->view()->gridHeader(), &GridHeader::periodChosen, this,
            [this](int section, std::optional<DatePeriod> period) {
                m_errors.guard([&] {
                    std::optional<DateRange> range;
                    if (period)
                        range = datePeriodRange(*period, m_clock.now().date());
                    m_grid->list().setDateFilter(*GridColumn::info(section).column, range);
                    m_grid->refreshView();
                });
            });
    buildGridMenus();

    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    setCentralWidget(page);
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
    m_lblDatabase = text(QStringLiteral("Not Connected"), QStringLiteral("lblDatabase"), 170);
    bar->addWidget(m_lblDatabase);
    bar->addWidget(icon(Icons::rights(), QStringLiteral("imgAccessRights")));
    m_lblAccessRights = text(QStringLiteral("No Access"), QStringLiteral("lblAccessRights"), 170);
    bar->addWidget(m_lblAccessRights);
    bar->addWidget(text(QString(), QStringLiteral("lblStatusText"), 0), 1);
    setStatusBar(bar);
}

// ---- Start-up

void TfrmMain::FormActivate()
{
    if (m_firstActivationDone)
        return;
    m_recent.LoadRecentDatabases();
    const UserRegistry::FilterSettings filters = m_registry.LoadFilterSettings();
    m_categoryFilter = filters.categoryFilter;
    m_statusFilter = quint8(filters.statusFilter);
    RestoreStatusFilter();
    BuildRecentMenus();
    m_columns = m_dmSettings.LoadMainColumns();
    ApplyColumnSet(m_columns);
    SyncColumnChoosers();

    if (!m_startupFile.isEmpty()) {
        if (!OpenDatabaseFile(m_startupFile))
            ShowClosedState();
    } else if (m_recent.paths().isEmpty()) {
        ShowClosedState();
    } else if (!OpenDatabaseFile(m_recent.paths().constFirst())) {
        ShowClosedState();
    }
    // The custom menu is built here once it exists.
    m_firstActivationDone = true;
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_errors.guard([this] { FormActivate(); });
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    m_errors.guard([this] { m_dmSettings.SaveMainColumns(m_columns); });
    m_errors.guard([this] { m_registry.SaveFilterSettings({m_categoryFilter, int(m_statusFilter)}); });
    m_errors.guard([this] {
        const QString skin = checkedSkin();
        // Seven and Glass were stored when they were applied.
        if (skin == QLatin1String("Blue") || skin == QLatin1String("Silver") ||
            skin == QLatin1String("Black"))
            m_dmSettings.SaveSkinName(skin);
    });
    event->accept();
}

// ---- Caption, states, skins

void TfrmMain::SetCaption()
{
    setWindowTitle(QStringLiteral("Pactora : ") + m_appVersion);
}

void TfrmMain::SetConnectedState(bool on)
{
    m_ribbon->setTabVisible(ContractsTab, on);
    m_actDBClose->setEnabled(on);
    m_actDBBackup->setEnabled(on);
    for (const QPointer<QObject> &command : std::as_const(m_connectedCommands)) {
        if (auto *action = qobject_cast<QAction *>(command.data()))
            action->setEnabled(on);
        else if (auto *widget = qobject_cast<QWidget *>(command.data()))
            widget->setEnabled(on);
    }
}

void TfrmMain::addConnectedCommand(QObject *actionOrWidget)
{
    m_connectedCommands.append(actionOrWidget);
}

QString TfrmMain::checkedSkin() const
{
    const QAction *checked = m_skinGroup->checkedAction();
    return checked ? checked->text() : QString();
}

QString TfrmMain::skinFile(const QString &name) const
{
    const QDir skins(QDir(m_appDir).filePath(QStringLiteral("Skins")));
    const QString fileName = name + QStringLiteral(".skinres");
    // Skin names are not case-sensitive ("black" is the Black skin).
    const QStringList entries = skins.entryList({QStringLiteral("*.skinres")}, QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return skins.filePath(entry);
    }
    return skins.filePath(fileName);
}

void TfrmMain::useDefaultLook()
{
    qApp->setStyleSheet(QString());
    qApp->setPalette(qApp->style()->standardPalette());
    m_ribbon->setColorScheme(QStringLiteral("Blue"));
}

bool TfrmMain::ApplySkin(const QString &name)
{
    const std::optional<Skin> skin = Skin::load(skinFile(name));
    if (!skin) {
        useDefaultLook();
        return false;
    }
    // The skin styles the ribbon too, so the ribbon's own scheme steps aside.
    m_ribbon->setColorScheme(QString());
    qApp->setPalette(skin->hasPalette ? skin->palette.resolve(qApp->style()->standardPalette())
                                      : qApp->style()->standardPalette());
    qApp->setStyleSheet(skin->styleSheet);
    m_dmSettings.SaveSkinName(name);
    setHeadingColor(isBlack(name) ? blackHeading : defaultHeading);
    return true;
}

void TfrmMain::setHeadingColor(const QColor &color)
{
    m_headingColor = color;
    static_cast<HeadingStrip *>(m_heading)->color = color;
    m_heading->update();
}

// ---- Registers

bool TfrmMain::OpenDatabaseFile(const QString &path)
{
    m_recent.moveToTop(path);
    m_recent.SaveRecentDatabases();
    ShowClosedState();
    const bool opened = m_dm.OpenDatabase(path);
    if (opened) {
        SetConnectedState(true);
        OpenContractList();
        BuildRecentMenus();
        SetCaption();
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + path);
        FillEmailMenu();
        BuildCategoryMenu();
        m_ribbon->setCurrentTab(ContractsTab);
    }
    UpdateSelectionCommands();
    ShowConnectionStatus();
    return opened;
}

void TfrmMain::ShowClosedState()
{
    m_dm.CloseDatabase();
    m_grid->list().clear();
    m_grid->refreshView();
    SetConnectedState(false);
    ShowConnectionStatus();
    SetCaption();
    m_ribbon->setCurrentTab(OptionsTab);
}

void TfrmMain::ShowConnectionStatus()
{
    if (m_dm.isOpen()) {
        m_lblDatabase->setText(QStringLiteral("Connected Version : ") + versionText(m_dm.Settings.DBVersion));
        m_lblAccessRights->setText(AccessRightsName(m_dm.CurrentRights));
    } else {
        m_lblDatabase->setText(QStringLiteral("Not Connected"));
        m_lblAccessRights->setText(QStringLiteral("Not Connected"));
    }
}

void TfrmMain::addRecentItem(QMenu *menu, const QString &path)
{
    QAction *item = menu->addAction(Icons::database(), literalCaption(path));
    item->setData(path);
    connect(item, &QAction::triggered, this, m_errors.guarded([this, path] { OpenDatabaseFile(path); }));
}

void TfrmMain::BuildRecentMenus()
{
    m_menRecentFiles->clear();
    m_popupRecentFiles->clear();
    m_recentPane->clear();
    m_recent.PruneRecentDatabases();
    for (const QString &path : m_recent.paths()) {
        addRecentItem(m_menRecentFiles, path);
        addRecentItem(m_popupRecentFiles, path);
        new QListWidgetItem(Icons::database(), path, m_recentPane);
    }
}

void TfrmMain::OpenDBClick()
{
    FileRequest request;
    request.caption = QStringLiteral("Open Database");
    if (!m_recent.paths().isEmpty())
        request.folder = QFileInfo(m_recent.paths().constFirst()).absolutePath();
    request.filter = QStringLiteral("Database (*.pctdb *.db)");
    const QString path = m_dialogs.openFile(this, request);
    if (!path.isEmpty())
        OpenDatabaseFile(path);
}

void TfrmMain::NewDBClick()
{
    FileRequest request;
    request.caption = QStringLiteral("New Database");
    request.folder = QDir::homePath();
    request.fileName = QStringLiteral("ContractDB");
    request.filter = QStringLiteral("Database (*.pctdb)");
    request.defaultSuffix = QStringLiteral("pctdb");
    const QString path = m_dialogs.saveFile(this, request);
    if (!path.isEmpty())
        CreateDatabaseFromTemplate(path);
}

void TfrmMain::CreateDatabaseFromTemplate(const QString &path)
{
    ShowClosedState();
    if (QFileInfo::exists(path) &&
        m_dialogs.message(this, Prompter::Kind::Warning,
                          QStringLiteral("The database already exists.  Do you want to overwrite?"),
                          Prompter::Buttons::YesNoCancel) != Prompter::Answer::Yes)
        return;

    try {
        CopyRegisterTemplate(m_appDir, path);
    } catch (const PctError &e) {
        m_dialogs.message(this, Prompter::Kind::Error, e.message(), Prompter::Buttons::Ok);
        return;
    }
    OpenDatabaseFile(path);
}

void TfrmMain::CloseDBClick()
{
    ShowClosedState();
}

void TfrmMain::BackupDBClick()
{
    ConfirmAndBackup();
}

void TfrmMain::ConfirmAndBackup()
{
    if (m_dialogs.message(
            this, Prompter::Kind::Confirmation,
            QStringLiteral("In order to backup the database you must be the only person connected.") + CRLF +
                CRLF + QStringLiteral("Continue?"),
            Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    // A failure is the application handler's to show.
    const QString backup = m_dm.BackupDatabase();
    m_dialogs.message(this, Prompter::Kind::Information,
                      QStringLiteral("The database has been backed up to:") + CRLF + QLatin1Char('"') +
                          backup + QLatin1Char('"'),
                      Prompter::Buttons::Ok);
}

void TfrmMain::btnDBRecentClick()
{
    m_popupRecentFiles->popup(QCursor::pos());
}

// ---- Help, documents, about

QString TfrmMain::helpUrl(int context) const
{
    QUrl url = QUrl::fromLocalFile(QDir(m_appDir).filePath(QStringLiteral("help/index.html")));
    switch (context) {
    case 10:
        url.setFragment(QStringLiteral("getting-started"));
        break;
    case 80:
        url.setFragment(QStringLiteral("contract-editor"));
        break;
    case 180:
        url.setFragment(QStringLiteral("settings"));
        break;
    case 200:
        url.setFragment(QStringLiteral("custom-menu"));
        break;
    default:
        break; // the contents
    }
    return url.toString();
}

void TfrmMain::ShowHelp(int context)
{
    m_tools.OpenWithShell(helpUrl(context));
}

void TfrmMain::openShellDocument(const QString &fileName)
{
    m_tools.OpenWithShell(QDir(m_appDir).filePath(fileName));
}

void TfrmMain::ShowAbout()
{
    m_about.ShowAbout(this, m_dm.Settings.DBVersion);
}

// ---- Error reporting

void TfrmMain::setErrorReportEnabled(bool enabled)
{
    m_errorReportEnabled = enabled;
    m_menDebugToggle->setChecked(enabled);
    m_btnEnableErrorReport->setChecked(enabled);
    m_menTestReport->setEnabled(enabled);
    m_registry.WriteDebugEnable(enabled);
    if (enabled)
        m_errors.resume();
    else
        m_errors.pause();
}

void TfrmMain::RaiseTestError()
{
    throw PctError(QStringLiteral("Test error: raised on purpose to try the error report."),
                   ErrorType::general());
}

