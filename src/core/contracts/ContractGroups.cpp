/*
 * Splits the list's shown rows into one level of groups, each group a contiguous range of
 * members(). build first gives every shown position a group number and orders the groups: status
 * groups by code, the others by collator. A counting sort then lays the positions out group by
 * group, keeping the list's order inside each group. m_memberSlot is the inverse of m_members.
 * caption turns a group into its heading text, plain or translated.
 */
#include "core/contracts/ContractGroups.h"

#include "core/contracts/ContractColumns.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

void ContractGroups::clear()
{
    m_by = GroupBy::None;
    m_groups.clear();
    m_members.clear();
    m_memberSlot.clear();
}

// groupOf[p] holds the group of shown position p; the bucketing step below reads only this.
void ContractGroups::build(const ContractList &list, GroupBy by, const QCollator &collator)
{
    clear();
    m_by = by;
    if (by == GroupBy::None)
        return;
    const std::vector<int> &shown = list.shownRows();
    const int n = int(shown.size());
    std::vector<int> groupOf(size_t(n), 0);
    if (by == GroupBy::Status) {
        // Groups follow the status codes: Current, Review, Expired, None.
        int slot[4] = {-1, -1, -1, -1};
        for (int p = 0; p < n; ++p) {
            const ContractStatus s = list.row(shown[size_t(p)]).status;
            // Status codes above 3 share slot 3. A group is created the first time its status is
            // seen. For example, shown statuses Expired, Current, Expired give the groups Expired
            // and Current, sorted to Current (0) and Expired (1), so groupOf becomes 1, 0, 1.
            int &g = slot[std::min(int(s), 3)];
            if (g < 0) {
                g = 0; // placeholder, numbered below
                m_groups.push_back({contractStatusWord(s), s, 0, 0});
            }
        }
        std::sort(m_groups.begin(), m_groups.end(),
                  [](const Group &a, const Group &b) { return a.status < b.status; });
        for (int i = 0; i < int(m_groups.size()); ++i)
            slot[std::min(int(m_groups[size_t(i)].status), 3)] = i;
        for (int p = 0; p < n; ++p)
            groupOf[size_t(p)] = slot[std::min(int(list.row(shown[size_t(p)]).status), 3)];
    } else {
        // Keys repeat a lot (few categories and administrators): one hash
        // look-up per row, one collation per group.
        QHash<QString, int> index;
        // A group is made on a key's first appearance. groupOf holds that first-seen index until
        // it is remapped through rank below.
        for (int p = 0; p < n; ++p) {
            const QString key = keyOf(list, shown[size_t(p)], by);
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.insert(key, int(m_groups.size()));
                m_groups.push_back({key, ContractStatus::None, 0, 0});
            }
            groupOf[size_t(p)] = it.value();
        }
        std::vector<int> order(m_groups.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // Keys that differ as strings but compare equal, such as case variants under a
        // case-insensitive collator, stay separate groups.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(m_groups[size_t(a)].key, m_groups[size_t(b)].key) < 0;
        });
        std::vector<Group> sorted;
        std::vector<int> rank(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            rank[size_t(order[i])] = int(i);
            sorted.push_back(m_groups[size_t(order[i])]);
        }
        m_groups = std::move(sorted);
        for (int &g : groupOf)
            g = rank[size_t(g)];
    }
    // Bucket the positions, keeping the sort order inside each group.
    std::vector<int> counts(m_groups.size() + 1, 0);
    // Counts sit one slot to the right, so after the running sum counts[g] is group g's begin. For
    // example, sizes 2 and 1 give [0,2,1], then [0,2,3], so group 0 covers 0..2 and group 1 covers
    // 2..3.
    for (int g : groupOf)
        ++counts[size_t(g) + 1];
    for (size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    for (size_t g = 0; g < m_groups.size(); ++g) {
        m_groups[g].begin = counts[g];
        m_groups[g].end = counts[g + 1];
    }
    m_members.resize(size_t(n));
    m_memberSlot.resize(size_t(n));
    for (int p = 0; p < n; ++p) {
        // counts[g] then serves as a cursor. Positions are visited in increasing order, so each
        // group keeps the list's order.
        const int slot = counts[size_t(groupOf[size_t(p)])]++;
        m_members[size_t(slot)] = p;
        m_memberSlot[size_t(p)] = slot;
    }
}

QString ContractGroups::keyOf(const ContractSnapshot &snapshot, int row, GroupBy by)
{
    switch (by) {
    case GroupBy::None:
        break;
    case GroupBy::Status:
        return contractStatusWord(snapshot.row(row).status);
    case GroupBy::Administrator: {
        const AdministratorRecord *a = snapshot.joinedAdministrator(row);
        return a ? a->name : QString();
    }
    case GroupBy::Category:
        return snapshot.category(row);
    }
    return {};
}

int ContractGroups::groupOfSlot(int slot) const
{
    // The ends ascend, so this binary search finds the first group whose end exceeds the slot.
    // With ends 2 and 3, slot 2 gives group 1. A slot past the last member gives count().
    const auto g = std::upper_bound(m_groups.begin(), m_groups.end(), slot,
                                    [](int s, const Group &group) { return s < group.end; });
    return int(g - m_groups.begin());
}

QString ContractGroups::text(int g) const
{
    return caption(g, false);
}

QString ContractGroups::translatedText(int g) const
{
    return caption(g, true);
}

// Status uses the Status column caption, Administrator the Administrator Name caption, and any
// other grouping the Category caption. An empty key becomes its own named group, for example
// "Category : (no category) (2)".
QString ContractGroups::caption(int g, bool translated) const
{
    const auto say = [translated](const char *source) {
        return translated ? QCoreApplication::translate("ContractGroups", source)
                          : QString::fromLatin1(source);
    };
    const Group &group = m_groups[size_t(g)];
    const ContractColumns::Info &column =
        *ContractColumns::of(m_by == GroupBy::Status          ? MainColumn::Status
                             : m_by == GroupBy::Administrator ? MainColumn::AdministratorName
                                                              : MainColumn::Category);
    // Contracts without the value are a group of their own, named as such.
    QString key = group.key;
    if (m_by == GroupBy::Status && translated)
        key = translatedStatusWord(group.status);
    else if (key.isEmpty())
        key = say(m_by == GroupBy::Administrator ? QT_TRANSLATE_NOOP("ContractGroups", "(no administrator)")
                                                 : QT_TRANSLATE_NOOP("ContractGroups", "(no category)"));
    return say(QT_TRANSLATE_NOOP("ContractGroups", "%1 : %2 (%3)"))
        .arg(translated ? column.translatedCaption() : column.captionText(), key,
             QString::number(group.size()));
}
