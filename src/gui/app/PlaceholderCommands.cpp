#include "gui/app/PlaceholderCommands.h"

#include "core/db/uDataModule.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace Placeholders {

void otherContractCommands(TfrmMain &shell)
{
    RibbonGroup *other = shell.ribbon()->group(TfrmMain::ContractsTab, QStringLiteral("Other"),
                                               QStringLiteral("grpOther"));
    QAction *parties = shell.placeholder(QStringLiteral("Parties"), QStringLiteral("actParties"));
    parties->setToolTip(QStringLiteral("Parties"));
    other->addLargeButton(parties, QStringLiteral("btnParties"));
}

void debugCommands(TfrmMain &shell)
{
    QMenu *debug = shell.menu(TfrmMain::Menu::Debug);
    QAction *tables =
        shell.command(QStringLiteral("Show Tables"), QStringLiteral("ShowTables1"), [&shell] { shell.dm().ShowTables(); });
    shell.addConnectedCommand(tables);
    debug->addAction(tables);
    // Does nothing by design; disabled so it does not pretend otherwise.
    QAction *names = debug->addAction(QStringLiteral("Show Template Names"));
    names->setObjectName(QStringLiteral("ShowTemplateNames1"));
    names->setEnabled(false);
}

} // namespace Placeholders
