/*
 * Shows whether access control is on, lists the register's access entries with each user's rights,
 * and writes every change straight away through AccessControl. ShowAccessPage reloads m_list from
 * the connection and rebuilds the rows. rowSelected copies the selected row's rights onto the
 * radio buttons, and rightsClicked writes the checked right back; m_selecting keeps the two from
 * feeding into each other. Each row keeps its rights code in the Access column under Qt::UserRole,
 * masked to its low byte whenever it is named or compared. Every slot is wrapped by the
 * ErrorReporter's guarded().
 */
#include "gui/settings/AccessControlPage.h"

#include "core/access/AccessControl.h"
#include "core/access/Messages.h"
#include "core/platform/Identity.h"
#include "core/register/uDataModule.h"
#include "gui/access/AccessIcons.h"
#include "gui/access/ufrmAddUser.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/history/ConflictDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Side of the square on/off state pictures, in pixels.
constexpr int PictureSize = 48;

// A radio button whose long caption wraps, so the rights group fits the
// dialog's width in any font instead of widening the dialog.
class WrappingRadioButton : public QRadioButton
{
public:
    // The height-for-width policy makes layouts ask heightForWidth(), so the wrapped caption gets
    // the lines it needs.
    WrappingRadioButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The caption is laid out with word wrap in the width left after the indicator, at least 1
        // px, and an effectively unbounded height. The result is never below a plain one-line
        // radio button's height, and it adds 4 px to the text because paintEvent starts the text 2
        // px down.
        const QRect text = fontMetrics().boundingRect(QRect(0, 0, qMax(1, width - indicatorSpace()), 100000),
                                                      Qt::TextWordWrap, this->text());
        return qMax(QRadioButton::sizeHint().height(), text.height() + 4);
    }
    // Narrow enough for two lines: the window's least height is worked out at
    // its least width, so a narrower minimum would ask for a taller window.
    QSize minimumSizeHint() const override
    {
        const QFontMetrics fm = fontMetrics();
        // Worked example: indicator space 20, caption advance 600, average character 7 gives 20 +
        // 300 + 28 = 348 px, about half the caption per line plus some slack.
        const int width = indicatorSpace() + fm.horizontalAdvance(text()) / 2 + fm.averageCharWidth() * 4;
        return {width, heightForWidth(width)};
    }

protected:
    // Draws the indicator with the text cleared, then draws the caption itself, wrapped, beside
    // it.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        // The indicator in line with the first line of the caption.
        QStyleOptionButton indicator = option;
        // Limiting the rectangle to one line's height keeps the style from placing the indicator
        // against the full wrapped height.
        indicator.rect.setHeight(QRadioButton::sizeHint().height());
        p.drawControl(QStyle::CE_RadioButton, indicator);
        // Starts after the indicator and its gap, 2 px down, matching the room heightForWidth
        // allows.
        const QRect textRect = rect().adjusted(indicatorSpace(), 2, 0, 0);
        // Passing isEnabled() greys the caption when the button or its group is disabled.
        p.drawItemText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, option.palette, isEnabled(),
                       caption, QPalette::WindowText);
    }

private:
    // Width of the round indicator plus the gap before its label, both from the current style.
    // Sizing and painting all rely on it.
    int indicatorSpace() const
    {
        return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
               style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
    }
};

// A fixed-size label showing the icon at PictureSize. The object name lets it be found by name.
QLabel *picture(const QIcon &icon, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(icon.pixmap(PictureSize, PictureSize));
    label->setFixedSize(PictureSize, PictureSize);
    return label;
}

QLabel *stateLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Room for the two lines the text takes at the dialog's width, however
    // the layout works out the wrapped height.
    label->setMinimumHeight(label->fontMetrics().lineSpacing() * 2);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Auto-default is turned off so these page buttons don't become the dialog's default button when
