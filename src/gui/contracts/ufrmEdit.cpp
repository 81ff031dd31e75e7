/*
 * Runs the modal contract editor: it builds seven editor pages, a row of navigation panels over a
 * stacked widget, a changed-by bar and Save and Close, and drives loading, validating, saving and
 * closing. All pages share one cycle: reset and load fill them from a record, collect builds the
 * record back, and validate and setWritable apply checks and rights. m_loading marks changes made
 * by the program, m_dirty drives the Save button, m_loaded is the baseline for the save's conflict
 * check, and m_closing keeps the close question from being asked twice. Each showing fits the
 * window to the screen, hides the borrowed menu entries and reapplies the theme; closing shows
 * those entries again.
 */
#include "gui/contracts/ufrmEdit.h"

#include "core/access/Rights.h"
#include "core/contracts/Messages.h"
#include "core/platform/Clock.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/ScreenFit.h"
#include "gui/app/ovHeadingPanel.h"
#include "gui/contracts/EditorIcons.h"
#include "gui/contracts/editor/EditAdministratorPage.h"
#include "gui/contracts/editor/EditDatesPage.h"
#include "gui/contracts/editor/EditFilesPage.h"
#include "gui/contracts/editor/EditGeneralPage.h"
#include "gui/contracts/editor/EditHistoryPage.h"
#include "gui/contracts/editor/EditPartiesPage.h"
#include "gui/history/ConflictDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window's width never changes; only its height is lowered from this, by fitToHeight.
const QSize fullSize(806, 669);
// Below this the pages would show no more than their headings.
constexpr int lowestHeight = 300;
// Joined with the prefixes "menGrid" and "menList" in showBorrowedEntries, so "New" matches
// entries named "menGridNew" and "menListNew".
const QString borrowedNames[] = {QStringLiteral("New"), QStringLiteral("ViewEdit"), QStringLiteral("Delete")};

} // namespace

