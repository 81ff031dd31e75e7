/*
 * A four-page wizard that reads a CSV file or an .xlsx workbook, maps its columns to contract
 * fields, dry-runs the whole import and then stores it. The source page's readSource reads at most
 * previewRows rows into m_head and rebuilds the mapping table. The mapping page replans its
 * preview from m_head on every change, and leaving it runs dryRun, which plans every row into
 * m_plan. The problems page stays incomplete until m_plan is ok, and accept stores m_table.
 * Choices persist in the user registry as heading=field entries plus "@name=value" options.
 */
#include "gui/import/ImportWizard.h"

#include "core/Error.h"
#include "core/db/PCTSettings.h"
#include "core/platform/Prompter.h"
#include "core/prefs/UserRegistry.h"
#include "gui/app/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The preview reads and shows at most this many rows; the mapping page's subtitle quotes the same
// number.
constexpr int previewRows = 100;

// A page whose checks the wizard gives as functions.
class Page : public QWizardPage
{
public:
    // Each hook is optional: when a hook is unset, showing the page does nothing, leaving it is
    // allowed and the page counts as complete.
    std::function<void()> onShow;
    std::function<bool()> onLeave;
    std::function<bool()> complete;

    void initializePage() override
    {
        if (onShow)
            onShow();
    }
    bool validatePage() override { return onLeave ? onLeave() : true; }
    bool isComplete() const override { return complete ? complete() : true; }
    // Emitting completeChanged makes the wizard ask isComplete again, so the Next and Finish
    // buttons follow the current state.
    void changed() { emit completeChanged(); }
};

QTableWidget *table(const QString &objectName, const QStringList &headings)
{
    // The table is created without a parent; the layout it is added to takes ownership.
    auto *t = new QTableWidget(0, int(headings.size()));
    t->setObjectName(objectName);
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void setCell(QTableWidget *t, int row, int column, const QString &text)
{
    t->setItem(row, column, new QTableWidgetItem(text));
}

QString partyNames(const QList<LinkedParty> &parties)
{
    QStringList names;
    for (const LinkedParty &p : parties)
        names << p.name;
    return names.join(QStringLiteral("; "));
}

// For the name "date-order", the entry "@date-order=2" gives "2". The first match wins, and a
// missing entry and an empty value both come back empty.
QString choiceValue(const QStringList &choices, const QString &name)
{
    const QString prefix = QLatin1Char('@') + name + QLatin1Char('=');
    for (const QString &c : choices)
        if (c.startsWith(prefix))
            return c.mid(prefix.size());
    return {};
}

} // namespace

// The saved choices are read once, before the pages are built, because buildMappingPage restores
// its controls from them. Fixed page IDs let fillProblems find the problems page later through
// page(ProblemsPage).
ImportWizard::ImportWizard(QWidget *parent, Connection &connection, const TPCTSettings &settings,
                           UserRegistry &registry, Dialogs &dialogs, Prompter &prompter)
    : QWizard(parent), m_connection(connection), m_settings(settings), m_registry(registry),
      m_dialogs(dialogs), m_prompter(prompter), m_savedChoices(registry.ReadImportChoices())
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(tr("Import Contracts"));
    setWizardStyle(QWizard::ClassicStyle);
    setPage(SourcePage, buildSourcePage());
    setPage(MappingPage, buildMappingPage());
    setPage(ProblemsPage, buildProblemsPage());
    setPage(ConfirmPage, buildConfirmPage());
    // The Finish button on the last page says "Import"; pressing it runs accept.
    setButtonText(QWizard::FinishButton, tr("Import"));
    resize(1000, 640);
}

