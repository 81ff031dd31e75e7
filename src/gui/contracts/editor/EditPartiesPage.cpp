/*
 * Runs both party pages of the contract editor. m_type picks which of the record's party lists is
 * loaded and collected, and whether object names start with Party1 or Party2. Each row holds a
 * party name, with its id stored under partyIdRole. The read-only fields on the right show the
 * selected party's details, read from the database. Selection changes go through refreshButtons,
 * which enables Edit and Unlink and shows the details. Link, Unlink and Edit work through the
 * context's party dialogs and update the rows. edited() is raised only when a party is added to or
 * removed from the list.
 */
#include "gui/contracts/editor/EditPartiesPage.h"

#include "core/contracts/Messages.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/contracts/ContractPartyDialogs.h"
#include "gui/contracts/EditorIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace EditFields;

namespace {

// Each row's party id is kept as item data in column 0.
constexpr int partyIdRole = Qt::UserRole;

} // namespace

EditPartiesPage::EditPartiesPage(PartyLinkType type, EditContext &context, QWidget *parent)
    : EditPage(context, parent), m_type(type)
{
    const bool local = type == PartyLinkType::Local;
    const QString n = local ? QStringLiteral("Party1") : QStringLiteral("Party2");
    setObjectName(n + QStringLiteral("TAB"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(heading(local ? tr("Local Parties") : tr("Other Parties"),
                             local ? EditorIcons::localParty() : EditorIcons::otherParty(),
                             QStringLiteral("hdr") + n + QStringLiteral("TAB")));
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);

    m_list = new QTreeWidget(content);
    m_list->setObjectName(n + QStringLiteral("LinkedPartysLV"));
    m_list->setHeaderLabels({tr("Party Names")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(true);
    styleList(m_list);
    m_add = new QPushButton(tr("Link Party"), content);
    m_add->setObjectName(n + QStringLiteral("AddBtn"));
    m_remove = new QPushButton(tr("Unlink Party"), content);
    m_remove->setObjectName(n + QStringLiteral("RemoveBtn"));
    m_edit = new QPushButton(tr("Edit Party"), content);
    m_edit->setObjectName(n + QStringLiteral("EditBtn"));
    for (QPushButton *b : {m_add, m_remove, m_edit})
        b->setAutoDefault(false);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(caption(tr("Linked Party(s)"), content));
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_edit);
    buttons->addStretch(1);
    listRow->addLayout(buttons);
    listColumn->addLayout(listRow, 1);
    grid->addLayout(listColumn, 0, 0, 5, 1);

    // The names and captions run in step. Entry i goes to row i/2, with its caption at column
    // (i%2)*2 and its field just after: i=3 (Phone) lands on row 1, columns 2 and 3. The three
    // pairs fill rows 0 to 2, and Address and Notes take row 3.
    static const char *const lineNames[] = {"NameEdt",  "ContactEdt", "EmailEdt",
                                            "PhoneEdt", "MobileEdt",  "FAXEdt"};
    // QT_TR_NOOP only marks the captions for translation; tr() translates them where they are
    // used.
    static const char *const lineCaptions[] = {QT_TR_NOOP("Name"),   QT_TR_NOOP("Contact"),
                                               QT_TR_NOOP("Email"),  QT_TR_NOOP("Phone"),
                                               QT_TR_NOOP("Mobile"), QT_TR_NOOP("FAX")};
    auto *details = new QGridLayout;
    details->setVerticalSpacing(3);
    for (int i = 0; i < 6; ++i) {
        QLineEdit *line = readOnlyLine(n + QLatin1String(lineNames[i]), content);
        m_lines << line;
        details->addWidget(caption(tr(lineCaptions[i]), content), i / 2, (i % 2) * 2);
        details->addWidget(line, i / 2, (i % 2) * 2 + 1);
    }
    m_address = readOnlyMemo(n + QStringLiteral("AddressMem"), content);
    m_notes = readOnlyMemo(n + QStringLiteral("NotesMem"), content);
    addAddressAndNotes(details, 3, m_address, m_notes, content);
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);
    details->setRowStretch(3, 1);
    grid->addLayout(details, 0, 1, 5, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    // The detail fields are read-only, so their menus offer Copy only.
    for (QLineEdit *line : std::as_const(m_lines))
        addCopyMenu(line, false);
    for (QPlainTextEdit *memo : {m_address, m_notes})
        addCopyMenu(memo, false);
    outer->addWidget(body(content), 1);

    // Selecting a row is what enables Edit and Unlink and fills the details.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            m_ctx.errors.guarded([this] { refreshButtons(); }));
    connect(m_add, &QPushButton::clicked, this, m_ctx.errors.guarded([this] { LinkPartyClick(); }));
    connect(m_remove, &QPushButton::clicked, this, m_ctx.errors.guarded([this] { UnlinkPartyClick(); }));
    connect(m_edit, &QPushButton::clicked, this, m_ctx.errors.guarded([this] { EditPartyClick(); }));
}

void EditPartiesPage::reset()
{
    // Rows are kept. Without a selection, clearDetails' call to refreshButtons keeps both buttons
    // disabled.
    m_list->clearSelection();
    m_edit->setEnabled(false);
    m_remove->setEnabled(false);
    clearDetails();
}

void EditPartiesPage::load(const ContractRecord &record)
{
    clearDetails();
    m_list->clear();
    // Rows follow the record's order, and each stores its party id for collect and the details
    // lookup.
    for (const LinkedParty &party : record.parties(m_type)) {
        auto *item = new QTreeWidgetItem(m_list, {party.name});
        item->setData(0, partyIdRole, party.id);
    }
}

void EditPartiesPage::collect(ContractRecord &record) const
{
    // This type's party list in the record is replaced whole by the rows in order.
    record.parties(m_type) = entries();
}

void EditPartiesPage::setWritable(bool writable)
{
    // Turning writable on enables all three buttons, then refreshButtons disables Edit and Unlink
    // again if no row is selected. Turning it off leaves all three disabled.
    for (QPushButton *b : {m_add, m_remove, m_edit})
        b->setEnabled(writable);
    // Edit and unlink follow the selection again.
    if (writable)
        refreshButtons();
}

void EditPartiesPage::applyTheme()
{
    // The header text is set again after a skin change.
    m_list->headerItem()->setText(0, tr("Party Names"));
}

QList<LinkedParty> EditPartiesPage::entries() const
{
    QList<LinkedParty> out;
    // Each entry pairs column 0's name with the stored id, in row order.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out.append({m_list->topLevelItem(i)->text(0), m_list->topLevelItem(i)->data(0, partyIdRole).toInt()});
    return out;
}

void EditPartiesPage::refreshButtons()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        m_edit->setEnabled(false);
        m_remove->setEnabled(false);
        return;
    }
    // With a row selected, Edit and Unlink follow canChange() rather than the writable flag. The
    // Link button is not touched here.
    m_edit->setEnabled(m_ctx.canChange());
    m_remove->setEnabled(m_ctx.canChange());
    showDetails(selected.constFirst()->data(0, partyIdRole).toInt());
}

