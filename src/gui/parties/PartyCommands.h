#pragma once

class ErrorReporter;
class TfrmMain;
class TfrmPartySelector;

// The main window's "Parties" command (Contracts tab, group Other): the party
// register with all parties, centred over the main window.
void AddPartiesCommand(TfrmMain &main, TfrmPartySelector &selector, ErrorReporter &errors);
