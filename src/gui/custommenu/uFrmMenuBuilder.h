#pragma once

#include "core/custommenu/MenuConstants.h"
#include "core/custommenu/MenuDocument.h"
#include "core/custommenu/MenuRun.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <functional>

class Dialogs;
class ErrorReporter;
class QAction;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class Shell;
class TdmSettings;

// Attached to each entry BuildCustomMenu puts into a host menu: the entry's
// data as it was when the menu was built and the expansion to run it with.
// Owned by the host entry, so it goes when the next build removes the entry.
class TMenuAction : public QObject
{
    Q_OBJECT
public:
    TMenuAction(QObject *owner, TMenuItemRec item, MenuExpansion expansion)
        : QObject(owner), m_item(std::move(item)), m_expansion(std::move(expansion))
    {
    }
    const TMenuItemRec &item() const { return m_item; }
    const MenuExpansion &expansion() const { return m_expansion; }

private:
    TMenuItemRec m_item;
    MenuExpansion m_expansion;
};

// The menu builder: edits one named menu of the user's and turns it into
// entries of host menus, which run their action when clicked.
class TfrmMenuBuilder : public QDialog
{
    Q_OBJECT
public:
    // Creates the user's menus folder when missing.
    TfrmMenuBuilder(QWidget *owner, TdmSettings &settings, Dialogs &dialogs, Shell &shell,
                    ErrorReporter &errors);

    // Loads the named menu, dropping anything not saved. A file that cannot
    // be read gives an empty menu and one warning; it is left as it is.
    void setMenuName(const QString &name);
    QString MenuName() const { return m_menuName; }
    QString MenuFile() const { return m_menuFile; }
    // The picture list for entries; kept for the (hidden) image picker.
    void setImages(const QList<QIcon> &images) { m_images = images; }
    // Opens the help at a topic (F1 and Help).
    void setHelpHandler(std::function<void(int)> handler) { m_help = std::move(handler); }

    // Centres over the owner and shows modally; the dialog result.
    int ShowForm(QWidget *owner);
    // The entries of the menu into the host: earlier custom entries go, the
    // host's fixed entries stay.
    void BuildCustomMenu(QMenu *host, const MenuExpansion &expansion);
    // Runs an entry as a click does; failures are shown here.
    void RunMenuItem(const TMenuItemRec &item, const MenuExpansion &expansion);

    const MenuDocument &document() const { return m_document; }
    bool ItemChanged() const { return m_itemChanged; }

    // The small picture of a file for menus: its type's icon from the
    // desktop's theme, or the generic file picture.
    QIcon fileIcon(const QString &fileName);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void reload(bool warn);
    void ClearDetails();
    void ShowItem();
    void CommitItem();
    void setDetailsEnabled(bool on);
    void markChanged();
    int selectedIndex() const;

    void lbMenuItemsRowChanged(int row);
    void btnNewItemClick();
    void btnDeleteItemClick();
    void moveSelected(int step);
    void rbSpacerClick();
    void rbActionClick();
    void btnBrowseFileClick();
    void btnBrowseDirectoryClick();
    void btnDiscardChangesClick();
    void btnOKClick();

    TdmSettings &m_settings;
    Dialogs &m_dialogs;
    Shell &m_shell;
    ErrorReporter &m_errors;
    std::function<void(int)> m_help;
    QList<QIcon> m_images;

    QString m_menuName;
    QString m_menuFile;
    MenuDocument m_document;
    bool m_fileUnread = false; // the menu file could not be read: OK keeps a copy first
    bool m_itemChanged = false;
    bool m_filling = false;
    // The entry whose details the fields show; edits belong to it.
    int m_shown = -1;
    QHash<QString, QIcon> m_typeIcons;
    QHash<QString, QIcon> m_pathIcons;
    QIcon m_genericIcon;

    QLabel *m_header = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_btnNewItem = nullptr;
    QPushButton *m_btnDeleteItem = nullptr;
    QPushButton *m_btnMoveUp = nullptr;
    QPushButton *m_btnMoveDown = nullptr;
    QRadioButton *m_rbSpacer = nullptr;
    QRadioButton *m_rbAction = nullptr;
    QLabel *m_lbDisplayName = nullptr;
    QLineEdit *m_edtDisplayName = nullptr;
    QLabel *m_lbAction = nullptr;
    QComboBox *m_cbAction = nullptr;
    QLabel *m_lbFile = nullptr;
    QLineEdit *m_edtFile = nullptr;
    QToolButton *m_btnBrowseFile = nullptr;
    QLabel *m_lbParameters = nullptr;
    QLineEdit *m_edtParameters = nullptr;
    QLabel *m_lbDirectory = nullptr;
    QLineEdit *m_edtDirectory = nullptr;
    QToolButton *m_btnBrowseDirectory = nullptr;
    QLabel *m_lbImage = nullptr;
    QComboBox *m_cbImage = nullptr;
    QPushButton *m_btnDiscardChanges = nullptr;
    QPlainTextEdit *m_memNotes = nullptr;
    QAction *m_menHelp = nullptr;
};
