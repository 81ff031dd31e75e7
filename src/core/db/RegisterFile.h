#pragma once

#include <QString>

// Why the file at `path` cannot be a Pactora register, in plain words, read
// without opening it as one and without changing a byte: empty, not a
// database, or a SQLite database without the register's tables. Empty when
// it may be one; a missing file, a folder or a damaged register are left to
// the open, which names them.
QString RegisterFileProblem(const QString &path);
