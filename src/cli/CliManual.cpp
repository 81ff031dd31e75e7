/*
 * Writes the roff manual pages of pactora-cli and pactora, and the bash completion script, from
 * the option tables and DesktopOptions. roff, bold and entry escape and format text. actionSection
 * turns one command table into a subsection, and cliManual and desktopManual assemble whole pages.
 * For each table, bashCompletion collects one case for its option names and one for the values of
 * options that take one, then fills them into a fixed shell function.
 */
#include "cli/CliManual.h"

#include "core/app/DesktopOptions.h"

namespace Cli {

namespace {

// Text for roff: backslashes and minus signs escaped, and a line that starts
// with a control character kept as text.
QString roff(const QString &text)
{
    // Backslashes are escaped before minus signs; the other order would double the backslash of
    // each "\-". For example, a-b\c becomes a\-b\ec.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\e"))
        .replace(QLatin1Char('-'), QStringLiteral("\\-"));
    QStringList lines = escaped.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        // roff reads a line starting with a dot or an apostrophe as a request; the zero-width "\&"
        // in front keeps it as text.
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            line.prepend(QStringLiteral("\\&"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString bold(const QString &text)
{
    // The text is escaped before the font switches are added, so the switches' own backslashes
    // stay live.
    return QStringLiteral("\\fB") + roff(text) + QStringLiteral("\\fR");
}

QString header(const QString &name, const QString &version)
{
    // Left-aligned and unhyphenated: options and addresses are typed as shown.
    return QStringLiteral(".TH %1 1 \"\" \"Pactora %2\" \"User Commands\"\n.ad l\n.nh\n")
        .arg(name.toUpper(), version);
}

// A tagged paragraph: the option in bold, its help below.
QString entry(const QString &tag, const QString &text)
{
    return QStringLiteral(".TP\n") + bold(tag) + QLatin1Char('\n') + roff(text) + QLatin1Char('\n');
}

QString actionSection(const CommandTable &table)
{
    QString text = QStringLiteral(".SS\n") + roff(table.name) + QLatin1Char('\n');
    text += QStringLiteral(".PP\n") + bold(QStringLiteral("pactora-cli ") + table.name) +
            roff(usageLine(table).mid(table.name.size())) + QLatin1Char('\n');
    if (!table.summary.isEmpty())
        text += QStringLiteral(".PP\n") + roff(summarySentence(table)) + QLatin1Char('\n');
    for (const Option &a : table.arguments)
        text += entry(a.synopsis(true), a.help);
    for (const Option &o : table.options)
        text += entry(o.synopsis(false), optionHelp(o));
    for (const auto &pair : table.exclusive)
        text += QStringLiteral(".PP\n") + roff(exclusiveNote(pair)) + QLatin1Char('\n');
    text += entry(QStringLiteral("--help"), QStringLiteral("this help"));
    return text;
}

// A word for a bash script, quoted when it needs to be.
QString shellWord(const QString &word)
{
    // A word made only of these characters needs no quotes in bash. Any other character wraps the
    // whole word in single quotes, and each quote inside becomes '\'' (close, escaped quote,
    // reopen). For example, it's becomes 'it'\''s'.
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.,:/@%+=");
    for (const QChar c : word) {
        if (!plain.contains(c))
            return QLatin1Char('\'') + QString(word).replace(QStringLiteral("'"), QStringLiteral("'\\''")) +
                   QLatin1Char('\'');
    }
    return word;
}

QString wordList(const QStringList &words)
{
    QStringList quoted;
    for (const QString &w : words)
        quoted << shellWord(w);
    // Each word is quoted on its own and then the joined list is quoted again, because the list
    // must be one word after words=. For example, a and b become 'a b'.
    return shellWord(quoted.join(QLatin1Char(' ')));
}

// The completion of one action: its options, and the values of those that take one.
void completeAction(const CommandTable &table, QString &options, QString &values)
{
    QStringList names;
    for (const Option &o : table.options) {
        names << QStringLiteral("--") + o.name;
        // This key is matched against "$command:$prev" in the script, so it fires when the word
        // before the cursor is this option.
        const QString key = shellWord(table.name + QStringLiteral(":--") + o.name);
        // A choice option offers its choices, and a file option completes file names and returns.
        // Any other option that takes a value returns with no suggestions, so a free value is not
        // offered option names. A flag adds no case.
        if (o.kind == ValueKind::Choice)
            values += QStringLiteral("    %1) words=%2 ;;\n").arg(key, wordList(o.choices));
        else if (o.kind == ValueKind::File)
            values += QStringLiteral("    %1) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n").arg(key);
        else if (o.takesValue())
            values += QStringLiteral("    %1) return ;;\n").arg(key);
    }
    names << QStringLiteral("--help");
    options += QStringLiteral("        %1) words=%2 ;;\n").arg(shellWord(table.name), wordList(names));
}

} // namespace

QString cliManual(const QList<Command> &commands, const QString &notes, const QString &version)
{
    QString text = header(QStringLiteral("pactora-cli"), version);
    text += QStringLiteral(".SH NAME\n") +
            roff(QStringLiteral("pactora-cli - the Pactora contract register from the command line")) +
            QLatin1Char('\n');
    text += QStringLiteral(".SH SYNOPSIS\n") + bold(QStringLiteral("pactora-cli")) +
            QStringLiteral(" \\fIcommand\\fR [\\fIoptions\\fR]\n.br\n") +
            bold(QStringLiteral("pactora-cli help")) + QStringLiteral(" [\\fIcommand\\fR]\n.br\n") +
            bold(QStringLiteral("pactora-cli --version")) + QLatin1Char('\n');
    text +=
        QStringLiteral(".SH DESCRIPTION\n") +
        roff(QStringLiteral("pactora-cli works on Pactora registers without a window. Every command opens "
                            "the register the way the window does, so the version check, the upgrade "
                            "question and the access rights apply alike.")) +
        QStringLiteral("\n.PP\n");
    // The notes are trimmed, then each line is escaped on its own.
    for (const QString &line : notes.trimmed().split(QLatin1Char('\n')))
        text += roff(line) + QLatin1Char('\n');
    text += QStringLiteral(".SH COMMANDS\n");
    for (const Command &command : commands) {
        for (const Action &action : command.actions)
            text += actionSection(action.table);
    }
    text +=
        QStringLiteral(".SH EXIT STATUS\n") + entry(QStringLiteral("0"), QStringLiteral("success")) +
        entry(QStringLiteral("1"), QStringLiteral("the command failed; the reason is on standard error")) +
        entry(QStringLiteral("2"), QStringLiteral("wrong usage: an unknown command, option or value"));
    text += QStringLiteral(".SH SEE ALSO\n") + bold(QStringLiteral("pactora")) + QStringLiteral("(1)\n");
    return text;
}

QString desktopManual(const QString &version)
{
    const DesktopOptions::Argument file = DesktopOptions::file();
    QString text = header(QStringLiteral("pactora"), version);
    text += QStringLiteral(".SH NAME\n") + roff(QStringLiteral("pactora - a desktop register of contracts")) +
            QLatin1Char('\n');
    text += QStringLiteral(".SH SYNOPSIS\n") + bold(QStringLiteral("pactora")) +
            QStringLiteral(" [\\fIoptions\\fR] ") + roff(file.syntax) + QLatin1Char('\n');
    text += QStringLiteral(".SH DESCRIPTION\n") + roff(DesktopOptions::description()) +
            QStringLiteral("\n.PP\n") +
            roff(QStringLiteral(
                "It keeps contracts with their dates, a status derived from the termination date and the "
                "review reminder, administrators, parties, linked files and e-mail templates. FILE is a "
                "register file (*.pctdb) or a server database given as "
                "postgresql://[user@]host[:port]/database.")) +
            QLatin1Char('\n');
    text += QStringLiteral(".SH OPTIONS\n");
    for (const QCommandLineOption &o : DesktopOptions::all()) {
        QStringList names;
        // A one-letter name gets one dash and a longer one two, so names "f" and "file" give "-f,
        // --file".
        for (const QString &name : o.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString tag = names.join(QStringLiteral(", "));
        if (!o.valueName().isEmpty())
            tag += QStringLiteral(" <") + o.valueName() + QLatin1Char('>');
        text += entry(tag, o.description());
    }
    text += QStringLiteral(".SH ARGUMENTS\n") + entry(file.name, file.description);
    text += QStringLiteral(".SH FILES\n") +
            entry(QStringLiteral("~/.config/Orvisk/Pactora.conf"),
                  QStringLiteral("the user's settings: recent registers, window places, skin, language")) +
            entry(QStringLiteral("~/.config/Pactora/"), QStringLiteral("pctconf.xml and the custom menus"));
    text += QStringLiteral(".SH SEE ALSO\n") + bold(QStringLiteral("pactora-cli")) + QStringLiteral("(1)\n");
    return text;
}

QString bashCompletion(const QList<Command> &commands)
{
    QStringList first;
    QString groups;
    QString options;
    QString values;
    for (const Command &command : commands) {
        first << command.name;
        // Only a group gets a second-word case. Its words make the script complete the subcommand
        // at word 2, and then treat "command sub" as the command.
        if (isGroup(command))
            groups += QStringLiteral("    %1) words=%2 ;;\n")
                          .arg(shellWord(command.name), wordList(subNames(command)));
        for (const Action &action : command.actions)
            completeAction(action.table, options, values);
    }
    // At word 1 the script offers commands; after that, a word not starting with a dash completes
    // as a file name unless an option's value case has set words.
    QString script = QStringLiteral(
        "# bash completion for pactora-cli, written from its option tables\n"
        "_pactora_cli()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local commands=%1\n"
        "    local command=${COMP_WORDS[1]} words=\n"
        "    COMPREPLY=()\n"
        "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
        "        COMPREPLY=($(compgen -W \"$commands help --help --version\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    if [ \"$command\" = help ]; then\n"
        "        [ \"$COMP_CWORD\" -eq 2 ] && COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    # A group's second word.\n"
        "    case $command in\n"
        "%2"
        "    esac\n"
        "    if [ -n \"$words\" ]; then\n"
        "        if [ \"$COMP_CWORD\" -eq 2 ]; then\n"
        "            COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        "            return\n"
        "        fi\n"
        "        command=\"$command ${COMP_WORDS[2]}\"\n"
        "        words=\n"
        "    fi\n"
        "    # The value of the option before.\n"
        "    case \"$command:$prev\" in\n"
        "%3"
        "    esac\n"
        "    if [ -z \"$words\" ]; then\n"
        "        if [[ $cur != -* ]]; then\n"
        "            COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "            return\n"
        "        fi\n"
        "        case $command in\n"
        "%4"
        "        esac\n"
        "    fi\n"
        "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        "}\n"
        "complete -o filenames -F _pactora_cli pactora-cli\n");
    // %1 is the command names, %2 the group cases, %3 the value cases and %4 the option cases. The
    // multi-argument arg() replaces them in one pass, so a "%" inside inserted text is not read as
    // a placeholder.
    return script.arg(wordList(first), groups, values, options);
}

} // namespace Cli
