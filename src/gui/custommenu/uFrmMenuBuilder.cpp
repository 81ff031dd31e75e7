/*
 * A modal dialog edits the entries of a custom menu file, held in m_document and mirrored row for
 * row by the list's captions. The fields show the entry at m_shown; user edits set m_itemChanged
 * through markChanged unless m_filling marks a fill from code, and CommitItem writes the fields
 * back when the list regains focus, another row is chosen, a new entry is added or OK is pressed.
 * OK saves the file, while any other close reloads it. BuildCustomMenu turns the entries into host
 * menu actions and RunMenuItem runs one; setMenuName has to come first, as it sets the file and
 * loads it.
 */
#include "gui/custommenu/uFrmMenuBuilder.h"

#include "core/custommenu/DesktopDefaults.h"
#include "core/custommenu/Messages.h"
#include "core/platform/Shell.h"
#include "core/prefs/TdmSettings.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/ovHeadingPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The header bar: its own colour whatever a skin's sheet says.
class HeaderBar : public QLabel
{
public:
    using QLabel::QLabel;
    // Painted under the text by paintEvent; showEvent sets it from the settings each time the
    // dialog is shown.
    QColor color{0x15, 0x40, 0x6A};

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        // The fill comes first and the sheet's transparent background (755) keeps QLabel from
        // painting over it, so only the text goes on top.
        p.fillRect(rect(), color);
        p.end();
        QLabel::paintEvent(event);
    }
};

// The caption that marks a separator: ShowItem compares the trimmed caption with it,
// BuildCustomMenu the list's text as it stands.
const QString spacerCaption = QStringLiteral("-");

} // namespace

