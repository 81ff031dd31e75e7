#include "gui/app/PlaceholderCommands.h"

#include "core/register/uDataModule.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

namespace Placeholders {

void otherContractCommands(TfrmMain &shell)
{
    // The group holds the Custom Menu and Parties buttons their commands add.
    shell.ribbon()->group(TfrmMain::ContractsTab, QCoreApplication::translate("Placeholders", "Other"),
                          QStringLiteral("grpOther"));
}

void debugCommands(TfrmMain &shell)
{
    QMenu *debug = shell.menu(TfrmMain::Menu::Debug);
    QAction *tables = shell.command(QCoreApplication::translate("Placeholders", "Show Tables"),
                                    QStringLiteral("ShowTables1"), [&shell] { shell.dm().ShowTables(); });
    shell.addConnectedCommand(tables);
    debug->addAction(tables);
    // Does nothing by design; disabled so it does not pretend otherwise.
    QAction *names = debug->addAction(QCoreApplication::translate("Placeholders", "Show Template Names"));
    names->setObjectName(QStringLiteral("ShowTemplateNames1"));
    names->setEnabled(false);
}

} // namespace Placeholders