TfrmEdit::TfrmEdit(QWidget *mainWindow, TfrmDataModule &dataModule, const ContractEditorServices &services)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_ctx{dataModule,
            services.dialogs,
            services.shell,
            services.errors,
            services.clock,
            services.partyDialogs,
            {}},
      m_showHelp(services.showHelp), m_headingColor(services.headingColor), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(tr("Contract"));
    setModal(true);
    // Starts at full size; fitToScreen lowers the height on each showing when the screen is too
    // low.
    setFixedSize(fullSize);

    m_general = new EditGeneralPage(m_ctx, this);
    m_dates = new EditDatesPage(m_ctx, this);
    m_admin = new EditAdministratorPage(m_ctx, this);
    m_localParties = new EditPartiesPage(PartyLinkType::Local, m_ctx, this);
    m_otherParties = new EditPartiesPage(PartyLinkType::Other, m_ctx, this);
    m_files = new EditFilesPage(m_ctx, this);
    // Order of loading, collecting and validating. The history page is reachable only as the last
    // entry here (buildNavigation takes m_allPages.last()), so it must stay last.
    m_allPages = {m_general,
                  m_dates,
                  m_localParties,
                  m_otherParties,
                  m_admin,
                  m_files,
                  new EditHistoryPage(m_ctx, this)};
    // Any page's edit marks the editor dirty, including edits made while loading; each load path
    // therefore ends with setDirty(false).
    for (EditPage *page : std::as_const(m_allPages))
        connect(page, &EditPage::edited, this, [this] { setDirty(true); });
    // The status follows the dates and the reminder as they are typed.
    connect(m_dates, &EditPage::edited, this, [this] {
        // During loads the status comes from the loaded data instead, so it is not recomputed from
        // half-filled fields.
        if (!m_loading)
            ShowStatus(SavedContractStatus(currentRecord(), m_ctx.clock));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    // Everything above Save and Close scrolls when the screen is too low for
    // the whole window, so those two stay in reach.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrEditor"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea#scrEditor { background: transparent; }"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrEditorContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_general, 3);
    top->addWidget(m_dates, 2);
    column->addLayout(top);
    // buildNavigation creates m_pages, so it must run before m_pages is added on the next line.
    column->addWidget(buildNavigation());
    column->addWidget(m_pages, 1);
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    auto *bottom = new QHBoxLayout;
    // buildChangedByBar creates m_changedBy, which LoadContract hides; it must exist before any
    // load.
    bottom->addWidget(buildChangedByBar());
    bottom->addStretch(1);
    m_save = new QPushButton(tr("Save"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setAutoDefault(false);
    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setAutoDefault(false);
    bottom->addWidget(m_save);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    connect(m_save, &QPushButton::clicked, this, m_ctx.errors.guarded([this] { SaveContract(); }));
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });

    auto *save = new QShortcut(QKeySequence::Save, this);
    save->setObjectName(QStringLiteral("scSave"));
    connect(save, &QShortcut::activated, this, m_ctx.errors.guarded([this] {
        // Disabled Save means nothing to save or no right to change, so Ctrl+S does nothing then
        // as well.
        if (m_save->isEnabled())
            SaveContract();
    }));
    m_save->setToolTip(tr("Save (Ctrl+S)"));

    // The hidden main menu's "Help".
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setObjectName(QStringLiteral("menHelp"));
    connect(help, &QShortcut::activated, this, m_ctx.errors.guarded([this] {
        // Help may not be wired in; F1 then does nothing.
        if (m_showHelp)
            m_showHelp(80);
    }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // m_gridMenu is a QPointer: null until setBorrowedMenus and again if the menu is
        // destroyed.
        if (m_gridMenu)
            m_gridMenu->popup(mapToGlobal(pos));
    });
    // Needs m_save to exist, which is why it comes after the buttons are built.
    setDirty(false);
    // The pages keep the height they have in the whole window; a lower one scrolls.
    layout->activate();
    // activate() lays the window out at full size first, so the scroll area's height is the
    // full-window one; with this minimum, a lower window scrolls the pages rather than squeezing
    // them.
    content->setMinimumHeight(m_scroll->height());
}

TfrmEdit::~TfrmEdit() = default;

void TfrmEdit::fitToHeight(int available)
{
    // For example 500 available gives 806×500, 1000 gives 806×669, and 200 is raised to the 300
    // floor.
    setFixedSize(fullSize.width(), std::clamp(available, lowestHeight, fullSize.height()));
}

void TfrmEdit::fitToScreen()
{
    // The main window's screen when there is one, so the editor fits the screen it will be placed
    // on.
    const QScreen *shown = m_mainWindow ? m_mainWindow->screen() : screen();
    if (!shown)
        return;
    // Before the first showing the frame is not known: a title bar's worth.
    const int frame = frameGeometry().height() - height();
    // E.g. frame 700 tall and client 669 gives 31; a screen 900 high leaves 869, clamped to 669.
    fitToHeight(shown->availableGeometry().height() - (frame > 0 ? frame : 40));
}

// The pages below the general details and dates, one navigation button each.
QWidget *TfrmEdit::buildNavigation()
{
    // Tabs for the stacked pages; each one's position is both its tag and its index in m_pages,
    // because button and page are added in the same loop.
    const struct
    {
        const char *name;
        const char *caption;
        QIcon icon;
        EditPage *page;
    } tabs[] = {
        {"AdminNavButton", QT_TR_NOOP("Contract Administrator"), EditorIcons::administrator(), m_admin},
        {"Party1NavButton", QT_TR_NOOP("Local Party"), EditorIcons::localParty(), m_localParties},
        {"Party2NavButton", QT_TR_NOOP("Other Party(s)"), EditorIcons::otherParty(), m_otherParties},
        {"LinkedFilesNavButton", QT_TR_NOOP("Linked Files"), EditorIcons::linkedFiles(), m_files},
        {"HistoryNavButton", QT_TR_NOOP("History"), EditorIcons::generalDetails(), m_allPages.last()},
    };
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcPages"));
    int tag = 0;
    for (const auto &t : tabs) {
        auto *button = new TovHeadingPanel(bar);
        button->setObjectName(QLatin1String(t.name));
        button->setCursor(Qt::PointingHandCursor);
        const QString caption = tr(t.caption);
        button->setCaption(caption);
        QFont font = button->captionFont();
        font.setBold(true);
        button->setCaptionFont(font);
        // 185 wide while they all fit in one row so; otherwise as wide as the caption needs.
        const int count = int(std::size(tabs));
        // With five tabs: 5×185 + 6×4 = 949, more than 806 − 16 = 790, so each button is sized to
        // its caption.
        const bool evenFits = count * 185 + 6 * (count - 1) <= fullSize.width() - 16;
        // The caption's width in the bold font plus 44 pixels.
        const int needed = QFontMetrics(font).horizontalAdvance(caption) + 44;
        button->setFixedSize(evenFits ? std::max(185, needed) : needed, 25);
        button->setLeftPicture(t.icon.pixmap(16, 16));
        button->setProperty("Tag", tag);
        // The tag is captured by value, so each click selects its own page.
        connect(button, &TovHeadingPanel::OnClick, this, [this, tag] { NavButtonClick(tag); });
        m_navButtons << button;
        row->addWidget(button);
        // The general and dates pages are not here; they sit in the top row above the navigation.
        m_pages->addWidget(t.page);
        ++tag;
    }
    row->addStretch(1);
    return bar;
}

// ---- State

void TfrmEdit::setDirty(bool dirty)
{
    m_dirty = dirty;
    // Save is enabled only when there are changes and the context allows changing.
    m_save->setEnabled(dirty && m_ctx.canChange());
}

int TfrmEdit::AdministratorID() const
{
    return m_admin->administratorId();
}

void TfrmEdit::setAdministratorID(int id)
{
    m_admin->setAdministratorId(id);
}

void TfrmEdit::ShowStatus(ContractStatus status)
{
    m_general->showStatus(status);
}

int TfrmEdit::statusPicture() const
{
    return m_general->statusPicture();
}

void TfrmEdit::NavButtonClick(int tag)
{
    // Every button is recoloured: the selected one amber with black text and a red border, the
    // others grey with white text.
    for (int i = 0; i < m_navButtons.size(); ++i) {
        TovHeadingPanel *b = m_navButtons.at(i);
        const bool selected = i == tag;
        b->setGradientStart(selected ? QColor(0xFF, 0xCE, 0x3F) : QColor(0x70, 0x70, 0x70));
        b->setGradientEnd(selected ? QColor(0xE9, 0xAF, 0x00) : QColor(0x50, 0x50, 0x50));
        b->setBorderColor(selected ? QColor(0xB1, 0x00, 0x00) : QColor(0x28, 0x34, 0x3E));
        b->captionPart()->setStyleSheet(selected ? QStringLiteral("color: black; background: transparent;")
                                                 : QStringLiteral("color: white; background: transparent;"));
    }
    m_pages->setCurrentIndex(tag);
}

int TfrmEdit::currentPage() const
{
    return m_pages->currentIndex();
}

// ---- Loading

void TfrmEdit::setContractID(int id)
{
    m_contractId = id;
    LoadContract();
}

void TfrmEdit::ResetEditor()
{
    // Restores the previous value on exit, so when LoadContract calls this, m_loading stays true
    // until LoadContract itself ends.
    const QScopedValueRollback loading(m_loading, true);
    // Back to the first tab, the administrator page.
    NavButtonClick(0);
    for (EditPage *page : std::as_const(m_allPages))
        page->reset();
    setDirty(false);
}

void TfrmEdit::LoadContract()
{
    const QScopedValueRollback loading(m_loading, true);
    // A fresh load shows the stored contract, so any earlier changed-by notice no longer applies.
    m_changedBy->hide();
    ResetEditor();
    // The free function, qualified so the call does not resolve to this member.
    const ContractLoad load =
        ::LoadContract(m_ctx.dm.ADOConnection(), m_contractId, m_ctx.dm.Settings(), m_ctx.clock);
    // No status from the load clears the one on the general page, so a previous contract's status
    // does not linger.
    if (load.status)
        m_general->showStatus(*load.status);
    else
        m_general->clearStatus();
    for (EditPage *page : std::as_const(m_allPages))
        page->load(load.record);
    // Baseline for the conflict check on the next save.
    m_loaded = load.record;
    // Page loads may have emitted edited; what was just loaded is not a change.
    setDirty(false);
    NavButtonClick(0);
}

// ---- Changes by others

QWidget *TfrmEdit::buildChangedByBar()
{
    m_changedBy = new QFrame(this);
    m_changedBy->setObjectName(QStringLiteral("pnlChangedBy"));
    // Amber whatever the skin, with dark text, so it is seen on every one.
    m_changedBy->setStyleSheet(QStringLiteral(
        "QFrame#pnlChangedBy { background: #ffd966; border: 1px solid #c9a227; border-radius: 3px; }"
        "QFrame#pnlChangedBy QLabel { color: #222; background: transparent; }"
        "QFrame#pnlChangedBy QPushButton { color: #0b3d91; background: transparent; border: none;"
        " font-weight: bold; text-decoration: underline; padding: 0 2px; }"));
    auto *row = new QHBoxLayout(m_changedBy);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    m_lblChangedBy = new QLabel(m_changedBy);
    m_lblChangedBy->setObjectName(QStringLiteral("lblChangedBy"));
    m_btnReloadChanged = new QPushButton(tr("Reload"), m_changedBy);
    m_btnReloadChanged->setObjectName(QStringLiteral("btnReloadChanged"));
    m_btnReloadChanged->setAutoDefault(false);
    m_btnReloadChanged->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_lblChangedBy);
    row->addWidget(m_btnReloadChanged);
    connect(m_btnReloadChanged, &QPushButton::clicked, this,
            m_ctx.errors.guarded([this] { LoadContract(); }));
    m_changedBy->hide();
    return m_changedBy;
}

