#include "ufrmMain.h"

#include "AppInfo.h"
#include "Dialogs.h"
#include "Error.h"
#include "ErrorReporter.h"
#include "Icons.h"
#include "Ribbon.h"
#include "Skin.h"
#include "db/PCTSettings.h"
#include "db/uDataModule.h"
#include "email/uToolsModule.h"
#include "prefs/TdmSettings.h"
#include "prefs/UserRegistry.h"
#include "contracts/ContractGrid.h"
#include "contracts/ContractGridModel.h"
#include "contracts/ContractGridView.h"
#include "contracts/GridIcons.h"
#include "db/Connection.h"
#include "platform/Clock.h"
#include "uFrmAbout.h"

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
#include <QSaveFile>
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

template <class F>
QAction *TfrmMain::command(const QString &caption, const QString &objectName, F handler, const QIcon &icon)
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

    // Written whole under a temporary name, then put in place: an existing
    // register is replaced only by a complete copy.
    QFile source(QDir(m_appDir).filePath(QStringLiteral("DB/contracts.pctdb")));
    QSaveFile target(path);
    QString failure;
    if (!source.open(QIODevice::ReadOnly))
        failure = source.errorString();
    else if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0 || !target.commit())
        failure = target.errorString();
    if (!failure.isEmpty()) {
        m_dialogs.message(this, Prompter::Kind::Error, failure, Prompter::Buttons::Ok);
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

// ---- The Contracts tab

namespace {

const MainColumn chooserOrder[] = {
    MainColumn::Status,   MainColumn::ID,           MainColumn::CommencementDate, MainColumn::TerminationDate,
    MainColumn::AdministratorName, MainColumn::QTY, MainColumn::Category,         MainColumn::Serial,
    MainColumn::ReminderEnabled,   MainColumn::ReminderDays, MainColumn::AdminPhone, MainColumn::AdminEmail,
};

const int statusChoices[] = {0, 1, 2, 3, StatusChoice::All};

QIcon statusChoiceIcon(int choice)
{
    return choice >= 0 && choice <= 3 ? GridIcons::status(ContractStatus(choice)) : GridIcons::allStatuses();
}

// Enter in the search box searches and keeps the focus there.
class SearchKeys : public QObject
{
public:
    SearchKeys(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

void TfrmMain::buildContractsTab()
{
    RibbonGroup *actions = m_ribbon->addGroup(ContractsTab, QStringLiteral("Actions"), QStringLiteral("grpActions"));
    m_actNew = command(QStringLiteral("New"), QStringLiteral("actNewContract"), [this] { NewContract(); },
                       GridIcons::newContract());
    m_actViewEdit = command(
        QStringLiteral("View / Edit"), QStringLiteral("actViewEdit"), [this] { EditContract(SelectedContractID()); },
        GridIcons::editContract());
    m_actDelete = command(QStringLiteral("Delete"), QStringLiteral("actDeleteContract"), [this] { DeleteContract(); },
                          GridIcons::deleteContract());
    actions->addLargeButton(m_actNew, QStringLiteral("btnNew"));
    actions->addLargeButton(m_actViewEdit, QStringLiteral("btnViewEdit"));
    actions->addLargeButton(m_actDelete, QStringLiteral("btnDelete"));
    m_mnuGenerateEmail = new QMenu(this);
    m_mnuGenerateEmail->setObjectName(QStringLiteral("mnuGenerateEmail"));
    m_btnGenerateEmail = actions->addLargeDropDown(QStringLiteral("Generate Email"), Icons::email(),
                                                   m_mnuGenerateEmail, QStringLiteral("btnGenerateEmail"), true);
    auto *reports = new QMenu(this);
    reports->setObjectName(QStringLiteral("mnuReports"));
    // The report itself comes with the report issue.
    m_actSelectedContract =
        command(QStringLiteral("Selected Contract"), QStringLiteral("btnSelectedContract"), [] {}, GridIcons::report());
    reports->addAction(m_actSelectedContract);
    actions->addLargeDropDown(QStringLiteral("Reports"), GridIcons::report(), reports, QStringLiteral("btnReports"));
    auto *exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("mnuExportGrid"));
    for (const char *format : {"Text", "HTML", "Excel", "XML"})
        exportMenu->addAction(command(QLatin1String(format), QStringLiteral("btnExport") + QLatin1String(format), [] {}));
    actions->addLargeDropDown(QStringLiteral("Export Grid"), GridIcons::exportGrid(), exportMenu,
                              QStringLiteral("btnExportGrid"));

    RibbonGroup *view = m_ribbon->addGroup(ContractsTab, QStringLiteral("View"), QStringLiteral("grpView"));
    m_mnuStatus = new QMenu(this);
    m_mnuStatus->setObjectName(QStringLiteral("mnuStatus"));
    m_statusGroup = new QActionGroup(this);
    m_statusGroup->setExclusive(true);
    for (int choice : statusChoices) {
        const QString caption = choice == StatusChoice::All ? QStringLiteral("All")
                                                            : contractStatusWord(ContractStatus(choice));
        QAction *entry = command(caption, QStringLiteral("menStatus") + caption, [this, choice] { ChooseStatus(choice); },
                                 statusChoiceIcon(choice));
        entry->setCheckable(true);
        entry->setData(choice);
        m_statusGroup->addAction(entry);
        m_mnuStatus->addAction(entry);
        addConnectedCommand(entry);
    }
    m_btnStatus = view->addLargeDropDown(QStringLiteral("Status"), GridIcons::allStatuses(), m_mnuStatus,
                                         QStringLiteral("btnStatus"));
    m_mnuCategory = new QMenu(this);
    m_mnuCategory->setObjectName(QStringLiteral("mnuCategory"));
    m_categoryGroup = new QActionGroup(this);
    m_categoryGroup->setExclusive(true);
    m_btnCategory = view->addLargeDropDown(QStringLiteral("Category"), GridIcons::categoryNoFilter(), m_mnuCategory,
                                           QStringLiteral("btnCategory"));
    m_mnuGroupBy = new QMenu(this);
    m_mnuGroupBy->setObjectName(QStringLiteral("mnuGroupBy"));
    m_groupByGroup = new QActionGroup(this);
    m_groupByGroup->setExclusive(true);
    const QList<QPair<QString, GroupBy>> groupings = {{QStringLiteral("Administrator"), GroupBy::Administrator},
                                                      {QStringLiteral("Category"), GroupBy::Category},
                                                      {QStringLiteral("Status"), GroupBy::Status},
                                                      {QString(), GroupBy::None},
                                                      {QStringLiteral("None"), GroupBy::None}};
    for (const auto &g : groupings) {
        if (g.first.isEmpty()) {
            m_mnuGroupBy->addSeparator();
            continue;
        }
        const GroupBy by = g.second;
        QAction *entry = command(g.first, QStringLiteral("menGroup") + g.first, [this, by] { ChooseGroupBy(by); });
        entry->setCheckable(true);
        entry->setChecked(by == GroupBy::None);
        entry->setData(int(by));
        m_groupByGroup->addAction(entry);
        m_mnuGroupBy->addAction(entry);
    }
    m_btnGroupBy = view->addLargeDropDown(QStringLiteral("Group by"), GridIcons::ungrouped(), m_mnuGroupBy,
                                          QStringLiteral("btnGroupBy"));
    m_mnuColumns = buildColumnChooser(QStringLiteral("mnuColumns"), QStringLiteral("btnColumn"), false);
    view->addLargeDropDown(QStringLiteral("Columns"), GridIcons::columns(), m_mnuColumns, QStringLiteral("btnColumns"));
    m_actRefresh = command(QStringLiteral("Refresh"), QStringLiteral("actRefresh"), [this] { RefreshAll(); },
                           GridIcons::refresh());
    m_actClearFilters = command(QStringLiteral("Clear Filters"), QStringLiteral("actClearFilters"),
                                [this] { ClearFilters(); }, GridIcons::clearFilters());
    m_actDetailCards = new QAction(GridIcons::detailCards(), QStringLiteral("Detail Cards"), this);
    m_actDetailCards->setObjectName(QStringLiteral("actDetailCards"));
    m_actDetailCards->setCheckable(true);
    connect(m_actDetailCards, &QAction::toggled, this,
            [this](bool on) { m_errors.guard([&] { m_grid->setCardsVisible(on); }); });
    view->addSmallButton(m_actRefresh, QStringLiteral("btnRefresh"));
    view->addSmallButton(m_actClearFilters, QStringLiteral("btnClearFilters"));
    view->addSmallButton(m_actDetailCards, QStringLiteral("btnDetailCards"));

    RibbonGroup *search = m_ribbon->addGroup(ContractsTab, QStringLiteral("Search"), QStringLiteral("grpSearch"));
    auto *searchBox = new QWidget(search);
    auto *searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(0, 2, 0, 0);
    searchLayout->setSpacing(2);
    auto *searchCaption = new QLabel(QStringLiteral("Search"), searchBox);
    m_edtSearch = new QLineEdit(searchBox);
    m_edtSearch->setObjectName(QStringLiteral("edtSearch"));
    m_edtSearch->setFixedWidth(106);
    m_edtSearch->installEventFilter(new SearchKeys(m_edtSearch, [this] {
        m_errors.guard([this] { SearchContracts(m_edtSearch->text()); });
    }));
    searchLayout->addWidget(searchCaption);
    searchLayout->addWidget(m_edtSearch);
    searchLayout->addStretch(1);
    search->addWidget(searchBox);
    showSearchState(SearchState::Normal);
    m_actGo = command(QStringLiteral("Go"), QStringLiteral("actGo"), [this] {
        SearchContracts(m_edtSearch->text());
        m_edtSearch->setFocus();
    }, GridIcons::go());
    m_actClearSearch = command(QStringLiteral("Clear Search"), QStringLiteral("actClearSearch"), [this] {
        m_edtSearch->clear();
        SearchContracts(QString());
    }, GridIcons::clearSearch());
    search->addSmallButton(m_actGo, QStringLiteral("btnGo"));
    search->addSmallButton(m_actClearSearch, QStringLiteral("btnClearSearch"));

    for (QObject *c : std::initializer_list<QObject *>{m_actRefresh, m_actNew, m_actDelete, m_actViewEdit,
                                                      m_btnGenerateEmail, m_edtSearch, m_actClearSearch, m_actGo,
                                                      m_btnStatus, m_mnuStatus, m_btnCategory, m_actClearFilters})
        addConnectedCommand(c);
}

QMenu *TfrmMain::buildColumnChooser(const QString &objectName, const QString &entryPrefix, bool idFirst)
{
    auto *chooser = new QMenu(this);
    chooser->setObjectName(objectName);
    QList<MainColumn> order(std::begin(chooserOrder), std::end(chooserOrder));
    if (idFirst)
        order.swapItemsAt(0, 1);
    for (MainColumn column : order) {
        QAction *entry = chooser->addAction(mainColumnChooserCaption(column));
        entry->setObjectName(entryPrefix + mainColumnKey(column));
        entry->setCheckable(true);
        entry->setData(int(column));
        connect(entry, &QAction::triggered, this,
                [this, chooser] { m_errors.guard([&] { columnChooserToggled(chooser); }); });
        if (idFirst) // the menu bar's entries follow the register's state
            addConnectedCommand(entry);
    }
    return chooser;
}

void TfrmMain::columnChooserToggled(QMenu *chooser)
{
    MainColumnFlags flags;
    flags.contractName = m_columns.contractName;
    for (const QAction *entry : chooser->actions())
        flags.setVisible(MainColumn(entry->data().toInt()), entry->isChecked());
    ApplyColumnSet(flags);
    SyncColumnChoosers();
}

void TfrmMain::buildGridMenus()
{
    auto build = [this](const QString &name, const QString &prefix, const QString &viewEditCaption) {
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        QAction *newEntry = command(QStringLiteral("New"), prefix + QStringLiteral("New"), [this] { NewContract(); },
                                    GridIcons::newContract());
        QAction *edit = command(viewEditCaption, prefix + QStringLiteral("ViewEdit"),
                                [this] { EditContract(SelectedContractID()); }, GridIcons::editContract());
        QAction *del = command(QStringLiteral("Delete"), prefix + QStringLiteral("Delete"), [this] { DeleteContract(); },
                               GridIcons::deleteContract());
        menu->addAction(newEntry);
        menu->addAction(edit);
        menu->addAction(del);
        return std::make_tuple(menu, newEntry, edit, del);
    };
    auto [grid, gridNew, gridEdit, gridDelete] =
        build(QStringLiteral("mnuGrid"), QStringLiteral("menGrid"), QStringLiteral("View / Edit"));
    m_gridMenu = grid;
    m_menGridNew = gridNew;
    m_menGridViewEdit = gridEdit;
    m_menGridDelete = gridDelete;
    m_gridMenu->addSeparator();
    // The report and e-mail entries are filled by their own issues.
    m_gridMenu->addAction(command(QStringLiteral("Open Contract in Browser"), QStringLiteral("menGridOpenInBrowser"),
                                  [] {}, GridIcons::report()));
    m_gridMenu->addSeparator();
    m_gridMenu->addMenu(Icons::email(), QStringLiteral("Generate Email"))->setObjectName(QStringLiteral("menGridGenerateEmail"));
    m_gridMenu->addSeparator();
    m_gridMenu->addMenu(QStringLiteral("Custom Menu"))->setObjectName(QStringLiteral("menGridCustomMenu"));

    m_listMenu = std::get<0>(build(QStringLiteral("mnuList"), QStringLiteral("menList"), QStringLiteral("View/Edit")));
    m_listMenu->addSeparator();
    m_listMenu->addMenu(Icons::email(), QStringLiteral("Generate Email"))->setObjectName(QStringLiteral("menListGenerateEmail"));
    m_listMenu->addSeparator();
    m_listMenu->addMenu(QStringLiteral("Custom Menu"))->setObjectName(QStringLiteral("menListCustomMenu"));
}

// ---- Rights and the contract grid

void TfrmMain::ApplyAccessRights(quint8 code)
{
    m_rightsCode = code;
    QAction *backup = findChild<QAction *>(QStringLiteral("menBackupDatabase"));
    if (code == 1) {
        for (QAction *a : {m_actNew, m_actDelete, m_menGridNew, m_menGridDelete, backup})
            a->setEnabled(false);
    } else if (code == 2 || code == 3) {
        const bool selected = m_grid->selectedCount() > 0;
        for (QAction *a : {m_actNew, m_menGridNew, backup})
            a->setEnabled(true);
        m_actDelete->setEnabled(selected);
        m_menGridDelete->setEnabled(selected);
    }
}

void TfrmMain::UpdateSelectionCommands()
{
    const bool selected = m_grid->selectedCount() > 0;
    for (QAction *a : {m_actDelete, m_actViewEdit, m_actSelectedContract, m_menGridDelete, m_menGridViewEdit})
        a->setEnabled(selected);
    m_btnGenerateEmail->setEnabled(selected);
    // Rights narrow the commands only while a register is open; closed, the
    // connected state has already switched them off.
    if (m_dm.isOpen())
        ApplyAccessRights(m_rightsCode);
}

void TfrmMain::OpenContractList()
{
    m_grid->list().load(m_dm.ADOConnection, m_clock, ContractList::Load::WithDetails);
    m_grid->refreshView();
    m_grid->fitColumns();
}

void TfrmMain::RefreshContracts()
{
    if (!m_dm.isOpen())
        return;
    m_grid->list().load(m_dm.ADOConnection, m_clock, ContractList::Load::WithDetails);
    m_grid->refreshView();
    showSearchState(m_grid->list().searchState() == SearchState::Normal || m_grid->list().searchText().isEmpty()
                        ? SearchState::Normal
                        : m_grid->list().searchState());
}

void TfrmMain::RefreshAll()
{
    RefreshContracts();
    BuildCategoryMenu();
}

void TfrmMain::ApplyListFilter()
{
    const QAction *checked = m_statusGroup->checkedAction();
    ContractList &list = m_grid->list();
    list.setStatusChoice(checked ? checked->data().toInt() : StatusChoice::NoChoice);
    list.setCategoryFilter(m_categoryFilter);
    list.ApplyListFilter();
    m_grid->view()->gridHeader()->clearPeriods();
    m_grid->refreshView();
}

void TfrmMain::SearchContracts(const QString &text)
{
    const SearchState state = m_grid->list().SearchContracts(text);
    m_grid->refreshView();
    showSearchState(state);
}

void TfrmMain::showSearchState(SearchState state)
{
    const std::optional<quint32> color = searchStateColor(state);
    // The box's own sheet wins over a skin's.
    m_edtSearch->setStyleSheet(color ? QStringLiteral("QLineEdit { font-weight: bold; color: #%1; }")
                                           .arg(*color, 6, 16, QLatin1Char('0'))
                                     : QStringLiteral("QLineEdit { font-weight: bold; }"));
}

void TfrmMain::BuildCategoryMenu()
{
    m_mnuCategory->clear();
    for (QAction *a : m_categoryGroup->actions())
        m_categoryGroup->removeAction(a);
    m_btnCategory->setEnabled(false);
    CategoryMenu menu;
    auto addEntries = [&] {
        for (int i = 0; i < menu.entries.size(); ++i) {
            const QString category = menu.entries.at(i);
            QAction *entry = command(QString(category).replace(QLatin1Char('&'), QStringLiteral("&&")),
                                     QStringLiteral("menCategory%1").arg(i), [this, category] { ChooseCategory(category); },
                                     GridIcons::categoryNoFilter());
            entry->setData(category);
            entry->setCheckable(true);
            entry->setChecked(menu.checked == i);
            m_categoryGroup->addAction(entry);
            m_mnuCategory->addAction(entry);
        }
        QAction *all = command(QStringLiteral("All"), QStringLiteral("menCategoryAll"), [this] { ClearCategoryFilter(); },
                               GridIcons::categoryNoFilter());
        all->setCheckable(true);
        all->setChecked(menu.allChecked());
        m_categoryGroup->addAction(all);
        m_mnuCategory->addAction(all);
        m_btnCategory->setEnabled(m_dm.isOpen());
        if (menu.icon == CategoryMenu::Icon::FilterActive)
            m_btnCategory->setIcon(GridIcons::categoryFilterActive());
        else if (menu.icon == CategoryMenu::Icon::NoFilter)
            m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    };
    try {
        ::BuildCategoryMenu(m_dm.ADOConnection, m_categoryFilter, menu);
    } catch (...) {
        addEntries();
        throw;
    }
    addEntries();
}

void TfrmMain::ChooseCategory(const QString &category)
{
    m_btnCategory->setIcon(GridIcons::categoryFilterActive());
    m_categoryFilter = category;
    ApplyListFilter();
}

void TfrmMain::ClearCategoryFilter()
{
    m_categoryFilter.clear();
    m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    if (QAction *all = findChild<QAction *>(QStringLiteral("menCategoryAll")))
        all->setChecked(true);
    ApplyListFilter();
}

void TfrmMain::ChooseStatus(int choice)
{
    m_statusFilter = quint8(choice);
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == choice)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(statusChoiceIcon(choice));
    ApplyListFilter();
}

void TfrmMain::ClearFilters()
{
    m_statusFilter = StatusChoice::All;
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == StatusChoice::All)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(GridIcons::allStatuses());
    m_categoryFilter.clear();
    m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    if (QAction *all = findChild<QAction *>(QStringLiteral("menCategoryAll")))
        all->setChecked(true);
    ApplyListFilter();
    findChild<QAction *>(QStringLiteral("menGroupNone"))->trigger();
}

void TfrmMain::RestoreStatusFilter()
{
    const StatusFilterRestore r = ::RestoreStatusFilter(m_statusFilter);
    if (!r.check)
        return;
    if (r.apply) {
        const quint8 stored = m_statusFilter;
        ChooseStatus(r.choice);
        m_statusFilter = stored;
        return;
    }
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == r.choice)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(GridIcons::allStatuses());
}

