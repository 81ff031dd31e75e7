#pragma once

#include "core/history/Conflict.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// What the user chose for a save another user's changes stopped.
enum class ConflictChoice
{
    Cancel,     // keep editing, nothing saved
    KeepTheirs, // drop the own edits and load the stored record
    Overwrite   // save the own values over theirs
};

// The fields both the user and someone else changed, theirs and yours side
// by side with who changed them and when, and the three ways on. The
// contract editor and the party editor both ask through it.
class ConflictDialog : public QDialog
{
    Q_OBJECT
public:
    // `what` names the record for the user ("the contract Lease").
    ConflictDialog(const RecordConflict &conflict, const QString &what, QWidget *parent);

    ConflictChoice choice() const { return m_choice; }

    // Shows the dialog modally; Cancel when it is closed otherwise.
    static ConflictChoice ask(QWidget *parent, const RecordConflict &conflict, const QString &what);

private:
    void choose(ConflictChoice choice);

    ConflictChoice m_choice = ConflictChoice::Cancel;
    QTreeWidget *m_fields = nullptr;
};
