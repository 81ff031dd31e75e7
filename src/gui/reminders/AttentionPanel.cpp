/*
 * Keeps a dock panel in the main window listing the contracts that need attention, loaded with
 * LoadAttention for the current time and user whenever the register opens, on a timer, and after
 * each command. On opening, the listed contracts are recorded as already seen and the timer
 * starts; each timer tick reloads and sends a desktop notification for every unmarked contract
 * that was not listed the time before, and closing the register stops the timer and empties the
 * panel. fill rebuilds the tree from the loaded list, hiding handled and snoozed contracts unless
 * the checkbox asks for them, and restores the selected contract by ID. Open, Snooze, Handled and
 * Clear act on the selected contract, write through ReminderStore or the contracts page, then
 * reload; updateButtons enables them from the selection and the access rights.
 */
#include "gui/reminders/AttentionPanel.h"

#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/dates/DayNumber.h"
#include "core/platform/Clock.h"
#include "core/platform/Identity.h"
#include "core/prefs/UserRegistry.h"
#include "core/register/uDataModule.h"
#include "core/reminders/ReminderStore.h"
#include "gui/app/Contrast.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/contracts/GridIcons.h"
#include "gui/reminders/DesktopNotifier.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <pwd.h>

namespace {

// Same order as the header labels set in build.
enum Column
{
    NameColumn,
    StatusColumn,
    TerminatesColumn,
    DaysColumn,
    MarkColumn
};

QString dayText(qint64 msecs)
{
    // The stored value is a day-number time in milliseconds; it is turned back into a date and
    // shown in the locale's short format.
    return QLocale().toString(DayNumber::dateTimeFromMsecs(msecs).date(), QLocale::ShortFormat);
}

// The account's full name: the first field of its comment, as finger shows it.
QString fullNameOf(const QString &login)
{
    // An empty login is never looked up; an unknown account or one without a comment gives an
    // empty name, and e.g. a comment "Full Name,Room,Phone" gives "Full Name".
    const passwd *pw = login.isEmpty() ? nullptr : ::getpwnam(login.toLocal8Bit().constData());
    return pw && pw->pw_gecos ? QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0)
                              : QString();
}

// A calendar to pick the last day of a snooze.
std::optional<QDate> askDate(QWidget *parent, const QDate &proposed)
{
    // The dialog lives on the stack and owns every widget created here, so the selected date is
    // read before it goes away; Cancel gives no date.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgSnoozeUntil"));
    dialog.setWindowTitle(QObject::tr("Snooze Until"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QObject::tr("No reminders about the contract before:"), &dialog));
    auto *calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calSnoozeUntil"));
    calendar->setSelectedDate(proposed);
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

} // namespace

