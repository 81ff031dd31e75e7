/*
 * Reads, saves and deletes the e-mail templates in tblEmailTemplates and records every change in
 * the history. SaveTemplate and DeleteTemplate check Change rights and write the rows and their
 * history rows inside one transaction. SaveTemplateChecked serves an edit page: it asks for a row
 * lock, then compares the row as loaded, as stored now and as edited, and either reports a
 * conflict or merges the fields only another user changed before calling SaveTemplate.
 * templateValues supplies the field names and texts for both the history and the comparison, so a
 * template field not listed there is neither recorded nor compared. Names are trimmed through
 * TemplateNameForSaving, so the save and the comparison see the same name.
 */
#include "core/email/EmailTemplates.h"

#include "core/Error.h"
#include "core/TrimText.h"
#include "core/access/Rights.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/email/Messages.h"

QString TemplateNameForSaving(const QString &name)
{
    return trimBlanksAndControls(name);
}

QList<TemplateListEntry> LoadTemplateList(Connection &connection)
{
    Query query(connection);
    QueryCloser closer{query};
    // There is no ORDER BY, so the list comes in whatever order the engine returns the rows.
    query.setSql(QStringLiteral("SELECT Name, ID FROM tblEmailTemplates;"));
    query.open();
    QList<TemplateListEntry> list;
    list.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next())
        list.append(
            {query.field(QStringLiteral("Name")).asString(), query.field(QStringLiteral("ID")).asInteger()});
    return list;
}

std::optional<StoredTemplate> ReadTemplate(Connection &connection, int id)
{
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(QStringLiteral("SELECT * FROM tblEmailTemplates WHERE ID = :TemplateID"));
    query.setParam(QStringLiteral("TemplateID"), id);
    query.open();
    query.first();
    // An ID without a row gives no template rather than an error.
    if (query.eof())
        return std::nullopt;
    StoredTemplate t;
    t.ID = query.field(QStringLiteral("ID")).asInteger();
    t.Name = query.field(QStringLiteral("Name")).asString();
    t.Subject = query.field(QStringLiteral("Subject")).asString();
    t.Body = query.field(QStringLiteral("Body")).asString();
    t.MailToParty = query.field(QStringLiteral("MailToParty")).asInteger();
    return t;
}

namespace {

// A template's fields as the history and the conflict check name them.
FieldValues templateValues(const StoredTemplate &t)
{
    // The names here must match those handled in SaveTemplateChecked's merge loop; the To code is
    // compared and recorded as its decimal text.
    return {{QStringLiteral("Name"), t.Name},
            {QStringLiteral("Subject"), t.Subject},
            {QStringLiteral("Body"), t.Body},
            {QStringLiteral("MailToParty"), QString::number(t.MailToParty)}};
}

} // namespace

int SaveTemplate(Connection &connection, int id, const QString &name, int mailToParty, const QString &body,
                 const QString &subject)
{
    // The rights and the input are checked before the transaction opens, so a refused call writes
    // nothing.
    RequireChangeRights(connection);
    const QString trimmedName = TemplateNameForSaving(name);
    if (trimmedName.isEmpty())
        throw PctError(EmailMessages::templateNameMissing());
    if (mailToParty < MailToAdministrator || mailToParty > MailToOtherParty)
        throw PctError(EmailMessages::invalidToParty());

    // The row and its history rows together or not at all.
    Transaction transaction(connection);
    // The row as it was before the change, read inside the transaction so the history shows what
    // this save replaced; a new template has none.
    const std::optional<StoredTemplate> before = id == -1 ? std::nullopt : ReadTemplate(connection, id);
    Query query(connection);
    QueryCloser closer{query};
    if (id == -1) {
        query.setSql(QStringLiteral("INSERT INTO tblEmailTemplates(Name, Subject, Body, MailToParty) "
                                    "VALUES(:TemplateName, :Subject, :Body, :MailToParty);"));
    } else {
        query.setSql(
            QStringLiteral("UPDATE tblEmailTemplates SET Subject = :Subject,Body = :Body,"
                           "Name = :TemplateName,MailToParty = :MailToParty WHERE ID = :TemplateID;"));
        query.setParam(QStringLiteral("TemplateID"), id);
    }
    query.setParam(QStringLiteral("TemplateName"), trimmedName);
    // Subject and body are stored exactly as given; only the name is trimmed.
    query.setParam(QStringLiteral("Subject"), subject);
    query.setParam(QStringLiteral("Body"), body);
    query.setParam(QStringLiteral("MailToParty"), mailToParty);
    const int changed = query.execSql();
    // No row of that ID was rewritten, so the template was deleted meanwhile and nothing is
    // recorded.
    if (id != -1 && changed == 0)
        return -1;
    int savedId = id;
    if (id == -1) {
        // The identity is the connection's own, so another user's insert between
        // the two statements does not change it.
        query.setSql(QStringLiteral("SELECT @@IDENTITY AS ID;"));
        query.open();
        query.first();
        savedId = query.field(QStringLiteral("ID")).asInteger();
        query.close();
    }
    // Holds the trimmed name, so the history shows the name as it was stored.
    const StoredTemplate after{savedId, trimmedName, subject, body, mailToParty};
    RecordHistory(connection, HistoryTable::templates, savedId,
                  id == -1 ? HistoryAction::insert : HistoryAction::update,
                  ChangedFields(before ? templateValues(*before) : FieldValues(), templateValues(after)));
    transaction.commit();
    return savedId;
}

