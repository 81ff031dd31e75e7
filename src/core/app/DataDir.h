#pragma once

#include <QString>

// The folder of the files shipped with Pactora (upgrade scripts, the register
// template, skins, help): beside the programs in a build tree, the shared data
// folder once installed.
QString PactoraDataDir(const QString &programDir);
