/*
 * Implements the history command. It first checks which option combinations were given. Then, with
 * the register open, it either trims the rows before a day or loads the history and prints it. The
 * loaded history can be narrowed to one contract, party or administrator, and to changes from a
 * day on. print is the only writer of the three output forms, and when, who and oneLine shape the
 * text line. recordOption gives the three record options the same ID range and wording.
 */
#include "cli/HistoryCommand.h"

#include "cli/CliCommon.h"
#include "core/dates/DateText.h"
#include "core/export/TableWriters.h"
#include "core/history/History.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

using namespace Cli;

// The values must equal the positions of "text", "csv" and "json" in the --format choice, because
// args.choice is passed straight in as this format.
enum Format
{
    Text = 0,
    Csv = 1,
    Json = 2
};

QString when(const HistoryEntry &e)
{
    // All three forms show the change time as DateText's storage text.
    return DateText::toStorage(e.changedAt);
}

QString who(const HistoryEntry &e)
{
    // Text output shows the user name and falls back to the SID when the name is empty. JSON and
    // CSV carry both.
    return e.userName.isEmpty() ? e.userSid : e.userName;
}

// Line breaks inside a value would break the one-line-per-change form.
QString oneLine(const QString &value)
{
    // "\r\n" is replaced before "\n". In the other order "a\r\nb" would become "a\r\\nb", leaving
    // a stray carriage return. A lone "\r" is left as it is.
    return QString(value)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))
        .replace(u'\n', QStringLiteral("\\n"));
}

void print(const QList<HistoryEntry> &entries, int format)
{
    if (format == Json) {
        QJsonArray rows;
        for (const HistoryEntry &e : entries)
            rows.append(QJsonObject{{QStringLiteral("revision"), e.id},
                                    {QStringLiteral("changedAt"), when(e)},
                                    {QStringLiteral("userSid"), e.userSid},
                                    {QStringLiteral("userName"), e.userName},
                                    {QStringLiteral("table"), e.table},
                                    {QStringLiteral("recordId"), e.recordId},
                                    {QStringLiteral("action"), e.action},
                                    {QStringLiteral("field"), e.field},
                                    {QStringLiteral("old"), e.oldValue},
                                    {QStringLiteral("new"), e.newValue}});
        // trimmed() drops the trailing newline of the indented JSON so out() does not print an
        // empty line after it.
        out(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented)).trimmed());
        return;
    }
    if (format == Csv) {
        // The header names follow the same order as the fields list below.
        out(QStringLiteral("Revision,ChangedAt,UserSID,UserName,Table,RecordID,Action,Field,Old,New"));
        for (const HistoryEntry &e : entries) {
            const QStringList fields{
                QString::number(e.id),       when(e),  e.userSid, e.userName, e.table,
                QString::number(e.recordId), e.action, e.field,   e.oldValue, e.newValue};
            QStringList cells;
            for (const QString &field : fields)
                cells << csvField(field, true);
            out(cells.join(QLatin1Char(',')));
        }
        return;
    }
    for (const HistoryEntry &e : entries)
        out(QStringLiteral("%1  %2  %3  %4 %5  %6  %7: %8 -> %9")
                .arg(QString::number(e.id), when(e), who(e), e.table, QString::number(e.recordId), e.action,
                     e.field, oneLine(e.oldValue), oneLine(e.newValue)));
}

int history(const ParsedArgs &args)
{
    const bool contract = args.isSet(QStringLiteral("contract"));
    const bool party = args.isSet(QStringLiteral("party"));
    const bool admin = args.isSet(QStringLiteral("admin"));
    const bool trim = args.isSet(QStringLiteral("trim-before"));
    // At most one record filter is allowed: --contract 3 --party 4 sums to 2 and is a usage error.
    if (int(contract) + int(party) + int(admin) > 1)
        return args.usageError(QStringLiteral("give at most one of --contract, --party and --admin"));
    // Trimming takes no record filter and no --since; only the register argument goes with it.
    if (trim && (contract || party || admin || args.isSet(QStringLiteral("since"))))
        return args.usageError(QStringLiteral("--trim-before goes alone"));
    return withRegister(args, [&](Session &s) {
        Connection &connection = s.dm.ADOConnection();
        if (trim) {
            // The cutoff is midnight at the start of the given day.
            const QDateTime before(args.date(QStringLiteral("trim-before")), QTime(0, 0));
            const int removed = TrimHistory(connection, before);
            out(QStringLiteral("%1 history rows before %2 removed")
                    .arg(removed)
                    .arg(before.date().toString(Qt::ISODate)));
            // The lambda returns int, so the result codes are cast.
            return int(Success);
        }
        QString table;
        // With no record option, table stays empty and id stays -1, and LoadHistory receives them
        // as they are.
        int id = -1;
        if (contract) {
            table = HistoryTable::contracts;
            // recordOption limits the value to 0..INT_MAX, so the cast to int cannot overflow.
            id = int(args.whole(QStringLiteral("contract")));
        } else if (party) {
            table = HistoryTable::parties;
            id = int(args.whole(QStringLiteral("party")));
        } else if (admin) {
            table = HistoryTable::administrators;
            id = int(args.whole(QStringLiteral("admin")));
        }
        const QDateTime since = args.isSet(QStringLiteral("since"))
                                    ? QDateTime(args.date(QStringLiteral("since")), QTime(0, 0))
                                    : QDateTime();
        // Text is the default when --format is not given.
        print(LoadHistory(connection, table, id, since), args.choice(QStringLiteral("format"), Text));
        return int(Success);
    });
}

Option recordOption(const QString &name, const QString &what)
{
    // IDs range from 0 to INT_MAX; describedAs supplies the wording used for this option's value,
    // such as "a party ID".
    return Option::whole(name, QStringLiteral("ID"), QStringLiteral("only the changes of this ") + what)
        .range(0, std::numeric_limits<int>::max())
        .describedAs(QStringLiteral("a ") + what + QStringLiteral(" ID"));
}

} // namespace

Command historyCommand()
{
    return Command::of(
        {{{QStringLiteral("history"),
           QStringLiteral("who changed what, newest first; or trim it (Super-User rights)"),
           {registerArgument()},
           {recordOption(QStringLiteral("contract"), QStringLiteral("contract")),
            recordOption(QStringLiteral("party"), QStringLiteral("party")),
            recordOption(QStringLiteral("admin"), QStringLiteral("administrator")),
            Option::date(QStringLiteral("since"), QStringLiteral("only the changes from that day on")),
            Option::choice(QStringLiteral("format"),
                           {QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")},
                           QStringLiteral("output form (text by default)")),
            Option::date(QStringLiteral("trim-before"),
                         QStringLiteral("remove the changes before that day; the trim is recorded"))},
           {}},
          history}});
}
