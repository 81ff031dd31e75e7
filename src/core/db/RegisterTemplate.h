#pragma once

#include <QString>

// The template register shipped beside the program: DB/contracts.pctdb.
QString RegisterTemplatePath(const QString &appDir);

// Copies the template to `path`. The copy is written whole under a temporary
// name and then put in place, so a file already at `path` is only ever
// replaced by a complete register. Raises PctError with the system's text.
void CopyRegisterTemplate(const QString &appDir, const QString &path);
