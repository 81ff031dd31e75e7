#pragma once

#include "core/parties/PartyTypes.h"

#include <QString>

// Every text the parties and administrators show to users, shared by the
// window and the command line.
namespace PartyMessages {

// Validation: a blank name and a name that exists already (two blanks after
// the first full stop, as these messages have always read).
QString blankName(RecordKind kind);

QString nameExists(RecordKind kind);

// An e-mail field that does not read as an address: save it anyway?
QString notAnEmailAddress(const QString &text);

// Saving a row that another user deleted meanwhile.
QString noLongerExists(RecordKind kind);

// Looking up an ID that is not in the register.
QString unknownId(RecordKind kind, int id);

// The question before deleting a party that contracts reference.
QString deleteQuestion(int linkCount, const QString &partyName);

// The links counted again inside the delete are more than the user was told of.
QString linkedMeanwhile(int linkCount);
QString notDeleted();

// The heading of the party list for a list mode, and of the editor.
QString listTitle(int listMode);

QString recordTitle(RecordKind kind);

} // namespace PartyMessages
