#pragma once

#include <QStringList>

// pactora-cli report FILE --contract ID [--output OUT] [--format html|pdf] [--open]
// The one-contract report; without --output the HTML page goes where the
// window puts it (temp.html in the user's cache folder). Needs a
// QGuiApplication for PDF.
int runReportCommand(const QStringList &args);
