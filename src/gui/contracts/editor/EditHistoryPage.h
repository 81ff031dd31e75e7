#pragma once

#include "gui/contracts/editor/EditPage.h"

class HistoryList;

// History: who changed which field of the contract, from what to what,
// newest first. Read only; read again each time the page is shown.
class EditHistoryPage : public EditPage
{
    Q_OBJECT
public:
    EditHistoryPage(EditContext &context, QWidget *parent);

    void reset() override;
    void load(const ContractRecord &record) override;
    void collect(ContractRecord &record) const override;
    void setWritable(bool writable) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    HistoryList *m_entries = nullptr;
    int m_contractId = -1;
};
