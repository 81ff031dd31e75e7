#pragma once

#include "core/contracts/Status.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The contract-list columns whose visibility each user chooses.
enum class MainColumn : int
{
    ContractName = 0,
    Status = 1,
    CommencementDate = 2,
    TerminationDate = 3,
    AdministratorName = 4,
    Serial = 5,
    ID = 6,
    QTY = 7,
    Category = 8,
    ReminderEnabled = 9,
    ReminderDays = 10,
    AdminPhone = 11,
    AdminEmail = 12,
};

constexpr int mainColumnCount = 13;

// Storage key of the column (the key in pctconf.xml); leaves key unchanged for
// a value outside 0..12. Everything else about a column is in ContractColumns.
void MainColumnKey(MainColumn column, QString &key);

// One visibility flag per column, in the stored order, with the defaults of a
// user who never chose. contractName is stored but never hides the column.
struct MainColumnFlags
{
    bool contractName = true;
    bool commencementDate = true;
    bool terminationDate = true;
    bool status = true;
    bool administratorName = true;
    bool serial = true;
    bool id = false;
    bool qty = true;
    bool category = true;
    bool reminderEnabled = true;
    bool reminderDays = true;
    bool adminPhone = false;
    bool adminEmail = false;

    // Flag access by column; a value outside 0..12 reads false and is not set.
    bool isVisible(MainColumn column) const;
    void setVisible(MainColumn column, bool visible);

    bool operator==(const MainColumnFlags &other) const;
    bool operator!=(const MainColumnFlags &other) const { return !(*this == other); }
};
