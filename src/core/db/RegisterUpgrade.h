#pragma once

#include <QString>
#include <functional>

class Connection;
class Prompter;
class RegisterAddress;
class TPCTSettings;

// The schema steps of a register, from the base schema up to a version: the
// upgrade of an older register and the making of a new one share them.

// The schema version this program reads and writes; older registers are upgraded to it.
inline constexpr double RequiredDBVersion = 2.2;

// Where the script of the step to `version` lies for the connection's engine.
QString UpgradeScriptPath(const QString &appDir, const Connection &connection, double version);

// The version the register holds now, read afresh (0 without a settings row).
double StoredDBVersion(Connection &connection);

// Whether the register holds the access-control list (from 1.7 on).
bool HasAccessTable(Connection &connection);

// The first step above `version`; `target` when there is none up to it.
double FirstStepAbove(double version, double target);

// What the caller of RunUpgradeSteps hears and may refuse by raising.
struct UpgradeHooks
{
    // The version of the step about to start, before its transaction.
    std::function<void(double version)> onStep;
    // Inside the transaction of the first step that runs, with the stored version.
    std::function<void(double stored)> beforeFirstStep;
    // After a step that changed the access-control table was committed.
    std::function<void(double version)> afterAccessStep;
};

// Runs every step above `settings.DBVersion` up to `target`, one write
// transaction each; a step another program has done meanwhile is left out.
// Progress goes to `prompter`; the scripts lie below `appDir`.
void RunUpgradeSteps(Connection &connection, TPCTSettings &settings, Prompter &prompter,
                     const QString &appDir, double target, const UpgradeHooks &hooks = {});

// Makes the schema of `version` (base schema plus the steps up to it) in the
// empty register open on `connection`, inside the caller's transaction, so
// that the schema and what the caller adds after it commit together.
void BuildRegisterAtVersion(Connection &connection, double version, const QString &appDir);

// Creates a register at `version`: a file that must not exist yet, or an
// existing, empty server database. It is there complete or not at all.
void CreateDatabaseAtVersion(const RegisterAddress &address, double version, const QString &appDir);
