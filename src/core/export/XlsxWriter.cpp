#include "core/export/WriterSupport.h"

#include "core/Error.h"
#include "core/dates/DayNumber.h"
#include "core/export/Messages.h"

#include <QDir>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace {

// Excel keeps at most this many characters in a cell.
constexpr qsizetype maxCellText = 32767;
// Excel's day numbers count from 1899-12-30 as ours do, but it shows no date
// before 1900-03-01 (day 61): earlier ones are written as text.
constexpr qint64 firstExcelDateMsecs = 61 * DayNumber::msecsPerDay;

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw PctError(ExportMessages::workbookFailed(QString::fromUtf8(lxw_strerror(error))),
                       ErrorType::os());
}

// UTF-8 for a cell: within Excel's length, line breaks as Excel keeps them
// (LF), and without the controls its XML cannot hold.
QByteArray cellUtf8(QStringView text)
{
    QString clean = text.left(maxCellText).toString();
    clean.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    clean.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QChar &c : clean) {
        if (ExportSupport::isForbiddenControl(c.unicode()))
            c = c.unicode() < 0x20 ? QChar(0x2400 + c.unicode()) : QChar(0xFFFD);
    }
    return clean.toUtf8();
}

// Bold, the number shown after its caption (the format holds the caption).
lxw_format *captionedNumber(lxw_workbook *wb, const char *numberFormat)
{
    lxw_format *f = workbook_add_format(wb);
    format_set_bold(f);
    format_set_num_format(f, numberFormat);
    return f;
}

int textWidth(const ContractCell &cell)
{
    if (cell.null)
        return 0;
    switch (cell.kind) {
    case CellKind::Text:
        return int(std::min<qsizetype>(cell.text->size(), 60));
    case CellKind::Number:
        return int(QByteArray::number(cell.number).size());
    case CellKind::Date:
        return cell.number % DayNumber::msecsPerDay == 0 ? 10 : 19;
    case CellKind::Boolean:
        return 5;
    case CellKind::Status:
        return int(ExportSupport::statusWord(cell.status()).size());
    }
    return 0;
}

struct WorkbookCloser
{
    lxw_workbook *workbook;
    ~WorkbookCloser()
    {
        if (workbook)
            workbook_close(workbook);
    }
};

} // namespace