void TfrmEdit::ShowChangedBy(const QString &userName, const QDateTime &when, bool deleted)
{
    // "domain\name" as the history keeps it: the name is what people know.
    const QString who = userName.section(u'\\', -1);
    // Same day as the clock: "at 14:05"; any other day: "on <short date> at 14:05".
    const QString at = when.date() == m_ctx.clock.now().date()
                           ? tr("at %1").arg(when.toString(QStringLiteral("HH:mm")))
                           : tr("on %1 at %2")
                                 .arg(QLocale().toString(when.date(), QLocale::ShortFormat),
                                      when.toString(QStringLiteral("HH:mm")));
    m_lblChangedBy->setText(deleted ? tr("Deleted by %1 %2").arg(who, at)
                                    : tr("Changed by %1 %2 \u2014").arg(who, at));
    // A deleted contract has nothing to reload.
    m_btnReloadChanged->setVisible(!deleted);
    m_changedBy->show();
}

bool TfrmEdit::changedByShown() const
{
    // isHidden, not isVisible, so this reports the bar as shown even while the dialog itself is
    // hidden.
    return !m_changedBy->isHidden();
}

QString TfrmEdit::changedByText() const
{
    return m_lblChangedBy->text();
}

// ---- Saving and closing

ContractRecord TfrmEdit::currentRecord() const
{
    // The id is set before the pages collect, so a new contract's record carries −1.
    ContractRecord r;
    r.id = m_contractId;
    for (const EditPage *page : m_allPages)
        page->collect(r);
    return r;
}

