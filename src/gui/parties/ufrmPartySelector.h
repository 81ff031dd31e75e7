#pragma once

#include "core/parties/PartyTypes.h"

#include <QDialog>
#include <optional>

class Dialogs;
class ErrorReporter;
class HeadingBar;
class PartyListModel;
class QAction;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class TdmSettings;
class TfrmDataModule;
class TfrmPartyEdit;

// A party chosen in the picker.
struct SelectedParty
{
    QString name;
    int id = -1;
};

// The party selector: lists, searches, creates, edits and deletes parties.
// Opened as the party register from the main window, and as a picker from
// the contract editor's party pages. Long-lived, shown modally.
class TfrmPartySelector : public QDialog
{
    Q_OBJECT
public:
    enum class SearchLook
    {
        Standard,
        Found,
        NotFound
    };

    TfrmPartySelector(QWidget *owner, TfrmDataModule &dataModule, TfrmPartyEdit &partyEdit,
                      const TdmSettings &settings, Dialogs &dialogs, ErrorReporter &errors);

    // The register: every party of the list mode, double-click edits.
    void ShowPartyRegister(int listMode, QWidget *centreOver);
    // The picker (list mode 1 local, 2 other): the entry chosen with OK, if any.
    std::optional<SelectedParty> SelectParty(int listMode, QWidget *centreOver);

    void ApplyAccessRights(quint8 code);

    // The list and its commands.
    void FillPartyList(const QString &term = QString());
    void SearchParties(const QString &text);
    void ClearSearch();
    // Others changed parties: the list shown is read again with its search,
    // keeping the focused party and the scroll position. Hidden, nothing.
    void RefreshParties();
    void TakeSelection();
    void NewParty();
    void EditParty();
    void DeleteParty(int partyId);

    int ListMode() const { return m_listMode; }
    bool Picking() const { return m_picking; }
    SearchLook searchLook() const { return m_searchLook; }
    QTableView *partyList() const { return m_list; }
    PartyListModel *partyModel() const { return m_model; }
    QString title() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int showModal(int listMode, bool picking, QWidget *centreOver);
    void FormShow();
    void PartysLVDblClick();
    void setSearchLook(SearchLook look);
    // The entry selected in the list, nothing when none is.
    std::optional<PartyListEntry> selectedEntry() const;
    void markEntry(int partyId);
    void editWith(int id);
    QAction *command(const QString &caption, const QString &objectName, const QIcon &icon,
                     void (TfrmPartySelector::*handler)());

    TfrmDataModule &m_dm;
    TfrmPartyEdit &m_partyEdit;
    const TdmSettings &m_settings;
    Dialogs &m_dialogs;
    ErrorReporter &m_errors;

    int m_listMode = PartyListMode::All;
    bool m_picking = false;
    SearchLook m_searchLook = SearchLook::Standard;
    QString m_term; // the search the list was filled with

    QToolBar *m_toolBar;
    HeadingBar *m_heading;
    QTableView *m_list;
    PartyListModel *m_model;
    QLineEdit *m_searchEdit;
    QPushButton *m_btnOK;
    QPushButton *m_btnCancel;
    QAction *m_actEdit;
    QAction *m_actNew;
    QAction *m_actDelete;
    QAction *m_menEdit;
    QAction *m_menNew;
    QAction *m_menDelete;
};
