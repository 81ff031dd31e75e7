/*
 * Contract editor page for the commencement and termination dates and the review reminder. Each
 * date is a line edit that holds typed text, with a calendar button inside it. TypedDate parses
 * that text against the context's today; the event filter checks a field when the user leaves it
 * and rewrites a valid date in its formatted form, and validate checks both fields again. Any
 * change to the commencement date asks ProposeTermination for a termination date. m_checkingDate
 * marks focus moves the page makes itself, so the filter does not check the field being left.
 */
#include "gui/contracts/editor/EditDatesPage.h"

#include "core/contracts/ContractRecord.h"
#include "core/dates/TypedDate.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/contracts/EditorIcons.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace EditFields;

EditDatesPage::EditDatesPage(EditContext &context, QWidget *parent) : EditPage(context, parent)
{
    setObjectName(QStringLiteral("grpDates"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    outer->addWidget(
        heading(tr("Dates / Review Reminder"), EditorIcons::dates(), QStringLiteral("hdrDates")));
    auto *box = new QVBoxLayout;
    box->setContentsMargins(4, 2, 4, 2);
    box->setSpacing(3);
    m_commence = dateField(QStringLiteral("edtCommenceDate"), QStringLiteral("dtpCommence"), &m_dtpCommence);
    m_expire = dateField(QStringLiteral("edtExpireDate"), QStringLiteral("dtpExpire"), &m_dtpExpire);
    m_reminder = new QCheckBox(tr("Enable Review Reminder"), this);
    m_reminder->setObjectName(QStringLiteral("cbReminder"));
    QFont bold = m_reminder->font();
    bold.setBold(true);
    m_reminder->setFont(bold);
    m_reminderDays = unboundedSpin(QStringLiteral("seRemiderDays"), this);
    box->addWidget(caption(tr("Commencement Date (yyyy-mm-dd)"), this));
    box->addWidget(m_commence);
    box->addWidget(caption(tr("Termination Date (yyyy-mm-dd)"), this));
    box->addWidget(m_expire);
    box->addSpacing(8);
    box->addWidget(m_reminder);
    box->addWidget(caption(tr("Review, days before termination date"), this));
    box->addWidget(m_reminderDays);
    box->addStretch(1);
    outer->addLayout(box, 1);

    // Runs on every change to the commencement text, setText included, so a proposed termination
    // date can follow each edit.
    connect(m_commence, &QLineEdit::textChanged, this, [this] {
        emit edited();
        proposeTermination();
    });
    connect(m_expire, &QLineEdit::textChanged, this, &EditPage::edited);
    // textChanged reports each keystroke in the spin box, not only committed values.
    connect(m_reminderDays, &QSpinBox::textChanged, this, &EditPage::edited);
    // clicked, unlike toggled, is not sent by setChecked, so reset and load do not mark the
    // contract edited.
    connect(m_reminder, &QCheckBox::clicked, this, &EditPage::edited);
    connect(m_dtpCommence, &QToolButton::clicked, this,
            m_ctx.errors.guarded([this] { pickDate(m_commence, m_dtpCommence, true); }));
    connect(m_dtpExpire, &QToolButton::clicked, this,
            m_ctx.errors.guarded([this] { pickDate(m_expire, m_dtpExpire, false); }));
}

QLineEdit *EditDatesPage::dateField(const QString &name, const QString &pickerName, QToolButton **picker)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    // The button is a child of the field and sits at its right end through a layout inside the
    // field.
    auto *button = new QToolButton(field);
    button->setObjectName(pickerName);
    button->setIcon(EditorIcons::calendar());
    button->setCursor(Qt::ArrowCursor);
    // The button takes no focus, so clicking it does not take the focus from the field or set off
    // the leaving check.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setToolTip(tr("Choose a date"));
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 1, 0);
    row->addStretch(1);
    row->addWidget(button);
    // A 24-pixel right text margin keeps typed text from running under the button.
    field->setTextMargins(0, 0, 24, 0);
    field->installEventFilter(this);
    *picker = button;
    return field;
}

// The calendar drop-down below a date field.
void EditDatesPage::pickDate(QLineEdit *field, QToolButton *picker, bool commencement)
{
    // Text that does not parse opens the calendar at today's date.
    QDate date = TypedDate::parse(field->text(), m_ctx.today());
    if (!date.isValid())
        date = m_ctx.today();
    QMenu popup(this);
    popup.setObjectName(picker->objectName() + QStringLiteral("Popup"));
    auto *calendar = new QCalendarWidget(&popup);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setSelectedDate(date);
    calendar->setGridVisible(true);
    auto *holder = new QWidgetAction(&popup);
    holder->setDefaultWidget(calendar);
    popup.addAction(holder);
    // clicked covers a single click, and activated covers a double click or Enter; both write the
    // formatted date and close the menu.
    connect(calendar, &QCalendarWidget::clicked, &popup, [&popup, field](QDate chosen) {
        field->setText(TypedDate::format(chosen));
        popup.close();
    });
    connect(calendar, &QCalendarWidget::activated, &popup, [&popup, field](QDate chosen) {
        field->setText(TypedDate::format(chosen));
        popup.close();
    });
    // exec blocks until the menu closes, and the menu opens just below the field's bottom-left
    // corner.
    popup.exec(field->mapToGlobal(QPoint(0, field->height())));
    // Runs whether or not a date was chosen.
    if (commencement)
        proposeTermination();
}

