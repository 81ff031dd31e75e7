/*
 * Takes a register's schema up one version at a time, from the base script or an older stored
 * version to a target. Each entry of the step table pairs a version with an action. The action
 * runs that engine's script, may move data through two queries, and records the version in the
 * settings row. RunUpgradeSteps walks the table in order with one transaction per step, and reads
 * the stored version again under the upgrade lock. BuildRegisterAtVersion and
 * CreateDatabaseAtVersion reuse it to build a new register inside a single transaction.
 */
#include "core/db/RegisterUpgrade.h"

#include "core/Error.h"
#include "core/db/Connection.h"
#include "core/db/Messages.h"
#include "core/db/Migrations.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterIdentity.h"
#include "core/db/Transaction.h"
#include "core/db/UpgradeScript.h"
#include "core/platform/Prompter.h"

#include <QDir>
#include <QFile>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Steps go by tenths: "1.9.sql", "2.0.sql".
QString scriptName(double version)
{
    // One decimal always, so the step 2.0 gives "2.0.sql" rather than "2.sql".
    return QString::number(version, 'f', 1) + QStringLiteral(".sql");
}

// Splits the script into statements and runs them in order on the connection. A failing statement
// gets its SQL text appended to the error before the error is rethrown, and no later statement
// runs.
void executeScriptFile(Connection &connection, const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw PctError(QStringLiteral("The database upgrade file:") + CRLF + QLatin1Char('"') + path +
                       QLatin1Char('"') + CRLF + QStringLiteral("could not be found."));
    if (!file.open(QIODevice::ReadOnly))
        throw PctError(file.errorString(), ErrorType::os());
    const QStringList statements = parseUpgradeScript(QString::fromUtf8(file.readAll()));

    Query query(connection);
    for (const QString &statement : statements) {
        query.setSql(statement);
        try {
            query.execSql();
        } catch (PctError &e) {
            e.appendMessage(CRLF + QStringLiteral("SQL:\"") + statement + QLatin1Char('"'));
            throw;
        }
    }
    // The script changed the schema.
    connection.forgetPrepared();
}

// What a step works on: the register, its settings record, whoever shows the
// progress, and two queries (the data moves read through one and write
// through the other).
struct StepContext
{
    Connection &connection;
    TPCTSettings &settings;
    Prompter &prompter;
    // Held by reference: the context lives only for one loop pass of RunUpgradeSteps, within the
    // caller's appDir.
    const QString &appDir;
    // Both queries are built anew for each step, so a step never finds statements left by the one
    // before.
    Query query;
    Query second;

    void runScript(double version)
    {
        const QString v = versionText(version);
        prompter.showProgress(QStringLiteral("Upgrade to Version ") + v,
                              QStringLiteral("Processing : ") + scriptName(version), 0);
        executeScriptFile(connection, UpgradeScriptPath(appDir, connection, version));
    }
    void saveVersion(double version) { settings.SaveVersion(connection, version); }
};

using StepAction = void (*)(StepContext &, double);

struct UpgradeStep
{
    // Versions are doubles compared with a 1e-9 tolerance everywhere in this file.
    double version;
    StepAction run;
    // Set only on 1.7. RunUpgradeSteps calls afterAccessStep once that step is committed.
    bool changesAccessTable = false;
};

void scriptThenSave(StepContext &step, double v)
{
    step.runScript(v);
    step.saveVersion(v);
}

// Must stay in ascending version order. RunUpgradeSteps stops at the first entry above the target,
// and FirstStepAbove returns the first entry above a version.
const UpgradeStep upgradeSteps[] = {
    {1.1,
     [](StepContext &step, double v) {
         step.runScript(v);
         InsertReminderTemplate(step.query, step.settings);
         step.saveVersion(v);
     }},
    {1.2, scriptThenSave},
    {1.3,
     [](StepContext &step, double v) {
         scriptThenSave(step, v);
         // The version is saved before the data moves. Both lie in the same step transaction, so
         // they commit together.
         MigrateAdministrators(step.query, step.prompter);
     }},
    {1.4,
     [](StepContext &step, double v) {
         scriptThenSave(step, v);
         MigrateOtherParties(step.query, step.second, step.prompter);
     }},
    {1.5, scriptThenSave},
    {1.6,
     [](StepContext &step, double v) {
         step.runScript(v);
         RenameTemplateVariables(step.query, step.second, step.prompter, TemplateRenaming::First);
         step.saveVersion(v);
     }},
    {1.7, scriptThenSave, true},
    {1.8,
     [](StepContext &step, double v) {
         // No script is read for 1.8. The step only renames template variables in the data and
         // records the version.
         RenameTemplateVariables(step.query, step.second, step.prompter, TemplateRenaming::Second);
         step.saveVersion(v);
     }},
    {1.9, scriptThenSave},
    {2.0, scriptThenSave},
    {2.1, scriptThenSave},
    {2.2,
     [](StepContext &step, double v) {
         step.runScript(v);
         // The identity is assigned after the 2.2 script has run, and commits with it.
         AssignRegisterIdentity(step.connection);
         step.saveVersion(v);
     }},
};

} // namespace

