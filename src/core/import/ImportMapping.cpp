/*
 * Maps source columns to register fields. One table links each ImportField to its command-line
 * word and its translatable caption; allFields and the word and caption functions read that table.
 * guess proposes one field per column by folding each header and looking it up in a table of
 * spellings, and gives each field to one column only. apply then overrides that mapping with the
 * user's COLUMN=FIELD choices, and toChoices writes a mapping back as header=word pairs that apply
 * can read again.
 */
#include "core/import/ImportMapping.h"

#include "core/Error.h"
#include "core/contracts/ContractColumns.h"

#include <QCoreApplication>
#include <QHash>

namespace ImportMapping {

namespace {

// Ties a field to its command-line word and to its untranslated caption, which fieldCaption
// translates at call time.
struct FieldInfo
{
    ImportField field;
    const char *word;
    const char *caption;
};

// allFields returns the fields in this order, Ignore first. QT_TRANSLATE_NOOP marks each caption
// for translation while leaving the plain text in place.
constexpr FieldInfo fields[] = {
    {ImportField::Ignore, "ignore", QT_TRANSLATE_NOOP("ImportMessages", "(ignore)")},
    {ImportField::Name, "name", QT_TRANSLATE_NOOP("ImportMessages", "Contract Name")},
    {ImportField::Serial, "serial", QT_TRANSLATE_NOOP("ImportMessages", "Serial Number")},
    {ImportField::Quantity, "qty", QT_TRANSLATE_NOOP("ImportMessages", "QTY")},
    {ImportField::Category, "category", QT_TRANSLATE_NOOP("ImportMessages", "Category")},
    {ImportField::Notes, "notes", QT_TRANSLATE_NOOP("ImportMessages", "Notes")},
    {ImportField::Commencement, "commencement", QT_TRANSLATE_NOOP("ImportMessages", "Commencement Date")},
    {ImportField::Termination, "termination", QT_TRANSLATE_NOOP("ImportMessages", "Termination Date")},
    {ImportField::Reminder, "reminder", QT_TRANSLATE_NOOP("ImportMessages", "Reminder")},
    {ImportField::ReminderDays, "reminder-days", QT_TRANSLATE_NOOP("ImportMessages", "Reminder Days")},
    {ImportField::Administrator, "administrator", QT_TRANSLATE_NOOP("ImportMessages", "Administrator")},
    {ImportField::AdministratorEmail, "administrator-email",
     QT_TRANSLATE_NOOP("ImportMessages", "Administrator Email")},
    {ImportField::LocalParties, "local-parties", QT_TRANSLATE_NOOP("ImportMessages", "Local Parties")},
    {ImportField::OtherParties, "other-parties", QT_TRANSLATE_NOOP("ImportMessages", "Other Parties")},
    {ImportField::Files, "files", QT_TRANSLATE_NOOP("ImportMessages", "Linked Files")},
};

// A linear search; a field missing from the table gets the Ignore entry.
const FieldInfo &infoOf(ImportField field)
{
    for (const FieldInfo &f : fields)
        if (f.field == field)
            return f;
    return fields[0];
}

// Letters and digits only, lower case: "Serial No." → "serialno".
QString folded(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

// The table is built once, on the first call. Its keys are folded spellings, so any header must be
// folded before the lookup.
const QHash<QString, ImportField> &spellings()
{
    static const QHash<QString, ImportField> table = [] {
        QHash<QString, ImportField> t;
        const auto add = [&](ImportField field, std::initializer_list<const char *> words) {
            for (const char *w : words)
                t.insert(QString::fromLatin1(w), field);
        };
        add(ImportField::Name, {"contractname", "name", "contract", "title", "contracttitle", "description",
                                "agreement", "agreementname"});
        add(ImportField::Serial, {"serialnumber", "serial", "serialno", "sn", "contractnumber", "contractno",
                                  "reference", "ref", "number", "no"});
        add(ImportField::Quantity, {"qty", "quantity", "count", "units", "licences", "licenses", "seats"});
        add(ImportField::Category, {"category", "type", "contracttype", "group", "kind"});
        add(ImportField::Notes, {"notes", "note", "comments", "comment", "remarks"});
        add(ImportField::Commencement, {"commencementdate", "commencement", "startdate", "start", "begin",
                                        "begins", "starts", "from", "validfrom", "effectivedate", "signed"});
        add(ImportField::Termination,
            {"terminationdate", "termination", "enddate", "end", "expiry", "expirydate", "expires",
             "expiration", "expirationdate", "until", "validuntil", "to", "renewaldate", "ends", "ending"});
        add(ImportField::Reminder, {"reminder", "reminderenabled", "remind", "review", "reviewreminder"});
        add(ImportField::ReminderDays, {"reminderdays", "reminderdaysbefore", "daysbefore", "noticedays",
                                        "noticeperiod", "notice", "remindbefore"});
        add(ImportField::Administrator, {"administratorname", "administrator", "admin", "owner",
                                         "contractowner", "responsible", "manager", "contractmanager"});
        add(ImportField::AdministratorEmail,
            {"administratoremail", "adminemail", "owneremail", "email", "emailaddress"});
        add(ImportField::LocalParties, {"localparties", "localparty", "ourparty", "internalparty",
                                        "department", "departments", "local"});
        add(ImportField::OtherParties,
            {"otherparties", "otherparty", "counterparty", "counterparties", "supplier", "suppliers",
             "vendor", "vendors", "parties", "party", "customer", "partner"});
        add(ImportField::Files, {"linkedfiles", "files", "file", "documents", "document", "path", "paths"});
        return t;
    }();
    return table;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ImportMessages", text);
}

} // namespace

QList<ImportField> allFields()
{
    QList<ImportField> out;
    for (const FieldInfo &f : fields)
        out << f.field;
    return out;
}

QString fieldWord(ImportField field)
{
    return QString::fromLatin1(infoOf(field).word);
}

bool fieldFromWord(const QString &word, ImportField *field)
{
    for (const FieldInfo &f : fields) {
        if (word.compare(QLatin1String(f.word), Qt::CaseInsensitive) == 0) {
            *field = f.field;
            return true;
        }
    }
    return false;
}

QString fieldCaption(ImportField field)
{
    return tr(infoOf(field).caption);
}

ImportField guessField(const QString &header)
{
    // Our own list's columns: "Status", "ID" and the administrator's phone
    // are the register's own doing, not data to bring in.
    const QString f = folded(header);
    if (f == QLatin1String("status") || f == QLatin1String("id") ||
        f == QLatin1String("administratorphone") || f == QLatin1String("administratormobile") ||
        f == QLatin1String("active"))
        return ImportField::Ignore;
    return spellings().value(f, ImportField::Ignore);
}

QList<ImportField> guess(const QStringList &header)
{
    QList<ImportField> mapping;
    for (const QString &h : header) {
        ImportField field = guessField(h);
        // The leftmost column keeps a field, and any later column guessed for it becomes Ignore:
        // headers Start and Begin give Commencement and Ignore.
        if (field != ImportField::Ignore && mapping.contains(field))
            field = ImportField::Ignore;
        mapping << field;
    }
    return mapping;
}

void apply(QList<ImportField> &mapping, const QStringList &header, const QStringList &choices)
{
    for (const QString &choice : choices) {
        // Splits at the last '=', so a header that itself holds '=' still works: "a=b=name" names
        // column "a=b". A choice with no '=', or one that starts with '=', is refused.
        const auto eq = choice.lastIndexOf(QLatin1Char('='));
        if (eq <= 0)
            throw PctError(tr("The mapping \"%1\" is not COLUMN=FIELD.").arg(choice));
        const QString column = choice.left(eq).trimmed();
        const QString word = choice.mid(eq + 1).trimmed();
        ImportField field;
        if (!fieldFromWord(word, &field)) {
            QStringList words;
            for (const FieldInfo &f : fields)
                words << QString::fromLatin1(f.word);
            throw PctError(tr("The field \"%1\" is not known; the fields are: %2.")
                               .arg(word, words.join(QStringLiteral(", "))));
        }
        // The loop compares every header without stopping, so when two headers match, the
        // rightmost one is used.
        qsizetype index = -1;
        for (qsizetype i = 0; i < header.size(); ++i)
            if (header.at(i).compare(column, Qt::CaseInsensitive) == 0)
                index = i;
        bool isNumber = false;
        const int number = column.toInt(&isNumber);
        // A number counts as a 1-based column only when no header has that text: "2=name" picks
        // the second column unless some header reads "2".
        if (index < 0 && isNumber && number >= 1 && number <= header.size())
            index = number - 1;
        if (index < 0)
            throw PctError(tr("The file has no column \"%1\".").arg(column));
        // The field is first taken off every other column, so it lands on one column only, while
        // Ignore may stay on many. Choices apply in order, so a later choice overrides an earlier
        // one. mapping needs an entry for each header column.
        if (field != ImportField::Ignore)
            for (ImportField &m : mapping)
                if (m == field)
                    m = ImportField::Ignore;
        mapping[index] = field;
    }
}

QStringList toChoices(const QList<ImportField> &mapping, const QStringList &header)
{
    QStringList out;
    // Stops at the shorter of the two lists. Columns whose header is empty or holds '=' are left
    // out, and Ignore columns are written as "ignore".
    for (qsizetype i = 0; i < mapping.size() && i < header.size(); ++i)
        if (!header.at(i).isEmpty() && !header.at(i).contains(QLatin1Char('=')))
            out << header.at(i) + QLatin1Char('=') + fieldWord(mapping.at(i));
    return out;
}

} // namespace ImportMapping
