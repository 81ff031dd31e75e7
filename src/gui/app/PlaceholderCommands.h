#pragma once

class TfrmMain;

// Commands whose features are not built yet. They stay where they belong and
// say "not available yet" in the status bar; a feature replaces its line in
// the main window with its own command file.
namespace Placeholders {
// Contracts tab, group Other: "Custom Menu" and "Parties".
void otherContractCommands(TfrmMain &shell);
// Options tab and menu: "Settings".
// The Debug menu.
void debugCommands(TfrmMain &shell);
// The menu bar's "Custom Menu".
} // namespace Placeholders
