/*
 * Keeps a snapshot and its view in step. A full read replaces the snapshot and then rebuilds the
 * shown rows, while one contract is read and previewed first, then applied alone.
 */
#include "core/contracts/ContractList.h"

void ContractList::load(Connection &connection, const Clock &clock, Load what, ListFields fields)
{
    take(read(connection, clock, what, fields));
}

void ContractList::take(Reading &&reading)
{
    ContractSnapshot::take(std::move(reading));
    rebuild();
}

void ContractList::clear()
{
    ContractSnapshot::clear();
    clearRows();
}

ContractList::ContractChange ContractList::readContract(Connection &connection, const Clock &clock,
                                                        int contractId)
{
    ContractChange change;
    change.m_id = contractId;
    change.m_index = rowOf(contractId);
    change.m_row = ContractSnapshot::readContract(connection, clock, contractId);
    // A new contract, with index -1, is previewed as if appended at rowCount(). A null row means
    // the contract is gone.
    change.m_move = previewReplace(change.m_index < 0 ? rowCount() : change.m_index,
                                   change.m_row ? &*change.m_row : nullptr);
    return change;
}

void ContractList::apply(const ContractChange &change)
{
    // Removing a contract the snapshot never held changes nothing. Otherwise the snapshot row is
    // replaced first, so the view sees the new data.
    if (change.removed() && change.m_index < 0)
        return;
    const int row = change.m_index < 0 ? rowCount() : change.m_index;
    replaceRow(change.m_index, change.m_row);
    rowReplaced(row, change.removed());
}
