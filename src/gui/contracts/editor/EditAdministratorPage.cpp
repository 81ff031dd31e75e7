/*
 * Contract editor page that picks the contract's administrator from a drop-down filled from the
 * register and shows that administrator's contact details read-only. m_administratorId holds the
 * chosen ID, and each drop-down item carries an ID as its data; setAdministratorId keeps the two
 * in step and refills the list when an ID is missing. load fills the list and then selects the
 * record's administrator, and collect writes the ID back. The New and Edit buttons go through the
 * context's partyDialogs, and each user handler runs inside the context's error guard.
 */
#include "gui/contracts/editor/EditAdministratorPage.h"

#include "core/contracts/ContractRecord.h"
#include "core/register/uDataModule.h"
#include "gui/app/ErrorReporter.h"
#include "gui/contracts/ContractPartyDialogs.h"
#include "gui/contracts/EditorIcons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace EditFields;

EditAdministratorPage::EditAdministratorPage(EditContext &context, QWidget *parent)
    : EditPage(context, parent), m_administratorId(NoAdministrator)
{
    setObjectName(QStringLiteral("AdminTAB"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(
        heading(tr("Contract Administrator"), EditorIcons::administrator(), QStringLiteral("hdrAdminTAB")));
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    m_administrator = new QComboBox(content);
    m_administrator->setObjectName(QStringLiteral("cbAdministrator"));
    m_administrator->setContextMenuPolicy(Qt::CustomContextMenu);
    // Pops up the context's shared list menu when there is one; without it, a right click does
    // nothing.
    connect(m_administrator, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_ctx.listMenu)
            m_ctx.listMenu->popup(m_administrator->mapToGlobal(pos));
    });
    m_adminEdit = new QPushButton(tr("Edit Administrator"), content);
    m_adminEdit->setObjectName(QStringLiteral("AdminEditButton"));
    m_adminNew = new QPushButton(tr("New Administrator"), content);
    m_adminNew->setObjectName(QStringLiteral("AdminNewButton"));
    // Auto-default is off so that Enter pressed elsewhere in the editor does not press these
    // buttons.
    for (QPushButton *b : {m_adminEdit, m_adminNew})
        b->setAutoDefault(false);
    m_adminPhone = readOnlyLine(QStringLiteral("edtAdminPhone"), content);
    m_adminMob = readOnlyLine(QStringLiteral("edtAdminMob"), content);
    m_adminFax = readOnlyLine(QStringLiteral("edtAdminFAX"), content);
    m_adminEmail = readOnlyLine(QStringLiteral("edtAdminEmail"), content);
    m_adminAddress = readOnlyMemo(QStringLiteral("memAdminAddress"), content);
    m_adminNotes = readOnlyMemo(QStringLiteral("memAdminNotes"), content);

    grid->addWidget(caption(tr("Name"), content), 0, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_administrator, 1);
    nameRow->addWidget(m_adminEdit);
    nameRow->addWidget(m_adminNew);
    // Columns 0 and 2 hold captions and columns 1 and 3 hold fields; the name row spans columns 1
    // to 3.
    grid->addLayout(nameRow, 0, 1, 1, 3);
    grid->addWidget(caption(tr("Phone"), content), 1, 0);
    grid->addWidget(m_adminPhone, 1, 1);
    grid->addWidget(caption(tr("Mobile"), content), 1, 2);
    grid->addWidget(m_adminMob, 1, 3);
    grid->addWidget(caption(tr("FAX"), content), 2, 0);
    grid->addWidget(m_adminFax, 2, 1);
    grid->addWidget(caption(tr("Email"), content), 2, 2);
    grid->addWidget(m_adminEmail, 2, 3);
    addAddressAndNotes(grid, 3, m_adminAddress, m_adminNotes, content);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Row 3, which holds the address and notes, takes any spare height.
    grid->setRowStretch(3, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{m_adminPhone, m_adminMob, m_adminFax, m_adminEmail,
                                                       m_adminAddress, m_adminNotes})
        addCopyMenu(w, false);
    outer->addWidget(body(content), 1);

    // activated is sent only for a user's choice, not for the setCurrentIndex calls in
    // setAdministratorId, so loading a record never marks the contract edited.
    connect(m_administrator, qOverload<int>(&QComboBox::activated), this,
            m_ctx.errors.guarded([this] { cbAdministratorSelect(m_administrator->currentIndex()); }));
    connect(m_adminNew, &QPushButton::clicked, this, m_ctx.errors.guarded([this] { AdminAddBtnClick(); }));
    connect(m_adminEdit, &QPushButton::clicked, this,
            m_ctx.errors.guarded([this] { AdminEditButtonXClick(); }));
}