// they take focus.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the page fully. It starts out in the off state until ShowAccessPage loads the list.
AccessControlPage::AccessControlPage(TfrmDataModule &dataModule, Dialogs &dialogs, ErrorReporter &errors,
                                     QWidget *parent)
    : QWidget(parent), m_dm(dataModule), m_dialogs(dialogs), m_errors(errors)
{
    setObjectName(QStringLiteral("tsAccessControl"));

    // On or off, and the switch to the other state.
    m_topPanel = new QWidget(this);
    m_topPanel->setObjectName(QStringLiteral("pnlAccessState"));
    m_imgOn = picture(AccessIcons::accessOn(), QStringLiteral("imgAccessOn"), m_topPanel);
    m_imgOff = picture(AccessIcons::accessOff(), QStringLiteral("imgAccessOff"), m_topPanel);
    m_lblOn = stateLabel(AccessMessages::enabledState(), QStringLiteral("lblAccessOn"), m_topPanel);
    m_lblOff = stateLabel(AccessMessages::disabledState(), QStringLiteral("lblAccessOff"), m_topPanel);
    m_btnTurnOn = button(tr("Turn on Access Control"), QStringLiteral("btnTurnOn"), m_topPanel);
    m_btnTurnOff = button(tr("Turn off Access Control"), QStringLiteral("btnTurnOff"), m_topPanel);
    auto *top = new QHBoxLayout(m_topPanel);
    top->setContentsMargins(0, 0, 0, 0);
    // Both pictures and both labels share the same place; ShowAccessState keeps exactly one of
    // each pair visible.
    top->addWidget(m_imgOn, 0, Qt::AlignTop);
    top->addWidget(m_imgOff, 0, Qt::AlignTop);
    top->addSpacing(6);
    auto *texts = new QVBoxLayout;
    texts->addWidget(m_lblOn);
    texts->addWidget(m_lblOff);
    auto *switches = new QHBoxLayout;
    switches->addStretch(1);
    switches->addWidget(m_btnTurnOn);
    switches->addWidget(m_btnTurnOff);
    texts->addLayout(switches);
    top->addLayout(texts, 1);

    auto *heading = new QLabel(tr("Access Control List"), this);
    heading->setObjectName(QStringLiteral("lblAccessList"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("lvAccess"));
    // Columns are indexed by the Column enum. The last one, the SID, stretches to fill the width.
    m_view->setColumnCount(4);
    m_view->setHeaderLabels({tr("Domain"), tr("User Name"), tr("Access"), tr("Security Identifier")});
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->setSectionsClickable(false);
    m_view->header()->setSectionsMovable(false);
    m_view->header()->setStretchLastSection(true);
    m_view->setColumnWidth(DomainColumn, 120);
    m_view->setColumnWidth(UserNameColumn, 150);
    m_view->setColumnWidth(AccessColumn, 120);

    m_rights = new QGroupBox(tr("Access Rights"), this);
    m_rights->setObjectName(QStringLiteral("grpRights"));
    m_rbRead = new WrappingRadioButton(tr("Read-Only (The user can only view the contents of the database)"),
                                       m_rights);
    m_rbRead->setObjectName(QStringLiteral("rbRead"));
    m_rbChange = new WrappingRadioButton(tr("Change (The user can view and update the contents of the "
                                            "database, but cannot change settings or access rights)"),
                                         m_rights);
    m_rbChange->setObjectName(QStringLiteral("rbChange"));
    m_rbSuperUser = new WrappingRadioButton(
        tr("Super-User (The user has Change rights and can also change all settings and user rights)"),
        m_rights);
    m_rbSuperUser->setObjectName(QStringLiteral("rbSuperUser"));
    auto *radios = new QVBoxLayout(m_rights);
    // clicked is emitted only for user clicks, not for setChecked(), so rowSelected checking a
    // button does not call rightsClicked.
    for (QRadioButton *rb : {m_rbRead, m_rbChange, m_rbSuperUser}) {
        radios->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, m_errors.guarded([this] { rightsClicked(); }));
    }

    m_bottomPanel = new QWidget(this);
    m_bottomPanel->setObjectName(QStringLiteral("pnlAccessButtons"));
    m_btnAddUser = button(tr("Add User"), QStringLiteral("btnAddUser"), m_bottomPanel);
    m_btnRemoveUser = button(tr("Remove User"), QStringLiteral("btnRemoveUser"), m_bottomPanel);
    auto *bottom = new QHBoxLayout(m_bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    bottom->addWidget(m_btnAddUser);
    bottom->addWidget(m_btnRemoveUser);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_topPanel);
    layout->addSpacing(4);
    layout->addWidget(heading);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_rights);
    // Unlike the other pages, this one writes each change as it is made.
    auto *appliesAtOnce =
        new QLabel(tr("Changes on this page apply immediately; Cancel does not undo them."), this);
    appliesAtOnce->setObjectName(QStringLiteral("lblAppliesImmediately"));
    appliesAtOnce->setWordWrap(true);
    layout->addWidget(appliesAtOnce);
    layout->addWidget(m_bottomPanel);

    connect(m_view, &QTreeWidget::itemSelectionChanged, this, m_errors.guarded([this] { rowSelected(); }));
    connect(m_btnTurnOn, &QPushButton::clicked, this, m_errors.guarded([this] { TurnOn(); }));
    connect(m_btnTurnOff, &QPushButton::clicked, this, m_errors.guarded([this] { TurnOff(); }));
    connect(m_btnAddUser, &QPushButton::clicked, this, m_errors.guarded([this] { AddUsers(); }));
    connect(m_btnRemoveUser, &QPushButton::clicked, this, m_errors.guarded([this] { RemoveUser(); }));

    // With no row selected, all three rights buttons stay disabled.
    ShowAccessState(false);
}