TfrmMenuBuilder::TfrmMenuBuilder(QWidget *owner, TdmSettings &settings, Dialogs &dialogs, Shell &shell,
                                 ErrorReporter &errors)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_settings(settings), m_dialogs(dialogs), m_shell(shell), m_errors(errors)
{
    setObjectName(QStringLiteral("frmMenuBuilder"));
    setWindowTitle(tr("Menu Builder"));
    setModal(true);
    // The menus folder is made up front so a later save has somewhere to write.
    QDir().mkpath(MenuDocument::menusFolder(m_settings.SettingsFolder()));

    auto *header = new HeaderBar(tr("Menu Builder"), this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setFixedHeight(30);
    header->setContentsMargins(10, 0, 10, 0);
    header->setStyleSheet(
        QStringLiteral("color: white; background: transparent; font-weight: bold; font-size: 13px;"));
    m_header = header;

    auto *body = new TovHeadingPanel(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    body->setGradientStart(QColor(0xF0, 0xF0, 0xF0));
    body->setGradientEnd(QColor(0xD0, 0xD0, 0xD0));
    body->setBorderColor(QColor(0xB0, 0xB0, 0xB0));

    // Menu Items
    auto *items = new QGroupBox(tr("Menu Items"), body);
    items->setObjectName(QStringLiteral("gbMenuItems"));
    m_list = new QListWidget(items);
    m_list->setObjectName(QStringLiteral("lbMenuItems"));
    m_list->setToolTip(tr("This is the list of items that will appear in the menu."));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true); // quick with a thousand lines
    // Lets eventFilter commit edits when the list takes focus and delete an entry on the Delete
    // key.
    m_list->installEventFilter(this);
    auto button = [](QWidget *parent, const QString &caption, const QString &name, const QString &hint) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(name);
        b->setToolTip(hint);
        // With autoDefault off a focused button does not become the default, so Enter in a field
        // goes to OK.
        b->setAutoDefault(false);
        return b;
    };
    m_btnNewItem = button(items, tr("New Item"), QStringLiteral("btnNewItem"), tr("Add a new menu item."));
    m_btnDeleteItem = button(items, tr("Delete Item"), QStringLiteral("btnDeleteItem"),
                             tr("Delete the selected menu item."));
    m_btnMoveUp =
        button(items, tr("Move Up"), QStringLiteral("btnMoveUp"), tr("Move the selected menu item up."));
    m_btnMoveDown = button(items, tr("Move Down"), QStringLiteral("btnMoveDown"),
                           tr("Move the selected menu item down."));
    auto *itemButtons = new QVBoxLayout;
    for (QPushButton *b : {m_btnNewItem, m_btnDeleteItem, m_btnMoveUp, m_btnMoveDown})
        itemButtons->addWidget(b);
    itemButtons->addStretch(1);
    auto *itemsLayout = new QHBoxLayout(items);
    itemsLayout->addWidget(m_list, 1);
    itemsLayout->addLayout(itemButtons);

    // Menu Item Details
    auto *details = new QGroupBox(tr("Menu Item Details"), body);
    details->setObjectName(QStringLiteral("gbItemDetails"));
    m_rbSpacer = new QRadioButton(tr("Spacer"), details);
    m_rbSpacer->setObjectName(QStringLiteral("rbSpacer"));
    m_rbAction = new QRadioButton(tr("Action"), details);
    m_rbAction->setObjectName(QStringLiteral("rbAction"));
    auto label = [details](const QString &caption, const QString &name) {
        auto *l = new QLabel(caption, details);
        l->setObjectName(name);
        return l;
    };
    auto edit = [details](const QString &name, const QString &hint) {
        auto *e = new QLineEdit(details);
        e->setObjectName(name);
        e->setToolTip(hint);
        return e;
    };
    auto browse = [details](const QString &name, const QString &hint) {
        auto *b = new QToolButton(details);
        b->setObjectName(name);
        b->setText(tr("browse..."));
        b->setToolTip(hint);
        return b;
    };
    m_lbDisplayName = label(tr("Display Name"), QStringLiteral("lbDisplayName"));
    m_edtDisplayName =
        edit(QStringLiteral("edtDisplayName"), tr("This is the name that will be displayed in the menu."));
    m_lbAction = label(tr("Action"), QStringLiteral("lbAction"));
    m_cbAction = new QComboBox(details);
    m_cbAction->setObjectName(QStringLiteral("cbAction"));
    m_cbAction->setEditable(true);
    // The typed text is the action used, but it is never added to the list of choices.
    m_cbAction->setInsertPolicy(QComboBox::NoInsert);
    m_cbAction->addItems({QStringLiteral("Open"), QStringLiteral("Edit"), QStringLiteral("Play")});
    m_cbAction->setToolTip(
        tr("What is done with the file:\n"
           "Open - runs a program, or opens a document or folder in its usual application.\n"
           "Edit - opens a text file in the text editor; other documents as Open.\n"
           "Play - opens a document in its usual application (a media file plays).\n"
           "Only Open runs a program."));
    m_lbFile = label(tr("File"), QStringLiteral("lbFile"));
    m_edtFile = edit(QStringLiteral("edtFile"), tr("This is the file that the action will be performed on."));
    m_btnBrowseFile = browse(QStringLiteral("btnBrowseFile"),
                             tr("Browse to the file that the action will be performed on."));
    m_lbParameters = label(tr("Parameters"), QStringLiteral("lbParameters"));
    m_edtParameters = edit(QStringLiteral("edtParameters"),
                           tr("Enter additional parameters for executing programs.  Constants are "
                              "%ComputerName%, %UserName%, %IPAddress% and %MACAddress%.  These will be "
                              "replaced with real values when you click the menu item."));
    m_lbDirectory = label(tr("Directory"), QStringLiteral("lbDirectory"));
    m_edtDirectory =
        edit(QStringLiteral("edtDirectory"), tr("This is the working directory for the program."));
    m_btnBrowseDirectory =
        browse(QStringLiteral("btnBrowseDirectory"), tr("Browse to the working directory."));
    m_lbImage = label(tr("Image"), QStringLiteral("lbImage"));
    m_cbImage = new QComboBox(details);
    m_cbImage->setObjectName(QStringLiteral("cbImage"));
    // The image row is hidden, yet it is still filled, shown and committed like the other fields.
    m_lbImage->hide();
    m_cbImage->hide();
    m_btnDiscardChanges = new QPushButton(tr("Discard Changes"), details);
    m_btnDiscardChanges->setObjectName(QStringLiteral("btnDiscardChanges"));
    m_btnDiscardChanges->setToolTip(tr("Discard changes and revert to saved state for this item."));
    m_btnDiscardChanges->setAutoDefault(false);
    m_memNotes = new QPlainTextEdit(details);
    m_memNotes->setObjectName(QStringLiteral("memNotes"));
    m_memNotes->setReadOnly(true);

    auto *radios = new QHBoxLayout;
    radios->addWidget(m_rbSpacer);
    radios->addWidget(m_rbAction);
    radios->addStretch(1);
    auto *grid = new QGridLayout(details);
    grid->addLayout(radios, 0, 0, 1, 3);
    grid->addWidget(m_lbDisplayName, 1, 0);
    grid->addWidget(m_edtDisplayName, 1, 1, 1, 2);
    grid->addWidget(m_lbAction, 2, 0);
    grid->addWidget(m_cbAction, 2, 1, 1, 2);
    grid->addWidget(m_lbFile, 3, 0);
    grid->addWidget(m_edtFile, 3, 1);
    grid->addWidget(m_btnBrowseFile, 3, 2);
    grid->addWidget(m_lbParameters, 4, 0);
    grid->addWidget(m_edtParameters, 4, 1, 1, 2);
    grid->addWidget(m_lbDirectory, 5, 0);
    grid->addWidget(m_edtDirectory, 5, 1);
    grid->addWidget(m_btnBrowseDirectory, 5, 2);
    grid->addWidget(m_lbImage, 6, 0);
    grid->addWidget(m_cbImage, 6, 1, 1, 2);
    auto *discard = new QHBoxLayout;
    discard->addStretch(1);
    discard->addWidget(m_btnDiscardChanges);
    grid->addLayout(discard, 7, 0, 1, 3);
    grid->addWidget(m_memNotes, 8, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(8, 1);

    auto *ok = new QPushButton(tr("OK"), body);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), body);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);

    auto *columns = new QHBoxLayout;
    columns->addWidget(items, 5);
    columns->addWidget(details, 6);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 8, 8, 8);
    bodyLayout->addLayout(columns, 1);
    bodyLayout->addLayout(bottom);

    // The menu bar stays hidden; its commands work through their keys.
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu"));
    menuBar->setNativeMenuBar(false);
    menuBar->hide();
    QMenu *file = menuBar->addMenu(tr("&File"));
    QAction *close = file->addAction(tr("Close"));
    close->setObjectName(QStringLiteral("menClose"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    // F1 is taken in keyPressEvent: the main window's application-wide F1
    // would make a shortcut here ambiguous.
    m_menHelp = menuBar->addAction(tr("Help\tF1"));
    m_menHelp->setObjectName(QStringLiteral("menHelp"));
    // Only runs when a help callback has been set.
    connect(m_menHelp, &QAction::triggered, this, m_errors.guarded([this] {
        if (m_help)
            m_help(200);
    }));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(body, 1);
    resize(678, 518); // smaller on a low screen, down to what the layout needs

    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_errors.guard([&] { lbMenuItemsRowChanged(row); }); });
    connect(m_btnNewItem, &QPushButton::clicked, this, m_errors.guarded([this] { btnNewItemClick(); }));
    connect(m_btnDeleteItem, &QPushButton::clicked, this, m_errors.guarded([this] { btnDeleteItemClick(); }));
    connect(m_btnMoveUp, &QPushButton::clicked, this, m_errors.guarded([this] { moveSelected(-1); }));
    connect(m_btnMoveDown, &QPushButton::clicked, this, m_errors.guarded([this] { moveSelected(1); }));
    connect(m_rbSpacer, &QRadioButton::clicked, this, m_errors.guarded([this] { rbSpacerClick(); }));
    connect(m_rbAction, &QRadioButton::clicked, this, m_errors.guarded([this] { rbActionClick(); }));
    connect(m_btnBrowseFile, &QToolButton::clicked, this, m_errors.guarded([this] { btnBrowseFileClick(); }));
    connect(m_btnBrowseDirectory, &QToolButton::clicked, this,
            m_errors.guarded([this] { btnBrowseDirectoryClick(); }));
    connect(m_btnDiscardChanges, &QPushButton::clicked, this,
            m_errors.guarded([this] { btnDiscardChangesClick(); }));
    connect(ok, &QPushButton::clicked, this, m_errors.guarded([this] { btnOKClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires only on user typing, so setText from code marks nothing; the two combo
    // signals fire on changes from code too, which is why markChanged checks m_filling.
    for (QLineEdit *e : {m_edtDisplayName, m_edtFile, m_edtParameters, m_edtDirectory})
        connect(e, &QLineEdit::textEdited, this, [this] { markChanged(); });
    connect(m_cbAction, &QComboBox::editTextChanged, this, [this] { markChanged(); });
    connect(m_cbImage, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });

    // Starts with no entry shown: empty, disabled fields and radios.
    ClearDetails();
    m_rbSpacer->setEnabled(false);
    m_rbAction->setEnabled(false);
    m_btnDiscardChanges->setEnabled(false);
}

// ---- Loading and showing

void TfrmMenuBuilder::setMenuName(const QString &name)
{
    m_menuName = name;
    m_menuFile = MenuDocument::menuFilePath(m_settings.SettingsFolder(), name);
    setWindowTitle(tr("Menu Builder"));
    // Warns if the file cannot be read, since it is called outside a showing, before the menus are
    // built.
    reload(true);
}

void TfrmMenuBuilder::reload(bool warn)
{
    // The icon caches per path are dropped on every reload; the cache per file type is kept.
    m_pathIcons.clear(); // files may have come or gone since
    m_filling = true;
    // The clear is wrapped in m_filling so the row change it causes neither commits nor shows
    // anything.
    m_list->clear();
    m_filling = false;
    m_shown = -1;
    m_itemChanged = false;
    ClearDetails();
    m_rbSpacer->setEnabled(false);
    m_rbAction->setEnabled(false);
    m_btnDiscardChanges->setEnabled(false);

    QString reason;
    const bool read = m_document.loadFile(m_menuFile, &reason);
    // Remembered so OK keeps the unreadable file aside instead of saving over it.
    m_fileUnread = !read;
    if (!read && warn) {
        // The warning sits over this dialog when it is showing, otherwise over its parent.
        m_dialogs.message(isVisible() ? this : parentWidget(), Prompter::Kind::Warning,
                          CustomMenuMessages::unreadableFile(m_menuFile, reason), Prompter::Buttons::Ok);
    }
    m_filling = true;
    QStringList captions;
    captions.reserve(m_document.count());
    for (int i = 0; i < m_document.count(); ++i)
        captions << m_document.entry(i).item.Caption; // as read, blanks and all
    m_list->addItems(captions);
    m_filling = false;
}

int TfrmMenuBuilder::ShowForm(QWidget *owner)
{
    if (owner) {
        // Centres on the owner's frame, e.g. an owner 800 wide at left 100 and a dialog 678 wide
        // give 100 + 400 - 339 = 161.
        const QRect o = owner->frameGeometry();
        // Integer halves truncate toward zero; a window above or left of the screen starts at 0.
        const int top = o.top() + o.height() / 2 - height() / 2;
        const int left = o.left() + o.width() / 2 - width() / 2;
        move(qMax(0, left), qMax(0, top));
    }
    return exec();
}

void TfrmMenuBuilder::showEvent(QShowEvent *event)
{
    setWindowTitle(tr("Menu Builder"));
    auto *header = static_cast<HeaderBar *>(m_header);
    // The header takes the heading colour from the settings afresh on every showing.
    header->color = QColor::fromRgb(m_settings.HeadingColor());
    header->update();
    m_itemChanged = false;
    m_filling = true;
    // The image choices are refilled from m_images, captioned "0", "1" and so on, under m_filling
    // and with none selected, so the refill marks no change.
    m_cbImage->clear();
    for (int i = 0; i < m_images.size(); ++i)
        m_cbImage->addItem(m_images.at(i), QString::number(i));
    m_cbImage->setCurrentIndex(-1);
    m_filling = false;
    QDialog::showEvent(event);
    m_list->setFocus();
}

void TfrmMenuBuilder::done(int result)
{
    // Cancel drops what this showing changed, so the menus rebuilt after it
    // show the saved menu.
    if (result != QDialog::Accepted)
        reload(false);
    QDialog::done(result);
}

bool TfrmMenuBuilder::event(QEvent *event)
{
    // Claim F1 before any shortcut sees it, so it arrives here as a key press.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void TfrmMenuBuilder::keyPressEvent(QKeyEvent *event)
{
    // Only an unmodified F1 opens help; Shift+F1 and the like go on to the dialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        m_menHelp->trigger();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmMenuBuilder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list) {
        // Focus moving into the list means editing in the fields is over, so the shown entry's
        // edits are committed.
        if (event->type() == QEvent::FocusIn) {
            m_errors.guard([this] { CommitItem(); });
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            m_errors.guard([this] { btnDeleteItemClick(); });
            // Swallowed so the list gets no Delete of its own after the entry is removed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- The details of the selected entry

int TfrmMenuBuilder::selectedIndex() const
{
    const int row = m_list->currentRow();
    // A row beyond the document's entries counts as no selection, like -1.
    return row >= 0 && row < m_document.count() ? row : -1;
}

void TfrmMenuBuilder::setDetailsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_lbDisplayName, m_edtDisplayName, m_lbAction, m_cbAction, m_lbFile, m_edtFile, m_btnBrowseFile,
             m_lbParameters, m_edtParameters, m_lbDirectory, m_edtDirectory, m_btnBrowseDirectory, m_lbImage,
             m_cbImage})
        w->setEnabled(on);
}

void TfrmMenuBuilder::ClearDetails()
{
    // m_filling is saved and restored, not just cleared, so a caller already filling stays filling
    // after this returns.
    const bool filling = m_filling;
    m_filling = true;
    m_edtDisplayName->clear();
    m_edtFile->clear();
    m_edtParameters->clear();
    m_edtDirectory->clear();
    m_cbAction->setEditText(QString());
    m_cbImage->setCurrentIndex(-1);
    setDetailsEnabled(false);
    m_filling = filling;
}

void TfrmMenuBuilder::ShowItem()
{
    // m_shown is set before the fields are cleared, so CommitItem afterwards writes to this entry,
    // and earlier edits are dropped.
    const int index = selectedIndex();
    m_itemChanged = false;
    m_shown = index;
    ClearDetails();
    if (index < 0) {
        m_rbSpacer->setEnabled(false);
        m_rbAction->setEnabled(false);
        m_btnDiscardChanges->setEnabled(false);
        return;
    }
    const TMenuItemRec item = m_document.item(index);
    m_filling = true;
    // The caption is trimmed before the spacer test, so " - " is shown as a spacer.
    m_edtDisplayName->setText(item.Caption.trimmed());
    if (m_edtDisplayName->text() != spacerCaption) {
        m_rbAction->setChecked(true);
        setDetailsEnabled(true);
        m_cbAction->setEditText(item.Action);
        m_edtFile->setText(item.FileName);
        m_edtParameters->setText(item.Parameters);
        m_edtDirectory->setText(item.Directory);
        // An image index outside the list of pictures shows as none selected.
        m_cbImage->setCurrentIndex(
            item.ImageIndex >= 0 && item.ImageIndex < m_cbImage->count() ? item.ImageIndex : -1);
    } else {
        m_rbSpacer->setChecked(true);
    }
    m_filling = false;
    m_rbSpacer->setEnabled(true);
    m_rbAction->setEnabled(true);
    m_btnDiscardChanges->setEnabled(true);
}

void TfrmMenuBuilder::markChanged()
{
    if (!m_filling)
        m_itemChanged = true;
}

void TfrmMenuBuilder::CommitItem()
{
    // Nothing is written unless something changed and m_shown is a valid entry.
    if (!m_itemChanged || m_shown < 0 || m_shown >= m_document.count())
        return;
    // The whole record is rebuilt from the fields, so a spacer, whose fields were cleared, is
    // stored with only its "-" caption; the caption is stored untrimmed.
    TMenuItemRec item;
    item.Caption = m_edtDisplayName->text();
    item.Action = m_cbAction->currentText();
    item.FileName = m_edtFile->text();
    item.Parameters = m_edtParameters->text();
    item.Directory = m_edtDirectory->text();
    item.ImageIndex = m_cbImage->currentIndex();
    m_document.commit(m_shown, item);
    m_list->item(m_shown)->setText(item.Caption);
    m_itemChanged = false;
}

// ---- Commands

void TfrmMenuBuilder::lbMenuItemsRowChanged(int)
{
    // Row changes made by code under m_filling are ignored; they handle committing and showing
    // themselves.
    if (m_filling)
        return;
    // Edits belong to the entry they were made on, whichever line is chosen next.
    CommitItem();
    ShowItem();
}

void TfrmMenuBuilder::btnNewItemClick()
{
    // The entry being edited is committed before the new one takes the selection.
    CommitItem();
    m_document.appendNew(spacerCaption);
    m_list->addItem(spacerCaption);
    m_list->setCurrentRow(m_list->count() - 1);
    // Shows the new entry as a spacer, then switches it to an action: rbActionClick enables the
    // fields and marks it changed, and the "-" caption is selected for typing over.
    ShowItem();
    m_filling = true;
    m_cbImage->setCurrentIndex(-1);
    m_filling = false;
    m_rbAction->setChecked(true);
    rbActionClick();
    m_edtDisplayName->setFocus();
    m_edtDisplayName->selectAll();
}

void TfrmMenuBuilder::btnDeleteItemClick()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    // Uncommitted edits of the removed entry are dropped: ShowItem clears m_itemChanged.
    m_document.remove(index);
    // Removing the line changes the current row; m_filling keeps that from committing or showing
    // anything.
    m_filling = true;
    delete m_list->takeItem(index);
    m_list->setCurrentRow(-1);
    m_filling = false;
    ShowItem(); // nothing selected: details cleared and disabled
}

