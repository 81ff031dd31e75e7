/*
 * Holds the contract list's filter rules that lie outside the view: the search box colour for each
 * outcome, how a stored status choice is restored at start-up, and the category menu filled from
 * the register.
 */
#include "core/contracts/ListFilter.h"

#include "core/contracts/ListReader.h"

#include "core/db/Connection.h"
#include "core/db/Query.h"

#include <exception>

std::optional<quint32> searchStateColor(SearchState state)
{
    switch (state) {
    case SearchState::Normal:
        break;
    case SearchState::NoneFound:
        return 0x800000;
    case SearchState::Found:
        return 0x008000;
    }
    return std::nullopt;
}

StatusFilterRestore RestoreStatusFilter(int storedStatusFilter)
{
    StatusFilterRestore r;
    // Stored values 0..3 and All are checked and applied, and AllWithoutApplying checks All
    // without applying it. Any other value leaves nothing checked and nothing applied.
    if (storedStatusFilter >= 0 && storedStatusFilter <= 3) {
        r = {true, storedStatusFilter, true};
    } else if (storedStatusFilter == StatusChoice::All) {
        r = {true, StatusChoice::All, true};
    } else if (storedStatusFilter == StatusChoice::AllWithoutApplying) {
        r = {true, StatusChoice::All, false};
    }
    return r;
}

void BuildCategoryMenu(Connection &connection, const QString &categoryFilter, CategoryMenu &menu)
{
    menu = CategoryMenu();
    std::exception_ptr failure;
    try {
        Query query(connection);
        QueryCloser closer{query};
        query.setSql(ContractListSql::categories());
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            const QString category = query.field(QStringLiteral("Category")).asString();
            // Blank or whitespace-only categories get no entry.
            if (category.trimmed().isEmpty())
                continue;
            menu.entries << category;
            // One exclusive group: a later match unchecks an earlier one.
            if (category.compare(categoryFilter, Qt::CaseInsensitive) == 0) {
                menu.checked = int(menu.entries.size()) - 1;
                menu.icon = CategoryMenu::Icon::FilterActive;
            }
        }
    } catch (...) {
        // The failure is held so that the All check below still runs. A non-empty filter that
        // matches no entry leaves checked at -1.
        failure = std::current_exception();
    }
    // "All" comes last, also after a failure.
    if (categoryFilter.isEmpty()) {
        menu.checked = int(menu.entries.size());
        menu.icon = CategoryMenu::Icon::NoFilter;
    }
    // The failure is raised only once menu is complete.
    if (failure)
        std::rethrow_exception(failure);
}
