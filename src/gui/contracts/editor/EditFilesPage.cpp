/*
 * Runs the Linked Files page of the contract editor: a two-column list of file names and full
 * paths, with View, Link and Unlink buttons and a context menu that does the same three things.
 * load fills the list from the record's files, and collect rebuilds record.files from the rows in
 * list order, reading each path from item data rather than from the shown text. New links come
 * from the file dialog or from files dropped on the list, and both go through linkFiles, which
 * appends rows, refreshes the icons and raises edited(). setWritable switches adding and removing
 * on and off, and the drop filter reads the Link button's enabled state, so drops follow the same
 * switch.
 */
#include "gui/contracts/editor/EditFilesPage.h"

#include "core/contracts/ContractRecord.h"
#include "core/contracts/Messages.h"
#include "core/platform/Shell.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/FileDrop.h"
#include "gui/app/NotOpened.h"
#include "gui/contracts/EditorIcons.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The full path is stored as column 1's item data under this role, and collect, the icons, View,
// the start folder and Unlink all read it from there.
constexpr int filePathRole = Qt::UserRole;

} // namespace

EditFilesPage::EditFilesPage(EditContext &context, QWidget *parent) : EditPage(context, parent)
{
    setObjectName(QStringLiteral("LinkedFilesTAB"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(
        heading(tr("Linked Files"), EditorIcons::linkedFiles(), QStringLiteral("hdrLinkedFilesTAB")));
    auto *content = new QGroupBox(tr("Details"));
    content->setObjectName(QStringLiteral("grpFileDetails"));
    auto *row = new QHBoxLayout(content);
    m_files = new QTreeWidget(content);
    m_files->setObjectName(QStringLiteral("lvFiles"));
    m_files->setHeaderLabels({tr("File Name"), tr("Full Path")});
    m_files->setRootIsDecorated(false);
    m_files->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_files->setIconSize(QSize(16, 16));
    m_files->header()->setStretchLastSection(true);
    EditFields::styleList(m_files);
    m_fileView = new QPushButton(tr("View"), content);
    m_fileView->setObjectName(QStringLiteral("btnFileView"));
    m_fileView->setToolTip(tr("Open Linked File"));
    m_fileLink = new QPushButton(tr("Link"), content);
    m_fileLink->setObjectName(QStringLiteral("btnFileLink"));
    m_fileLink->setToolTip(tr("Add New File Link"));
    m_fileUnlink = new QPushButton(tr("Unlink"), content);
    m_fileUnlink->setObjectName(QStringLiteral("btnFileUnlink"));
    m_fileUnlink->setToolTip(tr("Delete File Link"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_fileView, m_fileLink, m_fileUnlink}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    row->addWidget(m_files, 1);
    row->addLayout(buttons);
    m_files->setToolTip(tr("Drop files here to link them"));
    // A drop is accepted only while the Link button is enabled and only for paths that are
    // existing regular files, so folders are refused. Accepted paths go to linkFiles just like a
    // dialog pick.
    FileDrop::install(
        m_files->viewport(),
        [this](const QString &path) { return m_fileLink->isEnabled() && QFileInfo(path).isFile(); },
        [this](const QStringList &paths) { linkFiles(paths); });

    m_fileMenu = new QMenu(this);
    m_fileMenu->setObjectName(QStringLiteral("mnuFiles"));
    m_menFileOpen = m_fileMenu->addAction(tr("Open"));
    m_menFileOpen->setObjectName(QStringLiteral("menFileOpen"));
    m_fileMenu->addSeparator();
    m_menFileAdd = m_fileMenu->addAction(tr("Add"));
    m_menFileAdd->setObjectName(QStringLiteral("menFileAdd"));
    m_fileMenu->addSeparator();
    m_menFileDelete = m_fileMenu->addAction(tr("Delete"));
    m_menFileDelete->setObjectName(QStringLiteral("menFileDelete"));
    m_files->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_files, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_fileMenu->popup(m_files->viewport()->mapToGlobal(pos)); });
    outer->addWidget(body(content), 1);

    // Each action is wrapped once by m_ctx.errors.guarded, and that same callable is connected to
    // every trigger of the action. For example, View is shared by the button, the menu's Open and
    // a double-click.
    const auto view = m_ctx.errors.guarded([this] { menFileViewClick(); });
    const auto add = m_ctx.errors.guarded([this] { menFileAddClick(); });
    const auto remove = m_ctx.errors.guarded([this] { menFileDeleteClick(); });
    connect(m_fileView, &QPushButton::clicked, this, view);
    connect(m_menFileOpen, &QAction::triggered, this, view);
    connect(m_files, &QTreeWidget::itemDoubleClicked, this, view);
    connect(m_fileLink, &QPushButton::clicked, this, add);
    connect(m_menFileAdd, &QAction::triggered, this, add);
    connect(m_fileUnlink, &QPushButton::clicked, this, remove);
    connect(m_menFileDelete, &QAction::triggered, this, remove);
}

void EditFilesPage::load(const ContractRecord &record)
{
    // Painting is off while the list is rebuilt, so rows and column widths appear at once.
    m_files->setUpdatesEnabled(false);
    m_files->clear();
    // Widths are reset before any rows are added. The name column gets 100 and the path column
    // gets the viewport width less 100, but never under 100: a 500-pixel viewport gives 400.
    // appendFile only ever widens them from here.
    m_files->setColumnWidth(0, 100);
    m_files->setColumnWidth(1, std::max(100, m_files->viewport()->width() - 100));
    for (const LinkedFile &file : record.files)
        appendFile(file.path);
    // Icons are looked up once, after every row is in place.
    RefreshFileIcons();
    m_files->setUpdatesEnabled(true);
}

void EditFilesPage::collect(ContractRecord &record) const
{
    // The record's list is replaced whole, so the row order becomes the saved order.
    record.files.clear();
    for (int i = 0; i < m_files->topLevelItemCount(); ++i)
        record.files.append({m_files->topLevelItem(i)->data(1, filePathRole).toString()});
}

// View and the menu's Open are left enabled, so links can still be opened on a read-only contract.
void EditFilesPage::setWritable(bool writable)
{
    m_fileLink->setEnabled(writable);
    m_fileUnlink->setEnabled(writable);
    m_menFileAdd->setEnabled(writable);
    m_menFileDelete->setEnabled(writable);
}

void EditFilesPage::appendFile(const QString &path)
{
    // Column 0 shows linkedFileName(path) and column 1 the path itself, which is also stored under
    // filePathRole.
    auto *item = new QTreeWidgetItem(m_files, {linkedFileName(path), path});
    item->setData(1, filePathRole, path);
    const QFontMetrics metrics(m_files->font());
    for (int column : {0, 1}) {
        // The file name shares its cell with the file-type picture.
        const int need = metrics.horizontalAdvance(item->text(column)) + (column == 0 ? 22 : 0);
        if (m_files->columnWidth(column) < need)
            m_files->setColumnWidth(column, need + 20);
    }
}

void EditFilesPage::RefreshFileIcons()
{
    // One provider is created on first use and shared by every later call.
    static QFileIconProvider provider;
    for (int i = 0; i < m_files->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_files->topLevelItem(i);
        const QFileInfo info(item->data(1, filePathRole).toString());
        // A path the desktop cannot resolve gets no picture.
        item->setIcon(0, info.exists() ? provider.icon(info) : QIcon());
    }
}

void EditFilesPage::menFileViewClick()
{
    // Only the first selected row is used, and single selection means there is at most one. With
    // nothing selected, nothing happens.
    const QList<QTreeWidgetItem *> selected = m_files->selectedItems();
    if (selected.isEmpty())
        return;
    const QString path = selected.constFirst()->data(1, filePathRole).toString();
    // A file that no longer exists gets a warning and the shell is never asked. If the shell
    // cannot open an existing file, NotOpened reports it instead.
    if (!QFileInfo::exists(path)) {
        m_ctx.dialogs.message(window(), Prompter::Kind::Warning, ContractMessages::linkedFileMissing(path),
                              Prompter::Buttons::Ok);
        return;
    }
    if (!m_ctx.shell.open(path))
        NotOpened::tell(m_ctx.dialogs, window(), path);
}

void EditFilesPage::menFileAddClick()
{
    FileRequest request;
    // The dialog starts in the last row's folder. The cut falls at whichever of '/' or '\\' comes
    // later, so both separators work: "C:\\Docs\\a.pdf" gives "C:\\Docs". A cut of 0 or -1 (a
    // root-level name, or no separator) leaves the folder empty. With no rows the request keeps
    // its default folder.
    if (m_files->topLevelItemCount() > 0) {
        const QString last =
            m_files->topLevelItem(m_files->topLevelItemCount() - 1)->data(1, filePathRole).toString();
        const int cut = std::max(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
        request.folder = cut > 0 ? last.left(cut) : QString();
    }
    const QString path = m_ctx.dialogs.openFile(window(), request);
    // An empty path means the dialog was cancelled: nothing is linked and edited() is not raised.
    if (!path.isEmpty())
        linkFiles({path});
}

void EditFilesPage::linkFiles(const QStringList &paths)
{
    // No duplicate check is made here, so a path that is already linked is appended as another
    // row.
    for (const QString &path : paths)
        appendFile(path);
    RefreshFileIcons();
    emit edited();
}

void EditFilesPage::menFileDeleteClick()
{
    const QList<QTreeWidgetItem *> selected = m_files->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.constFirst();
    const auto answer = m_ctx.dialogs.message(
        window(), Prompter::Kind::Confirmation,
        ContractMessages::unlinkFile(item->data(1, filePathRole).toString()), Prompter::Buttons::YesNo);
    // Only Yes removes the link. Deleting the item takes its row out of the tree, and edited()
    // marks the change.
    if (answer != Prompter::Answer::Yes)
        return;
    delete item;
    emit edited();
}