TemplateSave SaveTemplateChecked(Connection &connection, const StoredTemplate &loaded,
                                 const StoredTemplate &yours, OnConflict onConflict)
{
    TemplateSave result;
    result.saved = yours;
    // A new template has no stored row to compare with and is saved directly.
    if (yours.ID == -1) {
        result.id = SaveTemplate(connection, -1, yours.Name, yours.MailToParty, yours.Body, yours.Subject);
        result.saved.ID = result.id;
        return result;
    }
    RequireChangeRights(connection);
    Transaction transaction(connection);
    {
        Query hold(connection);
        QueryCloser closer{hold};
        // Asks for a lock on the row through the dialect's clause before the row is read and
        // compared.
        hold.setSql(QStringLiteral("SELECT ID FROM tblEmailTemplates WHERE ID = :ID") +
                    connection.dialect().rowLockClause(true) + QLatin1Char(';'));
        hold.setParam(QStringLiteral("ID"), yours.ID);
        hold.open();
    }
    const std::optional<StoredTemplate> stored = ReadTemplate(connection, yours.ID);
    if (!stored)
        return result; // deleted meanwhile: -1, as SaveTemplate says it
    StoredTemplate mine = yours;
    // The stored name is already trimmed, so blanks typed around the name do not count as a
    // change.
    mine.Name = TemplateNameForSaving(mine.Name);
    VersionCompare compare =
        CompareVersions(templateValues(loaded), templateValues(*stored), templateValues(mine));
    // Only Refuse stops here. With any other choice the code goes on to merge the fields in
    // takeTheirs and save.
    if (!compare.conflicts.isEmpty() && onConflict == OnConflict::Refuse) {
        // `result.saved` still holds the edited template, so the page can show what was not
        // written.
        AttributeConflicts(connection, HistoryTable::templates, yours.ID, compare.conflicts);
        result.id = yours.ID;
        result.conflict =
            RecordConflict{HistoryTable::templates, yours.ID, compare.conflicts, compare.takeTheirs};
        return result;
    }
    // Each field in takeTheirs takes the stored value in place of the edited one; a name unknown
    // to this loop is ignored.
    for (const QString &field : std::as_const(compare.takeTheirs)) {
        if (field == QLatin1String("Name"))
            mine.Name = stored->Name;
        else if (field == QLatin1String("Subject"))
            mine.Subject = stored->Subject;
        else if (field == QLatin1String("Body"))
            mine.Body = stored->Body;
        else if (field == QLatin1String("MailToParty"))
            mine.MailToParty = stored->MailToParty;
    }
    result.merged = compare.takeTheirs;
    result.id = SaveTemplate(connection, mine.ID, mine.Name, mine.MailToParty, mine.Body, mine.Subject);
    result.saved = mine;
    transaction.commit();
    return result;
}

int DeleteTemplate(Connection &connection, const QString &name)
{
    RequireChangeRights(connection);
    Query query(connection);
    QueryCloser closer{query};
    Transaction transaction(connection);
    // Several templates can share a name; each row is read first so that its history can be
    // recorded after the delete.
    query.setSql(QStringLiteral("SELECT * FROM tblEmailTemplates WHERE Name = :TemplateName"));
    query.setParam(QStringLiteral("TemplateName"), name);
    query.open();
    QList<StoredTemplate> gone;
    for (query.first(); !query.eof(); query.next())
        gone.append({query.field(QStringLiteral("ID")).asInteger(),
                     query.field(QStringLiteral("Name")).asString(),
                     query.field(QStringLiteral("Subject")).asString(),
                     query.field(QStringLiteral("Body")).asString(),
                     query.field(QStringLiteral("MailToParty")).asInteger()});
    query.close();
    // The name is matched exactly as given, untrimmed; no match deletes nothing and returns 0.
    query.setSql(QStringLiteral("DELETE FROM tblEmailTemplates WHERE Name = :TemplateName"));
    query.setParam(QStringLiteral("TemplateName"), name);
    const int removed = query.execSql();
    for (const StoredTemplate &t : std::as_const(gone))
        RecordHistory(connection, HistoryTable::templates, t.ID, HistoryAction::remove,
                      ChangedFields(templateValues(t), FieldValues()));
    transaction.commit();
    return removed;
}
