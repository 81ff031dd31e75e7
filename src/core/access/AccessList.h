#pragma once

#include "core/history/History.h"

#include <QList>
#include <QString>

class Connection;

// Names of the rights codes: 0 No Access, 1 Read-Only, 2 Change, 3 Super-User.
enum AccessRightsCode : quint8
{
    NoAccess = 0,
    ReadOnly = 1,
    Change = 2,
    SuperUser = 3,
    RightsNotComputed = 255,
};

QString AccessRightsName(int code);
// The name as the window shows it, in the language it speaks; the history,
// the messages and the command line keep AccessRightsName.
QString translatedRightsName(int code);

// One row of tblAccessControl: the SID exactly as stored, the rights as an integer.
struct AccessEntry
{
    QString SID;
    int AccessRights = 0;
};
using AccessList = QList<AccessEntry>;

// The rights the list gives a user: Super-User for an empty list, otherwise
// the last entry whose SID matches (ASCII case-blind, no trimming), else No Access.
quint8 RightsForSID(const AccessList &list, const QString &userSid);

// SIDs match when they have the same length and are equal with ASCII letters
// folded; other characters must be identical.
bool SameSID(const QString &a, const QString &b);

// The list statements on the register's connection. Every write needs
// Super-User rights on the connection.
void LoadAccessList(Connection &connection, AccessList &list);
// The list as the history keeps it: one field per SID, its rights by name.
FieldValues AccessListValues(const AccessList &list);
void AddAccessEntry(Connection &connection, const QString &sid, int code);
void SetAccessEntryRights(Connection &connection, const QString &sid, int code);
void RemoveAccessEntry(Connection &connection, const QString &sid);
void ClearAccessList(Connection &connection);