void AccessControlPage::ShowAccessPage()
{
    // Access control counts as on exactly when the loaded list has at least one entry.
    m_list = AccessControl::load(m_dm.ADOConnection());
    ShowAccessState(!m_list.isEmpty());
    emit accessRightsNameShown(m_dm.CurrentRightsName());

    m_selecting = true; // emptying the view selects nothing worth writing
    m_view->clear();
    m_selecting = false;
    // No row is selected after the refill, so the group title loses any user name.
    m_rights->setTitle(tr("Access Rights"));
    for (const AccessEntry &entry : std::as_const(m_list)) {
        // Each SID is turned into a domain and account name for display. The SID itself is kept in
        // its own column for matching.
        const AccountName account = m_dm.DescribeSID(entry.SID);
        addRow(account.domain, account.name, entry.AccessRights, entry.SID);
    }
}

void AccessControlPage::ShowAccessState(bool on)
{
    // The Turn on and Turn off buttons appear only to a current super-user, and only the one that
    // switches to the other state.
    const bool superUser = m_dm.CurrentRights() == SuperUser;
    m_imgOn->setVisible(on);
    m_lblOn->setVisible(on);
    m_imgOff->setVisible(!on);
    m_lblOff->setVisible(!on);
    m_btnTurnOn->setVisible(!on && superUser);
    m_btnTurnOff->setVisible(on && superUser);
    m_view->setEnabled(on);
    // The rights buttons are always disabled here; rowSelected enables them only for an editable
    // row.
    for (QRadioButton *rb : {m_rbRead, m_rbChange, m_rbSuperUser})
        rb->setEnabled(false);
    m_btnAddUser->setEnabled(on && superUser);
    m_btnRemoveUser->setEnabled(on && superUser);
}

void AccessControlPage::ApplyAccessRights(quint8 code)
{
    // Codes outside ReadOnly..SuperUser are ignored, leaving the panels as they were.
    if (code < ReadOnly || code > SuperUser)
        return;
    const bool superUser = code == SuperUser;
    // Only the switch panel, the rights group and the buttons are affected; the list itself stays
    // usable for every right.
    m_topPanel->setEnabled(superUser);
    m_rights->setEnabled(superUser);
    m_bottomPanel->setEnabled(superUser);
}

QTreeWidgetItem *AccessControlPage::addRow(const QString &domain, const QString &userName, int code,
                                           const QString &sid)
{
    // Appends a row to the view. showRights sets both the rights name and the stored code.
    auto *row = new QTreeWidgetItem(m_view);
    row->setText(DomainColumn, domain);
    row->setIcon(DomainColumn, AccessIcons::domain());
    row->setText(UserNameColumn, userName);
    row->setIcon(UserNameColumn, AccessIcons::user());
    showRights(row, code);
    row->setIcon(AccessColumn, AccessIcons::rights());
    row->setText(SidColumn, sid);
    row->setIcon(SidColumn, AccessIcons::identifier());
    return row;
}

void AccessControlPage::showRights(QTreeWidgetItem *row, int code)
{
    // The low byte chooses the displayed name. The full code is stored in the data, and readers
    // mask it again.
    row->setText(AccessColumn, translatedRightsName(code & 0xFF));
    row->setData(AccessColumn, Qt::UserRole, code);
}

QTreeWidgetItem *AccessControlPage::selectedRow() const
{
    const QList<QTreeWidgetItem *> rows = m_view->selectedItems();
    // Selection is single, so the first selected item is the only one.
    return rows.isEmpty() ? nullptr : rows.constFirst();
}

void AccessControlPage::rowSelected()
{
    QTreeWidgetItem *row = selectedRow();
    // Returns while the view is being cleared or a row is being set up. It also returns when
    // nothing is selected, leaving the buttons as they were.
    if (m_selecting || !row)
        return;
    // Checking the row's button below must not write its rights back.
    m_selecting = true;
    // The guard clears m_selecting however the method ends, including by an exception.
    const auto reattach = qScopeGuard([this] { m_selecting = false; });
    m_rights->setTitle(tr("Access Rights for : %1")
                           .arg(row->text(DomainColumn) + QLatin1Char('\\') + row->text(UserNameColumn)));
    // A code that matches none of the three cases leaves the previously checked button checked.
    switch (row->data(AccessColumn, Qt::UserRole).toInt() & 0xFF) {
    case ReadOnly:
        m_rbRead->setChecked(true);
        break;
    case Change:
        m_rbChange->setChecked(true);
        break;
    case SuperUser:
        m_rbSuperUser->setChecked(true);
        break;
    default:
        break;
    }
    // Users cannot change or remove their own entry, and only a current super-user may edit anyone
    // else's.
    const bool editable =
        !SameSID(row->text(SidColumn), m_dm.CurrentUserSID()) && m_dm.CurrentRights() == SuperUser;
    for (QRadioButton *rb : {m_rbRead, m_rbChange, m_rbSuperUser})
        rb->setEnabled(editable);
    m_btnRemoveUser->setEnabled(editable);
}

