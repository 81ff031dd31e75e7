/*
 * Holds what the contract editor's pages share: the EditContext services, the EditPage base with
 * its heading, body and clipboard-menu helpers, the EditHeading bar, the EditBody gradient panel
 * and the EditFields widget factories. Each page keeps a reference to one context and reaches the
 * database, dialogs, shell and clock only through it.
 */
#include "gui/contracts/editor/EditPage.h"

#include "core/platform/Clock.h"
#include "core/register/uDataModule.h"
#include "gui/app/ovHeadingPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

bool EditContext::canChange() const
{
    // Whether changes are allowed is decided by the data module.
    return dm.CanChange();
}

QDate EditContext::today() const
{
    // The date comes from the context's clock, not straight from the system.
    return clock.now().date();
}

// m_ctx is a reference, so the context must outlive every page.
EditPage::EditPage(EditContext &context, QWidget *parent) : QWidget(parent), m_ctx(context) {}

QWidget *EditPage::heading(const QString &title, const QIcon &icon, const QString &objectName)
{
    return new EditHeading(title, icon, objectName, this);
}

QWidget *EditPage::body(QWidget *content)
{
    return new EditBody(content, this);
}

void EditPage::addCopyMenu(QWidget *field, bool paste)
{
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    // A fresh menu is built for each request, and exec blocks until the user chooses or dismisses
    // it. Dismissing gives null and nothing happens.
    connect(field, &QWidget::customContextMenuRequested, this, [this, field, paste](const QPoint &pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnuCopyPaste"));
        QAction *copy = menu.addAction(tr("Copy to Clipboard"));
        QAction *pasteEntry = paste ? menu.addAction(tr("Paste from Clipboard")) : nullptr;
        QAction *chosen = menu.exec(field->mapToGlobal(pos));
        if (!chosen)
            return;
        // The field is handled as a line edit when this cast succeeds, and otherwise as a plain
        // text edit.
        auto *line = qobject_cast<QLineEdit *>(field);
        auto *memo = qobject_cast<QPlainTextEdit *>(field);
        if (chosen == copy) {
            // Qt reports line breaks in a text cursor's selection as U+2029. They are turned into
            // '\n', so copied memo text keeps ordinary lines.
            QString text = line ? line->selectedText() : memo->textCursor().selectedText();
            QApplication::clipboard()->setText(text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
        } else if (chosen == pasteEntry) {
            // Pasted text is put at the cursor in place of any selection.
            if (line)
                line->insert(QApplication::clipboard()->text());
            else
                memo->insertPlainText(QApplication::clipboard()->text());
        }
    });
}

EditHeading::EditHeading(const QString &title, const QIcon &icon, const QString &objectName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    // A plain QWidget paints a style-sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedHeight(30);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(6);
    auto *picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(24, 24));
    picture->setFixedSize(24, 24);
    picture->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *text = new QLabel(title, this);
    text->setObjectName(objectName + QStringLiteral("Caption"));
    text->setStyleSheet(QStringLiteral("color: white; background: transparent; font-weight: bold;"));
    row->addWidget(picture);
    row->addWidget(text);
    row->addStretch(1);
}

EditBody::EditBody(QWidget *content, QWidget *parent) : QWidget(parent), m_panel(new TovHeadingPanel(this))
{
    m_panel->setGradientStart(QColor(0xF0, 0xF0, 0xF0));
    m_panel->setGradientEnd(QColor(0xC0, 0xC0, 0xC0));
    m_panel->setBorderColor(QColor(0x28, 0x34, 0x3E));
    // The panel is not in the layout. It is lowered behind the content, and resizeEvent keeps it
    // covering the whole body.
    m_panel->lower();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(content);
    // The content is made see-through so the gradient shows behind the controls.
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setAutoFillBackground(false);
}

void EditBody::resizeEvent(QResizeEvent *event)
{
    m_panel->setGeometry(rect());
    QWidget::resizeEvent(event);
}

namespace EditFields {

QLabel *caption(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

QLineEdit *readOnlyLine(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

QPlainTextEdit *readOnlyMemo(const QString &name, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    return memo;
}

void addAddressAndNotes(QGridLayout *grid, int row, QPlainTextEdit *address, QPlainTextEdit *notes,
                        QWidget *parent)
{
    grid->addWidget(caption(QCoreApplication::translate("EditPage", "Address"), parent), row, 0,
                    Qt::AlignTop);
    grid->addWidget(address, row, 1);
    grid->addWidget(caption(QCoreApplication::translate("EditPage", "Notes"), parent), row, 2, Qt::AlignTop);
    grid->addWidget(notes, row, 3);
}

QSpinBox *unboundedSpin(const QString &name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The spin box spans the whole int range. CorrectToPreviousValue puts back the last valid
    // value when an entry fails validation.
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    return spin;
}

void styleList(QAbstractItemView *list)
{
    // A rule for the items replaces the style's whole item painting: the
    // selected state needs its colours named, or its text takes the
    // selection's colour and vanishes.
    list->setStyleSheet(QStringLiteral("QTreeView::item { border-bottom: 1px solid palette(mid); }"
                                       " QTreeView::item:selected { background: palette(highlight);"
                                       " color: palette(highlighted-text); }"));
}

bool darkPalette()
{
    // Lightness runs from 0 to 255, so a window colour below the midpoint of 128 counts as dark.
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace EditFields
