#pragma once

#include "core/contracts/ContractSnapshot.h"
#include "core/contracts/ContractView.h"

#include <optional>

class Clock;
class Connection;

// The contract list: a snapshot read from the register and the view of it
// the window shows (filter, search, sort), kept in step.
class ContractList : public ContractSnapshot, public ContractView
{
public:
    ContractList() : ContractView(static_cast<const ContractSnapshot &>(*this)) {}

    // Reads the snapshot (see ContractSnapshot::load), then re-derives the
    // rows shown under the current filter, search and sort.
    void load(Connection &connection, const Clock &clock, Load what = Load::WithDetails,
              ListFields fields = allListFields);
    void take(Reading &&reading);
    void clear();

    // One contract read again after it was saved or deleted, in two steps so
    // that a model can announce the change before it happens: read() tells
    // where the contract is shown now and where it will be; apply() puts it
    // in the snapshot and the view without reading or sorting the others.
    class ContractChange
    {
    public:
        int contractId() const { return m_id; }
        int shownBefore() const { return m_move.before; } // -1: not shown
        int shownAfter() const { return m_move.after; }   // -1: not shown (or gone)
        bool removed() const { return !m_row; }
        bool added() const { return m_index < 0 && m_row; }

    private:
        friend class ContractList;
        int m_id = -1;
        int m_index = -1; // the contract's snapshot row; -1: new
        std::optional<ContractRow> m_row;
        Move m_move;
    };
    ContractChange readContract(Connection &connection, const Clock &clock, int contractId);
    void apply(const ContractChange &change);
};
