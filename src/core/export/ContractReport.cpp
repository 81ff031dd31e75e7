/*
 * Builds the one-contract HTML report. It loads a UTF-8 template as lines and replaces its marker
 * comments in a fixed order: the report date, ten contract fields, then four tables that each come
 * from their own query. A single Query object is reused for every statement, and a QueryCloser
 * scope closes it between uses. Values pass through reportValueText for their text form and
 * reportHtmlText for escaping. BuildContractReport writes the finished page to temp.html through a
 * QSaveFile and hands its file URL to the shell.
 */
#include "core/export/ContractReport.h"

#include "core/Error.h"
#include "core/db/Query.h"
#include "core/export/Messages.h"
#include "core/platform/Clock.h"
#include "core/platform/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace ContractReportSql {
QString contract()
{
    return QStringLiteral("SELECT * FROM tblContracts WHERE ID = :ID;");
}
QString administratorTable()
{
    return QStringLiteral(
        "SELECT ID,AdministratorName AS [Name],AdministratorAddress AS [Address],AdministratorPhone "
        "AS [Phone],AdministratorMobilePhone AS [Mobile Phone],AdministratorFAX AS "
        "[FAX],AdministratorEmail AS [Email],AdministratorNotes AS [Notes] FROM tblAdministrators "
        "WHERE ID = :ID;");
}
QString localPartiesTable()
{
    return QStringLiteral(
        "SELECT ID,PartyName AS [Name],PartyContactName AS [Contact],PartyAddress AS "
        "[Address],PartyPhone AS [Phone],PartyMobilePhone AS [Mobile Phone],PartyFAX AS "
        "[FAX],PartyEmail AS [Email],PartyNotes AS [Notes] FROM tblPartyLinks LEFT JOIN tblPartys "
        "ON tblPartyLinks.PartyID = tblPartys.ID WHERE tblPartyLinks.LinkPartyType = 1 AND "
        "ContractID = :ID;");
}
QString otherPartiesTable()
{
    return QStringLiteral(
        "SELECT ID,PartyName AS [Name],PartyContactName AS [Contact],PartyAddress AS "
        "[Address],PartyPhone AS [Phone],PartyMobilePhone AS [Mobile Phone],PartyFAX AS "
        "[FAX],PartyEmail AS [Email],PartyNotes AS [Notes] FROM tblPartyLinks LEFT JOIN tblPartys "
        "ON tblPartyLinks.PartyID = tblPartys.ID WHERE tblPartyLinks.LinkPartyType = 2 AND "
        "ContractID = :ID;");
}
QString linkedFilesTable()
{
    return QStringLiteral("SELECT FilePath AS [File Path] FROM tblLinkedFiles WHERE ContractID = :ID;");
}
} // namespace ContractReportSql

