/*
 * Ties a ChangeWatcher on the open register to the main window, the contract editor and the party
 * selector. The watcher starts when a register opens and stops when it closes. Its reported
 * changes go through apply, which reloads or rereads the contract grid, refreshes the party list
 * and tells the editor. An event filter on the main window and on the whole application pauses the
 * watcher while the window is minimised or a key was pressed within typingPauseMs. The single-shot
 * typing timer lifts the pause by calling updatePause when it runs out.
 */
#include "gui/app/LiveUpdates.h"

#include "core/Error.h"
#include "core/history/History.h"
#include "core/register/uDataModule.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/ufrmMain.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/contracts/ufrmEdit.h"
#include "gui/parties/ufrmPartySelector.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

LiveUpdates::LiveUpdates(TfrmMain &main, TfrmEdit &editor, TfrmPartySelector &parties)
    : QObject(&main), m_main(main), m_editor(editor), m_parties(parties), m_typing(new QTimer(this))
{
    m_typing->setSingleShot(true);
    m_typing->setInterval(typingPauseMs);
    connect(m_typing, &QTimer::timeout, this, &LiveUpdates::updatePause);
    connect(&m_watcher, &ChangeWatcher::changed, this,
            [this](const QList<RecordChange> &changes) { m_main.errors().guard([&] { apply(changes); }); });
    main.onRegisterOpened([this] { start(); });
    main.onRegisterClosed([this] { m_watcher.stop(); });
    main.installEventFilter(this);
    // The application-wide filter sees key presses in every window, the contract editor included,
    // so typing anywhere holds the updates back.
    qApp->installEventFilter(this);
}

void LiveUpdates::start()
{
    try {
        m_watcher.start(m_main.dm().ADOConnection());
    } catch (const PctError &) {
        // A register that cannot be watched (one the user declined to
        // upgrade) is shown as read at open, as before; Refresh still reads it.
        return;
    }
    // Applies the current minimised and typing state at once, so a register opened while the
    // window is minimised starts paused.
    updatePause();
}

void LiveUpdates::updatePause()
{
    // The timer stays active for typingPauseMs (1500 ms) after the latest key. It turns inactive
    // only once the keyboard has been still that long.
    m_watcher.setPaused(m_main.isMinimized() || m_typing->isActive());
}

bool LiveUpdates::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Restarting the single-shot timer moves the resume point to 1500 ms after this key.
        m_typing->start();
        // Only the first key of a burst has to pause the watcher. Later keys find it paused
        // already and only restart the timer.
        if (!m_watcher.isPaused())
            updatePause();
    } else if (watched == &m_main && event->type() == QEvent::WindowStateChange) {
        // Told before the window's state is final: looked at once the event is handled.
        QTimer::singleShot(0, this, &LiveUpdates::updatePause);
    }
    // Events are never swallowed here; the base filter passes them on.
    return QObject::eventFilter(watched, event);
}

QString LiveUpdates::updatedMessage(int contracts)
{
    return contracts == 1 ? tr("Updated: 1 contract changed by others")
                          : tr("Updated: %1 contracts changed by others").arg(contracts);
}

void LiveUpdates::apply(const QList<RecordChange> &changes)
{
    QList<int> contracts;
    bool parties = false, administrators = false;
    for (const RecordChange &change : changes) {
        if (change.table == HistoryTable::contracts) {
            contracts << change.recordId;
            // The editor hears about its contract before the isOpen test below, so it is told even
            // when nothing else is updated.
            if (m_editor.isVisible() && m_editor.ContractID() == change.recordId)
                m_editor.ShowChangedBy(change.userName, change.changedAt,
                                       change.action == HistoryAction::remove);
        } else if (change.table == HistoryTable::parties) {
            parties = true;
        } else if (change.table == HistoryTable::administrators) {
            administrators = parties = true;
        }
    }
    // Changes that arrive after the register closed update neither the grid nor the party list.
    if (!m_main.dm().isOpen())
        return;
    ContractsPage &page = m_main.contracts();
    ContractGrid *grid = page.grid();
    if (!contracts.isEmpty() || administrators) {
        // The reread runs inside keepViewState, so selection, scrolling and folds survive it.
        grid->keepViewState([&] {
            // An administrator's new name shows in every contract of theirs.
            if (administrators || contracts.size() > fullReadAbove) {
                // For example, 201 changed contract entries exceed fullReadAbove (200) and cost
                // one full read instead of 201 single reloads. A changed administrator forces the
                // full read even with no contract id at all.
                page.RefreshContracts();
                return;
            }
            for (const int id : std::as_const(contracts))
                grid->model()->reloadContract(m_main.dm().ADOConnection(), m_main.services().clock, id);
        });
        // Marks are set after the reread, so they land on the rows as they now stand. When only
        // administrators changed, the list is empty and nothing is marked.
        grid->markChanged(contracts);
    }
    if (!contracts.isEmpty())
        m_main.showStatusMessage(updatedMessage(int(contracts.size())));
    if (parties)
        m_parties.RefreshParties();
}
