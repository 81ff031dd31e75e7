#pragma once

#include <QString>

// What the e-mail templates and e-mail generation say to the user: shared by
// the window and pactora-cli.
namespace EmailMessages {

QString templateNotFound();
QString contractNotFound();
QString invalidToParty();
QString templateNameMissing();
QString confirmSaveTemplate(const QString &name);
QString confirmDeleteTemplate(const QString &name);
// Said once per Generate Email when a mail's address text is longer than
// some mail programs take.
QString longMailto();

// The To choices in the order of their codes 0, 1, 2.
QString toChoice(int code);

} // namespace EmailMessages
