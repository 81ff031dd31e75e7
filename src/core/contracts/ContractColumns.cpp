/*
 * Keeps one table describing every grid section and derives the rest of the column lookups from
 * it. On first use the table is scanned into a lazy index: each user column's section, and the
 * user columns in table order. contractCell reads one typed cell for a column entry. Status comes
 * from the row's derived status, administrator fields from the joined administrator, and the rest
 * from the contract row, with texts pointing into the snapshot. appendCellText and cellText turn a
 * cell into its single text form, and listFieldsForColumns tells a loader which fields the visible
 * columns need.
 */
#include "core/contracts/ContractColumns.h"

#include "core/contracts/ContractSnapshot.h"
#include "core/dates/DateText.h"

#include <QCoreApplication>

namespace ContractColumns {

namespace {

using MC = MainColumn;
using LF = ListField;
using K = CellKind;

// The keys are the stored format and differ from both the captions and the
// field names on purpose. The captions of the columns a user sees are marked
// for the window's translation; those loaded but never shown are not.
constexpr Info infos[count] = {
    {QT_TRANSLATE_NOOP("GridColumn", "Status"), MC::Status, std::nullopt, K::Status, 80, 80, false, "Status",
     "Status", true},
    {QT_TRANSLATE_NOOP("GridColumn", "ID"), MC::ID, LF::ContractID, K::Number, 35, 0, false, "ID", "ID",
     false},
    {QT_TRANSLATE_NOOP("GridColumn", "Contract Name"), MC::ContractName, LF::Name, K::Text, 150, 150, false,
     "ContractName", "", true},
    {QT_TRANSLATE_NOOP("GridColumn", "Commencement Date"), MC::CommencementDate, LF::CommencementDate,
     K::Date, 120, 120, false, "CommencementDate", "Commencement Date", true},
    {QT_TRANSLATE_NOOP("GridColumn", "Termination Date"), MC::TerminationDate, LF::TerminationDate, K::Date,
     0, 120, false, "TerminationDate", "Termination Date", true},
    {QT_TRANSLATE_NOOP("GridColumn", "Administrator Name"), MC::AdministratorName, LF::AdministratorName,
     K::Text, 120, 120, false, "AdministratorName", "Administrator Name", true},
    {QT_TRANSLATE_NOOP("GridColumn", "QTY"), MC::QTY, LF::QTY, K::Number, 40, 40, false, "QTY", "QTY", true},
    {QT_TRANSLATE_NOOP("GridColumn", "Category"), MC::Category, LF::Category, K::Text, 120, 120, false,
     "Category", "Category", true},
    {QT_TRANSLATE_NOOP("GridColumn", "Serial Number"), MC::Serial, LF::Serial, K::Text, 0, 80, false,
     "Serial", "Serial", true},
    {QT_TRANSLATE_NOOP("GridColumn", "Reminder"), MC::ReminderEnabled, LF::ReviewReminder, K::Boolean, 74, 60,
     false, "ReminderEnabled", "Reminder Enabled", true},
    {QT_TRANSLATE_NOOP("GridColumn", "Reminder Days"), MC::ReminderDays, LF::ReminderDaysBefore, K::Number, 0,
     90, false, "ReminderDays", "Reminder Days", true},
    {QT_TRANSLATE_NOOP("GridColumn", "Administrator Phone"), MC::AdminPhone, LF::AdministratorPhone, K::Text,
     0, 120, false, "AdminPhone", "Administrator Phone", false},
    {QT_TRANSLATE_NOOP("GridColumn", "Administrator Email"), MC::AdminEmail, LF::AdministratorEmail, K::Text,
     0, 120, false, "AdminEmail", "Administrator Email", false},
    {"Administrator Mobile", std::nullopt, LF::AdministratorMobilePhone, K::Text, 0, 0, true,
     "AdministratorMobilePhone", "", false},
    {"Active", std::nullopt, LF::Active, K::Boolean, 0, 0, true, "Active", "", false},
    {"Notes", std::nullopt, LF::Notes, K::Text, 0, 0, true, "Notes", "", false},
    {"AdministratorID", std::nullopt, LF::AdministratorID, K::Number, 0, 0, true, "AdministratorID", "",
     false},
    {"tblAdministrators.ID", std::nullopt, LF::AdministratorTableID, K::Number, 0, 0, true,
     "tblAdministrators.ID", "", false},
    {"AdministratorAddress", std::nullopt, LF::AdministratorAddress, K::Text, 0, 0, true,
     "AdministratorAddress", "", false},
    {"AdministratorFAX", std::nullopt, LF::AdministratorFAX, K::Text, 0, 0, true, "AdministratorFAX", "",
     false},
    {"AdministratorNotes", std::nullopt, LF::AdministratorNotes, K::Text, 0, 0, true, "AdministratorNotes",
     "", false},
};

// Built by one pass over the table in section order. Each entry with a column stores its section
// under the column's value and appends the column to order, so order is the table order. The
// thirteen entries with a column fill both arrays: for example section[int(MainColumn::Status)] is
// 0 and AdminEmail's is 12. Every MainColumn value needs an entry for its slot in section to be
// set.
struct Index
{
    int section[mainColumnCount];
    std::array<MainColumn, mainColumnCount> order;
    Index()
    {
        int n = 0;
        for (int s = 0; s < count; ++s) {
            if (infos[s].column) {
                section[int(*infos[s].column)] = s;
                order[size_t(n++)] = *infos[s].column;
            }
        }
    }
};

// The function-local static builds the index on the first call only; C++ initializes it once even
// when threads race.
const Index &index()
{
    static const Index i;
    return i;
}

} // namespace

QString Info::translatedCaption() const
{
    // Uses the same "GridColumn" context the QT_TRANSLATE_NOOP marks use. A caption with no
    // translation, such as the unmarked hidden ones, comes back as its source text.
    return QCoreApplication::translate("GridColumn", caption);
}

// No range check: section must be in 0..count-1.
const Info &info(int section)
{
    return infos[section];
}

int sectionOf(MainColumn column)
{
    // The range check comes before the index is read, so MainColumn(13) or a negative value gives
    // -1 instead of reading past the array.
    const int c = int(column);
    return c >= 0 && c < mainColumnCount ? index().section[c] : -1;
}

const Info *of(MainColumn column)
{
    const int s = sectionOf(column);
    return s < 0 ? nullptr : &infos[s];
}

// A linear scan over the thirteen user columns only, with a case-sensitive comparison against the
// Latin-1 key. Keys of the never-shown entries, which are field names, never match.
const Info *ofKey(const QString &key)
{
    for (const MainColumn c : gridOrder()) {
        if (key == QLatin1String(of(c)->key))
            return of(c);
    }
    return nullptr;
}

// Scans the whole table in section order, hidden entries included. For example, ListField::Notes
// is found at section 15, and ListField::Name at section 2.
const Info *ofField(ListField field)
{
    for (const Info &i : infos) {
        if (i.field == field)
            return &i;
    }
    return nullptr;
}

const std::array<MainColumn, mainColumnCount> &gridOrder()
{
    return index().order;
}

} // namespace ContractColumns

