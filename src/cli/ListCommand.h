#pragma once

#include "core/contracts/PctGlobal.h"
#include "core/platform/Clock.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <memory>
#include <vector>

class ContractList;
class TfrmDataModule;

// pactora-cli list FILE [--status S] [--category TEXT] [--search TEXT]
//   [--at YYYY-MM-DD[THH:MM[:SS]]] [--columns KEY,...] [--format text|csv|json]
// The contract grid's rows and statuses with the window's filter and search
// rules. `args` follow the command name; returns the exit code.
int runListCommand(const QStringList &args);

// What `list` and `export` share: the rows chosen by --status, --category,
// --search and --at, and the columns of --columns.
struct ListSelection
{
    ListSelection();
    QList<QCommandLineOption> options() const;
    // Reads the parsed values; on bad usage says why (as `command`) and returns false.
    bool read(const QString &command, const QCommandLineParser &parser);
    // Loads the register's list filtered, searched and sorted as the grid first shows it.
    void load(TfrmDataModule &dm, ContractList &list) const;

    QCommandLineOption status, category, search, at, columnsOption;
    int statusChoice = 255;
    QString categoryText;
    QString searchText;
    std::unique_ptr<Clock> clock;
    std::vector<MainColumn> columns;
    MainColumnFlags shown;
};
