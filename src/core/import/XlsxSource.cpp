/*
 * Reads one worksheet of an .xlsx file into a SourceTable: a header row plus data rows cut to the
 * header's width. Package reads zip parts whole and keeps one unpacked-byte budget across every
 * read. Xml wraps each part's parser with a depth limit and refuses document type declarations.
 * readFile checks the file head, reads the workbook and its relationships, then shared strings and
 * date styles into a CellContext, and only then the chosen sheet. Merged ranges and the filter
 * range are applied last, so their elements must already be in the Sheet before the rows are cut.
 */
#include "core/import/XlsxSource.h"

#include "core/Error.h"
#include "core/import/ImportLimits.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QXmlStreamReader>

#include <unzip.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace XlsxSource {

namespace {

// Looks texts up in the "ImportMessages" translation context, which every error message in this
// file uses.
QString tr(const char *text)
{
    return QCoreApplication::translate("ImportMessages", text);
}

// The package: its parts read whole, all together within the unpacked limit.
class Package
{
public:
    // Builds the size table of every entry once, so that has() and read() can answer without
    // walking the zip again.
    explicit Package(const QString &fileName)
    {
        // A null handle means minizip could not open the file as a zip at all, and gets the same
        // message as a file that does not start with "PK".
        m_zip = unzOpen64(QFile::encodeName(fileName).constData());
        if (!m_zip)
            throw PctError(tr("The file is not an Excel workbook (.xlsx): it is not a zip package."));
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(m_zip, &global) != UNZ_OK)
            throw damaged();
        // The entry count comes from the zip's central directory and is checked before the walk,
        // so a directory listing huge numbers of entries is refused without reading them.
        if (global.number_entry > quint64(ImportLimits::maxZipEntries))
            throw PctError(tr("The workbook holds %1 parts; more than %2 are refused as a damaged or "
                              "hostile file.")
                               .arg(global.number_entry)
                               .arg(ImportLimits::maxZipEntries));
        // Walks every directory entry and stops at the first result other than UNZ_OK, which is
        // also how the end of the list shows.
        for (int r = unzGoToFirstFile(m_zip); r == UNZ_OK; r = unzGoToNextFile(m_zip)) {
            unz_file_info64 info{};
            char name[1024];
            if (unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
                throw damaged();
            // Sizes are keyed by the UTF-8 entry name, which read() looks up again with
            // part.toUtf8().
            m_sizes.insert(QString::fromUtf8(name), info.uncompressed_size);
        }
    }
    ~Package() { unzClose(m_zip); }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool has(const QString &part) const { return m_sizes.contains(part); }

    // Each read counts against m_unpacked, a total shared by every part read from this package, so
    // several medium-sized parts can together exceed the limit.
    QByteArray read(const QString &part)
    {
        const auto size = m_sizes.value(part, 0);
        // The check uses the remaining budget rather than m_unpacked + size, so adding a huge
        // directory size cannot overflow. A part absent from m_sizes counts as size 0 here and
        // then fails at unzLocateFile.
        if (size > quint64(ImportLimits::maxUnpackedBytes - m_unpacked))
            throw tooLarge();
        if (unzLocateFile(m_zip, part.toUtf8().constData(), 1) != UNZ_OK ||
            unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw PctError(tr("The workbook part %1 cannot be read.").arg(part));
        QByteArray out;
        // The reservation trusts the directory size only after the check above, so it never
        // exceeds the remaining budget.
        out.reserve(qsizetype(size));
        char buffer[65536];
        for (;;) {
            const int got = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (got < 0) {
                unzCloseCurrentFile(m_zip);
                throw PctError(tr("The workbook part %1 is damaged.").arg(part));
            }
            if (got == 0)
                break;
            // The sizes in the package's directory may lie: count what comes out.
            m_unpacked += got;
            if (m_unpacked > ImportLimits::maxUnpackedBytes) {
                unzCloseCurrentFile(m_zip);
                throw tooLarge();
            }
            out.append(buffer, got);
        }
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            throw PctError(tr("The workbook part %1 is damaged.").arg(part));
        return out;
    }

private:
    // Build the errors without throwing them, so each call site can write throw damaged() or throw
    // tooLarge().
    static PctError damaged() { return PctError(tr("The workbook's zip package is damaged.")); }
    static PctError tooLarge()
    {
        return PctError(tr("The workbook unpacks to more than %1 MB; it is refused as a damaged or hostile "
                           "file.")
                            .arg(ImportLimits::maxUnpackedBytes >> 20));
    }

    unzFile m_zip = nullptr;
    QHash<QString, quint64> m_sizes;
    qint64 m_unpacked = 0;
};

// QXmlStreamReader with the depth limit and no document type declarations.
class Xml
{
public:
    // The reader parses the byte array given here; m_part only names the part in error messages.
    Xml(const QByteArray &data, QString part) : m_reader(data), m_part(std::move(part)) {}

