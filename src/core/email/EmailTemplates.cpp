#include "core/email/EmailTemplates.h"

#include "core/Error.h"
#include "core/TrimText.h"
#include "core/access/Rights.h"
#include "core/db/Query.h"
#include "core/email/Messages.h"

QString TemplateNameForSaving(const QString &name)
{
    return trimBlanksAndControls(name);
}

QList<TemplateListEntry> LoadTemplateList(Connection &connection)
{
    Query query(connection);
    QueryCloser closer{query};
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

int SaveTemplate(Connection &connection, int id, const QString &name, int mailToParty, const QString &body,
                 const QString &subject)
{
    RequireChangeRights(connection);
    const QString trimmedName = TemplateNameForSaving(name);
    if (trimmedName.isEmpty())
        throw PctError(EmailMessages::templateNameMissing());
    if (mailToParty < MailToAdministrator || mailToParty > MailToOtherParty)
        throw PctError(EmailMessages::invalidToParty());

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
    query.setParam(QStringLiteral("Subject"), subject);
    query.setParam(QStringLiteral("Body"), body);
    query.setParam(QStringLiteral("MailToParty"), mailToParty);
    const int changed = query.execSql();
    if (id != -1)
        return changed > 0 ? id : -1;

    // The identity is the connection's own, so another user's insert between
    // the two statements does not change it.
    query.setSql(QStringLiteral("SELECT @@IDENTITY AS ID;"));
    query.open();
    query.first();
    return query.field(QStringLiteral("ID")).asInteger();
}

int DeleteTemplate(Connection &connection, const QString &name)
{
    RequireChangeRights(connection);
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(QStringLiteral("DELETE FROM tblEmailTemplates WHERE Name = :TemplateName"));
    query.setParam(QStringLiteral("TemplateName"), name);
    return query.execSql();
}
