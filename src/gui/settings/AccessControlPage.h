#pragma once

#include "core/access/AccessList.h"

#include <QWidget>

class Dialogs;
class ErrorReporter;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TfrmAddUser;
class TfrmDataModule;

// The "Access Control" page of the settings dialog: access control on or off,
// the access-control list with each user's rights, and the users picked from
// the directory. Every change is written to the register at once.
class AccessControlPage : public QWidget
{
    Q_OBJECT
public:
    // The list view's columns.
    enum Column
    {
        DomainColumn,
        UserNameColumn,
        AccessColumn,
        SidColumn
    };

    AccessControlPage(TfrmDataModule &dataModule, Dialogs &dialogs, ErrorReporter &errors,
                      QWidget *parent = nullptr);

    // The picker Add User shows; created after the settings dialog.
    void setUserPicker(TfrmAddUser *picker) { m_picker = picker; }

    // Reloads the list from the register and refills the page.
    void ShowAccessPage();
    void ShowAccessState(bool on);
    // Enables the page's panels for the rights code (3: all, 1 and 2: none).
    void ApplyAccessRights(quint8 code);

    void AddUsers();
    void RemoveUser();
    void TurnOn();
    void TurnOff();

    // The list as the page shows it.
    const AccessList &accessList() const { return m_list; }
    QTreeWidget *lvAccess() const { return m_view; }

signals:
    // The footer's Access Rights value, shown with every refill.
    void accessRightsNameShown(const QString &name);

private:
    void rowSelected();
    void rightsClicked();
    QTreeWidgetItem *addRow(const QString &domain, const QString &userName, int code, const QString &sid);
    static void showRights(QTreeWidgetItem *row, int code);
    QTreeWidgetItem *selectedRow() const;

    TfrmDataModule &m_dm;
    Dialogs &m_dialogs;
    ErrorReporter &m_errors;
    TfrmAddUser *m_picker = nullptr;
    AccessList m_list;
    bool m_selecting = false;

    QWidget *m_topPanel;
    QLabel *m_imgOn;
    QLabel *m_imgOff;
    QLabel *m_lblOn;
    QLabel *m_lblOff;
    QPushButton *m_btnTurnOn;
    QPushButton *m_btnTurnOff;
    QTreeWidget *m_view;
    QGroupBox *m_rights;
    QRadioButton *m_rbRead;
    QRadioButton *m_rbChange;
    QRadioButton *m_rbSuperUser;
    QWidget *m_bottomPanel;
    QPushButton *m_btnAddUser;
    QPushButton *m_btnRemoveUser;
};