void TfrmEdit::showSavedRecord(const ContractRecord &record)
{
    // A new contract's first save gives it an id; later saves then update that contract.
    if (m_contractId == -1 && record.id != -1) {
        m_contractId = record.id;
        m_general->showNewId(record.id);
    }
    ShowStatus(SavedContractStatus(record, m_ctx.clock));
    updateTitle();
}

void TfrmEdit::focusField(ContractField field)
{
    for (EditPage *page : std::as_const(m_allPages))
        if (page->focusField(field))
            return;
}

void TfrmEdit::validateRecord(const ContractRecord &record)
{
    // The register's refusals come first, as the save itself gives them;
    // then each page's own. The field at fault takes the focus.
    RequireChangeRights(m_ctx.dm.ADOConnection());
    // A field error moves the focus to its field and is rethrown for the caller to report.
    try {
        ValidateContract(m_ctx.dm.ADOConnection(), record);
    } catch (const ContractFieldError &error) {
        focusField(error.field());
        throw;
    }
    for (EditPage *page : std::as_const(m_allPages))
        page->validate();
}

bool TfrmEdit::SaveContract()
{
    ContractRecord record = currentRecord();
    validateRecord(record);
    // The user may still store a termination before the commencement; any answer but Yes stops the
    // save and moves the focus to the termination date.
    if (EndsBeforeItStarts(record) &&
        m_ctx.dialogs.message(this, Prompter::Kind::Confirmation, ContractMessages::endsBeforeStartQuestion(),
                              Prompter::Buttons::YesNo) != Prompter::Answer::Yes) {
        focusField(ContractField::TerminationDate);
        return false;
    }
    CheckedSave save;
    try {
        save = SaveContractChecked(m_ctx.dm.ADOConnection(), record, m_loaded, m_ctx.today());
        // false means the user kept the stored version or cancelled; the fields and dirty flag are
        // left as they are (KeepTheirs has reloaded them).
        if (save.conflict && !resolveConflict(*save.conflict, record))
            return false;
    } catch (const ContractLinkError &error) {
        // The row is stored; the links of the failing group are not.
        showSavedRecord(record);
        // The baseline becomes what was stored, so the next save's conflict check compares against
        // it; the editor stays dirty so the links can be saved again.
        m_loaded =
            ::LoadContract(m_ctx.dm.ADOConnection(), record.id, m_ctx.dm.Settings(), m_ctx.clock).record;
        m_ctx.dialogs.message(this, Prompter::Kind::Error, error.messageWithSql(), Prompter::Buttons::Ok);
        throw;
    }
    if (!save.merged.isEmpty())
        showMerged(record);
    // A successful save becomes the new baseline and clears dirty; DataChanged and contractSaved
    // tell the opener.
    m_loaded = record;
    showSavedRecord(record);
    setDirty(false);
    m_dataChanged = true;
    emit contractSaved(record.id);
    return true;
}

