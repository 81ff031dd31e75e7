// Links the register core and Qt Core and Sql alone: that it builds and runs
// proves the core needs no Qt Gui, whatever the programs that use it link.
// Opens the register named by its argument and prints its version.
#include "core/Error.h"
#include "core/db/Connection.h"
#include "core/db/PCTSettings.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: pct_core_only REGISTER\n", stderr);
        return 2;
    }
    try {
        Connection connection;
        connection.open(args.at(1));
        TPCTSettings settings;
        settings.Load(connection);
        std::printf("%s\n", qPrintable(versionText(settings.DBVersion)));
    } catch (const PctError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