    // The next start or end element; false at the end of the document.
    bool next()
    {
        // Skips text, comments and processing instructions, so callers only ever see start and end
        // elements.
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement:
                // The depth counts only elements opened through next(); text() corrects it for the
                // elements it consumes itself.
                if (++m_depth > ImportLimits::maxXmlDepth)
                    throw PctError(
                        tr("The workbook part %1 is nested more than %2 levels deep; it is refused "
                           "as a damaged or hostile file.")
                            .arg(m_part)
                            .arg(ImportLimits::maxXmlDepth));
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return true;
            // Any DTD token aborts the part, so no entity declaration from the document is ever
            // used.
            case QXmlStreamReader::DTD:
                throw PctError(
                    tr("The workbook part %1 declares a document type; it is refused.").arg(m_part));
            default:
                break;
            }
        }
        if (m_reader.hasError())
            throw PctError(
                tr("The workbook part %1 is not well-formed XML: %2").arg(m_part, m_reader.errorString()));
        return false;
    }
    bool isStart() const { return m_reader.isStartElement(); }
    bool isEnd() const { return m_reader.isEndElement(); }
    bool is(const char *name) const { return m_reader.name() == QLatin1String(name); }
    bool startOf(const char *name) const { return isStart() && is(name); }
    bool endOf(const char *name) const { return isEnd() && is(name); }
    // The current element's attributes, to read several at once.
    QXmlStreamAttributes attributes() const { return m_reader.attributes(); }
    QString attr(const char *name) const
    {
        return m_reader.attributes().value(QLatin1String(name)).toString();
    }
    // An attribute by local name whatever its namespace prefix ("r:id").
    QString attrLocal(const char *name) const
    {
        for (const QXmlStreamAttribute &a : m_reader.attributes())
            if (a.name() == QLatin1String(name))
                return a.value().toString();
        return {};
    }
    // The text up to the element's end (for <t> and <v>).
    QString text()
    {
        QString out = m_reader.readElementText(QXmlStreamReader::IncludeChildElements);
        // readElementText consumes the element's end tag, which next() would otherwise have
        // counted down, so the depth is lowered here instead.
        --m_depth;
        if (m_reader.hasError())
            throw PctError(
                tr("The workbook part %1 is not well-formed XML: %2").arg(m_part, m_reader.errorString()));
        return out;
    }

private:
    QXmlStreamReader m_reader;
    QString m_part;
    int m_depth = 0;
};

// Turns a relationship target into a package path. An absolute target loses its leading slash, and
// a relative one is taken from xl/. For example, "worksheets/../x.xml" becomes
// "xl/worksheets/../x.xml" and then "xl/x.xml", and "../foo.xml" becomes "foo.xml".
QString resolveTarget(const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString path = QStringLiteral("xl/") + target;
    // "../" steps out of xl/ (seldom, but allowed).
    while (path.contains(QLatin1String("/../"))) {
        // Removes the segment before each "/../" together with the "/../" except its first slash.
        // When no slash comes before it, start is -1 and the removal begins at index 0.
        const auto at = path.indexOf(QLatin1String("/../"));
        const auto start = path.lastIndexOf(QLatin1Char('/'), at - 1);
        path.remove(start + 1, at + 4 - start - 1);
    }
    return path;
}

