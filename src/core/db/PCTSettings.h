#pragma once

#include <QString>

class Query;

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

    void Load(Query &query);
    void SaveVersion(Query &query, double version);
    // Needs Change or Super-User rights on the query's connection.
    void Save(Query &query);
};
