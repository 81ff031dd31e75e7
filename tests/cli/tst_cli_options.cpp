// The command tables of pactora-cli in process: usage and help made from a
// table, and every kind of value check.
#include "cli/CliOptions.h"

#include <QtTest>

using namespace Cli;

namespace {

// Predicate for the custom option. The left side of && runs first, so toInt has set ok before it
// is read. Text that is not a number gives 0, and 0 % 2 == 0 would pass, so the trailing ok is
// what refuses it. "ten" gives 0 with ok false, so false; "3" gives 1, so false; "4" gives true.
bool evenNumber(const QString &text)
{
    bool ok = false;
    return text.toInt(&ok) % 2 == 0 && ok;
}

// One option of every kind, two positional arguments and an exclusive pair.
CommandTable sampleTable()
{
    // Fields in order: the name used in messages ("sample run needs ..."), the description, the
    // positional arguments, the options, and the pairs that may not be given together. The seed
    // range reaches the quint64 maximum to test unsigned overflow. The id range starts below zero,
    // and its describedAs text replaces the range wording in messages. party may repeat, and body
    // with body-file is the exclusive pair.
    return {"sample run",
            "a table with every kind of value",
            {Option::file("FILE", QString(), "the register"),
             Option::whole("ID", QString(), "the record").range(0, 99)},
            {Option::flag("json", "print JSON"), Option::text("name", "NAME", "the name").needed(),
             Option::whole("count", "N", "how many").range(0, 10),
             Option::whole("seed", "S", "random seed").range(0, std::numeric_limits<quint64>::max()),
             Option::whole("id", "ID", "an ID")
                 .range(-2, std::numeric_limits<int>::max())
                 .describedAs("a record ID"),
             Option::choice("format", {"text", "csv", "json"}, "output form"), Option::date("day", "a day"),
             Option::instant("at", "an instant"), Option::file("out", "OUT", "the file written"),
             Option::custom("even", "E", "an even number", "an even number", evenNumber),
             Option::whole("party", "ID", "a party").range(0, 1000).many(),
             Option::text("body", "TEXT", "the body"),
             Option::file("body-file", "PATH", "the body from a file")},
            {{"body", "body-file"}}};
}

// Puts the two positional arguments and the needed --name first, so each row only adds what it
// tests; rows about missing arguments build their lists by hand. The additions come after, so a
// second --name among them overrides this one, as typedValues relies on.
QStringList withRequired(const QStringList &args)
{
    return QStringList{"reg.pctdb", "7", "--name", "N"} + args;
}

} // namespace

class TestCliOptions : public QObject
{
    Q_OBJECT

private slots:
    void valueChecks_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem"); // empty: accepted

