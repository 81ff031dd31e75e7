#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Clock;
class Connection;
class Query;
class Shell;

// The one-contract report: the template "Reports/Contract.html" with its
// marker comments replaced by the contract's values and tables.
namespace ContractReportSql {
QString contract();
QString administratorTable();
QString localPartiesTable();
QString otherPartiesTable();
QString linkedFilesTable();
} // namespace ContractReportSql

// The text form of a value for the report: Null empty, date-times as
// "yyyy-MM-dd" with " HH:mm:ss" unless midnight, "True"/"False", decimal
// numbers with a point, texts as stored.
QString reportValueText(const QVariant &value);
// HTML-escaped, line breaks kept as <br>.
QString reportHtmlText(const QString &text);

// Joins the lines (each followed by CR LF), replaces every occurrence of the
// marker, letters compared without regard to case, by value, and splits again.
void ReplaceMarker(QStringList &lines, const QString &marker, const QString &value);
// Replaces the marker by a table of every row of the open query: the field
// names as headings, each value escaped.
void FillTemplateTable(QStringList &lines, const QString &marker, const Query &query);

// The template's lines, read as UTF-8.
QStringList LoadReportTemplate(const QString &templateFile);
// The page for a contract; one that no longer exists gives empty values and
// heading-only tables.
QString BuildContractReportPage(Connection &connection, int contractId, const QString &templateFile,
                                const Clock &clock);
// Builds the page, writes it as `outputFolder`/temp.html (replacing an
// earlier one whole) and hands it to the shell. Returns the file written;
// `opened`, when given, tells whether a program took it.
QString BuildContractReport(Connection &connection, int contractId, const QString &templateFile,
                            const QString &outputFolder, const Clock &clock, Shell &shell,
                            bool *opened = nullptr);
// Where the report page goes: the user's cache folder (XDG), "Pactora" in it.
QString reportOutputFolder();
// Writes text as UTF-8 through a save file; raises PctError on failure.
void SaveReportFile(const QString &file, const QString &text);
