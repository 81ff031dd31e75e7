#pragma once

#include <QString>

// Arguments arrive as bytes. One that does not decode to text without loss
// would name another file than the one meant (a U+FFFD in place of each bad
// byte), so programs refuse it. Returns the message for the first such
// argument after the program name, or an empty text when all decode.
QString UndecodableArgumentMessage(int argc, const char *const *argv);