        // 10 is the inclusive top of --count, "CSV" matches the lower-case choice csv, 2024-02-29
        // is a real leap day, and --party may repeat because it is marked many.
        QTest::newRow("all fine") << withRequired({"--json", "--count", "10", "--format", "CSV", "--day",
                                                   "2024-02-29", "--at", "2024-06-01T10:00", "--out", "x.csv",
                                                   "--even", "4", "--party", "1", "--party", "2", "--body",
                                                   "b"})
                                  << QString();
        // Whole numbers: bounds from the table, in the message too.
        QTest::newRow("whole below") << withRequired({"--count", "-1"})
                                     << "--count takes a whole number from 0 to 10, not \"-1\"";
        // One past the inclusive upper bound 10 is refused, and the message repeats the bounds
        // from the table.
        QTest::newRow("whole above") << withRequired({"--count", "11"})
                                     << "--count takes a whole number from 0 to 10, not \"11\"";
        // Text and empty values get the same range message as numbers out of range, with the value
        // quoted as given.
        QTest::newRow("whole text") << withRequired({"--count", "ten"})
                                    << "--count takes a whole number from 0 to 10, not \"ten\"";
        QTest::newRow("whole empty") << withRequired({"--count", ""})
                                     << "--count takes a whole number from 0 to 10, not \"\"";
        // 18446744073709551615 is the quint64 maximum and the seed's upper bound, so it is
        // accepted.
        QTest::newRow("unsigned top") << withRequired({"--seed", "18446744073709551615"}) << QString();
        // One more than the quint64 maximum cannot be held; it must be refused with the range
        // rather than wrap around to zero.
        QTest::newRow("unsigned past the top")
            << withRequired({"--seed", "18446744073709551616"})
            << "--seed takes a whole number from 0 to 18446744073709551615, not \"18446744073709551616\"";
        // The lower bound -2 is inclusive, so negative values are allowed.
        QTest::newRow("negative bound") << withRequired({"--id", "-2"}) << QString();
        // With describedAs, the message says "a record ID" in place of the numeric range.
        QTest::newRow("described") << withRequired({"--id", "-3"}) << "--id takes a record ID, not \"-3\"";
        // The first --party value is valid and the second is not, so each repeated value must be
        // checked, not only one of them.
        QTest::newRow("every repeat checked") << withRequired({"--party", "1", "--party", "1001"})
                                              << "--party takes a whole number from 0 to 1000, not \"1001\"";
        // Choices in any letter case; the message lists them.
        QTest::newRow("choice") << withRequired({"--format", "xml"})
                                << "--format takes text, csv or json, not \"xml\"";
        // February 30 does not exist, so a well-formed date can still be refused.
        QTest::newRow("no such day") << withRequired({"--day", "2024-02-30"})
                                     << "--day takes a date YYYY-MM-DD, not \"2024-02-30\"";
        // A date option refuses a time part, unlike the instant option below.
        QTest::newRow("day with a time") << withRequired({"--day", "2024-02-01T10:00"})
                                         << "--day takes a date YYYY-MM-DD, not \"2024-02-01T10:00\"";
        // An instant may be a date alone, the first of the three forms the message lists.
        QTest::newRow("instant, day only") << withRequired({"--at", "2024-06-01"}) << QString();
        // Only a T may separate date and time; a space is refused.
        QTest::newRow("instant with a space")
            << withRequired({"--at", "2024-06-01 10:00"})
            << "--at takes YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, not \"2024-06-01 10:00\"";
        QTest::newRow("instant hour 25")
            << withRequired({"--at", "2024-06-01T25:00"})
            << "--at takes YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, not \"2024-06-01T25:00\"";
        QTest::newRow("empty file name")
            << withRequired({"--out", ""}) << "--out takes a file name, not \"\"";
        // The message takes its wording from the description given to Option::custom, after
        // evenNumber refused 3.
        QTest::newRow("custom") << withRequired({"--even", "3"}) << "--even takes an even number, not \"3\"";
        // The table's own rules.
        QTest::newRow("needed option missing")
            << QStringList{"reg.pctdb", "7"} << "sample run needs --name NAME";
        // Both members of an exclusive pair given together are refused, even with valid values.
        QTest::newRow("exclusive pair")
            << withRequired({"--body", "b", "--body-file", "f"}) << "give --body or --body-file, not both";
        // Unknown options and missing or unexpected values use another message form: a capitalised
        // sentence with the option name in single quotes.
        QTest::newRow("unknown option") << withRequired({"--bogus"}) << "Unknown option 'bogus'.";
        // --count is the last word, so there is no value for it to take.
        QTest::newRow("value missing") << withRequired({"--count"}) << "Missing value after '--count'.";
        // A flag takes no value, so the --json=yes form is refused.
        QTest::newRow("flag with a value")
            << withRequired({"--json=yes"}) << "Unexpected value after '--json'.";
        // Positional arguments: their number, then their kinds.
        QTest::newRow("one argument short")
            << QStringList{"reg.pctdb", "--name", "N"} << "sample run needs FILE and ID";
        // The extra "8" comes after --name N and still counts as a positional. Too many gives the
        // same message as too few.
        QTest::newRow("one argument too many") << withRequired({"8"}) << "sample run needs FILE and ID";
        // The count is right but ID is not a number, so kinds are checked once the count passes.
        // The message names the argument without dashes and says "must be".
        QTest::newRow("argument kind") << QStringList{"reg.pctdb", "x", "--name", "N"}
                                       << "ID must be a whole number from 0 to 99, not \"x\"";
        // An empty first argument still counts toward the two positionals; the count passes and
        // the file-name check refuses it.
        QTest::newRow("empty FILE") << QStringList{"", "7", "--name", "N"}
                                    << "FILE must be a file name, not \"\"";
    }
    // Every row also checks that help stays false, so a refused value never turns into a help
    // request.
    void valueChecks()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        const CommandTable table = sampleTable();
        const ParseOutcome outcome = parse(table, args);
        QCOMPARE(outcome.problem, problem);
        QVERIFY(!outcome.help);
    }

    // Covers the --count=3 form, a choice in mixed case ("Json"), spaces around a whole number ("
    // -2 " reads as -2), the quint64 maximum, and a second --name after the one withRequired adds.
    void typedValues()
    {
        const CommandTable table = sampleTable();
        const ParseOutcome o =
            parse(table, withRequired({"--count=3", "--format", "Json", "--day", "2024-02-29", "--at",
                                       "2024-06-01T10:30:15", "--seed", "18446744073709551615", "--id",
                                       " -2 ", "--party", "4", "--party", "5", "--name", "Last"}));
        QVERIFY2(o.problem.isEmpty(), qPrintable(o.problem));
        const ParsedArgs &a = o.args;
        QCOMPARE(a.value("FILE"), QString("reg.pctdb"));
        QCOMPARE(a.whole("ID"), 7);
        QCOMPARE(a.value("name"), QString("Last")); // the last one given
        QCOMPARE(a.whole("count"), 3);
        QCOMPARE(a.whole("id"), -2);
        QCOMPARE(a.unsignedWhole("seed"), std::numeric_limits<quint64>::max());
        // choice gives the index in the table's list text, csv, json, so "Json" gives 2.
        QCOMPARE(a.choice("format"), 2);
        QCOMPARE(a.date("day"), QDate(2024, 2, 29));
        QCOMPARE(a.instant("at"), QDateTime(QDate(2024, 6, 1), QTime(10, 30, 15)));
        // Repeated values come back in the order given.
        QCOMPARE(a.values("party"), (QStringList{"4", "5"}));
        QVERIFY(!a.isSet("json"));
        // Fallbacks for what is not given.
        QCOMPARE(a.whole("even", 42), 42);
        QVERIFY(!a.isSet("out"));

        // A second parse with only the flag: format is absent, so choice returns the fallback -7
        // rather than an index.
        const ParseOutcome flags = parse(table, withRequired({"--json"}));
        QVERIFY(flags.args.isSet("json"));
        QCOMPARE(flags.args.choice("format", -7), -7);
    }

    // Help is found wherever --help or -h appears, even after values that would be refused, but
    // not after --, where words are no longer read as options.
    void helpIsAskedAnywhere_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("help");
        QTest::newRow("alone") << QStringList{"--help"} << true;
        QTest::newRow("short") << QStringList{"-h"} << true;
        QTest::newRow("after bad values") << QStringList{"reg", "x", "--count", "99", "--help"} << true;
        QTest::newRow("after --") << QStringList{"reg", "7", "--name", "N", "--", "--help"} << false;
    }
    void helpIsAskedAnywhere()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, help);
        const CommandTable table = sampleTable();
        QCOMPARE(parse(table, args).help, help);
    }

    // The usage line follows table order. Positionals and needed options are bare, and optional
    // ones are in brackets. Choices are joined by |, and date and instant show their formats.
    // Repeatable options are followed by ..., and an exclusive pair is one bracket split by " | ".
    void usageAndHelpComeFromTheTable()
    {
        const CommandTable table = sampleTable();
        QCOMPARE(usageLine(table),
                 QString("sample run FILE ID [--json] --name NAME [--count N] [--seed S] [--id ID] "
                         "[--format text|csv|json] [--day YYYY-MM-DD] [--at YYYY-MM-DD[THH:MM[:SS]]] "
                         "[--out OUT] [--even E] [--party ID]... [--body TEXT | --body-file PATH]"));
        // Wrapped between items only: an option keeps its value.
        const QString wrapped = usageLine(table, 40, 4);
        // With width 40 and indent 4, every line, continuation indent included, must fit.
        for (const QString &line : wrapped.split('\n'))
            QVERIFY2(line.size() <= 40, qPrintable(wrapped));
        // simplified turns each newline and its indent into one space. Equality shows that
        // wrapping only breaks at spaces and changes nothing else.
        QCOMPARE(wrapped.simplified(), usageLine(table));
        QVERIFY(wrapped.contains("\n    [--body TEXT | --body-file PATH]"));

        // A needed ranged option, a choice and a repeatable option, with no exclusive pairs, so
        // helpText can be pinned exactly.
        const CommandTable small{"tiny",
                                 "a small command",
                                 {Option::file("FILE", QString(), "the register")},
                                 {Option::whole("count", "N", "how many").range(1, 5).needed(),
                                  Option::choice("format", {"a", "b"}, "output form"),
                                  Option::text("tag", "T", "a tag").many()},
                                 {}};
        // The usage line gets the "Usage: pactora-cli " prefix, and the description gets a capital
        // and a final period. Names are padded so descriptions start at column 26: "  --count N"
        // is 11 characters plus 15 spaces. A range is added in parentheses, and "; needed" or ";
        // may be given more than once" follows. A choice adds nothing since its name lists the
        // values, and --help comes last.
        QCOMPARE(helpText(small),
                 QString("Usage: pactora-cli tiny FILE --count N [--format a|b] [--tag T]...\n"
                         "A small command.\n"
                         "\n"
                         "Arguments:\n"
                         "  FILE                    the register\n"
                         "\n"
                         "Options:\n"
                         "  --count N               how many (a whole number from 1 to 5); needed\n"
                         "  --format a|b            output form\n"
                         "  --tag T                 a tag; may be given more than once\n"
                         "  --help                  this help\n"));
    }

    // Command::of joins tables whose names share a first word into one command named by that word.
    // helpFor returns true and sets text for a full table name or for a group name alone. It
    // returns false for unknown words and for extra words after a complete name.
    void helpFindsCommandsAndGroups()
    {
        const auto noop = [](const ParsedArgs &) { return 0; };
        CommandTable leaf{"leaf", "one action", {}, {}, {}};
        CommandTable add{"group add", "adds", {Option::file("FILE", QString(), "the register")}, {}, {}};
        CommandTable del{
            "group delete", "deletes", {Option::file("FILE", QString(), "the register")}, {}, {}};
        const QList<Command> commands{Command::of({{leaf, noop}}), Command::of({{add, noop}, {del, noop}})};
        QCOMPARE(commands.at(1).name, QString("group"));

        QString text;
        QVERIFY(helpFor(commands, {"leaf"}, text));
        QCOMPARE(text, helpText(leaf));
        QVERIFY(helpFor(commands, {"group", "delete"}, text));
        QCOMPARE(text, helpText(del));
        QVERIFY(helpFor(commands, {"group"}, text));
        // A group alone gets a summary whose usage joins its sub-commands with |, followed by text
        // that includes each member's usage.
        QVERIFY(text.startsWith("Usage: pactora-cli group add|delete ...\n"));
        QVERIFY(text.contains("  group add FILE"));
        for (const QStringList &words : {QStringList{"nothing"}, QStringList{"group", "rename"},
                                         QStringList{"leaf", "extra"}, QStringList{"group", "add", "x"}})
            QVERIFY2(!helpFor(commands, words, text), qPrintable(words.join(' ')));

        // One line per table, with each group member on its own line. Usage is padded so
        // descriptions start at column 42: "  group add FILE" is 16 characters plus 26 spaces.
        QCOMPARE(commandList(commands), QString("  leaf                                    one action\n"
                                                "  group add FILE                          adds\n"
                                                "  group delete FILE                       deletes\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_cli_options.moc"