void EditPartiesPage::showDetails(int partyId)
{
    // When no details come back, the fields keep what they showed.
    const auto d = LoadPartyDetails(m_ctx.dm.ADOConnection(), partyId);
    if (!d)
        return;
    // This order matches lineNames, so each value lands in its own field.
    const QString texts[] = {d->name, d->contact, d->email, d->phone, d->mobile, d->fax};
    for (int i = 0; i < 6; ++i)
        m_lines.at(i)->setText(texts[i]);
    m_address->setPlainText(d->address);
    m_notes->setPlainText(d->notes);
}

void EditPartiesPage::clearDetails()
{
    for (QLineEdit *line : std::as_const(m_lines))
        line->clear();
    m_address->clear();
    m_notes->clear();
    // If a row is still selected, refreshButtons fills the details again straight away.
    refreshButtons();
}

void EditPartiesPage::LinkPartyClick()
{
    // Without party dialogs in the context, linking does nothing.
    if (!m_ctx.partyDialogs)
        return;
    // An empty result means no party was chosen.
    const auto chosen = m_ctx.partyDialogs->SelectParty(int(m_type), window());
    if (!chosen)
        return;
    QList<LinkedParty> list = entries();
    // LinkParty works on a copy of the entries, built in row order, so its index is also a row
    // index. A party that is already linked reuses its row and gets its name refreshed, without
    // edited(). A new party gets a row appended at the end.
    const auto [index, added] = LinkParty(list, *chosen);
    QTreeWidgetItem *item = added ? new QTreeWidgetItem(m_list) : m_list->topLevelItem(index);
    item->setText(0, chosen->name);
    item->setData(0, partyIdRole, chosen->id);
    if (added)
        emit edited();
    m_list->scrollToItem(item);
    // NoUpdate moves the current item without changing the selection, so refreshButtons still acts
    // on the rows that were selected before.
    m_list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    refreshButtons();
}

void EditPartiesPage::UnlinkPartyClick()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.constFirst();
    // Only Yes unlinks; No and Cancel both leave the list as it was.
    const auto answer =
        m_ctx.dialogs.message(window(), Prompter::Kind::Confirmation,
                              ContractMessages::unlinkParty(item->text(0)), Prompter::Buttons::YesNoCancel);
    if (answer != Prompter::Answer::Yes)
        return;
    // Deleting the item removes its row. The details are then cleared and the buttons follow
    // whatever selection remains.
    delete item;
    emit edited();
    clearDetails();
}

void EditPartiesPage::EditPartyClick()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty() || !m_ctx.partyDialogs)
        return;
    QTreeWidgetItem *item = selected.constFirst();
    const int id = m_ctx.partyDialogs->ShowEditor(ContractPartyDialogs::Party,
                                                  item->data(0, partyIdRole).toInt(), int(m_type), window());
    // A negative id means the editor gave nothing back, so the list is left unchanged.
    if (id < 0)
        return;
    // The selected row takes the name read back from the database. Then the row whose stored id
    // equals the returned id is scrolled to and made current. edited() is not raised here.
    if (const auto details = LoadPartyDetails(m_ctx.dm.ADOConnection(), id))
        item->setText(0, details->name);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *entry = m_list->topLevelItem(i);
        if (entry->data(0, partyIdRole).toInt() == id) {
            m_list->scrollToItem(entry);
            m_list->setCurrentItem(entry, 0, QItemSelectionModel::NoUpdate);
            break;
        }
    }
    refreshButtons();
}
