#pragma once

#include <QDialog>
#include <QStringList>

class Dialogs;
class Directory;
class QComboBox;
class QPushButton;
class QStringListModel;
class QTreeView;

// The user picker: the users of a directory domain for multiple selection.
// Created once at start-up; its lists are refilled every time it is shown.
class TfrmAddUser : public QDialog
{
    Q_OBJECT
public:
    TfrmAddUser(QWidget *owner, Directory &directory, Dialogs &dialogs);

    // Centres the picker over `over` and shows it modally; true when closed with OK.
    bool ShowUserPicker(QWidget *over);

    // Fills the domain box and the users of the directory's current domain.
    void FillPicker();
    // Refills the user list for the domain box's text.
    void LoadDomainUsers();

    QString domainText() const;
    // The selected user names, in list order.
    QStringList selectedUsers() const;

    QComboBox *cbDomain() const { return m_domain; }
    QTreeView *lvUsers() const { return m_users; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A typed domain is loaded when the typing is done, so a half-typed name
    // raises no warning on every key.
    void domainEdited();

    Directory &m_directory;
    Dialogs &m_dialogs;
    QComboBox *m_domain;
    QTreeView *m_users;
    QStringListModel *m_names;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QString m_loadedDomain;
};
