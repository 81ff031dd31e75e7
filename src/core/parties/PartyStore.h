#pragma once

#include "core/history/Conflict.h"
#include "core/parties/PartyTypes.h"

#include <QString>
#include <optional>
#include <vector>

class Connection;
class QCollator;

// The statements the party list, the party editor and the party delete issue.
namespace PartySql {
// The list of a mode, without and with a search term (:SearchTerm).
QString list(int listMode, bool withTerm);
QString select(RecordKind kind);
QString update(RecordKind kind);
QString insert(RecordKind kind);
QString duplicateCheck(RecordKind kind);
QString identity();
QString links();
QString deleteLinks();
// Ends without a semicolon: a row lock may follow.
QString holdParty();
QString deleteParty();
QString administrators(bool withTerm);
} // namespace PartySql

// The parties a list mode offers, those whose name contains `term` in any
// letter case when it is not empty. The term is used as typed: "%" and "_"
// keep their LIKE meaning. The rows come ordered by name in the collator's
// order; names it holds equal keep the register's order.
std::vector<PartyListEntry> ReadPartyList(Connection &connection, int listMode, const QString &term,
                                          const QCollator &collator);

// The administrators by name, as ReadPartyList orders them; with a term,
// those whose name contains it.
std::vector<PartyListEntry> ReadAdministratorList(Connection &connection, const QString &term,
                                                  const QCollator &collator);

// Multi-line text as the register keeps it: line breaks are CR LF.
QString StoredLineBreaks(const QString &text);

// The row's fields, each trimmed; nothing when no row has the ID.
std::optional<PartyFields> LoadPartyRecord(Connection &connection, RecordKind kind, int id);

// Raises the validation message: a blank name, or for a new row (ID -1) a
// name another row has already, ignoring letter case.
// Whether an e-mail field reads as addresses: one, or several separated by
// ";" or ",", each name@domain without spaces. Empty is fine: no address.
bool PlausibleEmailAddresses(const QString &text);

void ValidatePartyRecord(Connection &connection, RecordKind kind, int recordId, const PartyFields &fields);

// Validates, then inserts a new row (recordId below 0) or updates the row,
// with the texts as typed. Returns the row's ID, for a new row the one the
// register gave it. Raises when the rights do not allow changes, when
// validation fails, and when the row to update no longer exists.
int SavePartyRecord(Connection &connection, RecordKind kind, int recordId, const PartyFields &fields);

// The editor's save of a record it loaded: inside the write transaction the
// stored row is compared with `loaded`. Fields only someone else changed are
// taken into the saved fields; fields both changed are a conflict, and with
// OnConflict::Refuse nothing is written. A new record (ID -1) saves as
// SavePartyRecord; a record deleted meanwhile raises as SavePartyRecord does.
struct PartySave
{
    int id = -1;                            // the row's ID; a new row's new ID
    PartyFields fields;                     // as written, merged fields included
    std::optional<RecordConflict> conflict; // set: nothing was written
    QStringList merged;
};
PartySave SavePartyRecordChecked(Connection &connection, RecordKind kind, int recordId,
                                 const PartyFields &loaded, const PartyFields &fields,
                                 OnConflict onConflict = OnConflict::Refuse);

// Inside the caller's write transaction: locks the party's or the
// administrator's row until the transaction ends. False when no row has the ID.
bool HoldPartyRecord(Connection &connection, RecordKind kind, int id);

// How many links point at the party (a contract that has it as local and as
// other party counts twice).
int PartyLinkCount(Connection &connection, int partyId);

// Deletes the party's links and the party in one transaction, which counts
// the links again: more than the `linksAgreed` the user was told of (a
// contract linked it meanwhile) refuses the delete. A party that no longer
// exists deletes nothing.
void DeletePartyRows(Connection &connection, int partyId, int linksAgreed);
