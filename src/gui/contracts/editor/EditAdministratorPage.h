#pragma once

#include "gui/contracts/editor/EditPage.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Contract Administrator: the administrator chosen from a drop-down, made or
// edited through the administrator editor, with the chosen one's details.
class EditAdministratorPage : public EditPage
{
    Q_OBJECT
public:
    EditAdministratorPage(EditContext &context, QWidget *parent);

    void reset() override;
    void load(const ContractRecord &record) override; // also fills the drop-down
    void collect(ContractRecord &record) const override;
    void setWritable(bool writable) override;

    int administratorId() const { return m_administratorId; }
    // Selects the administrator; an ID no longer in the register selects none.
    void setAdministratorId(int id);

private:
    void fillAdministrators();
    void showDetails();
    void clearDetails();
    void cbAdministratorSelect(int index);
    void AdminAddBtnClick();
    void AdminEditButtonXClick();

    int m_administratorId;
    QComboBox *m_administrator = nullptr;
    QPushButton *m_adminEdit = nullptr;
    QPushButton *m_adminNew = nullptr;
    QLineEdit *m_adminPhone = nullptr;
    QLineEdit *m_adminMob = nullptr;
    QLineEdit *m_adminFax = nullptr;
    QLineEdit *m_adminEmail = nullptr;
    QPlainTextEdit *m_adminAddress = nullptr;
    QPlainTextEdit *m_adminNotes = nullptr;
};
