#pragma once

#include <QString>
#include <QStringList>

// Splits an upgrade script into the statements to execute, in order.
//
// Line rules (each line trimmed of blanks and control characters first):
// a line starting "--" is skipped; a line starting "/*" or "{" opens a comment;
// a line ending "*/" or starting "}" closes it and is itself skipped; outside a
// comment, a line reading "PROCESS;" (any case) ends the buffered statement,
// any other non-empty line is added to it as a new line. What is left in the
// buffer after the last line is a statement too.
//
// Lines end at \n, \r\n or \r. The lines of a statement are joined with \n.
// A "PROCESS;" with nothing buffered yields no statement: an empty text would
// only make the engine fail.
QStringList parseUpgradeScript(const QString &text);
