// pactora: the desktop program. Everything but the application object lives
// in pactora_gui, where the tests reach it too.
#include "gui/app/Startup.h"
#include "core/platform/Clock.h"

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    PactoraApplication app(argc, argv);
    return RunPactora(app);
}
