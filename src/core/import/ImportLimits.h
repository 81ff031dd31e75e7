#pragma once

#include <QtGlobal>

// What the import reads at most: a workbook is untrusted input, and a small
// zip can unpack to gigabytes.
namespace ImportLimits {
constexpr qint64 maxFileBytes = qint64(512) * 1024 * 1024;     // a CSV file, an .xlsx package
constexpr qint64 maxUnpackedBytes = qint64(400) * 1024 * 1024; // all parts of a workbook read
constexpr int maxZipEntries = 10000;
constexpr int maxXmlDepth = 64;
constexpr int maxColumns = 16384; // a sheet's columns A..XFD
} // namespace ImportLimits
