#pragma once

#include "core/history/Conflict.h"

#include <QList>
#include <QString>
#include <optional>

class Connection;

// Who a template's mails go to (tblEmailTemplates.MailToParty).
enum MailToParty : int
{
    MailToAdministrator = 0,
    MailToLocalParty = 1,
    MailToOtherParty = 2,
};

// One entry of the template list: what the Name box and the Generate Email
// menus show, with the key they carry.
struct TemplateListEntry
{
    QString Name;
    int ID = -1;
};

// One stored template as the page shows it.
struct StoredTemplate
{
    int ID = -1;
    QString Name;
    QString Subject;
    QString Body;
    int MailToParty = MailToAdministrator; // Null reads as 0; other codes are kept as stored
};

// The list in the order the engine returns it.
QList<TemplateListEntry> LoadTemplateList(Connection &connection);

// The template of an ID; none when it is gone (deleted by another user).
std::optional<StoredTemplate> ReadTemplate(Connection &connection, int id);

// Stores a template: a new one for ID -1 (the new ID is returned), otherwise
// the row of that ID is rewritten and the ID returned; -1 when that row no
// longer exists. The name is trimmed and must not be blank; the To code must
// be 0, 1 or 2. Needs Change rights.
int SaveTemplate(Connection &connection, int id, const QString &name, int mailToParty, const QString &body,
                 const QString &subject);

// The template page's save of a template it showed: inside the write
// transaction the stored row is compared with `loaded`; fields only another
// user changed merge into the saved template, fields both changed are a
// conflict (with Refuse nothing is written). A new template (ID -1) saves as
// SaveTemplate. `id` is -1 when the row no longer exists.
struct TemplateSave
{
    int id = -1;
    StoredTemplate saved;
    std::optional<RecordConflict> conflict;
    QStringList merged;
};
TemplateSave SaveTemplateChecked(Connection &connection, const StoredTemplate &loaded,
                                 const StoredTemplate &yours, OnConflict onConflict = OnConflict::Refuse);

// Deletes every template of exactly that name (untrimmed); the number deleted.
// Needs Change rights.
int DeleteTemplate(Connection &connection, const QString &name);

// The name as it is stored and confirmed: blanks and control characters cut
// from both ends.
QString TemplateNameForSaving(const QString &name);
