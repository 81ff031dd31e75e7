#pragma once

#include "core/import/ContractImport.h"

#include <QWizard>

class Connection;
class Dialogs;
class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TPCTSettings;
class UserRegistry;

// File → "Import Contracts…": the file with its sheet or encoding, the
// mapping with the first rows as they would be stored beside it, every
// row's problems, and the confirmation. Finishing runs the import with a
// progress window whose Cancel undoes it. The choices are kept for the next
// import.
class ImportWizard : public QWizard
{
    Q_OBJECT
public:
    enum PageId
    {
        SourcePage,
        MappingPage,
        ProblemsPage,
        ConfirmPage
    };

    ImportWizard(QWidget *parent, Connection &connection, const TPCTSettings &settings,
                 UserRegistry &registry, Dialogs &dialogs, Prompter &prompter);

    // The contracts the import added (empty until it ran).
    const QList<int> &importedIds() const { return m_importedIds; }

    // Reads the first rows of the file with the page's choices; false (with
    // the reason on the page) when it cannot be read.
    bool readSource();
    // Plans the first rows again with the mapping and options shown, and
    // fills the preview.
    void replan();
    // Reads the whole file and plans every row: the counts and problems of
    // the dry run (a file that cannot be read through is one problem).
    void dryRun();

    void accept() override;

private:
    QWizardPage *buildSourcePage();
    QWizardPage *buildMappingPage();
    QWizardPage *buildProblemsPage();
    QWizardPage *buildConfirmPage();
    void browse();
    void fillMapping();
    void fillPreview(const ImportPlan &preview);
    void fillProblems();
    ImportOptions options() const;
    void saveChoices() const;

    Connection &m_connection;
    const TPCTSettings &m_settings;
    UserRegistry &m_registry;
    Dialogs &m_dialogs;
    Prompter &m_prompter;

    ImportSourceOptions sourceOptions() const;

    SourceTable m_head;  // the first rows, for the preview
    SourceTable m_table; // every row, read for the dry run
    QString m_readKey;   // the file and choices m_head was read with
    ImportPlan m_plan;   // the dry run's
    QList<int> m_importedIds;
    QStringList m_savedChoices;

    QLineEdit *m_edtFile = nullptr;
    QComboBox *m_cmbSheet = nullptr;
    QComboBox *m_cmbEncoding = nullptr;
    QComboBox *m_cmbSeparator = nullptr;
    QLabel *m_lblSourceError = nullptr;
    QLabel *m_lblSourceInfo = nullptr;
    QTableWidget *m_tblMapping = nullptr;
    QTableWidget *m_tblPreview = nullptr;
    QComboBox *m_cmbDateOrder = nullptr;
    QComboBox *m_cmbDuplicates = nullptr;
    QLineEdit *m_edtPartySeparator = nullptr;
    QCheckBox *m_chkCreate = nullptr;
    QLabel *m_lblCounts = nullptr;
    QTableWidget *m_tblProblems = nullptr;
    QLabel *m_lblConfirm = nullptr;
    bool m_filling = false;
};
