/*
 * Shows a RecordConflict in a modal dialog: a read-only table of the fields both sides changed, a
 * line listing their other merged fields, and three buttons. Each button goes through choose,
 * which stores the choice and then accepts for KeepTheirs or Overwrite and rejects for Cancel. ask
 * builds the dialog, centres it and runs it, and maps any result other than Accepted to Cancel, so
 * closing the window by its frame also counts as Cancel.
 */
#include "gui/history/ConflictDialog.h"

#include "gui/app/CentreOver.h"
#include "gui/history/HistoryList.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Multi-line values (notes, addresses) keep their lines in the table.
QString shown(QString text)
{
    // Turning CRLF into LF makes each stored line show as one line break in the cell.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An empty value shows as an em dash, so a cleared field is told apart from a blank cell.
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

} // namespace

ConflictDialog::ConflictDialog(const RecordConflict &conflict, const QString &what, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgConflict"));
    setWindowTitle(tr("Changed by someone else"));
    setModal(true);

    auto *intro = new QLabel(
        tr("While you were editing %1, someone else saved changes to it. Nothing of yours has been "
           "saved yet.\nThese fields were changed by both of you:")
            .arg(what),
        this);
    intro->setObjectName(QStringLiteral("lblConflict"));
    intro->setWordWrap(true);

    m_fields = new QTreeWidget(this);
    m_fields->setObjectName(QStringLiteral("lvConflicts"));
    m_fields->setHeaderLabels({tr("Field"), tr("Theirs"), tr("Yours"), tr("Changed by"), tr("When")});
    m_fields->setRootIsDecorated(false);
    // Rows of uneven height, together with word wrap, let a multi-line value make its own row
    // taller.
    m_fields->setUniformRowHeights(false);
    m_fields->setWordWrap(true);
    // No selection, no focus and no editing: the table only displays.
    m_fields->setSelectionMode(QAbstractItemView::NoSelection);
    m_fields->setFocusPolicy(Qt::NoFocus);
    m_fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QLocale locale;
    for (const FieldConflict &f : conflict.fields) {
        // An unknown user shows as "unknown", and an invalid time leaves the When cell empty.
        // Times use the default locale's short format.
        auto *item = new QTreeWidgetItem(
            m_fields, {HistoryList::fieldCaption(f.field), shown(f.theirs), shown(f.yours),
                       f.who.isEmpty() ? tr("unknown") : f.who,
                       f.when.isValid() ? locale.toString(f.when, QLocale::ShortFormat) : QString()});
        // The tool tips keep the raw values: original line breaks, and empty rather than the dash.
        item->setToolTip(1, f.theirs);
        item->setToolTip(2, f.yours);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
    }
    // The two value columns share the spare width, while the caption, who and when columns fit
    // their contents.
    m_fields->header()->setStretchLastSection(false);
    m_fields->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_fields->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_fields->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_fields->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_fields->header()->setSectionResizeMode(4, QHeaderView::ResizeToContents);

    auto *merged = new QLabel(this);
    merged->setObjectName(QStringLiteral("lblMerged"));
    merged->setWordWrap(true);
    QStringList mergedNames;
    for (const QString &field : conflict.merged)
        mergedNames << HistoryList::fieldCaption(field);
    merged->setText(tr("Their other changes (%1) are kept with either choice.")
                        .arg(mergedNames.join(QStringLiteral(", "))));
    // The label is hidden when the conflict has no merged fields.
    merged->setVisible(!mergedNames.isEmpty());

    auto *buttons = new QDialogButtonBox(this);
    auto *theirs = buttons->addButton(tr("Keep theirs and reload"), QDialogButtonBox::DestructiveRole);
    theirs->setObjectName(QStringLiteral("btnKeepTheirs"));
    theirs->setToolTip(tr("Drop your edits and show the record as it is stored now"));
    auto *mine = buttons->addButton(tr("Overwrite with mine"), QDialogButtonBox::AcceptRole);
    mine->setObjectName(QStringLiteral("btnOverwrite"));
    mine->setToolTip(tr("Save your values over theirs in the fields above"));
    auto *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setToolTip(tr("Keep editing; nothing is saved"));
    // Cancel is the default, so Enter keeps the user editing and saves nothing. The other two
    // buttons lose auto-default so that focusing one of them does not hand Enter to it.
    cancel->setDefault(true);
    for (QPushButton *b : {theirs, mine})
        b->setAutoDefault(false);
    // The button roles only place the buttons in the box; the result comes from choose, connected
    // to each button's clicked signal.
    connect(theirs, &QPushButton::clicked, this, [this] { choose(ConflictChoice::KeepTheirs); });
    connect(mine, &QPushButton::clicked, this, [this] { choose(ConflictChoice::Overwrite); });
    connect(cancel, &QPushButton::clicked, this, [this] { choose(ConflictChoice::Cancel); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_fields, 1);
    layout->addWidget(merged);
    layout->addWidget(buttons);
    resize(680, 340);
}

void ConflictDialog::choose(ConflictChoice choice)
{
    // The choice is stored before the dialog closes, so choice() returns it once exec has
    // returned.
    m_choice = choice;
    if (choice == ConflictChoice::Cancel)
        reject();
    else
        accept();
}

ConflictChoice ConflictDialog::ask(QWidget *parent, const RecordConflict &conflict, const QString &what)
{
    ConflictDialog dialog(conflict, what, parent);
    // The dialog is centred over the parent's top-level window, or given nothing to centre over
    // when there is no parent.
    CentreOver(&dialog, parent ? parent->window() : nullptr);
    return dialog.exec() == QDialog::Accepted ? dialog.choice() : ConflictChoice::Cancel;
}