void writeXlsxTable(const QString &file, const ExportTable &table)
{
    const auto &columns = table.columns;
    const ContractList &list = *table.list;
    const QByteArray path = QFile::encodeName(file);
    // The writer's own scratch files go beside the workbook.
    const QByteArray tmp = QFile::encodeName(QFileInfo(file).absolutePath());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    options.tmpdir = const_cast<char *>(tmp.constData());
    WorkbookCloser closer{workbook_new_opt(path.constData(), &options)};
    lxw_workbook *wb = closer.workbook;
    if (!wb)
        throw PctError(ExportMessages::workbookFailed(QString()), ErrorType::os());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Contracts");
    const QByteArray title = table.title.toUtf8();
    lxw_doc_properties properties = {};
    properties.title = const_cast<char *>(title.constData());
    workbook_set_properties(wb, &properties);

    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Every cell of a row in its status colour, as the grid draws it: plain,
    // date and date-time formats per status.
    lxw_format *formats[4][3];
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < 3; ++k) {
            lxw_format *f = workbook_add_format(wb);
            format_set_font_color(f, lxw_color_t(contractStatusColor(ContractStatus(s))));
            if (k == 1)
                format_set_num_format(f, "yyyy-mm-dd");
            else if (k == 2)
                format_set_num_format(f, "yyyy-mm-dd hh:mm:ss");
            formats[s][k] = f;
        }
    }

    // Widths from the headings and every cell, before the rows are streamed.
    std::vector<int> widths;
    for (size_t c = 0; c < columns.size(); ++c)
        widths.push_back(int(table.heading(c).size()));
    for (const int r : list.shownRows()) {
        for (size_t c = 0; c < columns.size(); ++c)
            widths[c] = std::max(widths[c], textWidth(contractCell(list, r, *columns[c])));
    }
    for (size_t c = 0; c < columns.size(); ++c)
        check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(widths[c], 6) + 2.0, nullptr));

    lxw_row_t row = 0;
    for (size_t c = 0; c < columns.size(); ++c)
        check(worksheet_write_string(ws, 0, lxw_col_t(c), cellUtf8(table.heading(c)).constData(), bold));
    // Grouped: each group's caption is an outline row above its contracts,
    // which fold under it (level 1), as a spreadsheet's own grouping does.
    const bool grouped = table.grouped();
    if (grouped)
        worksheet_outline_settings(ws, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
    lxw_row_col_options inGroup = {};
    inGroup.level = 1;
    table.forEachRow(
        [&](int g) {
            ++row;
            check(worksheet_write_string(ws, row, 0, cellUtf8(table.groups->text(g)).constData(), bold));
        },
        [&](int r) {
            ++row;
            if (grouped)
                check(worksheet_set_row_opt(ws, row, LXW_DEF_ROW_HEIGHT, nullptr, &inGroup));
            lxw_format *const *f = formats[std::min(int(list.row(r).status), 3)];
            for (size_t c = 0; c < columns.size(); ++c) {
                const ContractCell cell = contractCell(list, r, *columns[c]);
                const lxw_col_t col = lxw_col_t(c);
                if (cell.null)
                    continue;
                switch (cell.kind) {
                case CellKind::Text:
                    check(worksheet_write_string(ws, row, col, cellUtf8(*cell.text).constData(), f[0]));
                    break;
                case CellKind::Status:
                    check(worksheet_write_string(
                        ws, row, col, ExportSupport::statusWord(cell.status()).toLatin1().constData(), f[0]));
                    break;
                case CellKind::Number:
                    check(worksheet_write_number(ws, row, col, double(cell.number), f[0]));
                    break;
                case CellKind::Boolean:
                    check(worksheet_write_boolean(ws, row, col, cell.boolean() ? 1 : 0, f[0]));
                    break;
                case CellKind::Date:
                    if (cell.number < firstExcelDateMsecs) {
                        check(worksheet_write_string(ws, row, col, cellText(cell).toLatin1().constData(),
                                                     f[0]));
                    } else {
                        const bool midnight = cell.number % DayNumber::msecsPerDay == 0;
                        check(worksheet_write_number(
                            ws, row, col, double(cell.number) / DayNumber::msecsPerDay, f[midnight ? 1 : 2]));
                    }
                    break;
                }
            }
        });
    const lxw_row_t lastDataRow = row;
    worksheet_freeze_panes(ws, 1, 0);
    // A filter sorts and hides the rows of its range; group rows among them
    // would be sorted with the contracts. A grouped sheet has its outline.
    if (!columns.empty() && !grouped)
        check(worksheet_autofilter(ws, 0, 0, lastDataRow, lxw_col_t(columns.size() - 1)));

    // The footer under a blank row, outside the filter's range.
    if (!columns.empty()) {
        row += 2;
        auto place = [&](MainColumn column, const QString &text) {
            lxw_col_t col = 0;
            for (size_t c = 0; c < columns.size(); ++c) {
                if (columns[c]->column == column)
                    col = lxw_col_t(c);
            }
            return std::make_pair(col, text);
        };
        auto count = place(MainColumn::ContractName, list.countFooter());
        auto total = place(MainColumn::QTY, list.totalFooter());
        if (count.first == total.first) {
            check(worksheet_write_string(
                ws, row, count.first,
                (count.second + QStringLiteral("  ") + total.second).toUtf8().constData(), bold));
        } else {
            // Numbers a sheet can compute with, shown with their captions.
            check(worksheet_write_number(ws, row, count.first, double(list.shownCount()),
                                         captionedNumber(wb, "\"Count : \"0")));
            check(worksheet_write_number(ws, row, total.first, double(list.shownQtyTotal()),
                                         captionedNumber(wb, "\"Total : \"0")));
        }
    }
    closer.workbook = nullptr;
    check(workbook_close(wb));
}