QWizardPage *ImportWizard::buildSourcePage()
{
    auto *page = new Page;
    page->setObjectName(QStringLiteral("pageSource"));
    page->setTitle(tr("The file"));
    page->setSubTitle(
        tr("A CSV file or an Excel workbook (.xlsx) with one contract per row and a header row."));
    m_edtFile = new QLineEdit;
    m_edtFile->setObjectName(QStringLiteral("edtImportFile"));
    auto *browse = new QPushButton(tr("Browse…"));
    browse->setObjectName(QStringLiteral("btnBrowse"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_edtFile);
    fileRow->addWidget(browse);
    m_cmbSheet = new QComboBox;
    m_cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
    m_cmbEncoding = new QComboBox;
    m_cmbEncoding->setObjectName(QStringLiteral("cmbEncoding"));
    m_cmbEncoding->addItem(tr("Detect"), QString());
    m_cmbEncoding->addItem(QStringLiteral("UTF-8"), QStringLiteral("utf-8"));
    m_cmbEncoding->addItem(QStringLiteral("Windows-1252"), QStringLiteral("windows-1252"));
    m_cmbEncoding->addItem(QStringLiteral("ISO 8859-15"), QStringLiteral("iso-8859-15"));
    m_cmbSeparator = new QComboBox;
    m_cmbSeparator->setObjectName(QStringLiteral("cmbSeparator"));
    m_cmbSeparator->addItem(tr("Detect"), QString());
    m_cmbSeparator->addItem(tr("Comma ( , )"), QStringLiteral(","));
    m_cmbSeparator->addItem(tr("Semicolon ( ; )"), QStringLiteral(";"));
    m_cmbSeparator->addItem(tr("Tab"), QStringLiteral("\t"));
    m_lblSourceError = new QLabel;
    m_lblSourceError->setObjectName(QStringLiteral("lblSourceError"));
    m_lblSourceError->setWordWrap(true);
    m_lblSourceError->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto *form = new QFormLayout(page);
    form->addRow(tr("File:"), fileRow);
    form->addRow(tr("Sheet (.xlsx):"), m_cmbSheet);
    form->addRow(tr("Encoding (CSV):"), m_cmbEncoding);
    form->addRow(tr("Separator (CSV):"), m_cmbSeparator);
    form->addRow(m_lblSourceError);

    connect(browse, &QPushButton::clicked, this, [this] { this->browse(); });
    // A new path clears the sheet list and the error, so the next readSource fills in the new
    // file's sheet names.
    connect(m_edtFile, &QLineEdit::textChanged, page, [this, page] {
        m_cmbSheet->clear();
        m_lblSourceError->clear();
        page->changed();
    });
    // Next is enabled only while the path holds more than blanks.
    page->complete = [this] { return !m_edtFile->text().trimmed().isEmpty(); };
    // Leaving the page reads the file; when reading fails, the error shows and the user stays on
    // the page.
    page->onLeave = [this] { return readSource(); };
    return page;
}

void ImportWizard::browse()
{
    FileRequest request;
    request.caption = tr("Import Contracts");
    // The dialog starts in the folder of the typed path.
    request.folder = QFileInfo(m_edtFile->text()).absolutePath();
    request.filter = tr("Spreadsheets (*.xlsx *.csv *.txt);;All Files (*)");
    const QString file = m_dialogs.openFile(this, request);
    if (!file.isEmpty())
        m_edtFile->setText(file);
}

ImportSourceOptions ImportWizard::sourceOptions() const
{
    ImportSourceOptions source;
    source.sheet = m_cmbSheet->currentText();
    CsvSource::encodingFromName(m_cmbEncoding->currentData().toString(), &source.csv.encoding);
    const QString separator = m_cmbSeparator->currentData().toString();
    // An empty separator means Detect and leaves the default in source.csv. Only the first
    // character is used, and every offered separator is a single character.
    if (!separator.isEmpty())
        source.csv.separator = separator.at(0);
    return source;
}

bool ImportWizard::readSource()
{
    ImportSourceOptions source = sourceOptions();
    // Only the preview's rows are read here; dryRun reads the rest.
    source.maxRows = previewRows;
    const QString file = m_edtFile->text().trimmed();
    const QString encoding = m_cmbEncoding->currentData().toString();
    const QString separator = m_cmbSeparator->currentData().toString();
    // The inputs are joined with U+001F. An identical key returns at once, so going Back and then
    // Next with unchanged inputs keeps the user's mapping edits instead of guessing them again.
    const QString key = QStringList{file, source.sheet, encoding, separator}.join(QChar(0x1F));
    if (key == m_readKey)
        return true;
    try {
        // When reading throws, m_head and m_readKey keep their earlier values.
        m_head = ReadImportSource(file, source);
    } catch (const PctError &e) {
        m_lblSourceError->setText(e.message());
        return false;
    }
    // Any full table from an earlier dry run is dropped, so dryRun reads the newly chosen source
    // again.
    m_table = SourceTable();
    m_lblSourceError->clear();
    // Sheet names are filled only while the combo is empty, that is, on the first read after the
    // path changed. The current text is set to the sheet that was actually read.
    if (m_cmbSheet->count() == 0 && !m_head.sheetNames.isEmpty()) {
        const QSignalBlocker block(m_cmbSheet);
        m_cmbSheet->addItems(m_head.sheetNames);
        m_cmbSheet->setCurrentText(m_head.sheet);
    }
    const QString separatorName =
        m_head.separator == QLatin1Char('\t') ? tr("tab") : QString(m_head.separator);
    const int rows = int(m_head.rows.size());
    QString info =
        m_head.sheetNames.isEmpty()
            ? tr("%n row(s); read as %1, separated by %2", nullptr, rows).arg(m_head.encoding, separatorName)
            : tr("%n row(s) on the sheet \"%1\"", nullptr, rows).arg(m_head.sheet);
    // An incomplete head means the read stopped at previewRows, and the text then says that the
    // dry run reads every row.
    if (!m_head.complete)
        info = m_head.sheetNames.isEmpty()
                   ? tr("The first %n rows (read as %1, separated by %2); the dry run reads every row.",
                        nullptr, rows)
                         .arg(m_head.encoding, separatorName)
                   : tr("The first %n rows on the sheet \"%1\"; the dry run reads every row.", nullptr, rows)
                         .arg(m_head.sheet);
    m_lblSourceInfo->setText(info);
    // The key is recomputed with the sheet actually read, not the combo text. On a file's first
    // read the combo text was empty, but the combo now shows that sheet, so the next Next produces
    // the same key and skips the read.
    m_readKey = QStringList{file, m_head.sheet, encoding, separator}.join(QChar(0x1F));
    // Rebuilding the mapping replaces any column choices the user made for the previous read.
    fillMapping();
    return true;
}

QWizardPage *ImportWizard::buildMappingPage()
{
    auto *page = new Page;
    page->setObjectName(QStringLiteral("pageMapping"));
    page->setTitle(tr("The columns"));
    page->setSubTitle(
        tr("What each column of the file becomes. Beside it: the first %1 rows as they would be "
           "stored.")
            .arg(previewRows));
    m_lblSourceInfo = new QLabel;
    m_lblSourceInfo->setObjectName(QStringLiteral("lblSourceInfo"));
    m_tblMapping = table(QStringLiteral("tblMapping"), {tr("Column"), tr("Becomes")});
    m_cmbDateOrder = new QComboBox;
    m_cmbDateOrder->setObjectName(QStringLiteral("cmbDateOrder"));
    m_cmbDateOrder->addItem(tr("Detect"), int(DateOrder::Detect));
    m_cmbDateOrder->addItem(tr("Day/Month/Year"), int(DateOrder::DMY));
    m_cmbDateOrder->addItem(tr("Month/Day/Year"), int(DateOrder::MDY));
    m_cmbDateOrder->addItem(tr("Year/Month/Day"), int(DateOrder::YMD));
    m_cmbDuplicates = new QComboBox;
    m_cmbDuplicates->setObjectName(QStringLiteral("cmbDuplicates"));
    m_cmbDuplicates->addItem(tr("Skip them"), int(DuplicatePolicy::Skip));
    m_cmbDuplicates->addItem(tr("Update the contract"), int(DuplicatePolicy::Update));
    m_cmbDuplicates->addItem(tr("Add them again"), int(DuplicatePolicy::Add));
    m_edtPartySeparator = new QLineEdit(QStringLiteral(";"));
    m_edtPartySeparator->setObjectName(QStringLiteral("edtPartySeparator"));
    m_edtPartySeparator->setMaximumWidth(60);
    m_chkCreate = new QCheckBox(tr("Create administrators and parties the register does not hold"));
    m_chkCreate->setObjectName(QStringLiteral("chkCreateParties"));
    // findData returns -1 for a stored value no longer offered, and std::max turns that into index
    // 0: "Detect" for dates or "Skip them" for duplicates.
    const QStringList &saved = m_savedChoices;
    if (const QString v = choiceValue(saved, QStringLiteral("date-order")); !v.isEmpty())
        m_cmbDateOrder->setCurrentIndex(std::max(0, m_cmbDateOrder->findData(v.toInt())));
    if (const QString v = choiceValue(saved, QStringLiteral("duplicates")); !v.isEmpty())
        m_cmbDuplicates->setCurrentIndex(std::max(0, m_cmbDuplicates->findData(v.toInt())));
    if (const QString v = choiceValue(saved, QStringLiteral("party-separator")); !v.isEmpty())
        m_edtPartySeparator->setText(v);
    // The checkbox is ticked only by a stored "1"; an absent or other value leaves it unticked.
    m_chkCreate->setChecked(choiceValue(saved, QStringLiteral("create")) == QLatin1String("1"));

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_lblSourceInfo);
    leftLayout->addWidget(m_tblMapping, 1);
    auto *form = new QFormLayout;
    form->addRow(tr("Dates:"), m_cmbDateOrder);
    form->addRow(tr("Contracts already there:"), m_cmbDuplicates);
    form->addRow(tr("Between several parties:"), m_edtPartySeparator);
    leftLayout->addLayout(form);
    leftLayout->addWidget(m_chkCreate);
    m_tblPreview = table(QStringLiteral("tblPreview"),
                         {tr("Row"), tr("Action"), tr("Contract Name"), tr("Serial Number"), tr("QTY"),
                          tr("Category"), tr("Commencement Date"), tr("Termination Date"), tr("Reminder"),
                          tr("Reminder Days"), tr("Administrator"), tr("Local Parties"), tr("Other Parties"),
                          tr("Linked Files"), tr("Note")});
    auto *splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(m_tblPreview);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(splitter, 1);

    // m_filling suppresses replanning while fillMapping builds and sets up the combos.
    const auto again = [this] {
        if (!m_filling)
            replan();
    };
    connect(m_cmbDateOrder, &QComboBox::currentIndexChanged, this, again);
    connect(m_cmbDuplicates, &QComboBox::currentIndexChanged, this, again);
    connect(m_edtPartySeparator, &QLineEdit::textChanged, this, again);
    connect(m_chkCreate, &QCheckBox::toggled, this, again);
    // Showing the page plans the preview. Leaving it always runs the full dry run and always lets
    // the user go on; the problems page then holds the user back until the plan is ok.
    page->onShow = [this] { replan(); };
    page->onLeave = [this] {
        dryRun();
        return true;
    };
    return page;
}

