#pragma once

#include "gui/contracts/editor/EditPage.h"

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;

// Linked Files: the files linked to the contract, opened on the desktop,
// added through a file dialog, removed after a question.
class EditFilesPage : public EditPage
{
    Q_OBJECT
public:
    EditFilesPage(EditContext &context, QWidget *parent);

    void load(const ContractRecord &record) override;
    void collect(ContractRecord &record) const override;
    void setWritable(bool writable) override;

private:
    void appendFile(const QString &path);
    void linkFiles(const QStringList &paths);
    void RefreshFileIcons();
    void menFileViewClick();
    void menFileAddClick();
    void menFileDeleteClick();

    QTreeWidget *m_files = nullptr;
    QPushButton *m_fileView = nullptr;
    QPushButton *m_fileLink = nullptr;
    QPushButton *m_fileUnlink = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_menFileOpen = nullptr;
    QAction *m_menFileAdd = nullptr;
    QAction *m_menFileDelete = nullptr;
};