// The workbook part as it is needed to find a sheet: the sheets in workbook order, the date
// system, and the paths of the shared-text and style parts.
struct Workbook
{
    struct Sheet
    {
        QString name;
        QString part;
    };
    QList<Sheet> sheets;
    bool date1904 = false;
    // Both default paths stay in use unless a relationship of the matching type overrides them.
    QString sharedStrings = QStringLiteral("xl/sharedStrings.xml");
    QString styles = QStringLiteral("xl/styles.xml");
};

// Relationships are read before workbook.xml because each sheet element names its part only by
// relationship id.
Workbook readWorkbook(Package &package)
{
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (!package.has(workbookPart))
        throw PctError(tr("The file is not an Excel workbook (.xlsx): it holds no workbook."));
    // Maps relationship Id to resolved path. A repeated Id keeps the last target seen.
    QHash<QString, QString> targets;
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    Workbook book;
    if (package.has(relsPart)) {
        Xml rels(package.read(relsPart), relsPart);
        while (rels.next()) {
            if (!rels.startOf("Relationship"))
                continue;
            const QString type = rels.attr("Type");
            const QString target = resolveTarget(rels.attr("Target"));
            targets.insert(rels.attr("Id"), target);
            // Matching on the end of the type URI accepts any namespace in front of
            // "/sharedStrings" or "/styles".
            if (type.endsWith(QLatin1String("/sharedStrings")))
                book.sharedStrings = target;
            else if (type.endsWith(QLatin1String("/styles")))
                book.styles = target;
        }
    }
    Xml xml(package.read(workbookPart), workbookPart);
    int index = 0;
    while (xml.next()) {
        if (xml.startOf("workbookPr")) {
            const QString v = xml.attr("date1904");
            book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.startOf("sheet")) {
            ++index;
            // The sheet's id is taken by local name, so it is found whatever prefix the file binds
            // to the relationships namespace.
            const QString id = xml.attrLocal("id");
            QString part = targets.value(id);
            // Without a usable relationship the part is guessed from the sheet's 1-based position,
            // for example "xl/worksheets/sheet2.xml" for the second sheet.
            if (part.isEmpty())
                part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(index);
            book.sheets.append({xml.attr("name"), part});
        }
    }
    if (book.sheets.isEmpty())
        throw PctError(tr("The workbook holds no sheet."));
    return book;
}

// Returns the shared texts in file order, so a cell's index 0 names the first <si>. A workbook
// without the part gets an empty list, and any "s" cell then fails in readCell.
QStringList readSharedStrings(Package &package, const QString &part)
{
    QStringList strings;
    if (!package.has(part))
        return strings;
    Xml xml(package.read(part), part);
    QString current;
    // Text runs inside <rPh> (phonetic runs) are dropped, so an entry's text is the concatenation
    // of its other <t> elements.
    bool inPhonetic = false;
    while (xml.next()) {
        // Each <si> starts a new entry, and its text is appended only at the matching </si>.
        if (xml.startOf("si")) {
            current.clear();
        } else if (xml.endOf("si")) {
            strings << current;
        } else if (xml.startOf("rPh")) {
            inPhonetic = true;
        } else if (xml.endOf("rPh")) {
            inPhonetic = false;
        } else if (xml.startOf("t")) {
            const QString t = xml.text();
            if (!inPhonetic)
                current += t;
        }
    }
    return strings;
}

