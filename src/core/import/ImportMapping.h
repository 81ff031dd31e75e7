#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a source column becomes in the register.
enum class ImportField
{
    Ignore,
    Name,
    Serial,
    Quantity,
    Category,
    Notes,
    Commencement,
    Termination,
    Reminder,
    ReminderDays,
    Administrator,      // by name, or by e-mail when the value is an address
    AdministratorEmail, // the administrator's e-mail: finds one, or is given to a new one
    LocalParties,
    OtherParties,
    Files
};

namespace ImportMapping {

// Every field, Ignore first.
QList<ImportField> allFields();
// The command line's word: "name", "reminder-days", "local-parties", ...
QString fieldWord(ImportField field);
bool fieldFromWord(const QString &word, ImportField *field);
// How the wizard names it.
QString fieldCaption(ImportField field);

// The field a header names: the captions of our own export exactly, then
// common spellings; Ignore when nothing fits.
ImportField guessField(const QString &header);

// One field per column: guessed from the header, each field given once (the
// leftmost column wins).
QList<ImportField> guess(const QStringList &header);

// Applies "COLUMN=FIELD" choices, COLUMN a header text (letter case ignored)
// or a 1-based column number; a field given here leaves any other column it
// was guessed for. Raises PctError for a column or field not known.
void apply(QList<ImportField> &mapping, const QStringList &header, const QStringList &choices);

// The mapping as "header=word" pairs, for the user's preferences, and back
// (columns whose header is not in the list keep their guess).
QStringList toChoices(const QList<ImportField> &mapping, const QStringList &header);

} // namespace ImportMapping
