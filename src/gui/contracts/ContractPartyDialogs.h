#pragma once

#include "core/contracts/ContractRecord.h"

#include <optional>

class QWidget;

// What the contract editor asks of the party selector and the party and
// administrator editor; the program hands it the real dialogs, tests script it.
class ContractPartyDialogs
{
public:
    enum RecordKind
    {
        Administrator = 0,
        Party = 1
    };
    virtual ~ContractPartyDialogs() = default;
    // The party chosen from the list of `listMode` (1 local, 2 other), if any.
    virtual std::optional<LinkedParty> SelectParty(int listMode, QWidget *centreOver) = 0;
    // Edits a record (ID -1 for a new one): its ID after OK, -1 after Cancel.
    virtual int ShowEditor(RecordKind kind, int id, int partyDisplay, QWidget *centreOver) = 0;
};