// For each cell style (the s attribute), whether it shows a date.
QList<bool> readDateStyles(Package &package, const QString &part)
{
    QList<bool> dateStyles;
    if (!package.has(part))
        return dateStyles;
    Xml xml(package.read(part), part);
    // Custom format codes by id, collected wherever <numFmt> appears in the part, so that later xf
    // elements can look them up.
    QHash<int, QString> codes;
    bool inCellXfs = false;
    while (xml.next()) {
        if (xml.startOf("numFmt")) {
            codes.insert(xml.attr("numFmtId").toInt(), xml.attr("formatCode"));
        } else if (xml.startOf("cellXfs")) {
            inCellXfs = true;
        } else if (xml.endOf("cellXfs")) {
            inCellXfs = false;
        } else if (inCellXfs && xml.startOf("xf")) {
            // A missing numFmtId reads as 0, which isDateFormat reports as no date.
            const int id = xml.attr("numFmtId").toInt();
            dateStyles << isDateFormat(id, codes.value(id));
        }
    }
    return dateStyles;
}

// Turns a 0-based column and a row number into a cell reference in bijective base 26. Column 0
// gives "A", 25 gives "Z" and 26 gives "AA", and referenceText(1, 3) gives "B3".
QString referenceText(int column, int row)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

struct Range
{
    // Columns are 0-based like columnOfReference, and rows are the file's 1-based numbers. -1 and
    // 0 are what an empty or unreadable reference leaves.
    int firstColumn = -1, firstRow = 0, lastColumn = -1, lastRow = 0;
};

// "A1:C5" gives columns 0 to 2 and rows 1 to 5. A single cell such as "B2" fills both ends from
// it. An empty ref gives column -1, which the merge loop in readFile skips.
Range rangeOf(const QString &ref)
{
    Range range;
    const auto parts = ref.split(QLatin1Char(':'));
    // The row is whatever follows the leading letters, so "C5" gives 5 and a reference without
    // digits gives 0.
    const auto rowOf = [](const QString &cell) {
        qsizetype i = 0;
        while (i < cell.size() && cell.at(i).isLetter())
            ++i;
        return cell.mid(i).toInt();
    };
    range.firstColumn = columnOfReference(parts.value(0));
    range.firstRow = rowOf(parts.value(0));
    range.lastColumn = columnOfReference(parts.value(parts.size() - 1));
    range.lastRow = rowOf(parts.value(parts.size() - 1));
    return range;
}

// Integral values below 1e15 in magnitude print without a decimal point, so 3.0 gives "3". Other
// values print with up to 15 significant digits, so 0.1 gives "0.1".
QString numberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

// What a cell needs besides itself: the workbook's shared texts, which
// styles show dates, and its date system.
struct CellContext
{
    QStringList shared;
    QList<bool> dateStyles;
    bool date1904 = false;
};

