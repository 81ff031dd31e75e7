#pragma once

#include <QCollator>

// How names are ordered wherever the user sees a list of them: the user's
// locale, letter case ignored, digits compared as numbers ("Lot 9" before
// "Lot 10"). Built here only, so the grid and the command line agree.
QCollator NameCollator();
