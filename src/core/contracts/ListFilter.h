#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class Connection;

// The filter rules of the contract list around the list itself: the status
// choice, the category drop-down and the search box's look. The filtering of
// the rows is the view's (ContractView).

// Outcome of a search, for the search box colour.
enum class SearchState
{
    Normal,
    NoneFound,
    Found
};
// The box's text colour (0xRRGGBB); none for Normal, which keeps the palette's.
std::optional<quint32> searchStateColor(SearchState state);

// The status choices of the list: 0..3 show one status, All shows every row,
// NoChoice means no entry is checked (no status condition either).
namespace StatusChoice {
constexpr int All = 255;
constexpr int AllWithoutApplying = 254; // stored value only
constexpr int NoChoice = -1;
} // namespace StatusChoice

// What restoring a stored StatusFilter at start-up does.
struct StatusFilterRestore
{
    bool check = false; // check `choice` and show its icon
    int choice = StatusChoice::NoChoice;
    bool apply = false; // apply it as if the user had chosen it
};
StatusFilterRestore RestoreStatusFilter(int storedStatusFilter);

// The entries of the category drop-down.
struct CategoryMenu
{
    enum class Icon
    {
        Unchanged,
        FilterActive,
        NoFilter
    };
    QStringList entries; // categories as stored; "All" follows them
    int checked = -1;    // index into entries, entries.size() for "All", -1 for none
    Icon icon = Icon::Unchanged;

    bool allChecked() const { return checked == int(entries.size()); }
};
// Fills menu from the register's categories; `menu` ends with "All" handled
// also when the query fails, and the failure is raised afterwards.
void BuildCategoryMenu(Connection &connection, const QString &categoryFilter, CategoryMenu &menu);