// The cell whose <c> element the reader stands on, read to its end.
SourceCell readCell(Xml &xml, const CellContext &context, int column, int rowNumber)
{
    // The attributes are copied now because the loop below moves the reader off the <c> element.
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView type = attributes.value(QLatin1String("t"));
    const int style = attributes.value(QLatin1String("s")).toInt();
    QString value;
    QString inlineText;
    bool hasValue = false, hasFormula = false, hasInline = false;
    // Consumes every child up to </c>, so the caller's next next() continues after the cell.
    while (xml.next() && !xml.endOf("c")) {
        if (xml.startOf("v")) {
            value = xml.text();
            hasValue = true;
        } else if (xml.startOf("f")) {
            hasFormula = true;
            // The formula text is read only to consume it. What matters later is that a formula
            // was present.
            xml.text();
        } else if (xml.startOf("is")) {
            hasInline = true;
        } else if (xml.startOf("t") && hasInline) {
            inlineText += xml.text();
        } else if (xml.startOf("rPh")) {
            // Phonetic runs: skip their text.
            while (xml.next() && !xml.endOf("rPh")) {
            }
        }
    }
    SourceCell cell;
    const bool isInline = type == QLatin1String("inlineStr");
    // A formula cell without a saved value is marked Broken rather than read as empty. Inline text
    // cells are exempt.
    if (!isInline && hasFormula && (!hasValue || value.isEmpty())) {
        cell.kind = SourceCell::Kind::Broken;
        cell.text = tr("the formula in %1 has no saved value (open and save the workbook in a "
                       "spreadsheet program)")
                        .arg(referenceText(column, rowNumber));
    } else if (isInline || !hasValue) {
        // A cell with neither a value nor inline text becomes an empty text cell.
        cell = SourceCell::ofText(inlineText);
    } else if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        // An index that is not a number or lies outside the shared texts aborts the whole import,
        // unlike the per-cell Broken kinds.
        if (!ok || index < 0 || index >= context.shared.size())
            throw PctError(tr("The cell %1 names a shared text the workbook does not hold.")
                               .arg(referenceText(column, rowNumber)));
        cell = SourceCell::ofText(context.shared.at(index));
    } else if (type == QLatin1String("str")) {
        cell = SourceCell::ofText(value);
    } else if (type == QLatin1String("b")) {
        cell.kind = SourceCell::Kind::Boolean;
        // Only "1", ignoring surrounding spaces, counts as true. Any other value is false.
        cell.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
        cell.text = cell.number != 0 ? QStringLiteral("true") : QStringLiteral("false");
    } else if (type == QLatin1String("e")) {
        cell.kind = SourceCell::Kind::Broken;
        cell.text = tr("the cell %1 holds the error %2").arg(referenceText(column, rowNumber), value);
    } else if (type == QLatin1String("d")) {
        cell.kind = SourceCell::Kind::Date;
        // Only the first 10 characters are parsed as a date, so any time part is dropped from the
        // date but kept in the text.
        cell.date = QDate::fromString(value.left(10), Qt::ISODate);
        cell.text = value;
    } else {
        // Cells with no type or another type: a value that does not parse as a number is kept as
        // text.
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok) {
            cell = SourceCell::ofText(value);
        } else if (style >= 0 && style < context.dateStyles.size() && context.dateStyles.at(style)) {
            cell.kind = SourceCell::Kind::Date;
            cell.number = v;
            cell.date = serialToDate(v, context.date1904);
            cell.text = cell.date.isValid() ? cell.date.toString(Qt::ISODate) : numberText(v);
        } else {
            cell.kind = SourceCell::Kind::Number;
            cell.number = v;
            cell.text = numberText(v);
        }
    }
    return cell;
}

// An empty row holds no cells, or only cells that isEmpty() reports empty.
bool isEmptyRow(const SourceRow &row)
{
    return std::all_of(row.begin(), row.end(), [](const SourceCell &c) { return c.isEmpty(); });
}

// A worksheet as read: rows by their number, cells by column.
struct Sheet
{
    // Rows are keyed by their sheet row number, so gaps in numbering stay visible and iteration
    // runs in row order.
    QMap<int, SourceRow> rows;
    QList<Range> merges;
    // A filter range bounds the table: totals written below it are no contracts.
    std::optional<Range> filter;
    // Set by readFile when readSheet stopped before the end of the sheet data.
    bool stoppedEarly = false;
};

