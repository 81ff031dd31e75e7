#pragma once

#include "core/contracts/PctGlobal.h"
#include "core/platform/Clock.h"

#include "cli/CliOptions.h"

#include <memory>
#include <vector>

class ContractList;
class TfrmDataModule;

// pactora-cli list: the contract grid's rows and statuses with the window's
// filter and search rules.
Cli::Command listCommand();

// What `list` and `export` share: the rows chosen by --status, --category,
// --search and --at, and the columns of --columns.
struct ListSelection
{
    static QList<Cli::Option> options();
    // Reads the checked values; on bad usage says why and returns false.
    bool read(const Cli::ParsedArgs &args);
    // Loads the register's list filtered, searched and sorted as the grid first
    // shows it; `details`: every column and the parties, not only those shown.
    void load(TfrmDataModule &dm, ContractList &list, bool details = false) const;

    int statusChoice = 255;
    QString categoryText;
    QString searchText;
    std::unique_ptr<Clock> clock;
    std::vector<MainColumn> columns;
    MainColumnFlags shown;
};
