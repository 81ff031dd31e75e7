#pragma once

#include "core/reminders/Attention.h"

#include <QDate>
#include <QDockWidget>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class DesktopNotifier;
class QAction;
class QCheckBox;
class QLabel;
class QTimer;
class QToolButton;
class QTreeWidget;
class TfrmMain;

// The Needs Attention panel beside the grid: the contracts in their reminder
// window that the user administers (all of them when the user administers
// none), with Open, Snooze and Handled. Marks go through the core, which
// checks the rights; the buttons only mirror them. While a register is open
// it looks again on a timer and tells the desktop about contracts that have
// entered Review since.
class AttentionPanel : public QDockWidget
{
    Q_OBJECT
public:
    explicit AttentionPanel(TfrmMain &shell);

    // Notes go here; none: no desktop notifications. Taken over as a child.
    void setNotifier(DesktopNotifier *notifier);
    // Asks for the day a snooze lasts until; by default (and when given
    // none) a calendar dialog.
    using DateAsker = std::function<std::optional<QDate>(QWidget *parent, const QDate &proposed)>;
    void setDateAsker(DateAsker asker);

    // The user's rights on the register: marking needs Change or Super-User.
    void ApplyAccessRights(quint8 code);

    // Reads the list again and notifies about contracts new to Review.
    void checkNow();

    const AttentionList &list() const { return m_list; }
    QTreeWidget *view() const { return m_view; }
    QTimer *timer() const { return m_timer; }
    // The preference: shown when a register with due contracts opens.
    QAction *showOnOpening() const { return m_actShowOnOpening; }

    // Minutes between two looks while a register is open.
    static constexpr int checkMinutes = 5;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void registerOpened();
    void registerClosed();
    void reload();
    void fill();
    void updateButtons();
    int selectedContract() const;
    const AttentionItem *selectedItem() const;
    void open(int contractId);
    void mark(bool handled, const QDateTime &until);
    void snoozeDays(int days);
    void snoozeMonth();
    void snoozeToDate();
    AttentionUser currentUser() const;
    QString userName() const;
    qint64 now() const;

    TfrmMain &m_shell;
    AttentionList m_list;
    bool m_canChange = false;
    QSet<int> m_seen; // contracts already listed, so told about no more
    QPointer<DesktopNotifier> m_notifier;
    DateAsker m_askDate;

    QLabel *m_lblSummary = nullptr;
    QTreeWidget *m_view = nullptr;
    QCheckBox *m_chkShowMarked = nullptr;
    QToolButton *m_btnOpen = nullptr;
    QToolButton *m_btnSnooze = nullptr;
    QToolButton *m_btnHandled = nullptr;
    QToolButton *m_btnClear = nullptr;
    QAction *m_actShowOnOpening = nullptr;
    QTimer *m_timer = nullptr;
};
