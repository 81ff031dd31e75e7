/*
 * Maps each contract grid control and each contract status to an icon from IconSet, so the grid
 * asks for pictures by purpose and the picture names live in one place. Most icons come from the
 * bundled set. Refresh, delete, go and clear search go through IconSet::themed, which is given two
 * names.
 */
#include "gui/contracts/GridIcons.h"

#include "gui/app/IconSet.h"

namespace GridIcons {

QIcon status(ContractStatus s)
{
    // Current, Review and Expired have their own pictures. None breaks out of the switch, and so
    // does any value outside the listed ones, so both end at the status-none picture.
    switch (s) {
    case ContractStatus::Current:
        return IconSet::bundled(QStringLiteral("status-current"));
    case ContractStatus::Review:
        return IconSet::bundled(QStringLiteral("status-review"));
    case ContractStatus::Expired:
        return IconSet::bundled(QStringLiteral("status-expired"));
    case ContractStatus::None:
        break;
    }
    return IconSet::bundled(QStringLiteral("status-none"));
}

QIcon allStatuses()
{
    return IconSet::bundled(QStringLiteral("all-statuses"));
}

QIcon categoryNoFilter()
{
    return IconSet::bundled(QStringLiteral("category-no-filter"));
}

QIcon categoryFilterActive()
{
    return IconSet::bundled(QStringLiteral("category-filter-active"));
}

QIcon ungrouped()
{
    return IconSet::bundled(QStringLiteral("ungrouped"));
}

QIcon grouped()
{
    return IconSet::bundled(QStringLiteral("grouped"));
}

QIcon columns()
{
    return IconSet::bundled(QStringLiteral("columns"));
}

QIcon refresh()
{
    // The first argument is a freedesktop icon-theme name and the second a bundled picture name.
    return IconSet::themed(QStringLiteral("view-refresh"), QStringLiteral("refresh"));
}

QIcon clearFilters()
{
    return IconSet::bundled(QStringLiteral("clear-filters"));
}

QIcon newContract()
{
    return IconSet::bundled(QStringLiteral("new-contract"));
}

QIcon editContract()
{
    return IconSet::bundled(QStringLiteral("edit-contract"));
}

QIcon deleteContract()
{
    return IconSet::themed(QStringLiteral("edit-delete"), QStringLiteral("delete-contract"));
}

QIcon report()
{
    return IconSet::bundled(QStringLiteral("report"));
}

QIcon exportGrid()
{
    return IconSet::bundled(QStringLiteral("export-grid"));
}

QIcon go()
{
    return IconSet::themed(QStringLiteral("edit-find"), QStringLiteral("go"));
}

QIcon clearSearch()
{
    return IconSet::themed(QStringLiteral("edit-clear"), QStringLiteral("clear-search"));
}

QIcon detailCards()
{
    return IconSet::bundled(QStringLiteral("detail-cards"));
}

} // namespace GridIcons
