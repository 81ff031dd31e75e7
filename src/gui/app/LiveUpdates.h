#pragma once

#include "core/history/ChangeWatcher.h"

#include <QObject>

class QTimer;
class TfrmEdit;
class TfrmMain;
class TfrmPartySelector;

// Shows what others change in the open register without Refresh: the grid
// reads the changed contracts again in place (selection, scroll position,
// filters, grouping and folds stay) and marks them for a moment, the status
// bar says how many changed, the party register reads its list again, and an
// open contract editor whose contract changed says who changed it and when.
//
// Nothing is read while the register is closed or the main window is
// minimised, nor while the user types: any key pressed in the program holds
// the next look back until the keyboard has been still for typingPauseMs.
class LiveUpdates : public QObject
{
    Q_OBJECT
public:
    LiveUpdates(TfrmMain &main, TfrmEdit &editor, TfrmPartySelector &parties);

    ChangeWatcher &watcher() { return m_watcher; }
    void apply(const QList<RecordChange> &changes);

    // "Updated: 3 contracts changed by others".
    static QString updatedMessage(int contracts);
    static constexpr int typingPauseMs = 1500;
    // More changed contracts than this read the whole list again.
    static constexpr int fullReadAbove = 200;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void updatePause();

    TfrmMain &m_main;
    TfrmEdit &m_editor;
    TfrmPartySelector &m_parties;
    ChangeWatcher m_watcher;
    QTimer *m_typing;
};