void TfrmMenuBuilder::moveSelected(int step)
{
    const int index = selectedIndex();
    const int target = index + step;
    // Steps past either end do nothing, e.g. Move Up on row 0 gives target -1.
    if (index < 0 || target < 0 || target >= m_document.count())
        return;
    // Document and list swap in step so row i stays entry i; e.g. index 2 moving up swaps with 1.
    m_document.swap(index, target);
    m_filling = true;
    QListWidgetItem *line = m_list->takeItem(index);
    m_list->insertItem(target, line);
    m_list->setCurrentRow(target);
    m_filling = false;
    // The moved entry stays selected with its uncommitted edits.
    if (m_shown == index)
        m_shown = target;
    else if (m_shown == target)
        m_shown = index;
}

void TfrmMenuBuilder::rbSpacerClick()
{
    // The fields are cleared and disabled, then the caption is set to "-" and the entry marked
    // changed, so the next commit stores it as a spacer.
    ClearDetails();
    m_rbSpacer->setEnabled(true);
    m_rbAction->setEnabled(true);
    m_btnDiscardChanges->setEnabled(true);
    m_filling = true;
    m_edtDisplayName->setText(spacerCaption);
    m_filling = false;
    m_itemChanged = true;
}

void TfrmMenuBuilder::rbActionClick()
{
    // The caption is kept as it is; only the fields are enabled and the entry marked changed.
    setDetailsEnabled(true);
    m_itemChanged = true;
}

