#pragma once

#include <QSpinBox>
#include <QWidget>

class QCheckBox;
class TPCTSettings;

// A spin field for any whole number: no bounds, steps of 1, and text that is
// not a whole number (an emptied field) reads as 0.
class WholeNumberSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit WholeNumberSpin(QWidget *parent = nullptr);
    // The number the text shows now, also while it is being typed.
    int wholeNumber() const;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void fixup(QString &text) const override;
};

// The "Contract Settings" page: the defaults the contract editor gives a new contract.
class ContractSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ContractSettingsPage(QWidget *parent = nullptr);

    void showSettings(const TPCTSettings &settings);
    void copyInto(TPCTSettings &settings) const;
    void setEditable(bool editable);
    void focusFirstField();

    WholeNumberSpin *seContractPeriod() const { return m_contractPeriod; }
    WholeNumberSpin *seReminderTime() const { return m_reminderTime; }
    QCheckBox *cbReminderState() const { return m_reminderState; }

private:
    WholeNumberSpin *m_contractPeriod;
    WholeNumberSpin *m_reminderTime;
    QCheckBox *m_reminderState;
};
