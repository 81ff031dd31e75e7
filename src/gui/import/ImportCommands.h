#pragma once

class TfrmMain;

// File → "Import Contracts…": the wizard on the open register; afterwards the
// grid shows the contracts it brought in.
void addImportCommands(TfrmMain &shell);