void AccessControlPage::rightsClicked()
{
    QTreeWidgetItem *row = selectedRow();
    if (m_selecting || !row)
        return;
    // The code comes from whichever button is checked, and is NoAccess if none is.
    const int code = m_rbSuperUser->isChecked() ? SuperUser
                     : m_rbChange->isChecked()  ? Change
                     : m_rbRead->isChecked()    ? ReadOnly
                                                : NoAccess;
    const QString sid = row->text(SidColumn);
    // The rights as last loaded for this SID are passed along so setUserRights can report a
    // conflict when someone else has changed the entry. For duplicate SIDs the last entry wins;
    // the value is empty when the SID is not in m_list.
    std::optional<int> loaded;
    for (const AccessEntry &entry : std::as_const(m_list))
        if (entry.SID == sid)
            loaded = entry.AccessRights;
    if (const auto conflict =
            AccessControl::setUserRights(m_dm.ADOConnection(), m_dm.CurrentUserSID(), sid, code, loaded)) {
        const QString who = row->text(DomainColumn) + QLatin1Char('\\') + row->text(UserNameColumn);
        switch (ConflictDialog::ask(this, *conflict, tr("the access entry of %1").arg(who))) {
        // Keeping theirs reloads the whole page, which shows the entry as the register now has it.
        case ConflictChoice::KeepTheirs:
            ShowAccessPage();
            return;
        case ConflictChoice::Overwrite:
            // Writes again with the same expected value, this time telling the core to overwrite.
            AccessControl::setUserRights(m_dm.ADOConnection(), m_dm.CurrentUserSID(), sid, code, loaded,
                                         OnConflict::Overwrite);
            break;
        case ConflictChoice::Cancel:
            // Cancel leaves the row's stored code unchanged, so re-running rowSelected puts the
            // buttons back.
            rowSelected(); // the buttons show the rights as they were
            return;
        }
    }
    // The row and m_list now hold the written code, so the next conflict check compares against
    // it.
    showRights(row, code);
    for (AccessEntry &entry : m_list) {
        if (entry.SID == sid)
            entry.AccessRights = code;
    }
}

void AccessControlPage::RemoveUser()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    const QString sid = row->text(SidColumn);
    // The register is written first, then every m_list entry with this SID is dropped and the row
    // is deleted, which removes it from the view.
    AccessControl::removeUser(m_dm.ADOConnection(), m_dm.CurrentUserSID(), sid);
    m_list.removeIf([&sid](const AccessEntry &entry) { return entry.SID == sid; });
    delete row;
}

void AccessControlPage::TurnOn()
{
    // Only Yes goes on; No and Cancel both leave things as they are.
    if (m_dialogs.message(this, Prompter::Kind::Warning, AccessMessages::confirmTurnOn(),
                          Prompter::Buttons::YesNoCancel) != Prompter::Answer::Yes)
        return;
    // The current user's SID is passed along with the prompter. The reload then shows the on state
    // if the list has entries.
    AccessControl::enable(m_dm.ADOConnection(), m_dm.CurrentUserSID(), m_dm.prompter());
    ShowAccessPage();
}

void AccessControlPage::TurnOff()
{
    if (m_dialogs.message(this, Prompter::Kind::Warning, AccessMessages::confirmTurnOff(),
                          Prompter::Buttons::YesNoCancel) != Prompter::Answer::Yes)
        return;
    // After disabling, the reload shows the off state once the list comes back empty.
    AccessControl::disable(m_dm.ADOConnection());
    ShowAccessPage();
}

void AccessControlPage::AddUsers()
{
    // Without a picker set through setUserPicker, Add User does nothing.
    if (!m_picker)
        return;
    const bool ok = m_picker->ShowUserPicker(window());
    // Rows other users added meanwhile count as present.
    ShowAccessPage();
    if (!ok)
        return;
    const QString domain = m_picker->domainText();
    for (const QString &name : m_picker->selectedUsers()) {
        // A name that cannot be resolved ends the adding; those before it stay.
        const QString sid = m_dm.AccountToSIDString(name, domain);
        // New users get Change rights. addUser is given m_list, and a row is added only when it
        // reports success.
        if (AccessControl::addUser(m_dm.ADOConnection(), m_list, sid, Change))
            addRow(domain, name, Change, sid);
    }
}
