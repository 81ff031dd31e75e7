#pragma once

#include "core/email/EmailTemplates.h"

#include <QList>
#include <QWidget>

class Connection;
class Dialogs;
class ErrorReporter;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The "Email Templates" page of the settings dialog: the template list, one
// template shown for editing, and the variable menu of subject and body.
class EmailTemplatesPage : public QWidget
{
    Q_OBJECT
public:
    EmailTemplatesPage(Connection &connection, Dialogs &dialogs, ErrorReporter &errors,
                       QWidget *parent = nullptr);

    // Reloads the list and shows the template selected before, or the first.
    void LoadTemplateList();
    void ShowTemplate(int id);
    void ClearTemplateEditor();
    // Saves what the page shows (the dialog's OK and the Save Template button).
    void SaveCurrentTemplate();
    // False when nothing was written: blank name or declined confirmation.
    bool SaveTemplate(int id, const QString &name, int mailToParty, const QString &body,
                      const QString &subject);
    void DeleteTemplate(const QString &name);
    void VariableMenClick(QAction *entry);
    void NewTemplateClick();

    // The list as last loaded: what the Generate Email menus show.
    const QList<TemplateListEntry> &templateList() const { return m_list; }

    // Whether what the page shows differs from the template stored in the
    // register; a new template counts once it has a name or a text.
    bool TemplateChanged() const;
    QString nameText() const;
    // Subject and body as the register stores them (line breaks as CR LF).
    QString subjectText() const;
    QString bodyText() const;

    void setEditable(bool editable);

    QComboBox *cbTemplateName() const { return m_name; }
    QComboBox *cbMailTo() const { return m_mailTo; }
    QLineEdit *edtSubject() const { return m_subject; }
    QPlainTextEdit *memBody() const { return m_body; }
    QMenu *variableMenu() const { return m_variables; }
    QToolButton *btnNewTemplate() const { return m_btnNew; }
    QToolButton *btnDeleteTemplate() const { return m_btnDelete; }
    QToolButton *btnSaveTemplate() const { return m_btnSave; }

private:
    void setNamePickOnly(bool pickOnly);
    void selectMailTo(int code);
    int selectedId() const;
    int selectedMailTo() const;

    Connection &m_connection;
    Dialogs &m_dialogs;
    ErrorReporter &m_errors;
    QList<TemplateListEntry> m_list;
    // The template as shown: what the save's conflict check compares with.
    StoredTemplate m_shown;

    QToolButton *m_btnNew;
    QToolButton *m_btnDelete;
    QToolButton *m_btnSave;
    QComboBox *m_name;
    QComboBox *m_mailTo;
    QLineEdit *m_subject;
    QPlainTextEdit *m_body;
    QMenu *m_variables;
};
