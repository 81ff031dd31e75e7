/*
 * Runs the full check of the open register under a wait cursor and shows its report. The report is
 * information when the register is sound and a warning when it is not. With no register open it
 * throws a PctError instead, and the check is never run.
 */
#include "gui/app/CheckRegisterCommand.h"

#include "core/Error.h"
#include "core/db/RegisterCheck.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScopeGuard>

void CheckRegisterCommand(QWidget *parent, TfrmDataModule &dataModule, Dialogs &dialogs)
{
    if (!dataModule.isOpen())
        throw PctError(
            QCoreApplication::translate("CheckRegisterCommand", "There is no register open to check."));
    // Every page is read: seconds on a large register.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // If CheckRegister throws, the scope guard still restores the cursor.
    auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const RegisterCheckResult result = CheckRegister(dataModule.ADOConnection(), dataModule.appDir());
    // On success the guard is dismissed and the cursor restored by hand, so the normal cursor is
    // back before the modal box opens.
    restoreCursor.dismiss();
    QApplication::restoreOverrideCursor();
    // The report lines are joined with CR LF; WidgetDialogs turns these into plain line feeds
    // before showing them.
    dialogs.message(parent, result.sound() ? Prompter::Kind::Information : Prompter::Kind::Warning,
                    result.report(dataModule.DatabasePath()).join(QStringLiteral("\r\n")),
                    Prompter::Buttons::Ok);
}
