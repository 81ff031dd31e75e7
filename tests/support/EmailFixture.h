#pragma once

#include "RegisterFixture.h"

// A register of this run's backend with e-mail templates, contracts, an administrator with and one
// without e-mail, and parties linked as local and other parties.
//
// Contract 1 "Alpha & Omega": administrator 1 (Ann), other parties 1, 2 (no
//   e-mail), 3, local party 4.  Contract 2, named "<Category>": administrator 2
//   (no e-mail), no parties, Null QTY and dates.  Contract 3: no administrator.
// Templates: 10 to the administrator, 11 to other parties, 12 to local
//   parties, 13 with a Null To code, 14 with the To code 3.
namespace EmailFixture {

enum : int
{
    ToAdmin = 10,
    ToOther = 11,
    ToLocal = 12,
    NullTo = 13,
    BadTo = 14
};

inline void seed(const QString &path)
{
    RegisterFixture::exec(
        path,
        {
            QStringLiteral("DELETE FROM tblEmailTemplates"),
            QStringLiteral(
                "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail, "
                "AdministratorPhone, "
                "AdministratorMobilePhone, AdministratorFAX, AdministratorAddress) VALUES "
                "(1, '  Ann Admin ', 'ann@admin.example', '111', '222', '333', '1 Admin St\r\nTown'), "
                "(2, 'Bob NoMail', NULL, NULL, NULL, NULL, NULL)"),
            QStringLiteral(
                "INSERT INTO tblContracts (ID, Name, Category, QTY, Serial, CommencementDate, "
                "TerminationDate, "
                "AdministratorID) VALUES "
                "(1, 'Alpha & Omega', 'Cat', 7, 'SN-1', '2024-01-31 00:00:00', '2025-01-30 14:05:09', 1), "
                "(2, '<Category>', 'Swap', NULL, NULL, NULL, NULL, 2), "
                "(3, 'Lonely', NULL, 1, NULL, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO tblPartys (ID, PartyName, PartyContactName, PartyEmail, PartyPhone, "
                           "PartyAddress) VALUES "
                           "(1, 'P One', 'Carl', 'one@p.example', '9', 'Street 1'), "
                           "(2, 'P Two', 'Eve', '   ', NULL, NULL), "
                           "(3, 'P Three', 'Dora', ' three@p.example ', NULL, NULL), "
                           "(4, 'Local L', 'Lou', 'local@p.example', NULL, NULL)"),
            QStringLiteral("INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES "
                           "(1, 1, 2), (1, 2, 2), (1, 3, 2), (1, 4, 1)"),
            QStringLiteral("INSERT INTO tblEmailTemplates (ID, Name, Subject, Body, MailToParty) VALUES "
                           "(10, 'To Admin', '<ContractName> for <AdminName>', "
                           "'Dear <AdminName>,\r\n[<PartyName>|<QTY>|<ExpiryDate>]', 0), "
                           "(11, 'To Other', '<PartyName>: <ContractName>', "
                           "'Hello <PartyContact>,\r\nAdmin <AdminEmail>', 2), "
                           "(12, 'To Local', 'Local <PartyName>', 'Body', 1), "
                           "(13, 'Null To', 'S', 'B', NULL), "
                           "(14, 'Bad To', 'S', 'B', 3)"),
        });
}

// A register made and seeded in the fixture's folder.
inline QString create(const RegisterFixture &fx, const QString &name = QStringLiteral("email.pctdb"))
{
    const QString path = fx.create(name);
    seed(path);
    return path;
}

} // namespace EmailFixture
