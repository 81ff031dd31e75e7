#pragma once

#include "core/import/SourceTable.h"

#include <QDate>
#include <QString>

// Reading one sheet of an Excel workbook (.xlsx) for the import: the package
// through minizip, its parts through QXmlStreamReader, within ImportLimits.
namespace XlsxSource {

// The sheet named (letter case ignored), else the first. Raises PctError
// with a message for a file that is not an .xlsx workbook, an old .xls, a
// sheet that does not exist, and a package over the limits. With `maxRows`,
// the rows past that many below the header are not read.
SourceTable readFile(const QString &fileName, const QString &sheet = {}, int maxRows = 0);

// A sheet's serial number as a date (1900 or 1904 date system); invalid
// when out of range.
QDate serialToDate(double serial, bool date1904 = false);

// Whether a cell style's number format shows a date.
bool isDateFormat(int numFmtId, const QString &formatCode);

// "B3" → column 1 (0-based); -1 when the text is no cell reference.
int columnOfReference(QStringView reference);

} // namespace XlsxSource