void TfrmMenuBuilder::btnBrowseFileClick()
{
    FileRequest request;
    request.caption = tr("Open");
    // The dialog starts in the current file's folder; a cancelled dialog returns an empty path and
    // leaves the field as it was.
    if (!m_edtFile->text().trimmed().isEmpty())
        request.folder = QFileInfo(m_edtFile->text()).absolutePath();
    request.filter = tr("All Files (*)");
    const QString path = m_dialogs.openFile(this, request);
    if (path.isEmpty())
        return;
    m_edtFile->setText(path);
    // setText does not emit textEdited, so the change is marked here.
    m_itemChanged = true;
}

void TfrmMenuBuilder::btnBrowseDirectoryClick()
{
    QString start;
    if (!m_edtDirectory->text().trimmed().isEmpty()) {
        start = m_edtDirectory->text();
    } else if (!m_edtFile->text().trimmed().isEmpty()) {
        const QString file = m_edtFile->text();
        // Starts in the file's folder: "/home/u/a.txt" gives "/home/u", and a name with no '/'
        // gives -1, clamped to 0, so an empty start.
        start = file.left(qMax(0, int(file.lastIndexOf(QLatin1Char('/')))));
    }
    const QString folder = m_dialogs.chooseFolder(this, tr("Select a working folder"), start);
    if (folder.trimmed().isEmpty())
        return;
    m_edtDirectory->setText(folder);
    m_itemChanged = true;
}

