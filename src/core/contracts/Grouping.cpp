/*
 * Splits the view's shown positions into groups by status, administrator or category key. Groups
 * are ordered by status or by collated key, and each gets a contiguous range of a members array;
 * every position also records its slot in that array. A stable counting pass does the bucketing,
 * so rows keep their shown order inside a group. GroupBy::None returns an empty grouping.
 */
#include "core/contracts/Grouping.h"

#include "core/contracts/ContractList.h"

#include <QHash>

#include <algorithm>

ListGrouping GroupShownRows(const ContractList &list, GroupBy by, const QCollator &collator)
{
    ListGrouping result;
    if (by == GroupBy::None)
        return result;
    std::vector<ListGroup> &groups = result.groups;
    const std::vector<int> &shown = list.shownRows();
    const int n = int(shown.size());
    std::vector<int> groupOf(size_t(n), 0);
    if (by == GroupBy::Status) {
        int slot[4] = {-1, -1, -1, -1};
        for (int p = 0; p < n; ++p) {
            const ContractStatus s = list.row(shown[size_t(p)]).status;
            // There is one slot per status value, clamped at 3. The first row showing a slot
            // creates its group, which gets its real index only after the sort.
            int &g = slot[std::min(int(s), 3)];
            if (g < 0) {
                g = 0; // placeholder, numbered below
                groups.push_back({contractStatusWord(s), s, 0, 0});
            }
        }
        std::sort(groups.begin(), groups.end(),
                  [](const ListGroup &a, const ListGroup &b) { return a.status < b.status; });
        // Slots now hold the sorted group index, so each position looks up its group directly.
        for (int i = 0; i < int(groups.size()); ++i)
            slot[std::min(int(groups[size_t(i)].status), 3)] = i;
        for (int p = 0; p < n; ++p)
            groupOf[size_t(p)] = slot[std::min(int(list.row(shown[size_t(p)]).status), 3)];
    } else {
        // Keys repeat a lot (few categories and administrators): one hash
        // look-up per row, one collation per group.
        QHash<QString, int> index;
        for (int p = 0; p < n; ++p) {
            const QString key = list.groupKey(shown[size_t(p)], by);
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.insert(key, int(groups.size()));
                groups.push_back({key, ContractStatus::None, 0, 0});
            }
            groupOf[size_t(p)] = it.value();
        }
        std::vector<int> order(groups.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // Only the group keys are collated. rank then maps each first-seen group index to its
        // sorted place, and groupOf is rewritten through it.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(groups[size_t(a)].key, groups[size_t(b)].key) < 0;
        });
        std::vector<ListGroup> sorted;
        std::vector<int> rank(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            rank[size_t(order[i])] = int(i);
            sorted.push_back(groups[size_t(order[i])]);
        }
        groups = std::move(sorted);
        for (int &g : groupOf)
            g = rank[size_t(g)];
    }
    // Bucket the positions, keeping the sort order inside each group.
    std::vector<int> counts(groups.size() + 1, 0);
    for (int g : groupOf)
        ++counts[size_t(g) + 1];
    // Counts shifted by one, then summed, give each group's first slot. groupOf [1,0,1] counts to
    // [0,1,2] and sums to [0,1,3], so group 0 is [0,1) and group 1 is [1,3).
    for (size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g].begin = counts[g];
        groups[g].end = counts[g + 1];
    }
    result.members.resize(size_t(n));
    result.memberSlot.resize(size_t(n));
    for (int p = 0; p < n; ++p) {
        // counts[g] advances as its group fills, so positions land in order; for groupOf [1,0,1],
        // members becomes [1,0,2].
        const int slot = counts[size_t(groupOf[size_t(p)])]++;
        result.members[size_t(slot)] = p;
        result.memberSlot[size_t(p)] = slot;
    }
    return result;
}

QString groupCaption(GroupBy by, const ListGroup &group)
{
    const char *caption = by == GroupBy::Status          ? "Status"
                          : by == GroupBy::Administrator ? "Administrator Name"
                                                         : "Category";
    // Gives for example "Category : Hardware (3)", where the number is the length of the group's
    // range.
    return QLatin1String(caption) + QStringLiteral(" : ") + group.key + QStringLiteral(" (") +
           QString::number(group.end - group.begin) + QLatin1Char(')');
}
