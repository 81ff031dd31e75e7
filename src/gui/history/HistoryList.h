#pragma once

#include <QString>
#include <QTreeWidget>

class Connection;

// A record's history as a list: field, old, new, who, when, newest first.
// The contract editor's and the party editor's History pages show it.
class HistoryList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit HistoryList(QWidget *parent);

    // Reads the record's history again; a closed register or a record not
    // yet stored (ID below 0) shows none.
    void showRecord(Connection &connection, const QString &table, int recordId);

    // A field as the history names it, spelled for people ("TerminationDate" → "Termination Date").
    static QString fieldCaption(const QString &field);
};