void ImportWizard::fillMapping()
{
    m_filling = true;
    // The guess comes first; the earlier choices for headings this file also has are then laid
    // over it.
    QList<ImportField> mapping = ImportMapping::guess(m_head.header);
    // The last import's choice for a column of the same heading.
    QStringList known;
    // Entries starting with '@' are options and are skipped. lastIndexOf keeps any '=' inside a
    // heading in the left part, so "A=B=x" belongs to the heading "A=B". eq > 0 skips entries with
    // an empty heading.
    for (const QString &c : std::as_const(m_savedChoices)) {
        const auto eq = c.lastIndexOf(QLatin1Char('='));
        if (!c.startsWith(QLatin1Char('@')) && eq > 0 && m_head.header.contains(c.left(eq)))
            known << c;
    }
    try {
        ImportMapping::apply(mapping, m_head.header, known);
    } catch (const PctError &) {
        // A stored choice that no longer reads: the guess stands.
    }
    // There is one row per header column; a column without a heading shows as "(column N)",
    // counting from 1.
    m_tblMapping->setRowCount(int(m_head.header.size()));
    for (int c = 0; c < m_head.header.size(); ++c) {
        setCell(m_tblMapping, c, 0,
                m_head.header.at(c).isEmpty() ? tr("(column %1)").arg(c + 1) : m_head.header.at(c));
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("cmbField%1").arg(c));
        for (const ImportField f : ImportMapping::allFields())
            combo->addItem(ImportMapping::fieldCaption(f), int(f));
        combo->setCurrentIndex(combo->findData(int(mapping.value(c))));
        // Changing a column's field replans the preview, except while the table is being filled.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                replan();
        });
        m_tblMapping->setCellWidget(c, 1, combo);
    }
    m_tblMapping->resizeColumnToContents(0);
    m_filling = false;
}

