#pragma once

#include "core/contracts/Status.h"
#include "gui/contracts/editor/EditPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// General Details: the status, name, serial number, category, quantity, ID
// and notes.
class EditGeneralPage : public EditPage
{
    Q_OBJECT
public:
    EditGeneralPage(EditContext &context, QWidget *parent);

    void reset() override;
    void load(const ContractRecord &record) override; // also fills the categories
    void collect(ContractRecord &record) const override;
    void setWritable(bool writable) override;
    bool focusField(ContractField field) override;

    void showStatus(ContractStatus status);
    void clearStatus();
    int statusPicture() const { return m_picture; }
    // The ID a first save gave the contract.
    void showNewId(int id);
    void focusName();
    QString name() const;

private:
    void fillCategories();

    int m_picture = 0;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_imgStatus = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_serial = nullptr;
    QComboBox *m_categories = nullptr;
    QSpinBox *m_qty = nullptr;
    QLineEdit *m_id = nullptr;
    QPlainTextEdit *m_notes = nullptr;
};