// Gives no field both for the Status column, whose entry has none, and for a column value outside
// the table.
std::optional<ListField> listFieldForColumn(MainColumn column)
{
    const ContractColumns::Info *i = ContractColumns::of(column);
    return i ? i->field : std::nullopt;
}

ListFields listFieldsForColumns(const MainColumnFlags &columns)
{
    // These six are read even when all their columns are hidden.
    ListFields fields = listFieldBit(ListField::ContractID) | listFieldBit(ListField::Name) |
                        listFieldBit(ListField::TerminationDate) | listFieldBit(ListField::ReviewReminder) |
                        listFieldBit(ListField::ReminderDaysBefore) | listFieldBit(ListField::Category);
    for (int i = 0; i < mainColumnCount; ++i) {
        if (!columns.isVisible(MainColumn(i)))
            continue;
        // A visible Status column adds nothing, since its field is none. With only QTY visible,
        // the result is the six fields above plus QTY.
        if (const std::optional<ListField> field = listFieldForColumn(MainColumn(i)))
            fields |= listFieldBit(*field);
    }
    return fields;
}

ContractCell contractCell(const ContractSnapshot &list, int r, const ContractColumns::Info &column)
{
    // The cell starts null with the column's kind, so every early return below yields a typed null
    // cell.
    ContractCell c;
    c.kind = column.kind;
    const ContractRow &row = list.row(r);
    // Only the Status entry has no field: its cell is never null and carries the status code.
    if (!column.field) {
        c.null = false;
        c.number = int(row.status);
        return c;
    }
    const ListField f = *column.field;
    // This relies on the administrator fields following AdministratorTableID in ListField, in the
    // same order as AdministratorRecord::Field. The offset then names the record's field, so
    // AdministratorTableID maps to record field 0.
    if (int(f) >= int(ListField::AdministratorTableID)) {
        const AdministratorRecord *a = list.joinedAdministrator(r);
        const auto adminField = AdministratorRecord::Field(int(f) - int(ListField::AdministratorTableID));
        // A row with no joined administrator, or with that field null, gives a null cell.
        if (!a || a->isNull(adminField))
            return c;
        c.null = false;
        switch (f) {
        case ListField::AdministratorTableID:
            c.number = a->id;
            break;
        case ListField::AdministratorName:
            c.text = &a->name;
            break;
        case ListField::AdministratorAddress:
            c.text = &a->address;
            break;
        case ListField::AdministratorPhone:
            c.text = &a->phone;
            break;
        case ListField::AdministratorMobilePhone:
            c.text = &a->mobilePhone;
            break;
        case ListField::AdministratorFAX:
            c.text = &a->fax;
            break;
        case ListField::AdministratorEmail:
            c.text = &a->email;
            break;
        case ListField::AdministratorNotes:
            c.text = &a->notes;
            break;
        default:
            break;
        }
        return c;
    }
    if (row.isNull(f))
        return c;
    c.null = false;
    switch (f) {
    case ListField::ContractID:
        c.number = row.id;
        break;
    case ListField::Name:
        c.text = &row.name;
        break;
    case ListField::Active:
        c.number = row.active ? 1 : 0;
        break;
    case ListField::Serial:
        c.text = &row.serial;
        break;
    case ListField::QTY:
        c.number = row.qty;
        break;
    case ListField::Notes:
        c.text = &row.notes;
        break;
    case ListField::CommencementDate:
        c.number = row.commencement;
        break;
    case ListField::TerminationDate:
        c.number = row.termination;
        break;
    case ListField::ReviewReminder:
        c.number = row.reviewReminder ? 1 : 0;
        break;
    case ListField::ReminderDaysBefore:
        c.number = row.reminderDays;
        break;
    case ListField::Category:
        // Category text is taken from the snapshot, not from the row.
        c.text = &list.category(r);
        break;
    case ListField::AdministratorID:
        c.number = row.administratorId;
        break;
    default:
        break;
    }
    return c;
}

