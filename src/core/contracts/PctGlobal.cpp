#include "core/contracts/PctGlobal.h"


namespace {

struct ColumnInfo
{
    const char *key;
    const char *caption;
    const char *chooserCaption;
    const char *field;
    bool defaultVisible;
};

// Indexed by MainColumn. The keys are the stored format and differ from both
// the captions and the field names on purpose.
constexpr ColumnInfo columnInfo[mainColumnCount] = {
    {"ContractName", "Contract Name", "", "Name", true},
    {"Status", "Status", "Status", "", true},
    {"CommencementDate", "Commencement Date", "Commencement Date", "CommencementDate", true},
    {"TerminationDate", "Termination Date", "Termination Date", "TerminationDate", true},
    {"AdministratorName", "Administrator Name", "Administrator Name", "AdministratorName", true},
    {"Serial", "Serial Number", "Serial", "Serial", true},
    {"ID", "ID", "ID", "tblContracts.ID", false},
    {"QTY", "QTY", "QTY", "QTY", true},
    {"Category", "Category", "Category", "Category", true},
    {"ReminderEnabled", "Reminder", "Reminder Enabled", "ReviewReminder", true},
    {"ReminderDays", "Reminder Days", "Reminder Days", "ReminderDaysBefore", true},
    {"AdminPhone", "Administrator Phone", "Administrator Phone", "AdministratorPhone", false},
    {"AdminEmail", "Administrator Email", "Administrator Email", "AdministratorEmail", false},
};

const ColumnInfo *info(MainColumn column)
{
    const int index = int(column);
    if (index < 0 || index >= mainColumnCount)
        return nullptr;
    return &columnInfo[index];
}

} // namespace

void MainColumnKey(MainColumn column, QString &key)
{
    if (const ColumnInfo *i = info(column))
        key = QLatin1String(i->key);
}

QString mainColumnKey(MainColumn column)
{
    QString key;
    MainColumnKey(column, key);
    return key;
}

bool mainColumnFromKey(const QString &key, MainColumn *column)
{
    for (int i = 0; i < mainColumnCount; ++i) {
        if (key == QLatin1String(columnInfo[i].key)) {
            *column = MainColumn(i);
            return true;
        }
    }
    return false;
}

QString mainColumnCaption(MainColumn column)
{
    const ColumnInfo *i = info(column);
    return i ? QString(QLatin1String(i->caption)) : QString();
}

QString mainColumnChooserCaption(MainColumn column)
{
    const ColumnInfo *i = info(column);
    return i ? QString(QLatin1String(i->chooserCaption)) : QString();
}

QString mainColumnField(MainColumn column)
{
    const ColumnInfo *i = info(column);
    return i ? QString(QLatin1String(i->field)) : QString();
}

bool mainColumnDefaultVisible(MainColumn column)
{
    const ColumnInfo *i = info(column);
    return i && i->defaultVisible;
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
    for (int i = 0; i < mainColumnCount; ++i) {
        if (isVisible(MainColumn(i)) != other.isVisible(MainColumn(i)))
            return false;
    }
    return true;
}
