/*
 * Shows a modal list of parties read from the register, used either as the party register, where a
 * double-click edits, or as a picker, where a double-click or OK returns the selected entry.
 * showModal records the list mode and the picking flag before exec; the show event then resets the
 * heading, the search look and the OK button and fills the list. FillPartyList empties the model
 * and reads rows for the current list mode and search term, which it keeps so RefreshParties can
 * read the same list again. New and Edit go through the shared party editor, then refill the list
 * and put the focus on the saved row; Delete counts the party's links, asks only when there are
 * some, deletes and clears the search. OK stays disabled until a key or mouse release on the list
 * finds a selected row.
 */
#include "gui/parties/ufrmPartySelector.h"

#include "core/access/AccessList.h"
#include "core/parties/Messages.h"
#include "core/parties/PartyStore.h"
#include "core/prefs/TdmSettings.h"
#include "core/register/uDataModule.h"
#include "gui/app/CentreOver.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/HeadingBar.h"
#include "gui/contracts/GridIcons.h"
#include "gui/parties/PartyIcons.h"
#include "gui/parties/PartyListModel.h"
#include "gui/parties/ufrmPartyEditor.h"

#include <QAction>
#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The toolbar keeps its light grey whatever the skin, so its own texts and
// field are dark on it.
const char *toolBarSheet = R"(
QToolBar#tbParties { background: #F0F0F0; border: none; border-bottom: 1px solid #C8C8C8; padding: 1px; spacing: 1px; }
QToolBar#tbParties::separator { background: #C8C8C8; width: 1px; margin: 4px 3px; }
QToolBar#tbParties QToolButton { color: #1E1E1E; background: transparent; border: 1px solid transparent;
  border-radius: 3px; padding: 1px; }
QToolBar#tbParties QToolButton:hover { background: #E3ECF7; border-color: #9DB9DE; }
QToolBar#tbParties QToolButton:pressed { background: #C9DBF1; }
QToolBar#tbParties QToolButton:disabled { color: #9A9A9A; }
QToolBar#tbParties QLabel { color: #1E1E1E; background: transparent; padding: 0 2px 0 3px; }
QToolBar#tbParties QLineEdit { background: #FFFFFF; color: #1E1E1E; border: 1px solid #ABADB3; border-radius: 2px;
  padding: 1px 2px; selection-background-color: #3399FF; selection-color: #FFFFFF; }
)";

// Applied by setSearchLook after a search: green when rows were found, red when none were; the
// Standard look removes the sheet altogether.
const char *foundSheet = "QLineEdit#SearchEdit { font-weight: bold; color: #003E00; background: #DDFFDD; }";
const char *notFoundSheet =
    "QLineEdit#SearchEdit { font-weight: bold; color: #6F0000; background: #FFD5D5; }";

} // namespace

