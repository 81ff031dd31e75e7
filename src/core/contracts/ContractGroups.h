#pragma once

#include "core/contracts/ContractList.h"
#include "core/contracts/Grouping.h"

#include <QCollator>
#include <QString>

#include <vector>

// The list's shown rows grouped as the grid shows them (one level): status
// groups in code order, the others by key in collation order; inside a group
// the rows keep the list's order. The grid and every export read the same.
class ContractGroups
{
public:
    struct Group
    {
        QString key;
        ContractStatus status = ContractStatus::None;
        int begin = 0; // into members()
        int end = 0;
        int size() const { return end - begin; }
    };

    void build(const ContractList &list, GroupBy by, const QCollator &collator);
    // The group a row falls in: status word, administrator name or category.
    static QString keyOf(const ContractSnapshot &snapshot, int row, GroupBy by);
    void clear();

    GroupBy groupBy() const { return m_by; }
    int count() const { return int(m_groups.size()); }
    const Group &group(int g) const { return m_groups[size_t(g)]; }
    // Shown positions, group by group.
    const std::vector<int> &members() const { return m_members; }
    // Shown position -> index into members().
    int slotOf(int position) const { return m_memberSlot[size_t(position)]; }
    // The group holding a members() slot.
    int groupOfSlot(int slot) const;
    // The group row's caption as the writers put it: "Status : Current (3)".
    QString text(int g) const;
    // The same in the window's language, for the grid.
    QString translatedText(int g) const;

private:
    QString caption(int g, bool translated) const;

    GroupBy m_by = GroupBy::None;
    std::vector<Group> m_groups;
    std::vector<int> m_members;
    std::vector<int> m_memberSlot;
};
