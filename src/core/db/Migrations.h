#pragma once

class Query;
class Prompter;
class TPCTSettings;

// Data moves built into the upgrade, run inside the step's transaction.

// The reminder e-mail texts of the settings become the template "Reminder Email".
void InsertReminderTemplate(Query &query, const TPCTSettings &settings);

// The administrator details stored on each contract become rows of tblAdministrators.
void MigrateAdministrators(Query &query, Prompter &prompter);

// The one other party stored on each contract becomes a party of its own, linked to it.
void MigrateOtherParties(Query &contracts, Query &inserts, Prompter &prompter);

enum class TemplateRenaming
{
    First,
    Second
};
// Renames the variables of every e-mail template to their current names.
void RenameTemplateVariables(Query &templates, Query &updates, Prompter &prompter, TemplateRenaming which);
