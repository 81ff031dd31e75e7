// The manual pages and the bash completion the build writes, held against what
// the programs' --help says: every command, argument, option and choice.
#include "CliProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// PACTORA_DOCS_DIR is a compile-time macro naming the directory where the built manuals and
// completion script are found.
QString docsFile(const QString &name)
{
    return QDir(QStringLiteral(PACTORA_DOCS_DIR)).filePath(name);
}

QString readAll(const QString &path)
{
    QFile f(path);
    // An unopenable file gives an empty string, which initTestCase then treats as a failure.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Roff as a reader sees it: requests dropped, escapes undone, one line.
QString plain(const QString &roff)
{
    QStringList text;
    // Every line that starts with '.' is a roff request and is dropped whole, together with any
    // words on the same line.
    for (const QString &line : roff.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('.')))
            text << line;
    }
    QString s = text.join(QLatin1Char(' '));
    // Font changes and the zero-width "\&" are removed, "\-" becomes "-" and "\e" a backslash, so
    // "\fB\-\-json\fR" reads "--json".
    for (const char *font : {"\\fB", "\\fI", "\\fR", "\\&"})
        s.remove(QLatin1String(font));
    return s.replace(QStringLiteral("\\-"), QStringLiteral("-"))
        .replace(QStringLiteral("\\e"), QStringLiteral("\\"))
        .simplified();
}

// The manual's command sections by their words, as plain text.
QMap<QString, QString> manualSections(const QString &roff)
{
    QMap<QString, QString> sections;
    // The text between ".SH COMMANDS" and the next ".SH" heading; without a COMMANDS heading it is
    // empty, and the map is empty too.
    const QString commands =
        roff.section(QStringLiteral("\n.SH COMMANDS\n"), 1).section(QStringLiteral("\n.SH "), 0, 0);
    // Each chunk after ".SS" has the command's words on its first line and its body after that.
    // SkipEmptyParts drops only empty chunks, so any text before the first ".SS" would become an
    // extra key and break the comparison with the help.
    for (const QString &chunk : commands.split(QStringLiteral(".SS\n"), Qt::SkipEmptyParts)) {
        const QString name = chunk.section(QLatin1Char('\n'), 0, 0);
        sections.insert(plain(name), plain(chunk.section(QLatin1Char('\n'), 1)));
    }
    return sections;
}

// What the completion offers for a command line whose last word is being typed.
QStringList complete(const QStringList &words, const QString &workDir = {})
{
    // bash -c sets $0 to "bash" and $1 to the completion file. After source and shift, $@ is
    // "pactora-cli" followed by the words, so COMP_WORDS is the whole command line and COMP_CWORD
    // indexes its last word. For example {"help","lis"} gives COMP_WORDS=(pactora-cli help lis)
    // and COMP_CWORD=2. Each COMPREPLY entry is then printed on its own line.
    const QString script =
        QStringLiteral("source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                       "_pactora_cli; printf '%s\\n' \"${COMPREPLY[@]}\"");
    const CliResult r =
        runProcess(QStringLiteral("/bin/bash"),
                   QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                               docsFile(QStringLiteral("pactora-cli.bash")), QStringLiteral("pactora-cli")} +
                       words,
                   {}, workDir);
    // A failing shell yields one "failed: " entry carrying stderr, so a QCOMPARE shows the error
    // instead of an empty list.
    return r.code == 0 ? r.lines() : QStringList{QStringLiteral("failed: ") + r.err};
}

