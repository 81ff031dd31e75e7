#pragma once

#include "core/custommenu/MenuConstants.h"

#include <QIcon>
#include <QList>
#include <QObject>

class ErrorReporter;
class QAction;
class QMenu;
class TfrmMain;
class TfrmMenuBuilder;

// The main window's custom menu: "Custom Menu" in the menu bar, in the grid's
// and the list's context menus (each led by "Menu Buider"), "Menu Builder" in
// the Debug menu, and the ribbon's "Custom Menu" button with its pop-up.
class CustomMenuCommands : public QObject
{
    Q_OBJECT
public:
    static QString menuName() { return QStringLiteral("CustomMenu"); }

    CustomMenuCommands(TfrmMain &main, TfrmMenuBuilder &builder, ErrorReporter &errors);

    // The custom entries of the three host menus, from the menu file (first activation).
    void LoadAndBuild();
    // The builder over the main window, then the host menus again (after OK and Cancel alike).
    void MenuBuilderClick();
    // The pop-up, rebuilt, at the mouse pointer.
    void btnCustomMenuClick();

    QList<QMenu *> hostMenus() const { return {m_men1, m_men2, m_men3}; }
    QMenu *popupMenu() const { return m_menTest; }
    // The picture list handed to the builder.
    static QList<QIcon> CustomImages16();

private:
    void BuildCustomMenus();
    QAction *builderEntry(QMenu *menu, const QString &caption, const QString &objectName);

    TfrmMain &m_main;
    TfrmMenuBuilder &m_builder;
    ErrorReporter &m_errors;
    // The menus run their entries with the four constants filled in.
    MenuExpansion m_expansion;
    QMenu *m_men1 = nullptr;
    QMenu *m_men2 = nullptr;
    QMenu *m_men3 = nullptr;
    QMenu *m_menTest = nullptr;
};
