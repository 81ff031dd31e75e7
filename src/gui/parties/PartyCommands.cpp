/*
 * Builds the main window's Parties action, which opens the party register with all parties over
 * the main window. It places the action as a large button in the Contracts tab's Other group,
 * making that group only when no widget named grpOther exists yet. It then hands the action to the
 * main window disabled.
 */
#include "gui/parties/PartyCommands.h"

#include "core/parties/PartyTypes.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"
#include "gui/parties/PartyIcons.h"
#include "gui/parties/ufrmPartySelector.h"

#include <QAction>
#include <QCoreApplication>

void AddPartiesCommand(TfrmMain &main, TfrmPartySelector &selector, ErrorReporter &errors)
{
    auto *action = new QAction(PartyIcons::parties(),
                               QCoreApplication::translate("TfrmPartySelector", "Parties"), &main);
    action->setObjectName(QStringLiteral("actParties"));
    // main and selector are captured by reference, so the selector must outlive this action; main
    // owns the action, which covers main itself.
    QObject::connect(action, &QAction::triggered, &main, errors.guarded([&main, &selector] {
        selector.ShowPartyRegister(PartyListMode::All, &main);
    }));
    // The Other group may exist already (the custom menu's button lives there too).
    auto *group = main.ribbon()->findChild<RibbonGroup *>(QStringLiteral("grpOther"));
    if (!group)
        group = main.ribbon()->addGroup(TfrmMain::ContractsTab,
                                        QCoreApplication::translate("Placeholders", "Other"),
                                        QStringLiteral("grpOther"));
    group->addLargeButton(action, QStringLiteral("btnParties"));
    // Made before the first register opens; opening enables it.
    action->setEnabled(false);
    main.addConnectedCommand(action);
}
