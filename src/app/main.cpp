// pactora: the desktop program. Everything but the application object lives
// in pactora_gui, where the tests reach it too.
#include "app/DbusNotifier.h"
#include "core/db/RegisterAddress.h"
#include "core/platform/ArgumentText.h"
#include "core/platform/Clock.h"
#include "gui/app/Startup.h"

#include <QMessageBox>
#include <cstdio>

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    const QString undecodable = UndecodableArgumentMessage(argc, argv);
    PactoraApplication app(argc, argv);
    // Read before a password written into an address is hidden from other users.
    const QStringList arguments = QCoreApplication::arguments();
    HidePasswordsInArguments(argc, argv);
    if (!undecodable.isEmpty()) {
        std::fprintf(stderr, "pactora: %s\n", qPrintable(undecodable));
        QMessageBox::critical(nullptr, QStringLiteral("Pactora"), undecodable);
        return 2;
    }
    return RunPactora(app, arguments, [] { return new DbusNotifier; });
}
