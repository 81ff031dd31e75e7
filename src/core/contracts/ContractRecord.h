#pragma once

#include "core/contracts/Status.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Error.h"
#include "core/history/Conflict.h"

class Clock;
class Connection;
class TPCTSettings;

// A contract as the editor holds it: the row's fields, its administrator and
// its link lists. The window and `pactora-cli contract` both load, check and
// save it through the functions below.

constexpr int NoAdministrator = -2;

enum class PartyLinkType
{
    Local = 1,
    Other = 2
};

struct LinkedParty
{
    QString name;
    int id = 0;
    bool operator==(const LinkedParty &other) const { return name == other.name && id == other.id; }
};

struct LinkedFile
{
    QString path;
    // The part after the last "/", "\" or ":" (registers made on Windows hold
    // backslash paths with a drive).
    QString fileName() const;
    bool operator==(const LinkedFile &other) const { return path == other.path; }
};
QString linkedFileName(const QString &path);

struct ContractRecord
{
    int id = -1; // -1 until first stored
    QString name;
    QString serial;
    QString notes; // lines separated by CR LF
    QString category;
    qint64 qty = 0;
    // As a date field shows them: "yyyy-MM-dd" or empty. A save reads them by
    // the typed-date rules, so a field left holding bad text stops the save.
    QString commencementDate;
    QString terminationDate;
    bool reviewReminder = false;
    qint64 reminderDays = 0;
    int administratorId = NoAdministrator;
    QList<LinkedParty> localParties;
    QList<LinkedParty> otherParties;
    QList<LinkedFile> files;

    QList<LinkedParty> &parties(PartyLinkType type)
    {
        return type == PartyLinkType::Local ? localParties : otherParties;
    }
    const QList<LinkedParty> &parties(PartyLinkType type) const
    {
        return type == PartyLinkType::Local ? localParties : otherParties;
    }
};

// Lone CR or LF become CR LF, as the register keeps notes.
QString notesWithCrLf(const QString &text);

// A new contract: empty fields, reminder state and days from the register's defaults.
ContractRecord NewContractRecord(const TPCTSettings &settings);

struct ContractLoad
{
    ContractRecord record;
    bool found = false;                   // the row exists (always false for -1)
    std::optional<ContractStatus> status; // none when the status columns cannot be read
};
// Reads the contract with its administrator (an ID no longer in the register
// becomes none), party links and linked files. -1 gives a new contract.
ContractLoad LoadContract(Connection &connection, int contractId, const TPCTSettings &settings,
                          const Clock &clock);
bool ContractExists(Connection &connection, int contractId);
// Inside a write transaction: whether the contract exists, its row kept from
// every other writer until the transaction ends (a read, then a write of it).
bool HoldContract(Connection &connection, int contractId);

// The distinct categories, as stored, without the blank ones.
QStringList FillCategories(Connection &connection);

struct AdministratorChoice
{
    QString name;
    int id = NoAdministrator;
};
// "< No Administrator Set >" first, then every administrator by name.
QList<AdministratorChoice> FillAdministrators(Connection &connection);

struct AdministratorDetails
{
    QString name, address, notes, email, phone, mobile, fax; // trimmed
};
std::optional<AdministratorDetails> LoadAdministratorDetails(Connection &connection, int administratorId);

struct PartyDetails
{
    QString name, contact, notes, address, phone, mobile, fax, email; // as stored
};
std::optional<PartyDetails> LoadPartyDetails(Connection &connection, int partyId);

QList<LinkedParty> LoadPartyLinks(Connection &connection, int contractId, PartyLinkType type);
// A link list as the history names and shows it: "LocalParties", "Acme (10); Bolt (11)".
QString PartyLinksHistoryField(PartyLinkType type);
QString PartyLinksHistoryText(const QList<LinkedParty> &parties);
QList<LinkedFile> LoadLinkedFiles(Connection &connection, int contractId);

// Adds the party to the list unless it is there; an entry already listed only
// takes the new name. Returns the entry's index and whether it was added.
std::pair<int, bool> LinkParty(QList<LinkedParty> &list, const LinkedParty &party);

// The fields a refused record names, so a window can put the focus there.
enum class ContractField
{
    Name,
    Qty,
    TerminationDate,
    ReminderDays
};
class ContractFieldError : public PctError
{
public:
    ContractFieldError(QString message, ContractField field) : PctError(std::move(message)), m_field(field) {}
    ContractField field() const { return m_field; }

private:
    ContractField m_field;
};

// Raises ContractFieldError with the user's message when the record cannot be saved.
void ValidateContract(Connection &connection, const ContractRecord &record);
// Both dates set and the termination before the commencement: a slip to
// confirm (the editor asks, the command line wants --force), not a refusal.
bool EndsBeforeItStarts(const ContractRecord &record);

// A failure while writing one group of links: that group is rolled back, the
// groups before it stay. Carries the statement that failed.
class ContractLinkError : public PctError
{
public:
    ContractLinkError(const PctError &cause, QString sql) : PctError(cause), m_sql(std::move(sql)) {}
    const QString &sql() const { return m_sql; }
    // The error's message, a line break and the statement.
    QString messageWithSql() const { return message() + QStringLiteral("\r\n") + m_sql; }

private:
    QString m_sql;
};

// Validates, writes the row (a new contract gets its ID in record.id), then
// replaces the local party links, the other party links and the linked files,
// each group in a transaction of its own that first checks its parties still
// exist. `today` reads typed dates. Raises PctError (ContractLinkError for a
// link group). A contract that no longer exists is reported and gets no links.
void SaveContract(Connection &connection, ContractRecord &record, QDate today);

// The same save in one transaction: the validation, a check that the
// administrator and every linked party exist, the row and all its links
// are written together or not at all (record.id stays -1 for a new
// contract that was not stored).
void SaveContractAtOnce(Connection &connection, ContractRecord &record, QDate today);

// The editor's save with the check for conflicting edits: `loaded` is the
// record as the editor loaded it (or last saved it). Inside the transaction
// that writes the row, the stored row and its link lists are compared with
// it; fields only someone else changed are taken into `record` (listed in
// `merged`), fields both changed are a conflict: with OnConflict::Refuse
// nothing is written and the conflict comes back. Then as SaveContract, the
// link groups that differ from the stored ones each in a transaction of
// their own. A new contract (ID -1) saves as SaveContract does. A contract
// deleted meanwhile raises as SaveContract does.
struct CheckedSave
{
    std::optional<RecordConflict> conflict; // set: nothing was written
    QStringList merged;                     // fields taken from the stored record
};
CheckedSave SaveContractChecked(Connection &connection, ContractRecord &record, const ContractRecord &loaded,
                                QDate today, OnConflict onConflict = OnConflict::Refuse);

// The status shown after a save: from the reminder and the termination
// field; a field that does not read as a date gives None.
ContractStatus SavedContractStatus(const ContractRecord &record, const Clock &clock);

// The termination the editor proposes when the commencement text changes:
// commencement plus the default period, only while the termination field is
// empty and the commencement reads as a date.
std::optional<QString> ProposeTermination(const QString &commencementText, const QString &terminationText,
                                          int lifeDays, QDate today);

// The editor's status display: label, label colour (0xRRGGBB) and picture
// index (0 plain, 1..4 by status).
QString editorStatusLabel(ContractStatus status);
quint32 editorStatusColor(ContractStatus status);
int editorStatusPicture(ContractStatus status);