AttentionPanel::AttentionPanel(TfrmMain &shell)
    : QDockWidget(tr("Needs Attention"), &shell), m_shell(shell), m_askDate(askDate)
{
    setObjectName(QStringLiteral("dockAttention"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    build();
    shell.addDockWidget(Qt::RightDockWidgetArea, this);
    // Hidden at first: registerOpened decides whether the panel shows.
    hide();

    // The dock's own toggle action both shows and hides the panel; it is reused on the ribbon and
    // in the Options menu so all stay in step.
    QAction *toggle = toggleViewAction();
    toggle->setObjectName(QStringLiteral("menAttentionPanel"));
    toggle->setText(tr("Needs Attention"));
    toggle->setToolTip(tr("Show or hide the contracts that need your attention"));
    m_actShowOnOpening = new QAction(tr("Needs Attention on Opening"), this);
    m_actShowOnOpening->setObjectName(QStringLiteral("menAttentionOnOpening"));
    m_actShowOnOpening->setCheckable(true);
    // The check starts from the stored setting and every toggle writes it back, with errors
    // reported through the guard.
    m_actShowOnOpening->setChecked(shell.services().registry.ReadShowAttention());
    connect(m_actShowOnOpening, &QAction::toggled, this, [this](bool on) {
        m_shell.errors().guard([&] { m_shell.services().registry.WriteShowAttention(on); });
    });
    toggle->setIcon(GridIcons::status(ContractStatus::Review));
    shell.ribbon()
        ->group(TfrmMain::ContractsTab, tr("Other"), QStringLiteral("grpOther"))
        ->addLargeButton(toggle, QStringLiteral("btnAttention"));
    QMenu *options = shell.menu(TfrmMain::Menu::Options);
    options->addSeparator();
    options->addAction(toggle);
    options->addAction(m_actShowOnOpening);
    shell.addConnectedCommand(toggle);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrAttention"));
    // Minutes to milliseconds, e.g. 5 minutes gives 300000 ms.
    m_timer->setInterval(checkMinutes * 60 * 1000);
    // A look nobody asked for does not raise a message box every few minutes
    // while the register cannot be read (a server gone): the status bar says it.
    connect(m_timer, &QTimer::timeout, this, shell.errors().guarded([this] {
        // Only a PctError is turned into a status bar line here; any other error still reaches the
        // guard around this lambda.
        try {
            checkNow();
        } catch (const PctError &e) {
            m_shell.showStatusMessage(tr("Needs Attention could not be read again: %1").arg(e.message()));
        }
    }));

    // Opening is guarded because it reads the register; closing only stops the timer and clears
    // the panel.
    shell.onRegisterOpened([this] { m_shell.errors().guard([this] { registerOpened(); }); });
    shell.onRegisterClosed([this] { registerClosed(); });
}

void AttentionPanel::build()
{
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlAttention"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 6, 6, 6);

    m_lblSummary = new QLabel(body);
    m_lblSummary->setObjectName(QStringLiteral("lblAttention"));
    m_lblSummary->setWordWrap(true);
    layout->addWidget(m_lblSummary);

    m_view = new QTreeWidget(body);
    m_view->setObjectName(QStringLiteral("lstAttention"));
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setHeaderLabels({tr("Contract"), tr("Status"), tr("Terminates"), tr("Days"), tr("Marked")});
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The contract name takes the spare width; the other columns fit their contents.
    m_view->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_view->setMinimumWidth(240);
    // Hidden until the checkbox asks for marked contracts.
    m_view->setColumnHidden(MarkColumn, true);
    m_view->installEventFilter(this);
    connect(m_view, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    // Activation (a double-click or Enter) opens the contract whose ID each row stores under
    // UserRole in column 0.
    connect(m_view, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        m_shell.errors().guard([&] { open(item->data(0, Qt::UserRole).toInt()); });
    });
    layout->addWidget(m_view, 1);

    m_chkShowMarked = new QCheckBox(tr("Show handled and snoozed"), body);
    m_chkShowMarked->setObjectName(QStringLiteral("chkShowMarked"));
    // Who marked what, and Clear, only matter while the marked ones are shown.
    connect(m_chkShowMarked, &QCheckBox::toggled, this, [this](bool on) {
        // Every listed contract stands in Review: its mark takes the status's place.
        m_view->setColumnHidden(MarkColumn, !on);
        m_view->setColumnHidden(StatusColumn, on);
        m_btnClear->setVisible(on);
        // Read from the list already loaded; nothing is read from the register again.
        fill();
    });
    layout->addWidget(m_chkShowMarked);

    auto *buttons = new QHBoxLayout;
    m_btnOpen = new QToolButton(body);
    m_btnOpen->setText(tr("Open"));
    m_btnOpen->setObjectName(QStringLiteral("btnAttentionOpen"));
    m_btnOpen->setToolTip(tr("Open the contract in the editor"));
    connect(m_btnOpen, &QToolButton::clicked, this,
            m_shell.errors().guarded([this] { open(selectedContract()); }));

    m_btnSnooze = new QToolButton(body);
    m_btnSnooze->setObjectName(QStringLiteral("btnAttentionSnooze"));
    m_btnSnooze->setText(tr("Snooze…"));
    m_btnSnooze->setToolTip(tr("No reminders about the contract for a while, for every user"));
    m_btnSnooze->setPopupMode(QToolButton::InstantPopup);
    auto *snooze = new QMenu(m_btnSnooze);
    snooze->setObjectName(QStringLiteral("mnuSnooze"));
    // Each snooze menu entry runs its command through the error guard, so a failure in it is
    // reported instead of escaping from the menu.
    const auto entry = [&](const QString &text, const QString &name, std::function<void()> act) {
        QAction *a = snooze->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, m_shell.errors().guarded(std::move(act)));
    };
    entry(tr("1 Week"), QStringLiteral("actSnoozeWeek"), [this] { snoozeDays(7); });
    entry(tr("1 Month"), QStringLiteral("actSnoozeMonth"), [this] { snoozeMonth(); });
    entry(tr("Until a Date…"), QStringLiteral("actSnoozeDate"), [this] { snoozeToDate(); });
    m_btnSnooze->setMenu(snooze);

    m_btnHandled = new QToolButton(body);
    m_btnHandled->setText(tr("Handled"));
    m_btnHandled->setObjectName(QStringLiteral("btnAttentionHandled"));
    m_btnHandled->setToolTip(tr("No more reminders until the termination date changes, for every user"));
    // Handled passes no snooze date; Clear below passes neither handled nor a date, removing the
    // mark.
    connect(m_btnHandled, &QToolButton::clicked, this, m_shell.errors().guarded([this] { mark(true, {}); }));

    m_btnClear = new QToolButton(body);
    m_btnClear->setText(tr("Clear"));
    m_btnClear->setObjectName(QStringLiteral("btnAttentionClear"));
    m_btnClear->setToolTip(tr("Reminders as scheduled again"));
    connect(m_btnClear, &QToolButton::clicked, this, m_shell.errors().guarded([this] { mark(false, {}); }));

    for (QToolButton *b : {m_btnOpen, m_btnSnooze, m_btnHandled, m_btnClear})
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Hidden until the checkbox is on, matching the checkbox handler.
    m_btnClear->setVisible(false);
    buttons->addWidget(m_btnOpen);
    buttons->addWidget(m_btnSnooze);
    buttons->addWidget(m_btnHandled);
    buttons->addWidget(m_btnClear);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setWidget(body);
    // With nothing selected yet, every button starts disabled.
    updateButtons();
}

void AttentionPanel::setDateAsker(DateAsker asker)
{
    // An empty asker puts the built-in calendar dialog back.
    m_askDate = asker ? std::move(asker) : DateAsker(askDate);
}

bool AttentionPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A skin changes the list's colours: the status shade follows, as in the grid.
    if (watched == m_view && m_btnClear &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        fill();
    return QDockWidget::eventFilter(watched, event);
}

void AttentionPanel::setNotifier(DesktopNotifier *notifier)
{
    // Kept even when null: checkNow then sends no notifications but still tracks which contracts
    // were listed.
    m_notifier = notifier;
    if (!notifier)
        return;
    // The panel takes ownership of the notifier.
    notifier->setParent(this);
    connect(notifier, &DesktopNotifier::opened, this, [this](int id) {
        m_shell.errors().guard([&] {
            m_shell.raise();
            m_shell.activateWindow();
            open(id);
        });
    });
}

void AttentionPanel::ApplyAccessRights(quint8 code)
{
    // Only Change and SuperUser may mark; ReadOnly and any other code turn marking off.
    m_canChange = code == Change || code == SuperUser;
    updateButtons();
}

// ---- Reading the list

void AttentionPanel::registerOpened()
{
    // Every contract listed at opening counts as seen, so opening the register raises no
    // notifications; only contracts that later join the list do.
    reload();
    m_seen.clear();
    for (const AttentionItem &item : std::as_const(m_list.items))
        m_seen.insert(item.contract.id);
    m_timer->start();
    // Shown when the option is on and some contract is unmarked, at most 400 px wide, e.g. a 900
    // px window gives 300 px.
    if (m_actShowOnOpening->isChecked() && m_list.openCount() > 0) {
        show();
        m_shell.resizeDocks({this}, {qMin(400, m_shell.width() / 3)}, Qt::Horizontal);
    } else {
        hide();
    }
}

void AttentionPanel::registerClosed()
{
    m_timer->stop();
    // With the register closed, fill clears the summary and the list, and updateButtons disables
    // every button.
    m_list = AttentionList();
    m_seen.clear();
    fill();
    hide();
}

void AttentionPanel::checkNow()
{
    // A timer tick after the register has closed reads nothing.
    if (!m_shell.dm().isOpen())
        return;
    reload();
    QSet<int> listed;
    for (const AttentionItem &item : std::as_const(m_list.items)) {
        listed.insert(item.contract.id);
        // Already listed last time, marked, or no notifier: no notification, though the contract
        // is still recorded as listed.
        if (m_seen.contains(item.contract.id) || item.mark || !m_notifier)
            continue;
        m_notifier->show(item.contract.id, tr("Contract to review: %1").arg(item.contract.name.simplified()),
                         tr("It terminates on %1, in %n day(s).", nullptr, item.daysLeft)
                             .arg(dayText(*item.contract.termination)));
    }
    // A contract that leaves the list and comes back is new to Review again.
    m_seen = listed;
}

void AttentionPanel::reload()
{
    // The whole list is replaced, which invalidates any pointer selectedItem returned before.
    m_list = LoadAttention(m_shell.dm().ADOConnection(), now(), currentUser());
    fill();
}

void AttentionPanel::fill()
{
    // The selection is remembered by contract ID because every row item is destroyed by clear; a
    // contract no longer shown is not selected again.
    const int selected = selectedContract();
    m_view->clear();
    const bool showMarked = m_chkShowMarked->isChecked();
    for (const AttentionItem &item : std::as_const(m_list.items)) {
        if (item.mark && !showMarked)
            continue;
        QString marked;
        // A handled mark takes precedence over a snooze date when both are set.
        if (item.mark && item.mark->handledFor)
            marked = tr("Handled by %1").arg(item.mark->markedBy);
        else if (item.mark && item.mark->snoozedUntil)
            marked = tr("Snoozed to %1 by %2").arg(dayText(*item.mark->snoozedUntil), item.mark->markedBy);
        auto *row = new QTreeWidgetItem(
            m_view, {item.contract.name.simplified(), translatedStatusWord(item.status),
                     dayText(*item.contract.termination), QString::number(item.daysLeft), marked});
        row->setData(0, Qt::UserRole, item.contract.id);
        row->setTextAlignment(DaysColumn, Qt::AlignRight | Qt::AlignVCenter);
        // The status colour is adjusted against the list's background so it stays readable under
        // any skin.
        row->setForeground(StatusColumn,
                           Contrast::readableOn(QColor::fromRgb(contractStatusColor(item.status)),
                                                m_view->palette().color(QPalette::Base)));
        // Marked rows are italic in every column, so they stand apart when shown with the rest.
        if (item.mark) {
            QFont font = row->font(NameColumn);
            font.setItalic(true);
            for (int c = 0; c < m_view->columnCount(); ++c)
                row->setFont(c, font);
        }
        if (!item.contract.administrator.isEmpty())
            row->setToolTip(NameColumn, tr("Administrator: %1").arg(item.contract.administrator));
        if (item.contract.id == selected)
            m_view->setCurrentItem(row);
    }
    // The count is of unmarked contracts, not of the rows shown; mine tells whether the list was
    // limited to the user's own contracts.
    const int open = m_list.openCount();
    if (!m_shell.dm().isOpen())
        m_lblSummary->clear();
    else if (open == 0)
        m_lblSummary->setText(m_list.mine ? tr("None of your contracts needs attention.")
                                          : tr("No contract needs attention."));
    else if (m_list.mine)
        m_lblSummary->setText(tr("%n of your contract(s) need attention.", nullptr, open));
    else
        m_lblSummary->setText(
            tr("%n contract(s) need attention. You administer none, so all are listed.", nullptr, open));
    updateButtons();
}

void AttentionPanel::updateButtons()
{
    const AttentionItem *item = selectedItem();
    // The core refuses marks without Change rights; the buttons only show it.
    const bool canMark = item && m_canChange;
    m_btnOpen->setEnabled(item != nullptr);
    m_btnSnooze->setEnabled(canMark);
    // The item check comes first, so item is never dereferenced when nothing is selected; Handled
    // is off for a contract already handled, and Clear needs some mark.
    m_btnHandled->setEnabled(canMark && !(item->mark && item->mark->handledFor));
    m_btnClear->setEnabled(canMark && item->mark);
}

int AttentionPanel::selectedContract() const
{
    const QTreeWidgetItem *row = m_view->currentItem();
    // A current row that is not selected counts as none, giving -1.
    return row && row->isSelected() ? row->data(0, Qt::UserRole).toInt() : -1;
}

const AttentionItem *AttentionPanel::selectedItem() const
{
    const int id = selectedContract();
    // Points into m_list, so the result is good only until the next reload.
    for (const AttentionItem &item : m_list.items)
        if (item.contract.id == id)
            return &item;
    return nullptr;
}

// ---- Commands

void AttentionPanel::open(int contractId)
{
    // -1 is the "nothing selected" value from selectedContract.
    if (contractId < 0)
        return;
    m_shell.contracts().EditContract(contractId);
    // Reloaded after the editor returns, since editing may change what the list holds.
    reload();
}

void AttentionPanel::mark(bool handled, const QDateTime &until)
{
    const int id = selectedContract();
    if (id < 0)
        return;
    // The mark records the login name and the clock's current time; a PctError here skips the
    // reload.
    ReminderStore::markContract(m_shell.dm().ADOConnection(), id, handled, until, userName(),
                                m_shell.services().clock.now());
    reload();
}

void AttentionPanel::snoozeDays(int days)
{
    // Midnight of the day that many days ahead, e.g. day 10 with 7 days gives day 17 at 00:00.
    mark(false, QDateTime(m_shell.services().clock.now().date().addDays(days), QTime(0, 0)));
}

void AttentionPanel::snoozeMonth()
{
    // addMonths keeps the day of the month, clamped to the last day of a shorter month.
    mark(false, QDateTime(m_shell.services().clock.now().date().addMonths(1), QTime(0, 0)));
}

void AttentionPanel::snoozeToDate()
{
    // Nothing is asked when no contract is selected.
    if (selectedContract() < 0)
        return;
    const QDate today = m_shell.services().clock.now().date();
    // The calendar opens a week ahead of today.
    const std::optional<QDate> day = m_askDate(&m_shell, today.addDays(7));
    if (!day)
        return;
    // Today or an earlier day is refused with a PctError, which the guard shows to the user.
    if (*day <= today)
        throw PctError(tr("Choose a day after today to snooze until."));
    mark(false, QDateTime(*day, QTime(0, 0)));
}

// ---- Who and when

AttentionUser AttentionPanel::currentUser() const
{
    const QString login = userName();
    // The full name comes from the operating system account of the same login.
    return {login, fullNameOf(login)};
}

QString AttentionPanel::userName() const
{
    // A failed lookup gives an empty login, which fullNameOf does not look up.
    try {
        return m_shell.dm().DescribeSID(m_shell.dm().CurrentUserSID()).name;
    } catch (const PctError &) {
        return QString();
    }
}

qint64 AttentionPanel::now() const
{
    // LoadAttention gets the clock's time in the same day-number milliseconds that dayText reads
    // back.
    return DayNumber::msecsFromDateTime(m_shell.services().clock.now());
}
