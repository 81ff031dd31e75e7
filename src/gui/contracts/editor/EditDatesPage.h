#pragma once

#include "gui/contracts/editor/EditPage.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

// Dates / Review Reminder: commencement and termination typed or picked from
// a calendar, and the review reminder. A commencement date proposes the
// termination date from the register's default contract life.
class EditDatesPage : public EditPage
{
    Q_OBJECT
public:
    EditDatesPage(EditContext &context, QWidget *parent);

    void reset() override; // the register's reminder defaults
    void load(const ContractRecord &record) override;
    void collect(ContractRecord &record) const override;
    void validate() override;
    void setWritable(bool writable) override;
    bool focusField(ContractField field) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *dateField(const QString &name, const QString &pickerName, QToolButton **picker);
    void pickDate(QLineEdit *field, QToolButton *picker, bool commencement);
    void proposeTermination();
    bool CheckDate(QLineEdit *field);

    bool m_checkingDate = false;
    QLineEdit *m_commence = nullptr;
    QLineEdit *m_expire = nullptr;
    QToolButton *m_dtpCommence = nullptr;
    QToolButton *m_dtpExpire = nullptr;
    QCheckBox *m_reminder = nullptr;
    QSpinBox *m_reminderDays = nullptr;
};