// The services are held as references, so the data module, editor, settings, dialogs and error
// reporter must outlive this long-lived dialog.
TfrmPartySelector::TfrmPartySelector(QWidget *owner, TfrmDataModule &dataModule, TfrmPartyEdit &partyEdit,
                                     const TdmSettings &settings, Dialogs &dialogs, ErrorReporter &errors)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_dm(dataModule),
      m_partyEdit(partyEdit), m_settings(settings), m_dialogs(dialogs), m_errors(errors)
{
    setObjectName(QStringLiteral("frmPartySelector"));
    setWindowTitle(tr("Parties"));
    setModal(true);

    // Toolbar and context menu get separate action objects for the same commands, which is why
    // ApplyAccessRights has to change both sets.
    m_actEdit = command(tr("Edit Party"), QStringLiteral("dxBarButtonEditParty"), PartyIcons::editParty(),
                        &TfrmPartySelector::EditParty);
    m_actNew = command(tr("New Party"), QStringLiteral("dxBarButtonNewParty"), PartyIcons::newParty(),
                       &TfrmPartySelector::NewParty);
    // Delete gets no handler from command because DeleteParty needs the party's ID; the lambda
    // takes it from the selection and does nothing when no row is selected.
    m_actDelete = command(tr("Delete Party"), QStringLiteral("dxBarButtonDeleteParty"),
                          PartyIcons::deleteParty(), nullptr);
    connect(m_actDelete, &QAction::triggered, this, m_errors.guarded([this] {
        if (const auto entry = selectedEntry())
            DeleteParty(entry->id);
    }));
    // Refresh and Clear both run ClearSearch, so Refresh also drops the search filter and resets
    // the box's colour, while the text typed in the box stays.
    QAction *refresh = command(tr("Refresh"), QStringLiteral("dxBarButton6"), GridIcons::refresh(),
                               &TfrmPartySelector::ClearSearch);
    // Go reads the box's text when triggered; blank or whitespace-only text ends in ClearSearch
    // inside SearchParties.
    QAction *go = command(tr("Go"), QStringLiteral("dxBarButton3"), GridIcons::go(), nullptr);
    go->setToolTip(tr("Begin Search"));
    connect(go, &QAction::triggered, this, m_errors.guarded([this] { SearchParties(m_searchEdit->text()); }));
    QAction *clear = command(tr("Clear"), QStringLiteral("dxBarButton4"), GridIcons::clearSearch(),
                             &TfrmPartySelector::ClearSearch);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbParties"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setStyleSheet(QLatin1String(toolBarSheet));
    // A toolbar's usual small print: everything fits the window's width.
    QFont small = m_toolBar->font();
    // Scales the inherited size down by a tenth, e.g. a 10 pt font becomes 9 pt.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_toolBar->setFont(small);
    m_toolBar->addAction(m_actEdit);
    m_toolBar->addAction(m_actNew);
    m_toolBar->addAction(m_actDelete);
    m_toolBar->addSeparator();
    m_toolBar->addAction(refresh);
    m_toolBar->addSeparator();
    // The search box with its caption and its Go and Clear buttons, small,
    // icon beside the caption; in a box of their own, since a toolbar gives
    // its own buttons its large icon size.
    auto *searchBox = new QWidget(m_toolBar);
    searchBox->setObjectName(QStringLiteral("pnlSearch"));
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(2);
    auto *searchCaption = new QLabel(tr("Search"), searchBox);
    m_searchEdit = new QLineEdit(searchBox);
    m_searchEdit->setObjectName(QStringLiteral("SearchEdit"));
    m_searchEdit->setFixedWidth(132);
    searchCaption->setBuddy(m_searchEdit);
    searchLayout->addWidget(searchCaption);
    searchLayout->addWidget(m_searchEdit);
    // Each button is named "btn" plus its action's name, e.g. "btndxBarButton3" for Go, the same
    // pattern the toolbar's own buttons get below.
    for (QAction *a : {go, clear}) {
        auto *button = new QToolButton(searchBox);
        button->setObjectName(QStringLiteral("btn") + a->objectName());
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        searchLayout->addWidget(button);
    }
    searchLayout->addStretch(1);
    m_toolBar->addWidget(searchBox);
    // widgetForAction only has a button once the action has been added, so this naming must follow
    // the addAction calls above.
    for (QAction *a : {m_actEdit, m_actNew, m_actDelete, refresh})
        m_toolBar->widgetForAction(a)->setObjectName(QStringLiteral("btn") + a->objectName());
    // The filter catches Return and Enter in the search box before the default OK button sees
    // them.
    m_searchEdit->installEventFilter(this);

    m_heading = new HeadingBar(PartyIcons::parties(), PartyMessages::listTitle(PartyListMode::All), this);
    m_heading->setObjectName(QStringLiteral("pnlHeading"));

    m_model = new PartyListModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("PartysLV"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    // Rows of one height: a long list is laid out without measuring each row.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Font height plus 6 pixels, e.g. a 16 px font gives 22 px rows.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    QHeaderView *header = m_list->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each column as wide as its caption; the last fills the rest.
    for (int c = 0; c < PartyListModel::ColumnCount; ++c)
        header->resizeSection(c, header->sectionSizeHint(c));
    header->setStretchLastSection(true);
    // Key releases reach the view itself but mouse releases reach its viewport, so both are
    // filtered to run TakeSelection after either kind of click or keyboard move.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTableView::doubleClicked, this, m_errors.guarded([this] { PartysLVDblClick(); }));

    m_menEdit = command(tr("Edit Party"), QStringLiteral("menEditParty"), PartyIcons::editParty(),
                        &TfrmPartySelector::EditParty);
    m_menNew = command(tr("New Party"), QStringLiteral("menNewParty"), PartyIcons::newParty(),
                       &TfrmPartySelector::NewParty);
    m_menDelete =
        command(tr("Delete Party"), QStringLiteral("menDeleteParty"), PartyIcons::deleteParty(), nullptr);
    connect(m_menDelete, &QAction::triggered, this, m_errors.guarded([this] {
        if (const auto entry = selectedEntry())
            DeleteParty(entry->id);
    }));
    // With ActionsContextMenu the list's right-click menu is just these three actions, in this
    // order.
    m_list->addActions({m_menEdit, m_menNew, m_menDelete});
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_btnOK = new QPushButton(tr("OK"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, so Enter anywhere but the search box accepts the dialog.
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setAutoDefault(false);
    // OK accepts in both uses; ShowPartyRegister ignores the result, and SelectParty reads the
    // selection afterwards.
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_heading);
    auto *listBox = new QVBoxLayout;
    listBox->setContentsMargins(4, 4, 4, 0);
    listBox->addWidget(m_list);
    layout->addLayout(listBox, 1);
    layout->addLayout(buttons);

    resize(648, 457);
}

// Creates an action owned by the dialog; a handler, when given, runs through the error reporter's
// guard, and a null one leaves the connection to the caller.
QAction *TfrmPartySelector::command(const QString &caption, const QString &objectName, const QIcon &icon,
                                    void (TfrmPartySelector::*handler)())
{
    auto *action = new QAction(icon, caption, this);
    action->setObjectName(objectName);
    if (handler)
        connect(action, &QAction::triggered, this, m_errors.guarded([this, handler] { (this->*handler)(); }));
    return action;
}

void TfrmPartySelector::ShowPartyRegister(int listMode, QWidget *centreOver)
{
    // The exec result is discarded: OK and Cancel close the register alike.
    showModal(listMode, false, centreOver);
}

std::optional<SelectedParty> TfrmPartySelector::SelectParty(int listMode, QWidget *centreOver)
{
    // Cancel, or OK with no row selected, both give no party.
    if (showModal(listMode, true, centreOver) != QDialog::Accepted)
        return std::nullopt;
    const std::optional<PartyListEntry> entry = selectedEntry();
    if (!entry)
        return std::nullopt;
    return SelectedParty{entry->name, entry->id};
}

int TfrmPartySelector::showModal(int listMode, bool picking, QWidget *centreOver)
{
    // Both must be set before exec, because the show event reads m_listMode while filling and
    // double-clicks read m_picking.
    m_listMode = listMode;
    m_picking = picking;
    CentreOver(this, centreOver);
    const int result = exec();
    // FormClose
    m_picking = false;
    return result;
}

QString TfrmPartySelector::title() const
{
    return m_heading->title();
}

void TfrmPartySelector::showEvent(QShowEvent *event)
{
    // The base show runs first; FormShow's errors are reported by the guard instead of escaping
    // from the event handler.
    QDialog::showEvent(event);
    m_errors.guard([this] { FormShow(); });
}

void TfrmPartySelector::FormShow()
{
    // Runs on every showing, so each opening starts with the standard search look, a disabled OK
    // and an unfiltered list, even though the text left in the search box from an earlier showing
    // stays.
    setWindowTitle(tr("Parties"));
    m_heading->setColor(QColor::fromRgb(m_settings.HeadingColor()));
    setSearchLook(SearchLook::Standard);
    m_heading->setTitle(PartyMessages::listTitle(m_listMode));
    m_btnOK->setEnabled(false);
    FillPartyList();
    m_list->setFocus();
}

void TfrmPartySelector::FillPartyList(const QString &term)
{
    // Updates stay off while the model is rebuilt, and the scope guard turns them back on even
    // when ReadPartyList throws, leaving the list empty because the model was already cleared.
    m_list->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { m_list->setUpdatesEnabled(true); });
    m_model->clear();
    // Stored before reading so RefreshParties repeats the same search; a failed read still leaves
    // the new term here.
    m_term = term;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator is case-insensitive, so any comparison ReadPartyList makes with it ignores
    // case.
    m_model->setRows(ReadPartyList(m_dm.ADOConnection(), m_listMode, term, collator));
}

void TfrmPartySelector::RefreshParties()
{
    // Nothing to refresh while hidden, and nothing can be read from a closed register.
    if (!isVisible() || !m_dm.isOpen())
        return;
    const QModelIndex current = m_list->currentIndex();
    // The party is remembered by ID from column 0, not by row, because rows shift when the list is
    // read again; -1 when there is no current row.
    const int focused =
        current.isValid() ? current.siblingAtColumn(0).data(PartyListModel::IdRole).toInt() : -1;
    const int scrolled = m_list->verticalScrollBar()->value();
    FillPartyList(m_term);
    // A negative rowOf result, such as when the focused party is gone, leaves nothing selected.
    if (const int row = m_model->rowOf(focused); row >= 0)
        m_list->selectionModel()->setCurrentIndex(m_model->index(row, PartyListModel::NameColumn),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    // Restored after the refill; a shorter list clamps the value to the scroll bar's new maximum.
    m_list->verticalScrollBar()->setValue(scrolled);
}

void TfrmPartySelector::SearchParties(const QString &text)
{
    // E.g. "   " counts as no search and shows every party again.
    if (text.trimmed().isEmpty()) {
        ClearSearch();
        return;
    }
    FillPartyList(text);
    setSearchLook(m_model->rowCount() == 0 ? SearchLook::NotFound : SearchLook::Found);
}

void TfrmPartySelector::ClearSearch()
{
    setSearchLook(SearchLook::Standard);
    FillPartyList();
}

void TfrmPartySelector::setSearchLook(SearchLook look)
{
    m_searchLook = look;
    switch (look) {
    case SearchLook::Standard:
        m_searchEdit->setStyleSheet(QString());
        break;
    case SearchLook::Found:
        m_searchEdit->setStyleSheet(QLatin1String(foundSheet));
        break;
    case SearchLook::NotFound:
        m_searchEdit->setStyleSheet(QLatin1String(notFoundSheet));
        break;
    }
}

void TfrmPartySelector::TakeSelection()
{
    // Only ever enables OK; it is FormShow that disables it again on the next showing.
    if (selectedEntry())
        m_btnOK->setEnabled(true);
}

std::optional<PartyListEntry> TfrmPartySelector::selectedEntry() const
{
    // Selection is single, so the first selected row is the only one.
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return m_model->entry(rows.constFirst().row());
}

void TfrmPartySelector::markEntry(int partyId)
{
    // The focus mark only: scrolled into view, current, not selected.
    const int row = m_model->rowOf(partyId);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, PartyListModel::NameColumn);
    m_list->scrollTo(index);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // OK is enabled only if a row happens to be selected at this point.
    TakeSelection();
}

void TfrmPartySelector::editWith(int id)
{
    // The list mode is passed as the editor's defaultDisplay, so a new party starts with the
    // list's own mode.
    const int result = m_partyEdit.ShowEditor(RecordKind::Party, id, m_listMode, this);
    // A negative result covers both Cancel and a new party with nothing typed; the list is left as
    // it was.
    if (result < 0)
        return;
    // Any search filter is dropped; the search box keeps its look and text.
    FillPartyList();
    markEntry(result);
}

void TfrmPartySelector::NewParty()
{
    editWith(-1);
}

void TfrmPartySelector::EditParty()
{
    const std::optional<PartyListEntry> entry = selectedEntry();
    if (!entry)
        return;
    editWith(entry->id);
}

void TfrmPartySelector::DeleteParty(int partyId)
{
    // The selected entry only supplies the name for the question; the row deleted is the one
    // passed in, which need not be the one selected.
    const std::optional<PartyListEntry> entry = selectedEntry();
    const int links = PartyLinkCount(m_dm.ADOConnection(), partyId);
    // A party with no links is deleted without asking.
    if (links > 0) {
        const QString name = entry ? entry->name : QString();
        if (m_dialogs.message(this, Prompter::Kind::Confirmation, PartyMessages::deleteQuestion(links, name),
                              Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
            return;
    }
    DeletePartyRows(m_dm.ADOConnection(), partyId, links);
    // Refills the list unfiltered and resets the search look, so the deleted row disappears from
    // view.
    ClearSearch();
}

void TfrmPartySelector::PartysLVDblClick()
{
    // In the register a double-click edits; in the picker it accepts only when a row is selected,
    // so a double-click on empty space does nothing.
    if (!m_picking) {
        EditParty();
        return;
    }
    if (selectedEntry())
        accept();
}

void TfrmPartySelector::ApplyAccessRights(quint8 code)
{
    // Any other code leaves every action as it was.
    if (code != ReadOnly && code != Change && code != SuperUser)
        return;
    // Read-only disables New and Delete but keeps Edit enabled under the caption View, so the
    // editor still opens.
    const bool canChange = code != ReadOnly;
    for (QAction *a : {m_actNew, m_actDelete, m_menNew, m_menDelete})
        a->setEnabled(canChange);
    const QString editCaption = canChange ? tr("Edit Party") : tr("View Party");
    m_actEdit->setText(editCaption);
    m_menEdit->setText(editCaption);
}

bool TfrmPartySelector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Searches and keeps the focus in the box; OK is not pressed.
            m_errors.guard([this] { SearchParties(m_searchEdit->text()); });
            // Returning true consumes the key, so the default OK button never receives it.
            return true;
        }
    }
    // The event is not consumed: after checking the selection it still goes on to the list.
    if ((watched == m_list && event->type() == QEvent::KeyRelease) ||
        (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease))
        m_errors.guard([this] { TakeSelection(); });
    return QDialog::eventFilter(watched, event);
}
