#pragma once

#include <QWidget>

// The "Access Control" page of the settings dialog. It shows nothing yet: the
// access-control list, its switches and the user picker come in here.
class AccessControlPage : public QWidget
{
    Q_OBJECT
public:
    explicit AccessControlPage(QWidget *parent = nullptr);

    // Refills the page when the dialog is shown.
    void ShowAccessPage();
    // Enables the page's panels for the rights code (3: all, 1 and 2: none).
    void ApplyAccessRights(quint8 code);
};
