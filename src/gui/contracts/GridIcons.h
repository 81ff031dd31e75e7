#pragma once

#include "core/contracts/PctGlobal.h"

#include <QIcon>

// The contract grid's pictures, from the program's icon set (IconSet).
namespace GridIcons {

// A status's icon, in the status's own colour.
QIcon status(ContractStatus status);
// The status drop-down while every status shows.
QIcon allStatuses();
QIcon categoryNoFilter();
QIcon categoryFilterActive();
QIcon ungrouped();
QIcon grouped();
QIcon columns();
QIcon refresh();
QIcon clearFilters();
QIcon newContract();
QIcon editContract();
QIcon deleteContract();
QIcon report();
QIcon exportGrid();
QIcon go();
QIcon clearSearch();
QIcon detailCards();

} // namespace GridIcons