// Reads the worksheet's elements into `sheet`; with `maxRows`, stops after
// the first row past that many rows with a value below the first (the
// header), which tells that more follow. True when it stopped there.
bool readSheet(Xml &xml, const CellContext &context, Sheet &sheet, int maxRows)
{
    // filled counts non-empty rows, the header included.
    int rowNumber = 0;
    int filled = 0;
    SourceRow *row = nullptr;
    while (xml.next()) {
        if (xml.startOf("row")) {
            const QString r = xml.attr("r");
            // A row without an r attribute takes the number after the previous row. A repeated
            // number reuses that row's SourceRow, so its cells merge into it.
            rowNumber = r.isEmpty() ? rowNumber + 1 : r.toInt();
            if (rowNumber <= 0)
                throw PctError(tr("The sheet's row number %1 is not valid.").arg(r));
            // Points into the QMap. No other row is inserted while this pointer is in use, because
            // nested rows do not occur before </row> clears it.
            row = &sheet.rows[rowNumber];
        } else if (xml.endOf("row")) {
            // With maxRows 10 the reading stops at the 12th non-empty row: the header, 10 data
            // rows and one more. That extra row stays in sheet.rows, so readFile sees more than
            // maxRows rows and marks the table incomplete.
            if (row && !isEmptyRow(*row) && maxRows > 0 && ++filled > maxRows + 1)
                return true;
            row = nullptr;
        } else if (xml.startOf("autoFilter")) {
            sheet.filter = rangeOf(xml.attr("ref"));
        } else if (xml.startOf("mergeCell")) {
            sheet.merges << rangeOf(xml.attr("ref"));
        } else if (xml.startOf("c") && row) {
            const QStringView ref = xml.attributes().value(QLatin1String("r"));
            // A cell without r goes to the next column after the row's current width, for example
            // column 3 after cells in columns 0 to 2.
            const int column = ref.isEmpty() ? int(row->size()) : columnOfReference(ref);
            if (column < 0)
                throw PctError(tr("The sheet's cell reference %1 is not valid.").arg(ref));
            const SourceCell cell = readCell(xml, context, column, rowNumber);
            // Rows grow to the highest column seen and gaps stay as default cells. A repeated
            // column overwrites the earlier cell.
            if (row->size() <= column)
                row->resize(column + 1);
            (*row)[column] = cell;
        }
    }
    return false;
}

// After rows read in part: the merged cells and the filter, which a sheet
// keeps after its rows, read from the elements that follow them. False
// when that part cannot be told apart.
bool readSheetEnd(const QByteArray &sheetXml, const CellContext &context, Sheet &sheet)
{
    // The last "sheetData>" is taken as the end of the row data, and the last "</" as the start of
    // the sheet's closing tag.
    const qsizetype rowsEnd = sheetXml.lastIndexOf("sheetData>");
    const qsizetype sheetEnd = sheetXml.lastIndexOf("</");
    // Returns false when either marker is missing or out of order, for example with a self-closing
    // <sheetData/>.
    if (rowsEnd < 0 || sheetEnd <= rowsEnd)
        return false;
    const qsizetype from = rowsEnd + qsizetype(std::strlen("sheetData>"));
    try {
        // The tail is wrapped in one <end> element so that several sibling elements parse as one
        // document.
        Xml xml("<end>" + sheetXml.mid(from, sheetEnd - from) + "</end>", QStringLiteral("(sheet end)"));
        Sheet end;
        readSheet(xml, context, end, 0);
        // Rows after the row data mean the layout is not the expected one, so the caller reads the
        // whole sheet again.
        if (!end.rows.isEmpty())
            return false;
        sheet.merges = end.merges;
        sheet.filter = end.filter;
        return true;
    } catch (const PctError &) {
        return false;
    }
}

} // namespace

// In the 1900 system, serial 59 gives 28 February 1900 and 61 gives 1 March 1900. In the 1904
// system, serial 0 gives 1 January 1904. Serials that are not finite, are negative, or are at
// least 2958466 give an invalid date.
QDate serialToDate(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return {};
    // The fraction of the serial, the time of day, is dropped.
    const qint64 days = qint64(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    // The 1900 system counts a 29 February 1900 that never was.
    if (days < 1)
        return {};
    // Below 60, days count from 31 December 1899, so serial 1 is 1 January 1900.
    if (days < 60)
        return QDate(1899, 12, 31).addDays(days);
    // Serial 60 stands for the day the comment above names, so it has no QDate.
    if (days == 60)
        return {};
    // From 61 on the base moves back one day to 30 December 1899, which absorbs that day.
    return QDate(1899, 12, 30).addDays(days);
}

// Built-in ids in the listed ranges are dates whatever the code says. Other ids are dates only
// when their format code has a d or y outside quotes, brackets and escapes. For example
// "yyyy-mm-dd" is a date, while "0.00", "h:mm" and "[Red]0" are not.
bool isDateFormat(int numFmtId, const QString &formatCode)
{
    if ((numFmtId >= 14 && numFmtId <= 17) || numFmtId == 22 || (numFmtId >= 27 && numFmtId <= 36) ||
        (numFmtId >= 50 && numFmtId <= 58) || (numFmtId >= 71 && numFmtId <= 81))
        return true;
    // A built-in id without a custom code has nothing to scan.
    if (numFmtId < 164 && formatCode.isEmpty())
        return false;
    // Letters inside quotes, brackets ([Red], [$-409]) or after a backslash are no date parts.
    bool quoted = false;
    int bracket = 0;
    // Only d and y count, so a code holding m but no d or y, such as "mm:ss", is not a date.
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\')) {
            // Skips the escaped character after a backslash.
            ++i;
        } else if (c == QLatin1Char('[')) {
            ++bracket;
        } else if (c == QLatin1Char(']')) {
            bracket = std::max(0, bracket - 1);
        } else if (bracket == 0) {
            const QChar l = c.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('y'))
                return true;
        }
    }
    return false;
}

