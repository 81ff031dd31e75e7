/*
 * Reads a command's arguments against its table and turns the same tables into usage lines, help
 * text and the command list, wrapped at 80 columns. run picks the action (for a group, by the
 * second word) and hands the rest to parse. parse first scans for --help, then lets
 * QCommandLineParser read the options, and then checks the positional count, each value's kind,
 * required options and exclusive pairs. The checked values land in a ParsedArgs that keeps a
 * pointer to its table, so the table must outlive it. Option's builder methods return changed
 * copies, so a row can be written as one chained expression.
 */
#include "cli/CliOptions.h"

#include "cli/CliOutput.h"
#include "core/dates/DateText.h"
#include "core/db/RegisterAddress.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

namespace Cli {

namespace {

// Help columns: options start at 2, their help at 26; the command list puts
// summaries at 42 and continues a long usage line at 7.
constexpr int helpColumn = 26;
constexpr int listColumn = 42;
constexpr int lineWidth = 80;
constexpr int continuation = 7;

// Joins words for messages: {"csv"} gives "csv", {"text","csv","json"} gives "text, csv or json",
// and an empty list gives an empty string.
QString orList(const QStringList &words)
{
    if (words.size() < 2)
        return words.join(QString());
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + words.last();
}

QString andList(const QStringList &words)
{
    if (words.size() < 2)
        return words.join(QString());
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + words.last();
}

// Items joined by spaces, a line broken before an item that would pass `width`.
QString wrap(const QStringList &items, int width, int indent)
{
    // `used` is the column reached on the current line. After a break it restarts at `indent`, so
    // the indent counts toward `width`. The first item never causes a break, even when it is
    // longer than `width`, and a width of zero or less never breaks. Example: "ab", "cd", "ef" at
    // width 5 and indent 2: "ab cd" reaches 5, then 5+1+2 = 8 > 5 puts "ef" on a new line after
    // two spaces.
    QString text;
    int used = 0;
    for (const QString &item : items) {
        if (!text.isEmpty()) {
            if (width > 0 && used + 1 + item.size() > width) {
                text += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
                used = indent;
            } else {
                text += QLatin1Char(' ');
                ++used;
            }
        }
        text += item;
        used += int(item.size());
    }
    return text;
}

// "  --name VALUE            help", the help on a line of its own when the
// left part is long, and broken into lines that start at `at`.
QString column(const QString &left, const QString &right, int at)
{
    QString line = QStringLiteral("  ") + left;
    if (right.isEmpty())
        return line;
    const QString indent(at, QLatin1Char(' '));
    // The help keeps a gap of at least two spaces. At 26, a left part of up to 22 characters is
    // padded to column 26, and a 23-character one ("  " plus 23 is 25, plus 2 is 27 > 26) moves
    // the help to its own line, indented to 26.
    line = line.size() + 2 > at ? line + QLatin1Char('\n') + indent : line.leftJustified(at);
    // The help is wrapped with no indent and to the width left of the column, and the replace
    // below then pushes each continuation line out to `at`.
    QString text = wrap(right.split(QLatin1Char(' ')), lineWidth - at, 0);
    return line + text.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
}

// The hint repeats the full command name, so a problem in "template add" points to "pactora-cli
// help template add".
void tableUsageError(const QString &command, const QString &problem)
{
    // A problem may quote an argument, and an argument may be an address with a password.
    err(QStringLiteral("pactora-cli %1: %2\nTry \"pactora-cli help %1\".")
            .arg(command, RegisterAddress::hidePasswordsIn(problem)));
}

void print(const QString &text)
{
    // Writes in the local 8-bit encoding and adds no newline; the texts passed here end in their
    // own.
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

// Only the non-repeatable arguments are named, since a trailing repeatable one may take none.
// Arguments FILE and ID give "x needs FILE and ID", and a table with only [ID...] or none gives
// "takes no further arguments".
QString countProblem(const CommandTable &table)
{
    QStringList names;
    for (const Option &a : table.arguments) {
        if (!a.repeatable)
            names << a.name;
    }
    if (names.isEmpty())
        return QStringLiteral("%1 takes no further arguments").arg(table.name);
    if (names.size() == 1)
        return QStringLiteral("%1 needs exactly one %2").arg(table.name, names.first());
    return QStringLiteral("%1 needs %2").arg(table.name, andList(names));
}

const Action *findAction(const Command &command, const QString &sub)
{
    for (const Action &a : command.actions) {
        // Matches the full table name, so "add" finds the action whose table is named "template
        // add".
        if (a.table.name == command.name + QLatin1Char(' ') + sub)
            return &a;
    }
    return nullptr;
}

bool asksForHelp(const QString &arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

QString listEntry(const CommandTable &table)
{
    const QString margin = QStringLiteral("  ");
    // The usage is wrapped 2 columns narrower and continued at column 5, so once the margin is
    // added to every line below, first lines start at 2 and continuation lines at 7.
    QString entry =
        margin + usageLine(table, lineWidth - int(margin.size()), continuation - int(margin.size()));
    entry.replace(QLatin1Char('\n'), QLatin1Char('\n') + margin);
    if (table.summary.isEmpty())
        return entry;
    const QString indent(listColumn, QLatin1Char(' '));
    QString summary = wrap(table.summary.split(QLatin1Char(' ')), lineWidth - listColumn, 0);
    summary.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
    // The summary stays on the usage's line only when that line is single and ends at least two
    // columns before 42; otherwise it starts on the next line at column 42.
    if (entry.size() + 2 > listColumn || entry.contains(QLatin1Char('\n')))
        return entry + QLatin1Char('\n') + indent + summary;
    return entry.leftJustified(listColumn) + summary;
}

QString groupHelp(const Command &command)
{
    QString text = QStringLiteral("Usage: pactora-cli %1 %2 ...\n\n")
                       .arg(command.name, subNames(command).join(QLatin1Char('|')));
    for (const Action &a : command.actions)
        text += listEntry(a.table) + QLatin1Char('\n');
    text += QStringLiteral("\n\"pactora-cli help %1 <command>\" describes one of them.\n").arg(command.name);
    return text;
}

} // namespace

bool isGroup(const Command &command)
{
    // A command is plain only when it has exactly one action whose table has the command's own
    // name. A single action named "template add" still makes a group.
    return !(command.actions.size() == 1 && command.actions.first().table.name == command.name);
}

QStringList subNames(const Command &command)
{
    QStringList names;
    for (const Action &a : command.actions)
        names << a.table.name.mid(command.name.size() + 1);
    return names;
}

// Builders: text is the base the others start from, with kind Text and no choices, bounds or
// flags.
Option Option::flag(const QString &name, const QString &help)
{
    Option o;
    o.name = name;
    o.help = help;
    o.kind = ValueKind::Flag;
    return o;
}

Option Option::text(const QString &name, const QString &valueName, const QString &help)
{
    Option o;
    o.name = name;
    o.valueName = valueName;
    o.help = help;
    return o;
}

Option Option::whole(const QString &name, const QString &valueName, const QString &help)
{
    Option o = text(name, valueName, help);
    o.kind = ValueKind::Whole;
    return o;
}

Option Option::choice(const QString &name, const QStringList &choices, const QString &help)
{
    // The value name stays empty so the synopsis shows the choices themselves.
    Option o = text(name, QString(), help);
    o.kind = ValueKind::Choice;
    o.choices = choices;
    return o;
}

Option Option::date(const QString &name, const QString &help)
{
    Option o = text(name, QStringLiteral("YYYY-MM-DD"), help);
    o.kind = ValueKind::Date;
    return o;
}

Option Option::instant(const QString &name, const QString &help)
{
    Option o = text(name, QStringLiteral("YYYY-MM-DD[THH:MM[:SS]]"), help);
    o.kind = ValueKind::Instant;
    return o;
}

Option Option::file(const QString &name, const QString &valueName, const QString &help)
{
    Option o = text(name, valueName, help);
    o.kind = ValueKind::File;
    return o;
}

Option Option::custom(const QString &name, const QString &valueName, const QString &help,
                      const QString &takes, std::function<bool(const QString &)> accepts)
{
    Option o = text(name, valueName, help);
    o.kind = ValueKind::Custom;
    o.takes = takes;
    o.accepts = std::move(accepts);
    return o;
}

// The upper bound is unsigned, so it may go past the qint64 range. Setting `bounded` makes
// takesText and optionHelp state the bounds.
Option Option::range(qint64 low, quint64 high) const
{
    Option o = *this;
    o.min = low;
    o.max = high;
    o.bounded = true;
    return o;
}

Option Option::describedAs(const QString &what) const
{
    Option o = *this;
    o.takes = what;
    return o;
}

Option Option::named(const QString &shownName) const
{
    Option o = *this;
    o.valueName = shownName;
    return o;
}

Option Option::needed() const
{
    Option o = *this;
    o.required = true;
    return o;
}

Option Option::many() const
{
    Option o = *this;
    o.repeatable = true;
    return o;
}

QString Option::synopsis(bool positional) const
{
    // A positional shows only its name, as [NAME...] when repeatable. An option falls back from
    // its value name to its choices, and then to VALUE.
    if (positional)
        return repeatable ? QStringLiteral("[%1...]").arg(name) : name;
    QString s = QStringLiteral("--") + name;
    if (!takesValue())
        return s;
    if (!valueName.isEmpty())
        return s + QLatin1Char(' ') + valueName;
    if (kind == ValueKind::Choice)
        return s + QLatin1Char(' ') + choices.join(QLatin1Char('|'));
    return s + QStringLiteral(" VALUE");
}

QString Option::takesText() const
{
    // An explicit description from describedAs or custom wins over the kind. Text, and Custom with
    // an empty `takes`, end up as "text".
    if (!takes.isEmpty())
        return takes;
    switch (kind) {
    case ValueKind::Whole:
        if (bounded)
            return QStringLiteral("a whole number from %1 to %2").arg(min).arg(max);
        return QStringLiteral("a whole number");
    case ValueKind::Choice:
        return orList(choices);
    case ValueKind::Date:
        return QStringLiteral("a date YYYY-MM-DD");
    case ValueKind::Instant:
        return QStringLiteral("YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS");
    case ValueKind::File:
        return QStringLiteral("a file name");
    case ValueKind::Flag:
    case ValueKind::Text:
    case ValueKind::Custom:
        break;
    }
    return QStringLiteral("text");
}

bool Option::accepted(const QString &value) const
{
    switch (kind) {
    case ValueKind::Flag:
    case ValueKind::Text:
        return true;
    // Text starting with '-' is read as signed and checked only against min. Any other text is
    // read as unsigned, checked against max, and against min only when min is positive. With
    // range(1, 10), "0" fails 0 >= 1 and "-3" fails -3 >= 1. Unbounded, any number that parses is
    // taken.
    case ValueKind::Whole: {
        const QString t = value.trimmed();
        bool ok = false;
        if (t.startsWith(QLatin1Char('-'))) {
            const qint64 n = t.toLongLong(&ok);
            return ok && n >= min;
        }
        const quint64 n = t.toULongLong(&ok);
        return ok && n <= max && (min <= 0 || n >= quint64(min));
    }
    case ValueKind::Choice:
        return choices.contains(value, Qt::CaseInsensitive);
    case ValueKind::Date:
        return DateText::dateFromIso(value).isValid();
    case ValueKind::Instant:
        return DateText::dateTimeFromIso(value).isValid();
    case ValueKind::File:
        return !value.isEmpty();
    case ValueKind::Custom:
        // A custom row with no test refuses every value.
        return accepts && accepts(value);
    }
    return false;
}

const Option *CommandTable::findOption(const QString &optionName) const
{
    for (const Option &o : options) {
        if (o.name == optionName)
            return &o;
    }
    return nullptr;
}

const Option *CommandTable::findArgument(const QString &argumentName) const
{
    for (const Option &a : arguments) {
        if (a.name == argumentName)
            return &a;
    }
    return nullptr;
}

// For an exclusive pair, the second option is left out and the first stands for both, as "[--a X |
// --b Y]", when the second is in the options. If it is not, the first is shown alone. Required
// options lose their brackets, and repeatable ones get "...".
QString usageLine(const CommandTable &table, int width, int indent)
{
    QStringList items{table.name};
    for (const Option &a : table.arguments)
        items << a.synopsis(true);
    for (const Option &o : table.options) {
        QString item;
        bool skip = false;
        for (const auto &pair : table.exclusive) {
            if (pair.second == o.name)
                skip = true;
            if (pair.first == o.name) {
                if (const Option *other = table.findOption(pair.second))
                    item = QStringLiteral("[%1 | %2]").arg(o.synopsis(false), other->synopsis(false));
            }
        }
        if (skip)
            continue;
        if (item.isEmpty())
            item = o.required ? o.synopsis(false) : QStringLiteral("[%1]").arg(o.synopsis(false));
        if (o.repeatable)
            item += QStringLiteral("...");
        items << item;
    }
    if (width <= 0)
        return items.join(QLatin1Char(' '));
    // Break only between items: an option never splits from its value.
    return wrap(items, width, indent);
}

QString helpText(const CommandTable &table)
{
    const QString prefix = QStringLiteral("Usage: pactora-cli ");
    // "Usage: pactora-cli " is 19 columns, so the usage is wrapped to 61 columns and its
    // continuation lines are indented by 19 to line up under the command name.
    QString text = prefix + usageLine(table, lineWidth - int(prefix.size()), 0);
    text.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(prefix.size(), QLatin1Char(' ')));
    text += QLatin1Char('\n');
    if (!table.summary.isEmpty())
        text += summarySentence(table) + QLatin1Char('\n');
    if (!table.arguments.isEmpty()) {
        text += QStringLiteral("\nArguments:\n");
        for (const Option &a : table.arguments)
            text += column(a.synopsis(true), a.help, helpColumn) + QLatin1Char('\n');
    }
    // The Options heading and the --help row are always printed, even for a table with no options.
    text += QStringLiteral("\nOptions:\n");
    for (const Option &o : table.options)
        text += column(o.synopsis(false), optionHelp(o), helpColumn) + QLatin1Char('\n');
    for (const auto &pair : table.exclusive)
        text += QStringLiteral("  ") + exclusiveNote(pair) + QLatin1Char('\n');
    text += column(QStringLiteral("--help"), QStringLiteral("this help"), helpColumn) + QLatin1Char('\n');
    return text;
}

QString summarySentence(const CommandTable &table)
{
    // "list contracts" becomes "List contracts."; callers check for an empty summary first.
    return table.summary.left(1).toUpper() + table.summary.mid(1) + QLatin1Char('.');
}

QString optionHelp(const Option &o)
{
    QString help = o.help;
    // The form of a value the help line does not show by itself.
    if (o.kind == ValueKind::Custom || (o.kind == ValueKind::Whole && o.takes.isEmpty() && o.bounded))
        help += QStringLiteral(" (") + o.takesText() + QLatin1Char(')');
    if (o.required)
        help += QStringLiteral("; needed");
    if (o.repeatable)
        help += QStringLiteral("; may be given more than once");
    return help;
}

QString exclusiveNote(const QPair<QString, QString> &pair)
{
    return QStringLiteral("--%1 and --%2 are not given together.").arg(pair.first, pair.second);
}

QString ParsedArgs::value(const QString &name) const
{
    // An option given several times yields its last value here; values() keeps them all.
    const QStringList v = m_values.value(name);
    return v.isEmpty() ? QString() : v.last();
}

QStringList ParsedArgs::values(const QString &name) const
{
    return m_values.value(name);
}

qint64 ParsedArgs::whole(const QString &name, qint64 fallback) const
{
    // parse has already checked the text, so this reads it without checking again. A name that was
    // not given returns `fallback`.
    return isSet(name) ? value(name).trimmed().toLongLong() : fallback;
}

quint64 ParsedArgs::unsignedWhole(const QString &name, quint64 fallback) const
{
    return isSet(name) ? value(name).trimmed().toULongLong() : fallback;
}

int ParsedArgs::choice(const QString &name, int fallback) const
{
    if (!isSet(name))
        return fallback;
    // The name is looked up among options only, so a choice-kind positional argument returns
    // `fallback`.
    const Option *o = m_table->findOption(name);
    const QStringList &words = o ? o->choices : QStringList();
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i).compare(value(name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return fallback;
}

QDate ParsedArgs::date(const QString &name) const
{
    return DateText::dateFromIso(value(name));
}

QDateTime ParsedArgs::instant(const QString &name) const
{
    return DateText::dateTimeFromIso(value(name));
}

int ParsedArgs::usageError(const QString &problem) const
{
    // Uses the table's name, so this needs a ParsedArgs built with a table.
    tableUsageError(m_table->name, problem);
    return Usage;
}

ParseOutcome parse(const CommandTable &table, const QStringList &args)
{
    ParseOutcome outcome;
    outcome.args = ParsedArgs(&table);
    // The scan stops at "--", so a "--help" after it is taken as a value. Help returns before
    // anything is parsed, so it wins over every other usage problem.
    for (const QString &arg : args) {
        if (arg == QLatin1String("--"))
            break;
        if (asksForHelp(arg)) {
            outcome.help = true;
            return outcome;
        }
    }

    QCommandLineParser parser;
    for (const Option &o : table.options) {
        parser.addOption(
            o.takesValue() ? QCommandLineOption(o.name, o.help,
                                                o.valueName.isEmpty() ? QStringLiteral("VALUE") : o.valueName)
                           : QCommandLineOption(o.name, o.help));
    }
    // A program name is put first because QCommandLineParser skips the first element. Unknown
    // options and missing option values end here with the parser's own message.
    if (!parser.parse(QStringList{QStringLiteral("pactora-cli")} + args)) {
        outcome.problem = parser.errorText();
        return outcome;
    }
    QHash<QString, QStringList> &values = outcome.args.m_values;
    const QStringList positional = parser.positionalArguments();
    // A repeatable last argument takes whatever follows the others, none included.
    const bool variadic = !table.arguments.isEmpty() && table.arguments.constLast().repeatable;
    const qsizetype fixed = table.arguments.size() - (variadic ? 1 : 0);
    // With arguments FILE and [ID...], `fixed` is 1, so one or more words pass. Without a
    // repeatable last argument, the count must match exactly.
    if (variadic ? positional.size() < fixed : positional.size() != fixed) {
        outcome.problem = countProblem(table);
        return outcome;
    }
    for (qsizetype i = 0; i < positional.size(); ++i) {
        // The index is capped at the last argument, so every word beyond the fixed ones goes to
        // the repeatable argument.
        const Option &a = table.arguments.at(qMin(i, table.arguments.size() - 1));
        if (!a.accepted(positional.at(i))) {
            outcome.problem =
                QStringLiteral("%1 must be %2, not \"%3\"").arg(a.name, a.takesText(), positional.at(i));
            return outcome;
        }
        values[a.name].append(positional.at(i));
    }
    for (const Option &o : table.options) {
        if (!parser.isSet(o.name)) {
            if (o.required) {
                outcome.problem = QStringLiteral("%1 needs %2").arg(table.name, o.synopsis(false));
                return outcome;
            }
            continue;
        }
        // A flag is stored as one empty string, so isSet reports it. A valued option keeps every
        // value given, in order.
        const QStringList given = o.takesValue() ? parser.values(o.name) : QStringList{QString()};
        for (const QString &v : given) {
            if (!o.accepted(v)) {
                outcome.problem = QStringLiteral("--%1 takes %2, not \"%3\"").arg(o.name, o.takesText(), v);
                return outcome;
            }
        }
        values.insert(o.name, given);
    }
    // Exclusive pairs are checked after all values are stored, so this message comes only when
    // every value was accepted.
    for (const auto &pair : table.exclusive) {
        if (values.contains(pair.first) && values.contains(pair.second)) {
            outcome.problem = QStringLiteral("give --%1 or --%2, not both").arg(pair.first, pair.second);
            return outcome;
        }
    }
    return outcome;
}

Command Command::of(QList<Action> actions)
{
    Command c;
    // The command's name is the first word of its first action's table: "template add" gives
    // "template".
    c.name = actions.isEmpty() ? QString() : actions.first().table.name.section(QLatin1Char(' '), 0, 0);
    c.actions = std::move(actions);
    return c;
}

int run(const Command &command, const QStringList &args)
{
    // For a plain command this single action is used, and all of args go to it.
    const Action *action = &command.actions.first();
    QStringList rest = args;
    if (isGroup(command)) {
        if (args.isEmpty()) {
            tableUsageError(command.name,
                            QStringLiteral("%1 needs %2").arg(command.name, orList(subNames(command))));
            return Usage;
        }
        // Only the first word is checked for help here. A later --help reaches parse and prints
        // the chosen action's help.
        if (asksForHelp(args.first())) {
            print(groupHelp(command));
            return Success;
        }
        action = findAction(command, args.first());
        if (!action) {
            tableUsageError(command.name,
                            QStringLiteral("unknown %1 command \"%2\"").arg(command.name, args.first()));
            return Usage;
        }
        rest = args.mid(1);
    }
    const ParseOutcome outcome = parse(action->table, rest);
    if (outcome.help) {
        print(helpText(action->table));
        return Success;
    }
    if (!outcome.problem.isEmpty())
        return outcome.args.usageError(outcome.problem);
    // The result is either the action's own exit code or, as above, Success or Usage.
    return action->run(outcome.args);
}

bool helpFor(const QList<Command> &commands, const QStringList &words, QString &text)
{
    // Only the first command with a matching name is looked at.
    for (const Command &command : commands) {
        if (words.isEmpty() || command.name != words.first())
            continue;
        if (!isGroup(command)) {
            text = helpText(command.actions.first().table);
            // A plain command accepts only its name. With more words, the text is filled but false
            // is returned.
            return words.size() == 1;
        }
        if (words.size() == 1) {
            text = groupHelp(command);
            return true;
        }
        // A group accepts its name alone (group help) or its name and one known second word.
        // Anything longer is refused.
        const Action *action = words.size() == 2 ? findAction(command, words.at(1)) : nullptr;
        if (action)
            text = helpText(action->table);
        return action != nullptr;
    }
    return false;
}

QString commandList(const QList<Command> &commands)
{
    QString text;
    // Lists every action, a group's actions one by one, in the order of the commands and their
    // tables.
    for (const Command &command : commands) {
        for (const Action &a : command.actions)
            text += listEntry(a.table) + QLatin1Char('\n');
    }
    return text;
}

} // namespace Cli