void TfrmMain::ChooseGroupBy(GroupBy by)
{
    m_groupBy = by;
    for (QAction *entry : m_groupByGroup->actions()) {
        if (entry->data().toInt() == int(by))
            entry->setChecked(true);
    }
    m_grid->setGroupBy(by);
    updateGroupIcon();
}

void TfrmMain::updateGroupIcon()
{
    m_btnGroupBy->setIcon(m_groupBy == GroupBy::None ? GridIcons::ungrouped() : GridIcons::grouped());
}

void TfrmMain::ApplyColumnSet(const MainColumnFlags &flags)
{
    m_columns = flags;
    QWidget *view = m_grid->view();
    view->setUpdatesEnabled(false);
    const QString searched = m_grid->list().searchText();
    const int shownBefore = m_grid->list().shownCount();
    m_grid->list().setColumns(flags);
    for (MainColumn column : chooserOrder)
        m_grid->setColumnVisible(column, flags.isVisible(column));
    // A searched column shown or hidden may change the rows found.
    if (!searched.isEmpty()) {
        m_grid->refreshView();
        if (shownBefore != m_grid->list().shownCount())
            showSearchState(m_grid->list().searchState());
    }
    view->setUpdatesEnabled(true);
}

void TfrmMain::SyncColumnChoosers()
{
    for (QMenu *chooser : {m_mnuColumns, m_menColumns}) {
        for (QAction *entry : chooser->actions())
            entry->setChecked(m_columns.isVisible(MainColumn(entry->data().toInt())));
    }
}

int TfrmMain::SelectedContractID() const
{
    return m_grid->selectedContractId();
}

void TfrmMain::FocusContract(int id)
{
    if (id < 0)
        return;
    m_grid->focusContract(id);
}

void TfrmMain::NewContract()
{
    // Opens the contract editor once it exists.
}

void TfrmMain::EditContract(int id)
{
    if (id == -1)
        return;
    // Opens the contract editor once it exists.
}

void TfrmMain::DeleteContract()
{
    const int id = SelectedContractID();
    if (id == -1)
        return;
    if (m_dialogs.questionDefaultNo(this, deleteContractTitle(),
                                    deleteContractQuestion(m_grid->selectedContractName())) != Prompter::Answer::Yes)
        return;
    try {
        DeleteContractRows(m_dm.ADOConnection, id);
        RefreshContracts();
    } catch (const PctError &error) {
        m_dialogs.message(this, Prompter::Kind::Error, error.message(), Prompter::Buttons::Ok);
    }
    BuildCategoryMenu();
}

void TfrmMain::FillEmailMenu() {}
