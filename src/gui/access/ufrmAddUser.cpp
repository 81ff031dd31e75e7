/*
 * Runs the user picker dialog and fills it from a Directory. The domain box lists the domain
 * trees, and the user list shows the names QueryDirectoryNames returns for the chosen or typed
 * domain. Each show from code reruns FillPicker, which loads the current domain's users. Choosing
 * a domain, or finishing typing a different one, reloads the users, and a directory failure shows
 * a warning through Dialogs. selectedUsers reads the selection back once ShowUserPicker has
 * returned true.
 */
#include "gui/access/ufrmAddUser.h"

#include "core/Error.h"
#include "core/access/Messages.h"
#include "core/platform/Directory.h"
#include "gui/app/CentreOver.h"
#include "gui/app/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The user names under the one column heading " Users".
class UserNameModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QCoreApplication::translate("TfrmAddUser", " Users");
        return QStringListModel::headerData(section, orientation, role);
    }
    // Names can be neither edited nor dragged out of the list.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QStringListModel::flags(index) & ~Qt::ItemIsEditable & ~Qt::ItemIsDragEnabled;
    }
};

// Restores the cursor when the scope ends, also when a directory call throws.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmAddUser::TfrmAddUser(QWidget *owner, Directory &directory, Dialogs &dialogs)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_directory(directory), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmAddUser"));
    setWindowTitle(tr("Select Users"));
    setModal(true);

    auto *domainLabel = new QLabel(tr("Domain"), this);
    m_domain = new QComboBox(this);
    m_domain->setObjectName(QStringLiteral("cbDomain"));
    m_domain->setEditable(true);
    // A typed domain is used as text only and is never added to the box's list of domains.
    m_domain->setInsertPolicy(QComboBox::NoInsert);
    domainLabel->setBuddy(m_domain);

    auto *usersLabel = new QLabel(tr("Users (Select users and click ok)"), this);
    m_names = new UserNameModel(this);
    m_users = new QTreeView(this);
    m_users->setObjectName(QStringLiteral("lvUsers"));
    m_users->setModel(m_names);
    m_users->setRootIsDecorated(false);
    m_users->setUniformRowHeights(true); // thousands of names lay out without measuring each
    m_users->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_users->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_users->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_users->header()->setSectionsClickable(false);
    m_users->header()->setStretchLastSection(true);
    usersLabel->setBuddy(m_users);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // activated fires only on a user's choice, not when the box is filled in code.
    connect(m_domain, &QComboBox::activated, this, [this] { LoadDomainUsers(); });
    connect(m_domain->lineEdit(), &QLineEdit::editingFinished, this, [this] { domainEdited(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(domainLabel);
    layout->addWidget(m_domain);
    layout->addSpacing(4);
    layout->addWidget(usersLabel);
    layout->addWidget(m_users, 1);
    layout->addLayout(buttons);

    resize(323, 371);
}

bool TfrmAddUser::ShowUserPicker(QWidget *over)
{
    CentreOver(this, over);
    return exec() == QDialog::Accepted;
}

void TfrmAddUser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show from code, as by exec, refills the lists. Spontaneous shows, such as the window
    // system restoring the dialog, keep them as they were.
    if (!event->spontaneous())
        FillPicker();
}

void TfrmAddUser::FillPicker()
{
    WaitCursor wait;
    m_names->setStringList({});
    // Signals stay blocked while the box is cleared and refilled, so these changes do not reach
    // the handlers. They are unblocked on both the failure path and the success path.
    m_domain->blockSignals(true);
    m_domain->clear();
    try {
        m_domain->addItems(m_directory.ListDomainTrees());
        m_domain->setEditText(m_directory.CurrentDomainName());
    } catch (const PctError &e) {
        m_domain->blockSignals(false);
        m_dialogs.message(this, Prompter::Kind::Warning, AccessMessages::pickerFailure(e.message()),
                          Prompter::Buttons::Ok);
        // After a failure the user list stays empty and no domain's users are loaded.
        return;
    }
    m_domain->blockSignals(false);
    LoadDomainUsers();
    m_users->setFocus();
}

void TfrmAddUser::LoadDomainUsers()
{
    WaitCursor wait;
    // The domain is recorded before the query, even when the query fails. Finishing an edit with
    // the same text later then does not query and warn again.
    m_loadedDomain = domainText();
    // The list is emptied first, so a failed query leaves no names from the previous domain.
    m_names->setStringList({});
    try {
        // One reset for the whole list: the view lays out only the rows it shows.
        m_names->setStringList(m_directory.QueryDirectoryNames(m_loadedDomain));
    } catch (const PctError &e) {
        m_dialogs.message(this, Prompter::Kind::Warning, AccessMessages::pickerFailure(e.message()),
                          Prompter::Buttons::Ok);
    }
}

void TfrmAddUser::domainEdited()
{
    // The users are loaded only when the text differs from the domain loaded last, so leaving the
    // box unchanged causes no second query.
    if (domainText() != m_loadedDomain)
        LoadDomainUsers();
}

QString TfrmAddUser::domainText() const
{
    return m_domain->currentText();
}

QStringList TfrmAddUser::selectedUsers() const
{
    QModelIndexList rows = m_users->selectionModel()->selectedRows();
    // selectedRows promises no order, so the rows are sorted by row number to give list order.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList names;
    for (const QModelIndex &index : rows)
        names.append(index.data().toString());
    return names;
}
