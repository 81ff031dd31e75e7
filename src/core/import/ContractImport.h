#pragma once

#include "core/contracts/ContractRecord.h"
#include "core/import/CsvSource.h"
#include "core/import/ImportDates.h"
#include "core/import/ImportMapping.h"
#include "core/import/SourceTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Connection;
class TPCTSettings;

// Bringing contracts in from a spreadsheet: read the file, map its columns,
// plan every row (the dry run: what would be stored and what is wrong), then
// store the plan in one transaction.

// What a row becomes whose contract the register (or an earlier row) holds
// already: same name, and same serial number when the file gives serial
// numbers (letter case ignored).
enum class DuplicatePolicy
{
    Skip,
    Update, // the mapped fields replace those of the contract; links are added
    Add     // a second contract of that name
};
QString duplicatePolicyWord(DuplicatePolicy policy);
bool duplicatePolicyFromWord(const QString &word, DuplicatePolicy *policy);

struct ImportSourceOptions
{
    QString sheet;          // .xlsx: empty for the first
    CsvSource::Options csv; // CSV: encoding and separator
    int maxRows = 0;        // rows below the header read at most (a preview); 0 for all
};
// A CSV file or an .xlsx workbook, told apart by their content.
SourceTable ReadImportSource(const QString &fileName, const ImportSourceOptions &options = {});

struct ImportOptions
{
    QList<ImportField> mapping; // one per source column
    DateOrder dateOrder = DateOrder::Detect;
    bool createMissing = false; // administrators and parties not in the register
    QString partySeparator = QStringLiteral(";");
    DuplicatePolicy duplicates = DuplicatePolicy::Skip;
    QString sourceName; // the file's name, for the history
};

struct ImportProblem
{
    int row = 0;    // the row (line) number in the file
    QString column; // the header
    QString value;
    QString what;
};

enum class ImportAction
{
    New,
    Update,
    Skip
};

struct ImportRow
{
    int row = 0;
    ImportAction action = ImportAction::New;
    int existingId = -1;   // Update: the contract
    ContractRecord record; // as it will be stored (new links: id 0 until created)
    bool administratorSet = false;
    QString administratorName; // the administrator to create, when administratorId is NoAdministrator
    QString administratorEmail;
    QString note; // "skipped: ...", "added again: ..."
    // Which fields the file gives (an update changes only these).
    QList<ImportField> given;
};

struct ImportPlan
{
    QStringList header;
    QList<ImportRow> rows;
    QList<ImportProblem> problems;
    QStringList ambiguousDateColumns;
    int newContracts = 0;
    int updates = 0;
    int skipped = 0;
    QStringList newAdministrators;
    QStringList newParties;
    bool ok() const { return problems.isEmpty(); }
    // How many distinct rows have problems.
    int rowsWithProblems() const;
};

// The dry run: nothing is written. Reads the register's contracts, parties
// and administrators to find duplicates and links. `settings` gives the
// defaults for reminder fields the file leaves empty.
ImportPlan PlanImport(Connection &connection, const SourceTable &table, const ImportOptions &options,
                      const TPCTSettings &settings);

struct ImportResult
{
    ImportPlan plan;
    QList<int> newContractIds;
    QList<int> updatedContractIds;
};

// Called after each stored row; false stops the import and undoes it.
using ImportProgress = std::function<bool(int done, int total)>;

// Raises PctError when the rights do not allow changes (before anything is
// read), when a row has a problem (nothing stored), when cancelled (all
// undone), and when the register refuses a write. Plans again inside the
// write transaction, so rows others stored meanwhile count as duplicates.
ImportResult RunImport(Connection &connection, const SourceTable &table, const ImportOptions &options,
                       const TPCTSettings &settings, QDate today, const ImportProgress &progress = {});

namespace ImportMessages {
QString cancelled();
QString notImported(int rowsWithProblems);
} // namespace ImportMessages