void TfrmMenuBuilder::btnDiscardChangesClick()
{
    ShowItem();
}

void TfrmMenuBuilder::btnOKClick()
{
    // The shown entry's last edits are committed before the document is saved.
    CommitItem();
    // What could not be read is kept beside the file, never written over.
    QString kept;
    if (m_fileUnread && QFileInfo::exists(m_menuFile))
        kept = MenuDocument::keepAside(m_menuFile);
    m_document.saveFile(m_menuFile); // on failure the error is reported and the window stays
    m_fileUnread = false;
    if (!kept.isEmpty())
        m_dialogs.message(this, Prompter::Kind::Information, CustomMenuMessages::keptAside(m_menuFile, kept),
                          Prompter::Buttons::Ok);
    accept();
}

// ---- Host menus

QIcon TfrmMenuBuilder::fileIcon(const QString &fileName)
{
    // The generic icon is made once, on first need, and serves empty names, missing files and
    // types without a theme icon.
    if (m_genericIcon.isNull())
        m_genericIcon =
            QIcon::fromTheme(QStringLiteral("text-x-generic"), style()->standardIcon(QStyle::SP_FileIcon));
    if (fileName.trimmed().isEmpty())
        return m_genericIcon;
    // The three host menus are built one after the other from the same entries.
    auto known = m_pathIcons.constFind(fileName);
    if (known != m_pathIcons.constEnd())
        return *known;
    const QFileInfo info(fileName);
    QIcon icon = m_genericIcon;
    // A folder gets the folder icon; an existing file gets its MIME type's theme icon, then the
    // type's generic one, then the generic icon, cached per type name so each type is looked up
    // once.
    if (info.isDir()) {
        icon = QIcon::fromTheme(QStringLiteral("folder"), style()->standardIcon(QStyle::SP_DirIcon));
    } else if (info.exists()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
        auto found = m_typeIcons.constFind(type.name());
        if (found == m_typeIcons.constEnd()) {
            QIcon typeIcon =
                QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), m_genericIcon));
            found = m_typeIcons.insert(type.name(), typeIcon.isNull() ? m_genericIcon : typeIcon);
        }
        icon = *found;
    }
    m_pathIcons.insert(fileName, icon);
    return icon;
}

