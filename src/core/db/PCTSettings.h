#pragma once

#include "core/history/History.h"

#include <QString>

class Connection;

// Rounds to two decimals, exact halves to even: how versions are compared.
double roundVersion(double version);
// "1.9": the shortest decimal form with a point whatever the locale.
QString versionText(double version);

// The database-wide settings: the one row of tblSettings, held in memory.
class TPCTSettings
{
public:
    double DBVersion = 0.0;
    int DefContractLifeDays = 0;
    bool DefReminderState = false;
    int DefReminderTimeDays = 0;
    QString DefAdminName;
    QString DefAdminEmail;
    QString DefAdminPhone;
    QString DefAdminFAX;
    QString DefAdminAddress;
    QString EmailReminderSubject;
    QString EmailReminderTemplate;

    void Load(Connection &connection);
    void SaveVersion(Connection &connection, double version);
    void Save(Connection &connection);

    // The fields a person edits (not the version), as the history names them.
    FieldValues historyValues() const;
    // Takes one of those fields from `other`.
    void takeField(const TPCTSettings &other, const QString &field);
};
