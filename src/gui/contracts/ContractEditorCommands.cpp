// The grid's commands that open the contract editor: New, View / Edit, a
// double-click or Enter on a contract row.
#include "gui/app/ufrmMain.h"

#include "gui/app/ErrorReporter.h"

#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/ufrmEdit.h"

#include <QKeyEvent>

namespace {

// Enter on a contract row opens it, as a double-click does.
class GridEnterKey : public QObject
{
public:
    GridEnterKey(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

void TfrmMain::setContractEditor(TfrmEdit *editor)
{
    m_frmEdit = editor;
    editor->setBorrowedMenus(m_gridMenu, m_listMenu);
    m_grid->view()->installEventFilter(new GridEnterKey(m_grid, m_errors.guarded([this] {
        EditContract(SelectedContractID());
    })));
}

void TfrmMain::NewContract()
{
    if (!m_frmEdit)
        return;
    m_frmEdit->setContractID(-1);
    m_frmEdit->exec();
    if (m_frmEdit->ContractID() != -1) {
        RefreshContracts();
        FocusContract(m_frmEdit->ContractID());
        BuildCategoryMenu();
    }
}

void TfrmMain::EditContract(int id)
{
    if (id == -1 || !m_frmEdit)
        return;
    m_frmEdit->setContractID(id);
    m_frmEdit->exec();
    if (m_frmEdit->ContractID() >= 0 && m_frmEdit->DataChanged()) {
        RefreshContracts();
        FocusContract(m_frmEdit->ContractID());
        BuildCategoryMenu();
    }
}
