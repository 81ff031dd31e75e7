#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

// One table per command: its words, positional arguments and options with
// their kinds of value. The usage line, the help text and the checks of the
// values all come from the table, so they cannot drift apart.
namespace Cli {

enum class ValueKind
{
    Flag,    // no value
    Text,    // any text
    Whole,   // a whole number, optionally within bounds
    Choice,  // one word of a list, in any case
    Date,    // YYYY-MM-DD
    Instant, // YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, as --at reads it
    File,    // a path; only an empty one is refused here, opening it tells the rest
    Custom   // accepted by a test of the command's own
};

// One row of a table: an option ("--status") or a positional argument ("FILE").
struct Option
{
    QString name;      // "status" for --status; "FILE" for an argument
    QString valueName; // "TEXT"; empty for a flag, or for a choice shown as its words
    QString help;      // one line
    ValueKind kind = ValueKind::Text;
    QStringList choices;
    qint64 min = std::numeric_limits<qint64>::min();
    quint64 max = std::numeric_limits<quint64>::max();
    bool bounded = false; // min and max set by range(), and said in messages
    QString takes;        // what a value must be, said in messages; empty: from the kind
    std::function<bool(const QString &)> accepts;
    bool required = false;
    bool repeatable = false;

    static Option flag(const QString &name, const QString &help);
    static Option text(const QString &name, const QString &valueName, const QString &help);
    static Option whole(const QString &name, const QString &valueName, const QString &help);
    static Option choice(const QString &name, const QStringList &choices, const QString &help);
    static Option date(const QString &name, const QString &help);
    static Option instant(const QString &name, const QString &help);
    static Option file(const QString &name, const QString &valueName, const QString &help);
    static Option custom(const QString &name, const QString &valueName, const QString &help,
                         const QString &takes, std::function<bool(const QString &)> accepts);

    Option range(qint64 low, quint64 high) const;
    Option describedAs(const QString &what) const; // "a contract ID"
    Option named(const QString &valueName) const;
    Option needed() const;
    Option many() const;

    bool takesValue() const { return kind != ValueKind::Flag; }
    // "--status current|review|expired|none", "FILE", "--json".
    QString synopsis(bool positional) const;
    // What a value must be: "a whole number from 0 to 10", "text, csv or json".
    QString takesText() const;
    // Whether `value` is one this row takes.
    bool accepted(const QString &value) const;
};

struct CommandTable
{
    QString name;    // the words after pactora-cli: "list", "template add"
    QString summary; // one line for the command list
    QList<Option> arguments;
    QList<Option> options;
    // Options that may not be given together; shown as [--a X | --b Y].
    QList<QPair<QString, QString>> exclusive;

    const Option *findOption(const QString &name) const;
    const Option *findArgument(const QString &name) const;
};

// "list FILE [--status current|review|expired|none] ...", broken before
// `width` columns; later lines indented by `indent` spaces.
QString usageLine(const CommandTable &table, int width = 0, int indent = 0);
// What "pactora-cli help COMMAND" prints.
QString helpText(const CommandTable &table);
// The pieces of that help, for the manual page: the summary as a sentence, an
// option's help line with the form of its value, and the note on a pair of
// options that exclude each other.
QString summarySentence(const CommandTable &table);
QString optionHelp(const Option &option);
QString exclusiveNote(const QPair<QString, QString> &pair);

// The values of one run, checked against the table. Options and arguments
// are found by name: value("FILE"), whole("ID"), choice("format").
class ParsedArgs
{
public:
    ParsedArgs() = default;
    explicit ParsedArgs(const CommandTable *table) : m_table(table) {}

    const CommandTable &table() const { return *m_table; }
    bool isSet(const QString &name) const { return m_values.contains(name); }
    QString value(const QString &name) const; // the last one given; empty when not given
    QStringList values(const QString &name) const;
    qint64 whole(const QString &name, qint64 fallback = 0) const;
    quint64 unsignedWhole(const QString &name, quint64 fallback = 0) const;
    // The index into the option's choices; `fallback` when not given.
    int choice(const QString &name, int fallback = -1) const;
    QDate date(const QString &name) const;
    QDateTime instant(const QString &name) const;

    // "pactora-cli <command>: <problem>" on standard error; returns Usage.
    int usageError(const QString &problem) const;

private:
    friend struct ParseOutcome parse(const CommandTable &table, const QStringList &args);
    const CommandTable *m_table = nullptr;
    QHash<QString, QStringList> m_values;
};

struct ParseOutcome
{
    ParsedArgs args;
    QString problem; // bad usage when not empty
    bool help = false;
};

// Reads `args` (what follows the command's words) against the table.
ParseOutcome parse(const CommandTable &table, const QStringList &args);

// A command's table with what it does.
struct Action
{
    CommandTable table;
    std::function<int(const ParsedArgs &)> run;
};

// A first word of the command line: one action named after it, or several
// ("template list", "template add", ...).
struct Command
{
    QString name;
    QList<Action> actions;

    static Command of(QList<Action> actions);
};

// Whether the command's actions take a second word ("template add").
bool isGroup(const Command &command);
// Those second words, in the table's order.
QStringList subNames(const Command &command);

// Parses, checks and runs; "--help" anywhere among the arguments prints the
// command's help instead. Returns the exit code.
int run(const Command &command, const QStringList &args);

// What "pactora-cli help WORDS" prints; false when WORDS name no command.
bool helpFor(const QList<Command> &commands, const QStringList &words, QString &text);
// Every action's usage line with its summary, for "pactora-cli --help".
QString commandList(const QList<Command> &commands);

} // namespace Cli
