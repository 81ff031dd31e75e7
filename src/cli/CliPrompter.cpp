/*
 * Puts the prompter on a terminal. Every message goes to stderr, with a Warning or Error label
 * where the kind has one. A question is answered Yes in --yes mode, No when stdin is not a
 * terminal, or from y/n/c lines read from stdin. Progress lines are printed only when the
 * operation or its tenth changes, and each question or password prompt resets that state.
 * Passwords are read from /dev/tty with echo turned off.
 */
#include "cli/CliPrompter.h"

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {
// The newline and flush make each message visible before any prompt or read that follows it.
void printErr(const QString &text)
{
    // Messages are written with CR LF line breaks; the terminal wants LF.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs(t.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Information and Confirmation get no prefix; the return after the switch covers values outside
// the enumeration.
const char *kindLabel(Prompter::Kind kind)
{
    switch (kind) {
    case Prompter::Kind::Warning:
        return "Warning: ";
    case Prompter::Kind::Error:
        return "Error: ";
    case Prompter::Kind::Information:
    case Prompter::Kind::Confirmation:
        return "";
    }
    return "";
}
} // namespace

Prompter::Answer CliPrompter::ask(Kind kind, const QString &text, Buttons buttons)
{
    // Resets the progress state, so a progress line after this message prints even for the same
    // operation and tenth.
    hideProgress();
    ++m_messages;
    printErr(QString::fromLatin1(kindLabel(kind)) + text);
    // A message with only an Ok button needs no answer and reads nothing from input.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_mode == Mode::AnswerYes) {
        printErr(QStringLiteral("[yes]"));
        return Answer::Yes;
    }
    // Only stdin is checked here, unlike askPassword, which opens the terminal itself; piped input
    // gets No without reading.
    if (!isatty(STDIN_FILENO)) {
        printErr(QStringLiteral("[no: not asked without a terminal; use --yes]"));
        return Answer::No;
    }
    const bool withCancel = buttons == Buttons::YesNoCancel;
    for (;;) {
        std::fputs(withCancel ? "[y]es / [n]o / [c]ancel: " : "[y]es / [n]o: ", stderr);
        std::fflush(stderr);
        std::string line;
        // End of input counts as the cautious answer: Cancel when it is offered, otherwise No.
        if (!std::getline(std::cin, line))
            return withCancel ? Answer::Cancel : Answer::No;
        // Answers are trimmed and lowercased, so " Yes " counts; any other text repeats the
        // prompt.
        const QString a = QString::fromLocal8Bit(line.c_str()).trimmed().toLower();
        if (a == QLatin1String("y") || a == QLatin1String("yes"))
            return Answer::Yes;
        if (a == QLatin1String("n") || a == QLatin1String("no"))
            return Answer::No;
        if (withCancel && (a == QLatin1String("c") || a == QLatin1String("cancel")))
            return Answer::Cancel;
    }
}

void CliPrompter::showProgress(const QString &operation, const QString &detail, double position)
{
    if (!m_showProgress)
        return;
    // One line per operation and per tenth done keeps long migrations readable.
    const int percent = int(position) / 10 * 10;
    // Example: for one operation, positions 41.0 and then 49.9 both round down to 40, so the
    // second prints nothing. A later 50.0 gives 50 and prints "(50%)".
    if (operation == m_lastOperation && percent == m_lastPercent)
        return;
    m_lastOperation = operation;
    m_lastPercent = percent;
    printErr(QStringLiteral("%1: %2 (%3%)").arg(operation, detail).arg(int(position)));
}

void CliPrompter::hideProgress()
{
    // The empty operation and -1 cannot match any later call, so the next showProgress always
    // prints.
    m_lastOperation.clear();
    m_lastPercent = -1;
}

void CliPrompter::setClipboardText(const QString &)
{
    // The terminal has no clipboard; the report is printed with the error that follows.
}

std::optional<QString> CliPrompter::askPassword(const QString &prompt)
{
    hideProgress();
    // Read from the terminal itself with echo off, also when stdin is a pipe;
    // without a terminal nobody can be asked.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    termios saved{};
    // tcgetattr fails when /dev/tty is not a terminal; the settings saved here are restored after
    // the read.
    const bool isTerminal = ::tcgetattr(fd, &saved) == 0;
    if (!isTerminal) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray shown = prompt.toLocal8Bit();
    if (::write(fd, shown.constData(), size_t(shown.size())) < 0) {
        ::close(fd);
        return std::nullopt;
    }
    termios quiet = saved;
    // Only echo is cleared; canonical input stays on, so read returns the typed bytes once Enter
    // is pressed.
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
    QByteArray line;
    char c = 0;
    bool ended = false;
    // Reads byte by byte until CR or LF; end of file or a read error also stops the loop.
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n' || c == '\r') {
            ended = true;
            break;
        }
        line.append(c);
    }
    ::tcsetattr(fd, TCSAFLUSH, &saved);
    (void)!::write(fd, "\n", 1);
    ::close(fd);
    // Input that ends without a newline still returns what was typed; only end of file with
    // nothing read gives no password.
    if (!ended && line.isEmpty())
        return std::nullopt;
    QString password = QString::fromLocal8Bit(line);
    // Overwrites the byte copy of the password before it goes out of scope.
    line.fill('\0');
    return password;
}
