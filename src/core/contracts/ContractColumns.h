#pragma once

#include "core/contracts/ListRows.h"
#include "core/contracts/PctGlobal.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

class ContractSnapshot;

// What a cell holds, for writers that keep types (numbers right-aligned,
// dates as dates, the reminder as a check mark or a Boolean).
enum class CellKind : quint8
{
    Text,
    Number,
    Date,
    Boolean,
    Status
};

// The contract list's columns, once: the grid's sections left to right (the
// thirteen a user sees, some by choice, then those loaded but never shown),
// with everything each reader needs — the grid, the command line, the
// exports. The MainColumn vocabulary (keys, captions, defaults) reads it too.
namespace ContractColumns {

struct Info
{
    const char *caption;              // list column caption, the heading of every writer
    std::optional<MainColumn> column; // a user column
    std::optional<ListField> field;   // the field it shows; none for the derived status
    CellKind kind;
    int width; // 0: fitted to the content
    int minimumWidth;
    bool alwaysHidden;
    const char *key;            // storage key (user columns), else the field's name
    const char *chooserCaption; // empty: not offered in the column choosers
    bool defaultVisible;        // shown when nothing is stored

    QString captionText() const { return QLatin1String(caption); }
    // The caption as the window shows it, in the language it speaks; the
    // writers and the command line keep captionText.
    QString translatedCaption() const;
    QString keyText() const { return QLatin1String(key); }
    // Numbers are right-aligned, everything else left.
    Qt::Alignment alignment() const
    {
        return (kind == CellKind::Number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
};

constexpr int count = 21;
const Info &info(int section);
// The section that shows a user column; -1 for a value outside 0..12.
int sectionOf(MainColumn column);
// The entry of a user column; nullptr for a value outside 0..12.
const Info *of(MainColumn column);
// The user column with this storage key (exact match); nullptr for none.
const Info *ofKey(const QString &key);
// The first entry showing the field.
const Info *ofField(ListField field);
// The user columns in the grid's order, left to right; the column choosers
// offer them in this order without "Contract Name".
const std::array<MainColumn, mainColumnCount> &gridOrder();

} // namespace ContractColumns

// The field a user column shows; none for the derived status.
std::optional<ListField> listFieldForColumn(MainColumn column);
// The fields behind the columns, with those every row needs: the identity,
// the three the status is computed from, and the category the filter compares.
ListFields listFieldsForColumns(const MainColumnFlags &columns);

// One cell of the list, typed. Texts point into the list's snapshot, so a
// writer of a million cells copies none.
struct ContractCell
{
    CellKind kind = CellKind::Text;
    bool null = true;
    qint64 number = 0;             // Number; Date: ListDate milliseconds; Boolean: 0 or 1; Status: the code
    const QString *text = nullptr; // Text, when not null

    ContractStatus status() const { return contractStatusFromCode(int(number)); }
    bool boolean() const { return number != 0; }
};

ContractCell contractCell(const ContractSnapshot &list, int row, const ContractColumns::Info &column);
ContractCell contractCell(const ContractSnapshot &list, int row, MainColumn column);

// The one text form of a cell: empty for Null, the status word, dates as
// ListDate writes them, "true"/"false", decimal numbers.
void appendCellText(QString &out, const ContractCell &cell);
QString cellText(const ContractCell &cell);
