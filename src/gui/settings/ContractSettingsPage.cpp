/*
 * Builds the page for the defaults a new contract gets: two WholeNumberSpin fields and a checkbox,
 * filled from a TPCTSettings by showSettings and written back by copyInto. WholeNumberSpin takes
 * any int and reads empty, sign-only or unparsable text as 0, so a field can be cleared. copyInto
 * reads each spin's text through wholeNumber instead of value(), so an edit still in progress is
 * what gets copied. setEditable switches the page between viewing and editing.
 */
#include "gui/settings/ContractSettingsPage.h"

#include "core/db/PCTSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

WholeNumberSpin::WholeNumberSpin(QWidget *parent) : QSpinBox(parent)
{
    // The full int range means the spin box itself never clamps a value loaded from the settings.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setSingleStep(1);
    setAccelerated(true);
}

int WholeNumberSpin::wholeNumber() const
{
    // Parses the visible text rather than reading value(), so the result is whatever the field
    // shows at this moment; for example, an emptied field gives 0.
    return valueFromText(text());
}

QValidator::State WholeNumberSpin::validate(QString &text, int &) const
{
    const QString t = text.trimmed();
    // An empty field or a lone sign is accepted so the user can clear the field or begin a
    // negative number; valueFromText reads each of these as 0.
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        return QValidator::Acceptable; // reads as 0
    bool ok = false;
    // toInt also fails on overflow, so a keystroke that would make, for example, "99999999999" is
    // rejected, not clamped.
    t.toInt(&ok);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

int WholeNumberSpin::valueFromText(const QString &text) const
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Any text that does not parse becomes 0, never an error.
    return ok ? n : 0;
}

void WholeNumberSpin::fixup(QString &text) const
{
    // Rewrites the text in canonical form through valueFromText; for example, "-" becomes "0" and
    // " 12 " becomes "12".
    text = QString::number(valueFromText(text));
}

ContractSettingsPage::ContractSettingsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsContractSettings"));
    m_contractPeriod = new WholeNumberSpin(this);
    m_contractPeriod->setObjectName(QStringLiteral("seContractPeriod"));
    m_reminderTime = new WholeNumberSpin(this);
    m_reminderTime->setObjectName(QStringLiteral("seReminderTime"));
    m_reminderState = new QCheckBox(tr("Default Reminder State"), this);
    m_reminderState->setObjectName(QStringLiteral("cbReminderState"));
    for (QSpinBox *spin :
         {static_cast<QSpinBox *>(m_contractPeriod), static_cast<QSpinBox *>(m_reminderTime)})
        spin->setFixedWidth(110);

    auto *group = new QGroupBox(tr("New Contracts"), this);
    auto *form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignLeft);
    form->addRow(tr("Default Contract Period (Days)"), m_contractPeriod);
    form->addRow(tr("Default Reminder Time (Days)"), m_reminderTime);
    form->addRow(QString(), m_reminderState);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
}

void ContractSettingsPage::showSettings(const TPCTSettings &settings)
{
    m_contractPeriod->setValue(settings.DefContractLifeDays);
    m_reminderState->setChecked(settings.DefReminderState);
    m_reminderTime->setValue(settings.DefReminderTimeDays);
}

void ContractSettingsPage::copyInto(TPCTSettings &settings) const
{
    // wholeNumber rather than value(), so a number typed but not yet confirmed is still copied.
    settings.DefContractLifeDays = m_contractPeriod->wholeNumber();
    settings.DefReminderState = m_reminderState->isChecked();
    settings.DefReminderTimeDays = m_reminderTime->wholeNumber();
}

void ContractSettingsPage::setEditable(bool editable)
{
    // The spins become read-only, so their values stay readable. The checkbox has no read-only
    // mode, so it is disabled instead.
    m_contractPeriod->setReadOnly(!editable);
    m_reminderTime->setReadOnly(!editable);
    m_reminderState->setEnabled(editable);
}

void ContractSettingsPage::focusFirstField()
{
    m_contractPeriod->setFocus();
    // Selecting the text lets the first keystroke replace the old value.
    m_contractPeriod->selectAll();
}