// The entries of "pactora-cli --help": the words of every command.
QList<QStringList> listedCommands(const QString &help)
{
    QList<QStringList> listed;
    const QStringList lines = help.split(QLatin1Char('\n'));
    // An entry is a two-space indent, then lowercase words joined by spaces, then a space and an
    // uppercase letter, '[' or '-' opening the argument column. For example "  template add REG"
    // captures "template add". A single-letter command would not match.
    static const QRegularExpression entry(QStringLiteral("^  ([a-z][a-z ]*[a-z]) [A-Z\\[-]"));
    // With no "Commands:" line indexOf gives -1, so i starts at 0 and the i > 0 test ends the loop
    // at once; otherwise the scan stops at the first empty line.
    for (qsizetype i = lines.indexOf(QStringLiteral("Commands:")) + 1;
         i > 0 && i < lines.size() && !lines.at(i).isEmpty(); ++i) {
        const QRegularExpressionMatch m = entry.match(lines.at(i));
        if (m.hasMatch())
            listed << m.captured(1).split(QLatin1Char(' '));
    }
    return listed;
}

} // namespace

class TestCliDocs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const CliResult r = runCli({QStringLiteral("--help")});
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        m_help = r.out;
        m_commands = listedCommands(m_help);
        // At least 30 commands must be found, which guards against a help layout that the parser
        // silently reads as almost nothing.
        QVERIFY2(m_commands.size() >= 30, qPrintable(m_help));
        m_manual = readAll(docsFile(QStringLiteral("pactora-cli.1")));
        QVERIFY(!m_manual.isEmpty());
    }

    // The manual has a section for each command the help lists, and no other.
    void manualHasEveryCommand()
    {
        QStringList listed;
        for (const QStringList &words : m_commands)
            listed << words.join(QLatin1Char(' '));
        listed.sort();
        // QMap keys come back sorted and unique, so the listed words are sorted, and a command
        // listed twice in the help would fail the comparison.
        QCOMPARE(manualSections(m_manual).keys(), listed);
        // The closing notes of the help are the manual's description.
        const QString notes = m_help.section(QStringLiteral("\n\n"), -1);
        QVERIFY(!notes.simplified().isEmpty());
        QVERIFY2(plain(m_manual).contains(notes.simplified()), qPrintable(notes));
    }

    void commandWordsComplete()
    {
        // With nothing typed, the completion must offer these three words plus each command's
        // first word once.
        QStringList first{QStringLiteral("help"), QStringLiteral("--help"), QStringLiteral("--version")};
        QMap<QString, QStringList> groups;
        for (const QStringList &words : m_commands) {
            if (!first.contains(words.first()))
                first << words.first();
            if (words.size() > 1)
                groups[words.first()] << words.at(1);
        }
        // An empty string is the word being typed, so every first word is expected.
        QStringList offered = complete({QString()});
        offered.sort();
        first.sort();
        QCOMPARE(offered, first);
        QVERIFY(!groups.isEmpty());
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            QCOMPARE(complete({it.key(), QString()}), it.value());
        // A prefix narrows the offer: "lis" after help gives only "list".
        QCOMPARE(complete({QStringLiteral("help"), QStringLiteral("lis")}),
                 QStringList{QStringLiteral("list")});
    }

    void everyCommandAsItsHelpSays_data()
    {
        QTest::addColumn<QStringList>("words");
        for (const QStringList &words : m_commands)
            QTest::newRow(qPrintable(words.join(QLatin1Char(' ')))) << words;
    }

    // Every line of the command's help is in its manual section; the completion
    // offers exactly its options, and the words of each choice.
    void everyCommandAsItsHelpSays()
    {
        QFETCH(QStringList, words);
        // "help" followed by the command's words prints that command's own help.
        const CliResult help = runCli(QStringList{QStringLiteral("help")} + words);
        QVERIFY2(help.code == 0, qPrintable(describe(help)));
        const QString section = manualSections(m_manual).value(words.join(QLatin1Char(' ')));
        QVERIFY(!section.isEmpty());

        // The usage is the first line and the indented lines after it.
        const QString usage = help.out.section(QRegularExpression(QStringLiteral("\n(?! )")), 0, 0);
        QVERIFY2(section.contains(usage.simplified().mid(int(QStringLiteral("Usage: ").size()))),
                 qPrintable(section));
        QStringList options{QStringLiteral("--help")};
        // An option line is a two-space indent, a long option, an optional value word, then two
        // spaces or the end of the line. A value such as "csv|json" lists the option's choices.
        static const QRegularExpression optionLine(QStringLiteral("^  (--[a-z0-9-]+)(?: (\\S+))?(?:  |$)"));
        for (const QString &line :
             help.out.split(QLatin1Char('\n')).mid(usage.count(QLatin1Char('\n')) + 1)) {
            const QString shown = line.simplified();
            if (shown.isEmpty() || shown == QLatin1String("Arguments:") || shown == QLatin1String("Options:"))
                continue;
            QVERIFY2(section.contains(shown),
                     qPrintable(QStringLiteral("not in the manual: %1\n%2").arg(shown, section)));
            const QRegularExpressionMatch m = optionLine.match(line);
            if (!m.hasMatch() || m.captured(1) == QLatin1String("--help"))
                continue;
            options << m.captured(1);
            const QString value = m.captured(2);
            // For a choice value, completing right after the option must offer exactly the
            // choices, in the order the help gives them. "FILE" fills the command's argument
            // position first.
            if (value.contains(QLatin1Char('|')))
                QCOMPARE(complete(words + QStringList{QStringLiteral("FILE"), m.captured(1), QString()}),
                         value.split(QLatin1Char('|')));
        }
        // Completing "--" must offer every option the help shows, --help included; both lists are
        // sorted because only the set is checked.
        QStringList offered = complete(words + QStringList{QStringLiteral("FILE"), QStringLiteral("--")});
        offered.sort();
        options.sort();
        QCOMPARE(offered, options);
    }

    // Arguments and file options complete file names.
    void filesComplete()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile f(dir.filePath(QStringLiteral("contracts.pctdb")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QStringList one{QStringLiteral("contracts.pctdb")};
        // A register argument completes to the file in the working directory, and so does the
        // value of --output.
        QCOMPARE(complete({QStringLiteral("list"), QStringLiteral("con")}, dir.path()), one);
        QCOMPARE(complete({QStringLiteral("export"), QStringLiteral("x"), QStringLiteral("--output"),
                           QStringLiteral("c")},
                          dir.path()),
                 one);
        // --search takes free text, so no file names are offered for it.
        QCOMPARE(complete({QStringLiteral("list"), QStringLiteral("x"), QStringLiteral("--search"),
                           QStringLiteral("c")},
                          dir.path()),
                 QStringList());
    }

    // pactora(1) says every line of "pactora --help".
    void desktopManualAsItsHelpSays()
    {
        // The desktop program runs on the offscreen platform, so it can print its help with no
        // display.
        const CliResult help = runProcess(
            QDir(QStringLiteral(PACTORA_BIN_DIR)).filePath(QStringLiteral("pactora")),
            {QStringLiteral("--help")}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        QVERIFY2(help.code == 0, qPrintable(describe(help)));
        const QString manual = plain(readAll(docsFile(QStringLiteral("pactora.1"))));
        int checked = 0;
        for (const QString &line : help.lines()) {
            const QString shown = line.simplified();
            if (line.startsWith(QLatin1String("Usage: ")) || shown == QLatin1String("Options:") ||
                shown == QLatin1String("Arguments:"))
                continue;
            QVERIFY2(manual.contains(shown),
                     qPrintable(QStringLiteral("not in pactora(1): %1\n%2").arg(shown, manual)));
            ++checked;
        }
        // At least five lines must have been checked, so a nearly empty help cannot pass
        // unnoticed.
        QVERIFY2(checked >= 5, qPrintable(help.out));
    }

private:
    QString m_help;
    QList<QStringList> m_commands;
    QString m_manual;
};

QTEST_GUILESS_MAIN(TestCliDocs)
#include "tst_cli_docs.moc"
