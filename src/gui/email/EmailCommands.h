#pragma once

#include <QObject>

class Dialogs;
class ErrorReporter;
class QMenu;
class TfrmDataModule;
class TfrmMain;
class TfrmSettings;
class TfrmToolsModule;

// The main window's e-mail and settings commands: the Settings command, the
// Generate Email menus filled from the template list, and generating the
// mails of a template for the selected contract.
class EmailCommands : public QObject
{
    Q_OBJECT
public:
    EmailCommands(TfrmMain &main, TfrmSettings &settings, TfrmToolsModule &tools, TfrmDataModule &dataModule,
                  Dialogs &dialogs, ErrorReporter &errors);

    // The settings dialog, modal; the menus are rebuilt however it was closed.
    void ShowSettings();
    // Reloads the template list and rebuilds the Generate Email menus from it.
    void FillEmailMenu();
    // The template's mails for the selected contract; nothing without one.
    void GenerateEmail(int templateID);

private:
    QMenu *ribbonMenu() const;
    QMenu *gridMenu() const;
    QMenu *listMenu() const;

    TfrmMain &m_main;
    TfrmSettings &m_settings;
    TfrmToolsModule &m_tools;
    TfrmDataModule &m_dm;
    Dialogs &m_dialogs;
    ErrorReporter &m_errors;
};
