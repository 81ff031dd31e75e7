#pragma once

#include "core/contracts/ContractRecord.h"
#include "gui/contracts/editor/EditPage.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class Clock;
class ContractPartyDialogs;
class Dialogs;
class EditAdministratorPage;
class EditDatesPage;
class EditGeneralPage;
class EditPartiesPage;
class EditFilesPage;
class ErrorReporter;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class Shell;
class TfrmDataModule;
class TovHeadingPanel;

// What the editor is handed besides the data module.
struct ContractEditorServices
{
    Dialogs &dialogs;
    Shell &shell;
    ErrorReporter &errors;
    Clock &clock;
    ContractPartyDialogs *partyDialogs = nullptr;
    std::function<void(int)> showHelp;    // the main window's help at a context
    std::function<QColor()> headingColor; // the preferences' heading colour
};

// The contract editor: one contract's details, dates, reminder, administrator,
// party links and linked files, each on a page of its own (editor/Edit*Page).
// The dialog loads the pages, navigates between them, saves and closes.
// Long-lived; every opening assigns ContractID, which reloads everything, then
// shows the window modally.
class TfrmEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmEdit(QWidget *mainWindow, TfrmDataModule &dataModule, const ContractEditorServices &services);
    ~TfrmEdit() override;

    int ContractID() const { return m_contractId; }
    void setContractID(int id); // runs LoadContract
    bool DataChanged() const { return m_dataChanged; }
    bool Dirty() const { return m_dirty; }
    void setDirty(bool dirty);
    int AdministratorID() const;
    void setAdministratorID(int id);

    // The grid's and the main window's list menus: the window's background
    // and the administrator drop-down borrow them, without New, View/Edit and
    // Delete while the editor is open.
    void setBorrowedMenus(QMenu *gridMenu, QMenu *listMenu);
    void setPartyDialogs(ContractPartyDialogs *dialogs) { m_ctx.partyDialogs = dialogs; }

    void LoadContract();
    void ResetEditor();
    // Raises the error when the save stops (see ContractRecord.h); false when
    // the user chose not to save a termination before the commencement.
    bool SaveContract();
    void ApplyAccessRights(quint8 code);
    void ShowStatus(ContractStatus status);
    int statusPicture() const;
    void NavButtonClick(int tag);
    int currentPage() const;

    // Another user changed (or deleted) the contract shown: a bar beside Save
    // says who and when, with Reload; the fields keep what the user typed
    // until Reload is clicked. Loading the contract hides it.
    void ShowChangedBy(const QString &userName, const QDateTime &when, bool deleted = false);
    bool changedByShown() const;
    QString changedByText() const;

    // The record as the fields hold it now.
    ContractRecord currentRecord() const;

    // The window's height for a screen with this much room: the whole window
    // when it fits, else lower with the pages scrolling above Save and Close.
    void fitToHeight(int available);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

signals:
    // A contract was saved from this editor (by the user at the window).
    void contractSaved(int contractId);

private:
    QWidget *buildNavigation();
    QWidget *buildChangedByBar();
    void fitToScreen();
    void applyTheme();
    void updateTitle();
    void showBorrowedEntries(bool shown);
    bool FormClose(); // true when the window may close
    void showSavedRecord(const ContractRecord &record);
    // A save another user's changes stopped: the user decides; true when saved.
    bool resolveConflict(const RecordConflict &conflict, ContractRecord &record);
    void showMerged(const ContractRecord &record);
    void validateRecord(const ContractRecord &record);
    void focusField(ContractField field);

    EditContext m_ctx;
    std::function<void(int)> m_showHelp;
    std::function<QColor()> m_headingColor;
    QPointer<QWidget> m_mainWindow;
    QPointer<QMenu> m_gridMenu;

    int m_contractId = -1;
    // The record as loaded or last saved: what the save's conflict check
    // compares the stored record with.
    ContractRecord m_loaded;
    bool m_dirty = false;
    bool m_dataChanged = false;
    bool m_closing = false;
    bool m_loading = false; // fields filled by the program, not typed

    EditGeneralPage *m_general = nullptr;
    EditDatesPage *m_dates = nullptr;
    EditAdministratorPage *m_admin = nullptr;
    EditPartiesPage *m_localParties = nullptr;
    EditPartiesPage *m_otherParties = nullptr;
    EditFilesPage *m_files = nullptr;
    QList<EditPage *> m_allPages;          // every page, the order they load in
    QList<TovHeadingPanel *> m_navButtons; // one per page of m_pages
    QStackedWidget *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    QFrame *m_changedBy = nullptr;
    QLabel *m_lblChangedBy = nullptr;
    QPushButton *m_btnReloadChanged = nullptr;
};
