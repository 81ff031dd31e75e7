#pragma once

#include <QString>

// The statements that write a contract and its links, shared by the
// editor's save and the import so both store a contract the same way.
namespace ContractSql {

inline QString insertContract()
{
    return QStringLiteral(
        "INSERT INTO tblContracts (Name,Serial,QTY,Notes,CommencementDate,TerminationDate,ReviewReminder,"
        "ReminderDaysBefore,AdministratorID,Category) VALUES(:Name,:Serial,:QTY,:Notes,:CommencementDate,"
        ":TerminationDate,:ReviewReminder,:ReminderDaysBefore,:AdministratorID,:Category);");
}

// The key the insert just made, once: with a FROM the same value would come
// back once for every contract in the register.
inline QString selectNewId()
{
    return QStringLiteral("SELECT @@IDENTITY AS NewID;");
}

inline QString insertPartyLink()
{
    return QStringLiteral("INSERT INTO tblPartyLinks (ContractID,PartyID,LinkPartyType) "
                          "VALUES(:ContractID,:PartyID,:LinkPartyType);");
}

inline QString insertLinkedFile()
{
    return QStringLiteral("INSERT INTO tblLinkedFiles (ContractID,FilePath) VALUES(:ContractID,:FilePath);");
}

} // namespace ContractSql