// For a SQLite register and version 2.0 this gives appDir/upgrade/sqlite/2.0.sql. The folder is
// the dialect's name().
QString UpgradeScriptPath(const QString &appDir, const Connection &connection, double version)
{
    return QDir(appDir).filePath(
        QStringLiteral("upgrade/%1/%2").arg(connection.dialect().name(), scriptName(version)));
}

double StoredDBVersion(Connection &connection)
{
    Query query(connection);
    query.setSql(QStringLiteral("SELECT DBVersion FROM tblSettings"));
    query.open();
    query.first();
    // Without a settings row the version is 0, which is below every step.
    return query.eof() ? 0.0 : roundVersion(query.field(QStringLiteral("DBVersion")).asFloat());
}

double FirstStepAbove(double version, double target)
{
    // With version 1.6 and target 2.2 this returns 1.7. With version 2.2 no entry is above it, so
    // the target 2.2 comes back.
    for (const UpgradeStep &step : upgradeSteps)
        if (step.version > version + 1e-9 && step.version <= target + 1e-9)
            return step.version;
    return target;
}

bool HasAccessTable(Connection &connection)
{
    return connection.tables().contains(QStringLiteral("tblAccessControl"), Qt::CaseInsensitive);
}

void RunUpgradeSteps(Connection &connection, TPCTSettings &settings, Prompter &prompter,
                     const QString &appDir, double target, const UpgradeHooks &hooks)
{
    // Makes sure beforeFirstStep fires once, for the first step that really changes the register.
    bool first = true;
    for (const UpgradeStep &step : upgradeSteps) {
        if (step.version > target + 1e-9)
            break;
        // The cached version skips finished steps without opening a transaction. It may be stale,
        // which is why the stored version is read again below.
        if (!(settings.DBVersion < step.version))
            continue;
        if (hooks.onStep)
            hooks.onStep(step.version);
        Transaction transaction(connection);
        connection.lockForUpgrade();
        // With the write lock held, the stored version is the truth: another
        // program may have taken the register past this step meanwhile.
        const double stored = StoredDBVersion(connection);
        // Another program already passed this step. Adopting its version lets the following
        // entries be skipped too, without running this step's action.
        if (!(stored < step.version)) {
            settings.DBVersion = stored;
            continue;
        }
        // A throw from this hook leaves the loop before any step has run its action.
        if (first && hooks.beforeFirstStep)
            hooks.beforeFirstStep(stored);
        first = false;
        StepContext context{connection, settings, prompter, appDir, Query(connection), Query(connection)};
        step.run(context, step.version);
        transaction.commit();
        connection.forgetPrepared();
        // Runs only after the commit, so the caller sees the changed access table as it now
        // stands.
        if (step.changesAccessTable && hooks.afterAccessStep)
            hooks.afterAccessStep(step.version);
    }
}

void BuildRegisterAtVersion(Connection &connection, double version, const QString &appDir)
{
    // The base schema comes from upgrade/<dialect name>/base.sql, for example
    // upgrade/postgresql/base.sql.
    executeScriptFile(
        connection,
        QDir(appDir).filePath(QStringLiteral("upgrade/%1/base.sql").arg(connection.dialect().name())));
    // Loaded after base.sql, so DBVersion holds the base schema's version, and that decides which
    // step RunUpgradeSteps starts with.
    TPCTSettings settings;
    settings.Load(connection);
    SilentPrompter quiet;
    RunUpgradeSteps(connection, settings, quiet, appDir, version);
}

void CreateDatabaseAtVersion(const RegisterAddress &address, double version, const QString &appDir)
{
    // An unusable address is refused before anything is created.
    if (!address.error().isEmpty())
        throw PctError(address.error(), ErrorType::database());
    const std::unique_ptr<SqlDialect> dialect = dialectFor(address);
    // For a file this creates it. PostgresDialect keeps the base's no-op, because its database
    // must exist already.
    dialect->createEmpty(address);
    Connection connection;
    try {
        connection.open(address);
        // A non-empty database is refused. The throw passes through the catch below, which for a
        // server address calls the base's no-op discardNew and so leaves that database as it was.
        if (!connection.tables().isEmpty())
            throw PctError(DbMessages::notEmpty(address.shown()), ErrorType::database());
        // One transaction for the whole making: a register is there complete or not at all.
        Transaction transaction(connection);
        BuildRegisterAtVersion(connection, version, appDir);
        transaction.commit();
        connection.close();
    } catch (...) {
        // Closed before discardNew, so nothing still holds the new database when it is discarded.
        connection.close();
        dialect->discardNew(address);
        throw;
    }
}
