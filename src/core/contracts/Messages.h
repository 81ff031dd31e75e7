#pragma once

#include <QString>

// What the contract editor and `pactora-cli contract` tell the user.
namespace ContractMessages {

QString nameBlank();
QString nameExists();
// Whole numbers are stored in 32 bits.
QString numberOutOfRange(const QString &what);
QString qtyCaption();
QString reminderDaysCaption();
// A save of a contract that another user deleted meanwhile.
QString contractGone(int id);
// A linked party or the administrator was deleted since the contract was read.
QString partyGone(int id);
// A link list another user changed between the row's save and its own.
QString linksChangedMeanwhile();
QString administratorGone(int id);
QString contractNotFound(int id);
QString saveBeforeClosing();
QString endsBeforeStartQuestion();
QString endsBeforeStartRefused(); // the command line without --force
QString unlinkParty(const QString &partyName);
QString unlinkFile(const QString &path);
// "View" on a linked file: the desktop reports nothing of its own.
QString linkedFileMissing(const QString &path);
QString noAdministrator();
QString noStatus();

} // namespace ContractMessages
