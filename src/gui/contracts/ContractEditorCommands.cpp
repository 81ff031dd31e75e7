// The grid's commands that open the contract editor: New, View / Edit, a
// double-click or Enter on a contract row.
#include "gui/contracts/ContractsPage.h"

#include "gui/contracts/ufrmEdit.h"

void ContractsPage::setContractEditor(TfrmEdit *editor)
{
    m_frmEdit = editor;
    editor->setBorrowedMenus(m_gridMenu, m_listMenu);
}

void ContractsPage::NewContract()
{
    if (!m_frmEdit)
        return;
    m_frmEdit->setContractID(-1);
    m_frmEdit->exec();
    if (m_frmEdit->ContractID() != -1)
        afterEdit(m_frmEdit->ContractID());
}

void ContractsPage::EditContract(int id)
{
    if (id == -1 || !m_frmEdit)
        return;
    m_frmEdit->setContractID(id);
    m_frmEdit->exec();
    if (m_frmEdit->ContractID() >= 0 && m_frmEdit->DataChanged())
        afterEdit(m_frmEdit->ContractID());
}

// The grid shows the saved contract: queries rerun, the contract focused, the
// category menu rebuilt.
void ContractsPage::afterEdit(int id)
{
    RefreshContracts();
    FocusContract(id);
    BuildCategoryMenu();
}