ImportOptions ImportWizard::options() const
{
    ImportOptions o;
    for (int c = 0; c < m_tblMapping->rowCount(); ++c) {
        // A row without a combo maps to Ignore, so the mapping's positions stay aligned with the
        // file's columns.
        const auto *combo = qobject_cast<QComboBox *>(m_tblMapping->cellWidget(c, 1));
        o.mapping << (combo ? ImportField(combo->currentData().toInt()) : ImportField::Ignore);
    }
    o.dateOrder = DateOrder(m_cmbDateOrder->currentData().toInt());
    o.duplicates = DuplicatePolicy(m_cmbDuplicates->currentData().toInt());
    o.partySeparator = m_edtPartySeparator->text();
    o.createMissing = m_chkCreate->isChecked();
    // Only the file name, without its folder, is passed on as the source name.
    o.sourceName = QFileInfo(m_edtFile->text().trimmed()).fileName();
    return o;
}

void ImportWizard::replan()
{
    ImportPlan preview;
    try {
        // The preview plans from m_head, so only the head's rows. If planning throws, the plan
        // stays empty apart from the problem, and fillPreview then empties the preview table.
        preview = PlanImport(m_connection, m_head, options(), m_settings);
    } catch (const PctError &e) {
        preview.problems.append({0, {}, {}, e.message()});
    }
    fillPreview(preview);
}

