#pragma once

class Dialogs;
class QWidget;
class TfrmDataModule;

// "Check Register": the full check of the open register, its report shown in
// a message box (a warning when the register is damaged).
void CheckRegisterCommand(QWidget *parent, TfrmDataModule &dataModule, Dialogs &dialogs);
