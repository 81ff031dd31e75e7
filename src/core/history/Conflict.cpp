/*
 * Decides, field by field, how a save merges with a change someone else stored after the record
 * was loaded, and names who made each conflicting change. CompareVersions sorts the fields into
 * ones to take from the stored version and true conflicts. AttributeConflicts then fills in the
 * author and time of each conflict from the history table.
 */
#include "core/history/Conflict.h"

#include "core/db/Connection.h"
#include "core/db/Query.h"

namespace {

// Linear search by field name; of entries with the same name the first wins.
const QString *find(const FieldValues &values, const QString &field)
{
    for (const auto &entry : values)
        if (entry.first == field)
            return &entry.second;
    return nullptr;
}

QString valueOf(const FieldValues &values, const QString &field)
{
    const QString *value = find(values, field);
    return value ? *value : QString();
}

QString shownOf(const FieldValues &shown, const FieldValues &values, const QString &field)
{
    const QString *text = find(shown, field);
    return text ? *text : valueOf(values, field);
}

} // namespace

VersionCompare CompareVersions(const FieldValues &loaded, const FieldValues &theirs, const FieldValues &yours,
                               const FieldValues &theirsShown, const FieldValues &yoursShown)
{
    VersionCompare result;
    QStringList seen;
    // Fields are gathered from yours, then theirs, then loaded, each once, so a field present on
    // any side is compared, and the conflicts keep that order.
    for (const FieldValues *side : {&yours, &theirs, &loaded}) {
        for (const auto &entry : *side) {
            const QString &field = entry.first;
            if (seen.contains(field))
                continue;
            seen << field;
            const QString base = valueOf(loaded, field);
            const QString their = valueOf(theirs, field);
            const QString your = valueOf(yours, field);
            // Example: loaded 1, theirs 2, yours 1 goes to takeTheirs; yours 3 makes a conflict;
            // yours 2 is skipped as the same change on both sides.
            if (their == base || their == your)
                continue; // they did not change it, or both made the same change
            if (your == base)
                result.takeTheirs << field;
            else
                result.conflicts.append(
                    {field, shownOf(theirsShown, theirs, field), shownOf(yoursShown, yours, field), {}, {}});
        }
    }
    return result;
}

void AttributeConflicts(Connection &connection, const QString &table, int recordId,
                        QList<FieldConflict> &conflicts)
{
    Query query(connection);
    for (FieldConflict &conflict : conflicts) {
        query.setSql(QStringLiteral("SELECT UserSID, UserName, ChangedAt FROM tblHistory WHERE TableName = "
                                    ":TableName AND RecordID = :RecordID AND FieldName = :FieldName ORDER BY "
                                    "ID DESC;"));
        // The one query is reused for each conflict, so the parameters of the previous one are
        // cleared first.
        query.clearParams();
        query.setParam(QStringLiteral("TableName"), table);
        query.setParam(QStringLiteral("RecordID"), recordId);
        query.setParam(QStringLiteral("FieldName"), conflict.field);
        query.open();
        // Only the newest row counts; with no row, who and when stay as CompareVersions left them.
        if (!query.eof()) {
            const QString name = query.field(QStringLiteral("UserName")).asString();
            conflict.who = name.isEmpty() ? query.field(QStringLiteral("UserSID")).asString() : name;
            conflict.when = query.field(QStringLiteral("ChangedAt")).asDateTime();
        }
        query.close();
    }
}