// Entries with a TMenuAction child are those this method built before: they are removed and
// deleted, walking backwards, while the host's fixed entries stay and the new ones follow them.
// Entries are built from the list's captions and the document's records, up to the shorter of the
// two.
void TfrmMenuBuilder::BuildCustomMenu(QMenu *host, const MenuExpansion &expansion)
{
    if (!host)
        return;
    const QList<QAction *> entries = host->actions();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        QAction *entry = *it;
        if (!entry->findChild<TMenuAction *>(QString(), Qt::FindDirectChildrenOnly))
            continue; // a fixed entry of the host
        host->removeAction(entry);
        delete entry;
    }
    QList<QAction *> built;
    built.reserve(m_list->count());
    for (int i = 0; i < m_list->count() && i < m_document.count(); ++i) {
        const QString caption = m_list->item(i)->text();
        const TMenuItemRec item = m_document.item(i);
        auto *entry = new QAction(host);
        // A child of the entry, so its record and expansion are deleted with it; a caption of "-"
        // makes a separator that runs nothing.
        auto *action = new TMenuAction(entry, item, expansion);
        if (caption == spacerCaption) {
            entry->setSeparator(true);
        } else {
            entry->setText(caption);
            entry->setIcon(fileIcon(item.FileName));
            // The action is the connection's context, so the handler goes away when a rebuild
            // deletes the entry.
            connect(entry, &QAction::triggered, action,
                    m_errors.guarded([this, action] { RunMenuItem(action->item(), action->expansion()); }));
        }
        built << entry;
    }
    host->addActions(built);
}

