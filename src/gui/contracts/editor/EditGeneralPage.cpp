/*
 * Runs the General Details page: the status word and picture, name, serial, category, quantity,
 * read-only ID and notes. load refills the category list from the database, then sets each field.
 * collect writes everything back except the ID, which only load and showNewId set. Every editable
 * field's change signal is forwarded to edited(). Qt raises these signals for the setters used in
 * load too, so filling the fields raises edited() as well. The status is shown apart from load,
 * through showStatus and clearStatus, and statusPicture reports the picture number last shown.
 */
#include "gui/contracts/editor/EditGeneralPage.h"

#include "core/contracts/ContractRecord.h"
#include "core/register/uDataModule.h"
#include "gui/contracts/EditorIcons.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

using namespace EditFields;

namespace {

// The editor keeps notes with CR LF; the field shows plain lines.
QString notesForField(const QString &notes)
{
    // Only CR LF pairs become LF, and a lone CR stays as it is. collect turns the lines back with
    // notesWithCrLf.
    return QString(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

EditGeneralPage::EditGeneralPage(EditContext &context, QWidget *parent) : EditPage(context, parent)
{
    setObjectName(QStringLiteral("grpGeneralDetails"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    outer->addWidget(
        heading(tr("General Details"), EditorIcons::generalDetails(), QStringLiteral("hdrGeneralDetails")));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);

    auto *statusBox = new QVBoxLayout;
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusLB"));
    QFont bold = m_statusLabel->font();
    bold.setBold(true);
    m_statusLabel->setFont(bold);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    // As wide as its longest word, so the fields beside it never shift.
    int widest = 0;
    // The four statuses are measured in the bold font, and the label gets the widest plus 4
    // pixels.
    for (const ContractStatus s :
         {ContractStatus::None, ContractStatus::Current, ContractStatus::Review, ContractStatus::Expired})
        widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(editorStatusLabel(s)));
    m_statusLabel->setFixedWidth(widest + 4);
    m_imgStatus = new QLabel(this);
    m_imgStatus->setObjectName(QStringLiteral("ImgStatus"));
    m_imgStatus->setFixedSize(48, 48);
    statusBox->addWidget(m_statusLabel);
    statusBox->addWidget(m_imgStatus, 0, Qt::AlignHCenter);
    statusBox->addStretch(1);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtContractName"));
    m_name->setFont(bold);
    m_serial = new QLineEdit(this);
    m_serial->setObjectName(QStringLiteral("edtSerial"));
    // The serial number uses the system's fixed-pitch font.
    m_serial->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("CategoriesCombo"));
    m_categories->setEditable(true);
    // With NoInsert, a typed category stays as the edit text and is not added to the list. collect
    // reads currentText, so the typed value is still saved.
    m_categories->setInsertPolicy(QComboBox::NoInsert);
    m_qty = unboundedSpin(QStringLiteral("seQTY"), this);
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("edtID"));
    // The ID is never user-editable; load and setWritable set read-only again as well.
    m_id->setReadOnly(true);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("memNotes"));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *nameLabel = caption(tr("Contract Name"), this);
    nameLabel->setFont(bold);
    // The status column spans rows 0 to 3 of column 0. The Notes caption and memo take rows 6 and
    // 7 across all three columns, and row 7 takes the spare height.
    grid->addLayout(statusBox, 0, 0, 4, 1);
    grid->addWidget(nameLabel, 0, 1, 1, 2);
    grid->addWidget(m_name, 1, 1, 1, 2);
    grid->addWidget(caption(tr("Serial Number"), this), 2, 1);
    grid->addWidget(caption(tr("Category"), this), 2, 2);
    grid->addWidget(m_serial, 3, 1);
    grid->addWidget(m_categories, 3, 2);
    grid->addWidget(caption(tr("QTY"), this), 4, 1);
    grid->addWidget(caption(tr("ID Number"), this), 4, 2);
    grid->addWidget(m_qty, 5, 1);
    grid->addWidget(m_id, 5, 2);
    grid->addWidget(caption(tr("Notes"), this), 6, 0, 1, 3);
    grid->addWidget(m_notes, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
    outer->addLayout(grid, 1);

    // The ID is included here; showNewId blocks its signals so a first save does not count as an
    // edit.
    for (QLineEdit *edit : {m_name, m_serial, m_id})
        connect(edit, &QLineEdit::textChanged, this, &EditPage::edited);
    connect(m_categories, &QComboBox::editTextChanged, this, &EditPage::edited);
    connect(m_qty, &QSpinBox::textChanged, this, &EditPage::edited);
    connect(m_notes, &QPlainTextEdit::textChanged, this, &EditPage::edited);
    // Name, serial and notes get the copy-and-paste menu. Quantity and ID keep their default
    // menus.
    addCopyMenu(m_name, true);
    addCopyMenu(m_serial, true);
    addCopyMenu(m_notes, true);
}

void EditGeneralPage::reset()
{
    // Picture number 0 is the blank state. The label's text is left alone here; clearStatus
    // empties it.
    m_picture = 0;
    m_imgStatus->setPixmap(EditorIcons::statusPicture(0));
}

void EditGeneralPage::fillCategories()
{
    // Clearing and refilling an editable combo can change its edit text and raise edited().
    // Signals stay blocked until this function returns. load sets the category after the refill,
    // so the refill does not wipe it.
    QSignalBlocker block(m_categories);
    m_categories->clear();
    m_categories->addItems(::FillCategories(m_ctx.dm.ADOConnection()));
}

void EditGeneralPage::load(const ContractRecord &record)
{
    fillCategories();
    m_name->setText(record.name);
    m_categories->setEditText(record.category);
    // An id of -1 means the contract has no ID yet, so the field is left empty.
    m_id->setText(record.id == -1 ? QString() : QString::number(record.id));
    m_id->setReadOnly(true);
    m_serial->setText(record.serial);
    m_qty->setValue(int(record.qty));
    m_notes->setPlainText(notesForField(record.notes));
}

void EditGeneralPage::collect(ContractRecord &record) const
{
    record.name = m_name->text();
    record.serial = m_serial->text();
    // The memo's plain LF lines are stored with CR LF again.
    record.notes = notesWithCrLf(m_notes->toPlainText());
    record.category = m_categories->currentText();
    record.qty = m_qty->value();
}

void EditGeneralPage::setWritable(bool writable)
{
    m_name->setReadOnly(!writable);
    m_serial->setReadOnly(!writable);
    m_id->setReadOnly(true);
    m_qty->setReadOnly(!writable);
    m_notes->setReadOnly(!writable);
    m_categories->setEnabled(writable);
}

void EditGeneralPage::showStatus(ContractStatus status)
{
    m_statusLabel->setText(editorStatusLabel(status));
    QColor color = QColor::fromRgb(editorStatusColor(status));
    // The dark status colours vanish on a dark skin's background.
    if (darkPalette())
        color = color.lighter(220);
    m_statusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    // The number is kept so statusPicture() can report which picture is shown.
    m_picture = editorStatusPicture(status);
    m_imgStatus->setPixmap(EditorIcons::statusPicture(m_picture));
}

void EditGeneralPage::clearStatus()
{
    m_statusLabel->clear();
    // The label's text goes, and reset() puts back picture 0. The colour style sheet stays until
    // the next showStatus.
    reset();
}

void EditGeneralPage::showNewId(int id)
{
    // Signals are blocked so the new ID does not raise edited().
    QSignalBlocker block(m_id);
    m_id->setText(QString::number(id));
}

bool EditGeneralPage::focusField(ContractField field)
{
    // Only Name and Qty live on this page. Any other field returns false, so the caller can try
    // another page.
    QWidget *target = field == ContractField::Name  ? static_cast<QWidget *>(m_name)
                      : field == ContractField::Qty ? m_qty
                                                    : nullptr;
    if (target)
        target->setFocus();
    return target != nullptr;
}

QString EditGeneralPage::name() const
{
    // Surrounding spaces are dropped: "  Lease " gives "Lease".
    return m_name->text().trimmed();
}

void EditGeneralPage::focusName()
{
    m_name->setFocus();
}