void ImportWizard::fillPreview(const ImportPlan &preview)
{
    // At most previewRows of the plan's rows are shown.
    const int shown = int(std::min<qsizetype>(previewRows, preview.rows.size()));
    m_tblPreview->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        const ImportRow &row = preview.rows.at(r);
        const ContractRecord &c = row.record;
        const QString action = row.action == ImportAction::New      ? tr("new")
                               : row.action == ImportAction::Update ? tr("update")
                                                                    : tr("skip");
        QString administrator = row.administratorName;
        // When the record has an administrator ID, the cell shows "(in the register)" if
        // administratorSet is true and is blank otherwise. Without an ID, a named administrator is
        // marked " (new)".
        if (c.administratorId != NoAdministrator)
            administrator = row.administratorSet ? tr("(in the register)") : QString();
        else if (!administrator.isEmpty())
            administrator += tr(" (new)");
        QStringList files;
        for (const LinkedFile &f : c.files)
            files << f.path;
        // The 15 cells must match the 15 headings of m_tblPreview, in the same order.
        const QStringList cells = {QString::number(row.row),
                                   action,
                                   c.name,
                                   c.serial,
                                   QString::number(c.qty),
                                   c.category,
                                   c.commencementDate,
                                   c.terminationDate,
                                   c.reviewReminder ? tr("yes") : tr("no"),
                                   QString::number(c.reminderDays),
                                   administrator,
                                   partyNames(c.localParties),
                                   partyNames(c.otherParties),
                                   files.join(QStringLiteral("; ")),
                                   row.note};
        for (int i = 0; i < cells.size(); ++i)
            setCell(m_tblPreview, r, i, cells.at(i));
    }
    m_tblPreview->resizeColumnsToContents();
}

void ImportWizard::dryRun()
{
    // Every row is read and checked: a few seconds on a sheet of 100,000 rows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, including when an exception is caught below.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The plan is reset so that a failure never leaves the previous plan's counts or problems
    // behind.
    m_plan = ImportPlan();
    try {
        // When the preview already read the whole file, m_head is reused. Otherwise the file is
        // read once with sourceOptions(), which sets no maxRows, and the result is kept in m_table
        // until readSource clears it.
        if (m_head.complete)
            m_table = m_head;
        else if (m_table.rows.isEmpty())
            m_table = ReadImportSource(m_edtFile->text().trimmed(), sourceOptions());
        // The plan is always made from m_table, which accept later stores, so the dry run checks
        // the same rows that will be imported.
        m_plan = PlanImport(m_connection, m_table, options(), m_settings);
    } catch (const PctError &e) {
        m_plan.problems.append({0, {}, {}, e.message()});
    }
    fillProblems();
}

void ImportWizard::fillProblems()
{
    m_tblProblems->setRowCount(int(m_plan.problems.size()));
    for (int i = 0; i < m_plan.problems.size(); ++i) {
        const ImportProblem &p = m_plan.problems.at(i);
        // Problems with a row of 0 or less, such as a caught error, show "all" in the Row column.
        setCell(m_tblProblems, i, 0, p.row > 0 ? QString::number(p.row) : tr("all"));
        setCell(m_tblProblems, i, 1, p.column);
        setCell(m_tblProblems, i, 2, p.value);
        setCell(m_tblProblems, i, 3, p.what);
    }
    m_tblProblems->resizeColumnsToContents();
    QString counts = tr("%1 new contracts, %2 updated, %3 duplicates skipped, %4 new administrators, %5 new "
                        "parties.")
                         .arg(m_plan.newContracts)
                         .arg(m_plan.updates)
                         .arg(m_plan.skipped)
                         .arg(m_plan.newAdministrators.size())
                         .arg(m_plan.newParties.size());
    // When the plan is not ok, the text adds how many rows have problems and the two ways forward.
    if (!m_plan.ok())
        counts += QLatin1Char('\n') + ImportMessages::notImported(m_plan.rowsWithProblems()) +
                  QLatin1Char(' ') +
                  tr("Go back to change the columns' mapping, or mend the file and read it again.");
    m_lblCounts->setText(counts);
    // Every page is a Page, so the cast holds. Emitting the signal makes the wizard recheck the
    // problems page, whose completeness follows m_plan.ok().
    if (auto *problems = static_cast<Page *>(page(ProblemsPage)))
        problems->changed();
}