void TfrmMenuBuilder::RunMenuItem(const TMenuItemRec &item, const MenuExpansion &expansion)
{
    // MenuRun::plan picks what to do and may carry a message; that message is shown whatever the
    // kind, and a failed start replaces it.
    const MenuRunPlan plan = MenuRun::plan(item, expansion);
    QString failure = plan.message;
    switch (plan.kind) {
    case MenuRunPlan::Kind::Refuse:
        break;
    case MenuRunPlan::Kind::StartProgram:
        if (!QProcess::startDetached(plan.program, plan.arguments, plan.directory))
            failure = CustomMenuMessages::startFailed(plan.program);
        break;
    case MenuRunPlan::Kind::EditText: {
        // Edit tries the desktop's default text/plain application first and falls back to opening
        // the target through the shell.
        const DesktopCommand editor = DesktopDefaults::commandFor(QStringLiteral("text/plain"), plan.target);
        if (editor.isValid() && QProcess::startDetached(editor.program, editor.arguments))
            break;
        if (!m_shell.open(plan.target))
            failure = CustomMenuMessages::noApplication(plan.target);
        break;
    }
    case MenuRunPlan::Kind::OpenTarget:
        if (!m_shell.open(plan.target))
            failure = CustomMenuMessages::noApplication(plan.target);
        break;
    }
    if (!failure.isEmpty())
        m_dialogs.message(isVisible() ? this : parentWidget(), Prompter::Kind::Error, failure,
                          Prompter::Buttons::Ok);
}
