/*
 * Connects MainColumn values to their stored key and to the matching bool in MainColumnFlags.
 * flagFor is the one switch from column to field; isVisible, setVisible and operator== all go
 * through it, so a column without a case there reads false and cannot be set.
 */
#include "core/contracts/PctGlobal.h"

#include "core/contracts/ContractColumns.h"

// key is written only when ContractColumns::of finds the column; otherwise the caller's value
// stays.
void MainColumnKey(MainColumn column, QString &key)
{
    if (const ContractColumns::Info *i = ContractColumns::of(column))
        key = i->keyText();
}

namespace {
bool *flagFor(MainColumnFlags &flags, MainColumn column)
{
    switch (column) {
    case MainColumn::ContractName:
        return &flags.contractName;
    case MainColumn::Status:
        return &flags.status;
    case MainColumn::CommencementDate:
        return &flags.commencementDate;
    case MainColumn::TerminationDate:
        return &flags.terminationDate;
    case MainColumn::AdministratorName:
        return &flags.administratorName;
    case MainColumn::Serial:
        return &flags.serial;
    case MainColumn::ID:
        return &flags.id;
    case MainColumn::QTY:
        return &flags.qty;
    case MainColumn::Category:
        return &flags.category;
    case MainColumn::ReminderEnabled:
        return &flags.reminderEnabled;
    case MainColumn::ReminderDays:
        return &flags.reminderDays;
    case MainColumn::AdminPhone:
        return &flags.adminPhone;
    case MainColumn::AdminEmail:
        return &flags.adminEmail;
    }
    return nullptr;
}
} // namespace

bool MainColumnFlags::isVisible(MainColumn column) const
{
    // The cast only lets the const reader share flagFor; the pointer is only read.
    const bool *flag = flagFor(const_cast<MainColumnFlags &>(*this), column);
    return flag && *flag;
}

void MainColumnFlags::setVisible(MainColumn column, bool visible)
{
    if (bool *flag = flagFor(*this, column))
        *flag = visible;
}

bool MainColumnFlags::operator==(const MainColumnFlags &other) const
{
    // Compares column by column through isVisible, over the mainColumnCount values 0..12.
    for (int i = 0; i < mainColumnCount; ++i) {
        if (isVisible(MainColumn(i)) != other.isVisible(MainColumn(i)))
            return false;
    }
    return true;
}