ContractCell contractCell(const ContractSnapshot &list, int row, MainColumn column)
{
    const ContractColumns::Info *i = ContractColumns::of(column);
    // A column outside the table yields a default cell: Text and null, which writes as empty text.
    return i ? contractCell(list, row, *i) : ContractCell();
}

void appendCellText(QString &out, const ContractCell &cell)
{
    // Null cells of every kind add nothing, so a null number never writes as 0.
    if (cell.null)
        return;
    switch (cell.kind) {
    case CellKind::Text:
        out += *cell.text;
        break;
    case CellKind::Number:
        out += QString::number(cell.number);
        break;
    case CellKind::Date:
        DateText::appendTo(out, cell.number);
        break;
    case CellKind::Boolean:
        // Written as fixed English words, not translated, so exports read the same in every
        // language.
        out += cell.boolean() ? QLatin1String("true") : QLatin1String("false");
        break;
    case CellKind::Status:
        out += contractStatusWord(cell.status());
        break;
    }
}

QString cellText(const ContractCell &cell)
{
    // Text cells return the snapshot's string itself instead of appending it to an empty one; a
    // null text cell gives a null QString.
    if (cell.kind == CellKind::Text)
        return cell.null ? QString() : *cell.text;
    QString text;
    appendCellText(text, cell);
    return text;
}
