#pragma once

#include "core/contracts/ContractRecord.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class Clock;
class ContractPartyDialogs;
class Dialogs;
class ErrorReporter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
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
// party links and linked files. Long-lived; every opening assigns ContractID,
// which reloads everything, then shows the window modally.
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
    int AdministratorID() const { return m_administratorId; }
    void setAdministratorID(int id);

    // The grid's and the main window's list menus: the window's background
    // and the administrator drop-down borrow them, without New, View/Edit and
    // Delete while the editor is open.
    void setBorrowedMenus(QMenu *gridMenu, QMenu *listMenu);
    void setPartyDialogs(ContractPartyDialogs *dialogs) { m_partyDialogs = dialogs; }

    void LoadContract();
    void ResetEditor();
    // Raises the error when the save stops (see ContractRecord.h).
    void SaveContract();
    void ApplyAccessRights(quint8 code);
    void ShowStatus(ContractStatus status);
    int statusPicture() const { return m_picture; }
    void NavButtonClick(int tag);
    int currentPage() const;

    // The record as the fields hold it now.
    ContractRecord currentRecord() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGeneral();
    QWidget *buildDates();
    QWidget *buildNavigation();
    QWidget *buildAdminPage();
    QWidget *buildPartyPage(PartyLinkType type);
    QWidget *buildFilesPage();
    QWidget *headingBar(const QString &title, const QIcon &icon, const QString &objectName);
    QWidget *pageBody(QWidget *content);
    QLineEdit *dateField(const QString &name, const QString &pickerName, QToolButton **picker);
    void pickDate(QLineEdit *field, QToolButton *picker, bool commencement);
    void applyTheme();
    void showBorrowedEntries(bool shown);
    void addCopyMenu(QWidget *field, bool paste);

    bool FormClose(); // true when the window may close
    void edtChange();
    void edtCommenceDateChange();
    void proposeTermination();
    bool CheckDate(QLineEdit *field);
    void showSavedRecord(const ContractRecord &record);
    bool canChange() const;
    QDate today() const;

    void FillCategories();
    void FillAdministrators();
    void ShowAdministratorDetails();
    void ClearAdministratorDetails();
    void cbAdministratorSelect(int index);
    void AdminAddBtnClick();
    void AdminEditButtonXClick();

    struct PartyPage
    {
        QTreeWidget *list = nullptr;
        QPushButton *add = nullptr;
        QPushButton *remove = nullptr;
        QPushButton *edit = nullptr;
        QList<QLineEdit *> lines; // Name, Contact, Email, Phone, Mobile, FAX
        QPlainTextEdit *address = nullptr;
        QPlainTextEdit *notes = nullptr;
    };
    PartyPage &page(PartyLinkType type) { return type == PartyLinkType::Local ? m_party1 : m_party2; }
    void LoadPartyLinks(PartyLinkType type, const QList<LinkedParty> &parties);
    void RefreshPartyButtons(PartyLinkType type);
    void ShowPartyDetails(int partyId, PartyLinkType type);
    void ClearPartyDetails(PartyLinkType type);
    void LinkPartyClick(PartyLinkType type);
    void UnlinkPartyClick(PartyLinkType type);
    void EditPartyClick(PartyLinkType type);
    QList<LinkedParty> partyEntries(PartyLinkType type) const;

    void LoadLinkedFiles(const QList<LinkedFile> &files);
    void appendFile(const QString &path);
    void RefreshFileIcons();
    void menFileViewClick();
    void menFileAddClick();
    void menFileDeleteClick();

    template <class F> auto guarded(F body);

    TfrmDataModule &m_dm;
    Dialogs &m_dialogs;
    Shell &m_shell;
    ErrorReporter &m_errors;
    Clock &m_clock;
    ContractPartyDialogs *m_partyDialogs;
    std::function<void(int)> m_showHelp;
    std::function<QColor()> m_headingColor;
    QPointer<QWidget> m_mainWindow;
    QPointer<QMenu> m_gridMenu;
    QPointer<QMenu> m_listMenu;

    int m_contractId = -1;
    int m_administratorId = NoAdministrator;
    bool m_dirty = false;
    bool m_dataChanged = false;
    bool m_closing = false;
    bool m_checkingDate = false;
    int m_picture = 0;
    quint8 m_rights = 255;

    QLabel *m_statusLabel = nullptr;
    QLabel *m_imgStatus = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_serial = nullptr;
    QComboBox *m_categories = nullptr;
    QSpinBox *m_qty = nullptr;
    QLineEdit *m_id = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QLineEdit *m_commence = nullptr;
    QLineEdit *m_expire = nullptr;
    QToolButton *m_dtpCommence = nullptr;
    QToolButton *m_dtpExpire = nullptr;
    QCheckBox *m_reminder = nullptr;
    QSpinBox *m_reminderDays = nullptr;
    QList<TovHeadingPanel *> m_navButtons;
    QStackedWidget *m_pages = nullptr;
    QList<QWidget *> m_headings;
    QList<TovHeadingPanel *> m_bodies;
    QComboBox *m_administrator = nullptr;
    QPushButton *m_adminEdit = nullptr;
    QPushButton *m_adminNew = nullptr;
    QLineEdit *m_adminPhone = nullptr;
    QLineEdit *m_adminMob = nullptr;
    QLineEdit *m_adminFax = nullptr;
    QLineEdit *m_adminEmail = nullptr;
    QPlainTextEdit *m_adminAddress = nullptr;
    QPlainTextEdit *m_adminNotes = nullptr;
    PartyPage m_party1;
    PartyPage m_party2;
    QTreeWidget *m_files = nullptr;
    QPushButton *m_fileView = nullptr;
    QPushButton *m_fileLink = nullptr;
    QPushButton *m_fileUnlink = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_menFileOpen = nullptr;
    QAction *m_menFileAdd = nullptr;
    QAction *m_menFileDelete = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    QList<QWidget *> m_readOnlyPanels;
};
