#pragma once

#include <QObject>

class TfrmMain;

// The Help tab and the Help menu: the manual, the licence and change log,
// the maker's web pages, the support mail and the about box. A link that no
// program opens is shown in a message the user can copy from.
class HelpCommands : public QObject
{
    Q_OBJECT
public:
    explicit HelpCommands(TfrmMain &shell);

    void ShowHelp(int context);
    // The page of the help manual for a context.
    QString helpUrl(int context) const;
    void ShowAbout();
    void SendSupportRequest();

private:
    void open(const QString &target, const QString &shown);
    void openDocument(const QString &fileName);

    TfrmMain &m_shell;
};
