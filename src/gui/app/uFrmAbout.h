#pragma once

#include "core/platform/SystemInfo.h"

#include <QDialog>

class QListWidget;
class QLabel;
class TfrmToolsModule;

// The about box: name, tag line, picture, the details list and a link to the
// change log.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    TfrmAbout(QWidget *owner, TfrmToolsModule &tools, QString appDir, QString appVersion, SystemInfo system);

    // Centres over the owner, refills the details and shows the box modally.
    void ShowAbout(QWidget *owner, double dbVersion);
    // The parts of ShowAbout before the box shows.
    void PlaceOver(QWidget *owner);
    void FillDetails(double dbVersion);

    QListWidget *lbDetails() const { return m_details; }

protected:
    void changeEvent(QEvent *event) override;

private:
    TfrmToolsModule &m_tools;
    QString m_appDir;
    QString m_appVersion;
    SystemInfo m_system;
    QListWidget *m_details;
    QLabel *m_changeLog = nullptr;
};