namespace {

// The lines are joined with CR LF both for replacing and for the finished page. The template
// itself is split on LF, after each CR LF has been turned into LF.
const QString crlf = QStringLiteral("\r\n");

// Markers 2 to 11 and the contract field each takes, in the order they are replaced.
const char *const valueMarkers[][2] = {
    {"<!--Name-->", "Name"},
    {"<!--ID-->", "ID"},
    {"<!--Serial-->", "Serial"},
    {"<!--QTY-->", "QTY"},
    {"<!--CommencmentDate-->", "CommencementDate"},
    {"<!--TerminationDate-->", "TerminationDate"},
    {"<!--ReviewReminder-->", "ReviewReminder"},
    {"<!--Category-->", "Category"},
    {"<!--ReviewReminderDays-->", "ReminderDaysBefore"},
    {"<!--Notes-->", "Notes"},
};

// Stored date-times are text in the register; the columns that hold them.
bool isDateField(const QString &name)
{
    // The match ignores case, like the marker replacement. ReviewReminder is handled separately in
    // fieldText.
    return name.compare(QLatin1String("CommencementDate"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("TerminationDate"), Qt::CaseInsensitive) == 0;
}

QString dateTimeText(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    QString text = dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    // A value at exactly 00:00:00 gives only the date part. One at 14:30:05 gives the date, a
    // space and "14:30:05".
    if (dt.time() != QTime(0, 0))
        text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QString fieldText(const Query &query, const QString &name)
{
    // A column missing from the result and a Null value both give an empty string, so the marker
    // is still replaced and leaves nothing on the page.
    if (!query.hasField(name))
        return {};
    const Field f = query.field(name);
    if (f.isNull())
        return {};
    if (isDateField(name))
        return dateTimeText(f.asDateTime());
    // The value is read through asBoolean rather than by its stored type, so it prints as True or
    // False, like a Bool in reportValueText.
    if (name.compare(QLatin1String("ReviewReminder"), Qt::CaseInsensitive) == 0)
        return f.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    return reportValueText(f.value());
}

} // namespace

QString reportValueText(const QVariant &value)
{
    // An invalid QVariant and a typed Null both give an empty string.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The value is written with 15 significant digits in 'g' form, so 0.1 gives "0.1" and 2.5
    // gives "2.5".
    case QMetaType::Double:
    case QMetaType::Float:
        // A point whatever the locale.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QString reportHtmlText(const QString &text)
{
    // Escaping comes first so that the inserted <br> tags stay unescaped. CR LF is replaced before
    // lone LF and CR, so one CR LF gives one <br>, not two.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return escaped;
}

void ReplaceMarker(QStringList &lines, const QString &marker, const QString &value)
{
    QString text;
    for (const QString &line : lines)
        text += line + crlf;
    // Because the lines were joined first, a marker is found even when it spans a line break.
    text.replace(marker, value, Qt::CaseInsensitive);
    // A value holding CR LF is split into extra lines here, so the line count can change.
    lines = text.split(crlf);
    // The last line's CR LF leaves an empty piece behind.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
}

void FillTemplateTable(QStringList &lines, const QString &marker, const Query &query)
{
    QStringList table;
    table << QStringLiteral("<table width=\"100%\">") << QStringLiteral("<tr>");
    const QStringList names = query.fieldNames();
    QString heading;
    for (const QString &name : names)
        heading += QStringLiteral("<th>") + reportHtmlText(name) + QStringLiteral("</th>");
    table << heading << QStringLiteral("</tr>");
    for (int r = 0; r < query.recordCount(); ++r) {
        table << QStringLiteral("<tr>");
        QString cells;
        for (int c = 0; c < names.size(); ++c)
            cells += QStringLiteral("<td>") + reportHtmlText(reportValueText(query.value(r, c))) +
                     QStringLiteral("</td>");
        table << cells << QStringLiteral("</tr>");
    }
    table << QStringLiteral("</table>");
    // The table goes in as several CR LF lines, so the marker's line is split around it.
    ReplaceMarker(lines, marker, table.join(crlf) + crlf);
}

QStringList LoadReportTemplate(const QString &templateFile)
{
    QFile file(templateFile);
    // A missing or unreadable file raises PctError with an OS error type and the file's own
    // reason.
    if (!file.open(QIODevice::ReadOnly))
        throw PctError(ExportMessages::templateMissing(templateFile, file.errorString()), ErrorType::os());
    QString text = QString::fromUtf8(file.readAll());
    // Templates saved with either line end give the same lines. A final newline leaves an empty
    // last piece, which is dropped.
    text.replace(crlf, QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString BuildContractReportPage(Connection &connection, int contractId, const QString &templateFile,
                                const Clock &clock)
{
    QStringList lines = LoadReportTemplate(templateFile);
    // Every value is escaped before it goes in, so no value can bring a
    // marker (or markup) of its own: each marker is replaced where the
    // template has it.
    ReplaceMarker(lines, QStringLiteral("<!--ReportDate-->"), reportHtmlText(dateTimeText(clock.now())));
    // One Query serves all five statements. Each QueryCloser block closes it before the next SQL
    // is set.
    Query query(connection);
    int administratorId = 0;
    {
        QueryCloser closer{query};
        query.setSql(ContractReportSql::contract());
        query.setParam(QStringLiteral("ID"), contractId);
        query.open();
        // With no contract row every value marker is still replaced, by empty text, and
        // administratorId stays 0.
        const bool found = query.recordCount() > 0;
        for (const auto &m : valueMarkers) {
            const QString value = found ? fieldText(query, QLatin1String(m[1])) : QString();
            ReplaceMarker(lines, QLatin1String(m[0]), reportHtmlText(value));
        }
        if (found)
            administratorId = query.field(QStringLiteral("AdministratorID")).asInteger();
    }
    const QPair<const char *, QString> tables[] = {
        {"<!--AdministratorTable-->", ContractReportSql::administratorTable()},
        {"<!--LocalPartiesTable-->", ContractReportSql::localPartiesTable()},
        {"<!--OtherPartiesTable-->", ContractReportSql::otherPartiesTable()},
        {"<!--LinkedFilesTable-->", ContractReportSql::linkedFilesTable()},
    };
    bool first = true;
    for (const auto &t : tables) {
        QueryCloser closer{query};
        query.setSql(t.second);
        // The administrator table, which must stay first in tables, is keyed by the contract's
        // AdministratorID. The other three are keyed by the contract ID.
        query.setParam(QStringLiteral("ID"), first ? administratorId : contractId);
        first = false;
        query.open();
        FillTemplateTable(lines, QLatin1String(t.first), query);
    }
    QString page;
    // Every line gets CR LF, the last one included.
    for (const QString &line : lines)
        page += line + crlf;
    return page;
}

QString reportOutputFolder()
{
    // This only names the path; SaveReportFile creates the folder when it writes.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("Pactora"));
}

void SaveReportFile(const QString &file, const QString &text)
{
    // Missing parent folders are created first. The result is not checked here; a failure surfaces
    // when the file is opened below.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw PctError(ExportMessages::cannotCreate(file, out.errorString()), ErrorType::os());
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed commit raises before the target is replaced, so an earlier
    // temp.html stays whole.
    if (out.write(bytes) != bytes.size() || !out.commit())
        throw PctError(ExportMessages::cannotCreate(file, out.errorString()), ErrorType::os());
}

QString BuildContractReport(Connection &connection, int contractId, const QString &templateFile,
                            const QString &outputFolder, const Clock &clock, Shell &shell, bool *opened)
{
    const QString page = BuildContractReportPage(connection, contractId, templateFile, clock);
    // The file name is fixed, so each report replaces the previous one.
    QString file = QDir(outputFolder).filePath(QStringLiteral("temp.html"));
    SaveReportFile(file, page);
    // A file URL, not a plain path, goes to the shell. The file is returned even when no program
    // took it.
    const bool taken = shell.open(QUrl::fromLocalFile(file).toString());
    if (opened)
        *opened = taken;
    return file;
}
