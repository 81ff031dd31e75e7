/*
 * Reads and writes the access-control table and turns rights codes into names. Every write goes
 * through runStatement, which checks Super-User rights and records the list's state before and
 * after as one history entry in the same transaction. RightsForSID decides a user's rights from a
 * list read by LoadAccessList and treats an empty list as access control being off.
 */
#include "core/access/AccessList.h"

#include "core/access/Rights.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/history/History.h"

#include <QCoreApplication>

namespace {

// By code 0..3, then "Not Set" for any other. Marked for the window's
// translation; the names themselves stay English.
constexpr const char *rightsNames[] = {
    QT_TRANSLATE_NOOP("AccessRights", "No Access"), QT_TRANSLATE_NOOP("AccessRights", "Read-Only"),
    QT_TRANSLATE_NOOP("AccessRights", "Change"),    QT_TRANSLATE_NOOP("AccessRights", "Super-User"),
    QT_TRANSLATE_NOOP("AccessRights", "Not Set"),
};

const char *rightsNameOf(int code)
{
    // Codes 0 to 3 pick their own name; any other code, e.g. -1 or 7, picks "Not Set".
    return rightsNames[code >= NoAccess && code <= SuperUser ? code : 4];
}

} // namespace

QString AccessRightsName(int code)
{
    // The untranslated name, used for history values and the conflict comparison;
    // translatedRightsName gives the window's text.
    return QLatin1String(rightsNameOf(code));
}

QString translatedRightsName(int code)
{
    return QCoreApplication::translate("AccessRights", rightsNameOf(code));
}

bool SameSID(const QString &a, const QString &b)
{
    // Only ASCII a to z are folded to upper case, so "s-1-5" equals "S-1-5" while other letters
    // must match exactly; different lengths never match.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

FieldValues AccessListValues(const AccessList &list)
{
    FieldValues values;
    // One field per entry, named by its SID and holding the rights name, which is what the history
    // compares.
    for (const AccessEntry &entry : list)
        values.append({entry.SID, AccessRightsName(entry.AccessRights)});
    return values;
}

namespace {
// Only list writes come through here; only a Super-User changes the list.
void runStatement(Connection &connection, const QString &sql, const QList<QPair<QString, QVariant>> &params)
{
    RequireSuperUserRights(connection);
    // The change and its history rows together or not at all.
    Transaction transaction(connection);
    AccessList before;
    LoadAccessList(connection, before);
    Query query(connection);
    query.setSql(sql);
    for (const auto &p : params)
        query.setParam(p.first, p.second);
    query.execSql();
    AccessList after;
    LoadAccessList(connection, after);
    const FieldValues old = AccessListValues(before);
    const FieldValues now = AccessListValues(after);
    // An empty list before means access control was switched on (insert), an empty list after
    // means it was emptied (remove), anything else is an update; row 0 stands for the whole list.
    const QString action = old.isEmpty()   ? HistoryAction::insert
                           : now.isEmpty() ? HistoryAction::remove
                                           : HistoryAction::update;
    RecordHistory(connection, HistoryTable::access, 0, action, ChangedFields(old, now));
    transaction.commit();
}
} // namespace

quint8 RightsForSID(const AccessList &list, const QString &userSid)
{
    // An empty list means access control is off, so everyone has full rights.
    if (list.isEmpty())
        return SuperUser;
    quint8 rights = NoAccess;
    // A SID listed twice gets the rights of its last entry; the mask keeps the low byte, e.g. 259
    // becomes 3.
    for (const AccessEntry &entry : list) {
        if (SameSID(entry.SID, userSid))
            rights = quint8(entry.AccessRights & 0xFF);
    }
    return rights;
}

void LoadAccessList(Connection &connection, AccessList &list)
{
    // Cleared first so that a reused list holds only the rows just read.
    list.clear();
    Query query(connection);
    query.setSql(QStringLiteral("SELECT * FROM tblAccessControl;"));
    query.open();
    for (query.first(); !query.eof(); query.next())
        list.append({query.field(QStringLiteral("SID")).asString(),
                     query.field(QStringLiteral("AccessRights")).asInteger()});
}

void AddAccessEntry(Connection &connection, const QString &sid, int code)
{
    runStatement(
        connection,
        QStringLiteral("INSERT INTO tblAccessControl (SID, AccessRights) VALUES (:SID,:AccessRights);"),
        {{QStringLiteral("SID"), sid}, {QStringLiteral("AccessRights"), code}});
}

void SetAccessEntryRights(Connection &connection, const QString &sid, int code)
{
    runStatement(connection,
                 QStringLiteral("UPDATE tblAccessControl SET AccessRights = :AccessRights WHERE SID = :SID;"),
                 {{QStringLiteral("SID"), sid}, {QStringLiteral("AccessRights"), code}});
}

void RemoveAccessEntry(Connection &connection, const QString &sid)
{
    runStatement(connection, QStringLiteral("DELETE FROM tblAccessControl WHERE SID = :SID;"),
                 {{QStringLiteral("SID"), sid}});
}

void ClearAccessList(Connection &connection)
{
    runStatement(connection, QStringLiteral("DELETE FROM tblAccessControl;"), {});
}