void EditAdministratorPage::reset()
{
    // The drop-down's items and current index are left as they are; the next load sets both.
    m_administratorId = NoAdministrator;
    clearDetails();
}

void EditAdministratorPage::load(const ContractRecord &record)
{
    fillAdministrators();
    setAdministratorId(record.administratorId);
}

void EditAdministratorPage::collect(ContractRecord &record) const
{
    record.administratorId = m_administratorId;
}

void EditAdministratorPage::setWritable(bool writable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_administrator, m_adminNew, m_adminEdit})
        w->setEnabled(writable);
    // Edit also needs an administrator to be selected.
    if (writable)
        m_adminEdit->setEnabled(m_administratorId != NoAdministrator);
}

void EditAdministratorPage::fillAdministrators()
{
    // Keeps the drop-down's change signals quiet while it is cleared and refilled.
    QSignalBlocker block(m_administrator);
    m_administrator->clear();
    for (const AdministratorChoice &choice : ::FillAdministrators(m_ctx.dm.ADOConnection()))
        m_administrator->addItem(choice.name, choice.id);
}

void EditAdministratorPage::setAdministratorId(int id)
{
    m_administratorId = id;
    int index = m_administrator->findData(id);
    // An ID missing from the list, such as one just made in the administrator editor, causes one
    // refill before giving up.
    if (index < 0) {
        fillAdministrators();
        index = m_administrator->findData(id);
    }
    // If the ID is still missing, falls back to the NoAdministrator entry. If the list has no such
    // entry, the index stays -1 and the drop-down shows no selection.
    if (index < 0) {
        index = m_administrator->findData(NoAdministrator);
        m_administratorId = NoAdministrator;
    }
    {
        QSignalBlocker block(m_administrator);
        m_administrator->setCurrentIndex(index);
    }
    showDetails();
}

void EditAdministratorPage::showDetails()
{
    if (m_administratorId == NoAdministrator) {
        clearDetails();
        return;
    }
    const auto details = LoadAdministratorDetails(m_ctx.dm.ADOConnection(), m_administratorId);
    // If the details cannot be loaded, the fields keep whatever they showed before.
    if (!details)
        return;
    m_adminAddress->setPlainText(details->address);
    m_adminNotes->setPlainText(details->notes);
    m_adminEmail->setText(details->email);
    m_adminPhone->setText(details->phone);
    m_adminMob->setText(details->mobile);
    m_adminFax->setText(details->fax);
    // Edit is enabled only when the context allows changes.
    m_adminEdit->setEnabled(m_ctx.canChange());
}

void EditAdministratorPage::clearDetails()
{
    m_adminEdit->setEnabled(false);
    for (QLineEdit *e : {m_adminPhone, m_adminMob, m_adminFax, m_adminEmail})
        e->clear();
    m_adminAddress->clear();
    m_adminNotes->clear();
}

void EditAdministratorPage::cbAdministratorSelect(int index)
{
    // -1 means no item is chosen, so nothing changes.
    if (index < 0)
        return;
    setAdministratorId(m_administrator->itemData(index).toInt());
    emit edited();
}

void EditAdministratorPage::AdminAddBtnClick()
{
    if (!m_ctx.partyDialogs)
        return;
    // -1 asks the editor for a new administrator. A negative result leaves the selection as it was
    // and marks nothing edited.
    const int id = m_ctx.partyDialogs->ShowEditor(ContractPartyDialogs::Administrator, -1, 3, window());
    if (id >= 0) {
        setAdministratorId(id);
        emit edited();
    }
}

void EditAdministratorPage::AdminEditButtonXClick()
{
    if (!m_ctx.partyDialogs)
        return;
    // The editor's result is not used. The list is refilled so that a changed name shows, and
    // reselecting the same ID reloads the details. The contract is not marked edited, since its
    // administrator ID has not changed.
    m_ctx.partyDialogs->ShowEditor(ContractPartyDialogs::Administrator, m_administratorId, 3, window());
    const int keep = m_administratorId;
    fillAdministrators();
    setAdministratorId(keep);
}