QWizardPage *ImportWizard::buildProblemsPage()
{
    auto *page = new Page;
    page->setObjectName(QStringLiteral("pageProblems"));
    page->setTitle(tr("The dry run"));
    page->setSubTitle(tr("Every row checked; nothing has been stored yet."));
    m_lblCounts = new QLabel;
    m_lblCounts->setObjectName(QStringLiteral("lblCounts"));
    m_lblCounts->setWordWrap(true);
    m_tblProblems =
        table(QStringLiteral("tblProblems"), {tr("Row"), tr("Column"), tr("Value"), tr("Problem")});
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_lblCounts);
    layout->addWidget(m_tblProblems);
    // Next stays disabled while the dry run reports problems.
    page->complete = [this] { return m_plan.ok(); };
    return page;
}

QWizardPage *ImportWizard::buildConfirmPage()
{
    auto *page = new Page;
    page->setObjectName(QStringLiteral("pageConfirm"));
    page->setTitle(tr("Import"));
    m_lblConfirm = new QLabel;
    m_lblConfirm->setObjectName(QStringLiteral("lblConfirm"));
    m_lblConfirm->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_lblConfirm);
    layout->addStretch();
    // The confirm text copies the counts label each time the page is shown, so it reflects the
    // latest dry run.
    page->onShow = [this] {
        m_lblConfirm->setText(
            tr("%1\n\nThe rows are stored together: if anything fails, or you cancel, nothing "
               "is stored. Each new contract's history notes the file it came from.")
                .arg(m_lblCounts->text()));
    };
    return page;
}

void ImportWizard::saveChoices() const
{
    const ImportOptions o = options();
    // Entries for this file's headings are written fresh, and entries for headings this file lacks
    // are carried over. The earlier '@' options are dropped and rewritten below.
    QStringList choices = ImportMapping::toChoices(o.mapping, m_head.header);
    // Headings of earlier files stay for the next file that has them.
    for (const QString &c : m_savedChoices) {
        const auto eq = c.lastIndexOf(QLatin1Char('='));
        if (!c.startsWith(QLatin1Char('@')) && eq > 0 && !m_head.header.contains(c.left(eq)))
            choices << c;
    }
    choices << QStringLiteral("@date-order=%1").arg(int(o.dateOrder))
            << QStringLiteral("@duplicates=%1").arg(int(o.duplicates))
            << QStringLiteral("@party-separator=%1").arg(o.partySeparator)
            << QStringLiteral("@create=%1").arg(o.createMissing ? 1 : 0);
    m_registry.WriteImportChoices(choices);
}

void ImportWizard::accept()
{
    // The choices are saved before the import, so they remain even when the import fails or is
    // cancelled.
    saveChoices();
    const QString operation = tr("Importing contracts");
    try {
        // m_table holds every row read during the dry run, and today's date is passed to the
        // import.
        const ImportResult result = RunImport(
            m_connection, m_table, options(), m_settings, QDate::currentDate(), [&](int done, int total) {
                // Every hundredth row keeps the window responsive without slowing the import.
                if (done % 100 != 0 && done != total)
                    return true;
                // The prompter's answer decides whether the import goes on. A total of 0 gives the
                // fraction 1.0 instead of dividing by zero.
                return m_prompter.showCancellableProgress(operation, tr("%1 of %2").arg(done).arg(total),
                                                          total > 0 ? double(done) / total : 1.0);
            });
        m_prompter.hideProgress();
        // The IDs of new contracts, followed by those of updated ones, are what the caller reads
        // through importedIds().
        m_importedIds = result.newContractIds + result.updatedContractIds;
    } catch (const PctError &e) {
        // On failure the progress is hidden, the message is shown, and the wizard stays open
        // without calling QWizard::accept.
        m_prompter.hideProgress();
        m_prompter.warning(e.message());
        return;
    }
    // Only a successful import closes the wizard with Accepted.
    QWizard::accept();
}