bool TfrmEdit::resolveConflict(const RecordConflict &conflict, ContractRecord &record)
{
    switch (ConflictDialog::ask(this, conflict, tr("the contract \u201c%1\u201d").arg(m_loaded.name))) {
    case ConflictChoice::KeepTheirs:
        // Discards what was typed for the stored contract; DataChanged is set, so the opener
        // learns the contract changed.
        LoadContract();
        m_dataChanged = true;
        return false;
    case ConflictChoice::Overwrite: {
        // A failure here propagates into SaveContract's handling of link errors.
        const CheckedSave save = SaveContractChecked(m_ctx.dm.ADOConnection(), record, m_loaded,
                                                     m_ctx.today(), OnConflict::Overwrite);
        if (!save.merged.isEmpty())
            showMerged(record);
        return true;
    }
    case ConflictChoice::Cancel:
        // Cancel saves nothing and keeps the typed fields.
        break;
    }
    return false;
}

// The fields as saved, their changes merged in; the page shown stays.
void TfrmEdit::showMerged(const ContractRecord &record)
{
    // Keeps the dates page's edits from recomputing the status while the fields are refilled.
    const QScopedValueRollback loading(m_loading, true);
    const int page = currentPage();
    for (EditPage *p : std::as_const(m_allPages))
        p->load(record);
    // Reselects the page remembered before the reload.
    NavButtonClick(page);
}

bool TfrmEdit::FormClose()
{
    if (m_dirty) {
        // Yes saves and closes only if the save goes through; errors are reported and keep the
        // window open. No discards by clearing dirty.
        const auto answer = m_ctx.dialogs.saveDiscardCancel(this, ContractMessages::saveBeforeClosing());
        if (answer == Prompter::Answer::Cancel)
            return false;
        if (answer == Prompter::Answer::Yes) {
            try {
                if (!SaveContract())
                    return false;
            } catch (...) {
                m_ctx.errors.handleCurrentException();
                return false;
            }
        } else {
            setDirty(false);
        }
    }
    // The borrowed menu entries hidden while the editor is shown come back once it may close.
    showBorrowedEntries(true);
    return true;
}

