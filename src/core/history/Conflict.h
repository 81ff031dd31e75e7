#pragma once

#include "core/history/History.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// Conflicting edits of one record: the user loaded it, someone else saved it
// meanwhile, and now the user saves. Each field is looked at in three
// versions — as loaded, as stored now (theirs) and as about to be saved
// (yours). A field only one side changed merges without asking; a field both
// changed to different values is a conflict the user decides.

// A field both sides changed.
struct FieldConflict
{
    QString field; // named as the history names it
    QString theirs;
    QString yours;
    // The field's latest change in the history: who made it and when. Empty
    // when the history does not know (a change made before it existed).
    QString who;
    QDateTime when;
};

// What a save refused: the record, the fields in conflict, and the fields
// that would have merged without asking.
struct RecordConflict
{
    QString table;
    int recordId = -1;
    QList<FieldConflict> fields;
    QStringList merged;
};

// What a save does with fields both sides changed.
enum class OnConflict
{
    Refuse,   // write nothing and describe the conflict
    Overwrite // yours win; fields only they changed still merge
};

struct VersionCompare
{
    QList<FieldConflict> conflicts;
    QStringList takeTheirs; // fields only the other side changed
};

// Compares the three versions field by field. The values decide what
// changed; `theirsShown` and `yoursShown` (when they hold a field) give the
// text a person reads for it instead, as for a link list compared by IDs.
VersionCompare CompareVersions(const FieldValues &loaded, const FieldValues &theirs, const FieldValues &yours,
                               const FieldValues &theirsShown = {}, const FieldValues &yoursShown = {});

// Fills who and when of each conflict from the record's history.
void AttributeConflicts(Connection &connection, const QString &table, int recordId,
                        QList<FieldConflict> &conflicts);