void EditDatesPage::proposeTermination()
{
    // The termination date changes only when ProposeTermination returns a value; the register's
    // default contract life in days is passed to it.
    if (auto proposed = ProposeTermination(m_commence->text(), m_expire->text(),
                                           m_ctx.dm.Settings().DefContractLifeDays, m_ctx.today()))
        m_expire->setText(*proposed);
}

bool EditDatesPage::CheckDate(QLineEdit *field)
{
    const QString text = field->text();
    // A blank field counts as valid.
    if (TypedDate::isBlank(text))
        return true;
    const QDate date = TypedDate::parse(text, m_ctx.today());
    if (date.isValid()) {
        const QString formatted = TypedDate::format(date);
        // The text is rewritten only when the formatted form differs, so a date that is already
        // formatted raises no textChanged.
        if (formatted != text)
            field->setText(formatted);
        return true;
    }
    // The field takes the focus back before the warning appears.
    field->setFocus();
    m_ctx.dialogs.message(window(), Prompter::Kind::Warning, TypedDate::invalidMessage(text),
                          Prompter::Buttons::Ok);
    return false;
}

bool EditDatesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_commence || watched == m_expire) &&
        !m_checkingDate) {
        // Only when the user leaves the field: a box, a menu or the calendar
        // drop-down taking the focus for a while is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto *field = static_cast<QLineEdit *>(watched);
            // The flag stays set while CheckDate runs, so focus changes it causes, such as its
            // warning box, do not start a second check.
            m_checkingDate = true;
            m_ctx.errors.guard([&] { CheckDate(field); });
            m_checkingDate = false;
        }
    }
    // The event is always passed on; this filter never consumes it.
    return EditPage::eventFilter(watched, event);
}

void EditDatesPage::reset()
{
    // The reminder defaults come from the register's settings; the date fields are not touched
    // here.
    m_reminder->setChecked(m_ctx.dm.Settings().DefReminderState);
    m_reminderDays->setValue(m_ctx.dm.Settings().DefReminderTimeDays);
}

void EditDatesPage::load(const ContractRecord &record)
{
    m_commence->setText(record.commencementDate);
    m_expire->setText(record.terminationDate);
    // A new contract keeps the register's reminder defaults.
    if (record.id != -1) {
        m_reminder->setChecked(record.reviewReminder);
        // reminderDays is converted to int for the spin box.
        m_reminderDays->setValue(int(record.reminderDays));
    }
}

void EditDatesPage::collect(ContractRecord &record) const
{
    record.commencementDate = m_commence->text();
    record.terminationDate = m_expire->text();
    record.reviewReminder = m_reminder->isChecked();
    record.reminderDays = m_reminderDays->value();
}

void EditDatesPage::validate()
{
    for (QLineEdit *field : {m_commence, m_expire}) {
        // Blank or parsable text passes; only a field whose text does not parse goes on to be
        // focused and reported.
        if (TypedDate::isBlank(field->text()) || TypedDate::parse(field->text(), m_ctx.today()).isValid())
            continue;
        // The field at fault takes the focus; leaving the other one now is
        // not the user leaving it.
        m_checkingDate = true;
        field->setFocus();
        m_checkingDate = false;
        // parseOrThrow is reached only for text that parse has just rejected.
        TypedDate::parseOrThrow(field->text(), m_ctx.today());
    }
}

bool EditDatesPage::focusField(ContractField field)
{
    QWidget *target = field == ContractField::TerminationDate ? static_cast<QWidget *>(m_expire)
                      : field == ContractField::ReminderDays  ? m_reminderDays
                                                              : nullptr;
    // The commencement date and every other field are not handled here and return false.
    if (!target)
        return false;
    // Not the user leaving the other date field.
    m_checkingDate = true;
    target->setFocus();
    m_checkingDate = false;
    return true;
}

void EditDatesPage::setWritable(bool writable)
{
    // The text fields become read-only, not disabled; the calendar buttons and the reminder check
    // box are disabled.
    m_commence->setReadOnly(!writable);
    m_expire->setReadOnly(!writable);
    m_reminderDays->setReadOnly(!writable);
    for (QWidget *w : std::initializer_list<QWidget *>{m_dtpCommence, m_dtpExpire, m_reminder})
        w->setEnabled(writable);
}