// Reads only the leading letters, so "B3" and "B" both give 1. Lower case counts as upper. A
// reference without letters, a non-ASCII letter, or a column past maxColumns gives -1.
int columnOfReference(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    while (i < reference.size() && reference.at(i).isLetter()) {
        const char16_t u = reference.at(i).toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return -1;
        // Checked after each letter, so a long run of letters is refused before it can overflow.
        column = column * 26 + (u - u'A' + 1);
        if (column > ImportLimits::maxColumns)
            return -1;
        ++i;
    }
    // column is 1-based while it is built ("AA" gives 27), and the result is made 0-based (26).
    return i == 0 ? -1 : column - 1;
}

SourceTable readFile(const QString &fileName, const QString &sheetName, int maxRows)
{
    {
        // The file is opened here only to check its size and head, and it is closed at the end of
        // the block before minizip opens it again.
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw PctError(tr("The file %1 cannot be read: %2").arg(fileName, file.errorString()));
        if (file.size() > ImportLimits::maxFileBytes)
            throw PctError(
                tr("The file is larger than %1 MB and is not read.").arg(ImportLimits::maxFileBytes >> 20));
        const QByteArray head = file.read(8);
        // A head matching this signature gets the .xls message. Any other head that does not start
        // with "PK" is refused as not a zip package.
        if (head.startsWith("\xD0\xCF\x11\xE0"))
            throw PctError(
                tr("The file is an old Excel workbook (.xls); save it as .xlsx or CSV and import that."));
        if (!head.startsWith("PK"))
            throw PctError(tr("The file is not an Excel workbook (.xlsx): it is not a zip package."));
    }
    Package package(fileName);
    const Workbook book = readWorkbook(package);
    SourceTable table;
    for (const auto &s : book.sheets)
        table.sheetNames << s.name;
    // With no sheet name the first sheet in workbook order is chosen. readWorkbook already refused
    // a workbook without sheets.
    const Workbook::Sheet *chosen = &book.sheets.front();
    if (!sheetName.isEmpty()) {
        chosen = nullptr;
        // The loop does not stop at a match, so among sheets whose names differ only in letter
        // case the last one is taken.
        for (const auto &s : book.sheets)
            if (s.name.compare(sheetName, Qt::CaseInsensitive) == 0)
                chosen = &s;
        if (!chosen)
            throw PctError(tr("The workbook has no sheet \"%1\"; its sheets are: %2.")
                               .arg(sheetName, table.sheetNames.join(QStringLiteral(", "))));
    }
    table.sheet = chosen->name;
    if (!package.has(chosen->part))
        throw PctError(tr("The workbook part %1 is missing.").arg(chosen->part));
    // Shared texts and styles are read only once the sheet and its part are known to exist, and
    // they count against the same unpacked budget.
    CellContext cells;
    cells.shared = readSharedStrings(package, book.sharedStrings);
    cells.dateStyles = readDateStyles(package, book.styles);
    cells.date1904 = book.date1904;

    Sheet content;
    // The sheet's bytes are kept whole so readSheetEnd and the full re-read can parse them again.
    const QByteArray sheetXml = package.read(chosen->part);
    {
        Xml xml(sheetXml, chosen->part);
        content.stoppedEarly = readSheet(xml, cells, content, maxRows);
    }
    // After an early stop, the merges and the filter are still needed. They come from the tail of
    // the sheet, or from a full read when the tail cannot be parsed alone.
    if (content.stoppedEarly && !readSheetEnd(sheetXml, cells, content)) {
        // An unusual layout after the rows: read the sheet through.
        content = Sheet();
        Xml xml(sheetXml, chosen->part);
        readSheet(xml, cells, content, 0);
    }
    QMap<int, SourceRow> &rows = content.rows;
    const QList<Range> &merges = content.merges;
    const std::optional<Range> &filter = content.filter;
    // A merged range keeps its value in its first cell; the others are empty
    // in the file though they look filled.
    for (const Range &m : merges) {
        // Skips ranges with no valid first column or reversed ends, and ranges covering more than
        // 1000000 cells, leaving those cells unchanged.
        if (m.firstColumn < 0 || m.lastColumn < m.firstColumn || m.lastRow < m.firstRow ||
            qint64(m.lastRow - m.firstRow + 1) * (m.lastColumn - m.firstColumn + 1) > 1000000)
            continue;
        const QString ref = referenceText(m.firstColumn, m.firstRow) + QLatin1Char(':') +
                            referenceText(m.lastColumn, m.lastRow);
        // Only rows present in the map are marked, so merged cells in rows the file never lists
        // add no rows.
        for (int r = m.firstRow; r <= m.lastRow; ++r) {
            if (!rows.contains(r))
                continue;
            SourceRow &row = rows[r];
            for (int c = m.firstColumn; c <= m.lastColumn; ++c) {
                if (r == m.firstRow && c == m.firstColumn)
                    continue;
                if (row.size() <= c)
                    row.resize(c + 1);
                // Each covered cell other than the first becomes Broken, even if the file gave it
                // a value. For A1:B2 these are B1, A2 and B2.
                SourceCell &cell = row[c];
                cell.kind = SourceCell::Kind::Broken;
                cell.text = tr("%1 lies in the merged cells %2, whose value is in %3 only; unmerge them and "
                               "fill in every row")
                                .arg(referenceText(c, r), ref, referenceText(m.firstColumn, m.firstRow));
            }
        }
    }

    // The header is the first non-empty row. Empty rows above it are ignored.
    auto it = rows.begin();
    while (it != rows.end() && isEmptyRow(it.value()))
        ++it;
    if (it == rows.end())
        throw PctError(tr("The sheet \"%1\" is empty.").arg(table.sheet));
    const SourceRow &header = it.value();
    // Trailing empty header cells are dropped, and the remaining count sets the width of every
    // data row.
    qsizetype columns = header.size();
    while (columns > 0 && header.at(columns - 1).isEmpty())
        --columns;
    for (qsizetype c = 0; c < columns; ++c)
        table.header << header.at(c).text.trimmed();
    // Data rows follow the header in row order. Empty rows are skipped without ending the table.
    for (++it; it != rows.end(); ++it) {
        // Rows below the filter's last row end the table. A filter without a row number (lastRow
        // 0) bounds nothing.
        if (filter && filter->lastRow > 0 && it.key() > filter->lastRow)
            break;
        SourceRow row = it.value();
        if (isEmptyRow(row))
            continue;
        // A further non-empty row after maxRows rows shows that more follow, and this is where
        // complete becomes false.
        if (maxRows > 0 && table.rows.size() == maxRows) {
            table.complete = false;
            break;
        }
        // Pads short rows and cuts cells beyond the header's width.
        row.resize(columns);
        table.rows << row;
        table.rowNumbers << it.key();
    }
    // A header without any data rows is refused as well, including when the filter cut all of
    // them.
    if (table.rows.isEmpty())
        throw PctError(tr("The sheet \"%1\" holds a header but no rows of contracts.").arg(table.sheet));
    return table;
}

} // namespace XlsxSource