void TfrmEdit::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent calls reject() when visible, which is overridden too; m_closing stops
    // FormClose running a second time from there.
    if (!m_closing && !FormClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}

void TfrmEdit::reject()
{
    if (m_closing || FormClose()) {
        // The earlier value is restored, since this can run inside closeEvent with the flag
        // already set.
        const bool was = m_closing;
        m_closing = true;
        QDialog::reject();
        m_closing = was;
    }
}

// ---- Showing

void TfrmEdit::setBorrowedMenus(QMenu *gridMenu, QMenu *listMenu)
{
    m_gridMenu = gridMenu;
    // The list menu goes into the context the pages share, where the administrator drop-down
    // borrows it.
    m_ctx.listMenu = listMenu;
}

void TfrmEdit::showBorrowedEntries(bool shown)
{
    // A menu never set or since destroyed is null and skipped.
    for (QMenu *menu : {m_gridMenu.data(), m_ctx.listMenu.data()}) {
        if (!menu)
            continue;
        for (QAction *entry : menu->actions())
            for (const QString &name : borrowedNames)
                for (const char *prefix : {"menGrid", "menList"})
                    if (entry->objectName() == QLatin1String(prefix) + name)
                        entry->setVisible(shown);
    }
}

void TfrmEdit::showEvent(QShowEvent *event)
{
    // Only shows the program starts are handled; spontaneous ones, such as a restore after
    // minimising, keep the editor as it is.
    if (!event->spontaneous()) {
        fitToScreen();
        ScreenFit::place(this, m_mainWindow && m_mainWindow->isVisible() ? m_mainWindow.data() : nullptr);
        showBorrowedEntries(false);
        // A new contract (−1) starts blank on each opening.
        if (m_contractId == -1)
            ResetEditor();
        m_general->focusName();
        // DataChanged then reports only saves and reloads from this opening.
        m_dataChanged = false;
        applyTheme();
    }
    QDialog::showEvent(event);
}

void TfrmEdit::updateTitle()
{
    // Told apart from other windows in the task switcher.
    const QString name = m_general->name();
    // An empty name gives "Contract — New".
    setWindowTitle(tr("Contract \u2014 %1").arg(name.isEmpty() ? tr("New") : name));
}

void TfrmEdit::applyTheme()
{
    updateTitle();
    const bool dark = EditFields::darkPalette();
    // The light face of the editor, unless a dark skin is on: its text colours
    // would vanish on light grey.
    setStyleSheet(dark ? QString()
                       : QStringLiteral("QDialog#frmEdit { background: #F0F0F0; }"
                                        " QLineEdit[readOnly=\"true\"], QPlainTextEdit[readOnly=\"true\"]"
                                        " { background: #F0F0F0; }"));
    // Falls back to a fixed blue when no heading colour is supplied.
    const QColor heading = m_headingColor ? m_headingColor() : QColor(0x2B, 0x57, 0x97);
    for (EditHeading *bar : findChildren<EditHeading *>())
        bar->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(bar->objectName(), heading.name()));
    const QColor window = QApplication::palette().color(QPalette::Window);
    for (EditBody *body : findChildren<EditBody *>()) {
        body->panel()->setGradientStart(dark ? window.lighter(125) : QColor(0xF0, 0xF0, 0xF0));
        body->panel()->setGradientEnd(dark ? window : QColor(0xC0, 0xC0, 0xC0));
    }
    for (EditPage *page : std::as_const(m_allPages))
        page->applyTheme();
    // Recolours the navigation buttons for the page shown.
    NavButtonClick(currentPage());
}

void TfrmEdit::ApplyAccessRights(quint8 code)
{
    // Any other code is ignored and leaves the pages as they are; 1 makes them read-only, 2 and 3
    // writable.
    if (code != 1 && code != 2 && code != 3)
        return;
    const bool writable = code != 1;
    for (EditPage *page : std::as_const(m_allPages))
        page->setWritable(writable);
    // Keeps the dirty flag but reevaluates Save against the context's change rights.
    setDirty(m_dirty);
}
