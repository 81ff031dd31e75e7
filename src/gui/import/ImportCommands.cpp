#include "gui/import/ImportCommands.h"

#include "core/access/Rights.h"
#include "core/register/uDataModule.h"
#include "gui/app/ufrmMain.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/import/ImportWizard.h"

#include <QAction>
#include <QMenu>

namespace {

void runImport(TfrmMain &shell)
{
    TfrmDataModule &dm = shell.dm();
    // A user who may not change the register hears so before choosing a file.
    RequireChangeRights(dm.ADOConnection());
    ImportWizard wizard(&shell, dm.ADOConnection(), dm.Settings(), shell.services().registry, shell.dialogs(),
                        shell.services().prompter);
    if (wizard.exec() == QDialog::Accepted)
        shell.contracts().ShowImported(wizard.importedIds());
}

} // namespace

void addImportCommands(TfrmMain &shell)
{
    QAction *import = shell.command(QObject::tr("Import Contracts…"), QStringLiteral("menImportContracts"),
                                    [&shell] { runImport(shell); });
    QMenu *file = shell.menu(TfrmMain::Menu::File);
    // After "Check Register", with the other commands on the open register.
    QAction *before = nullptr;
    const QList<QAction *> actions = file->actions();
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (actions.at(i)->objectName() == QLatin1String("menCheckRegister"))
            before = actions.at(i + 1);
    file->insertAction(before, import);
    shell.addConnectedCommand(import);
}
