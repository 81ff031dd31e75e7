/*
 * Turns a menu entry into a MenuRunPlan without starting anything. plan() expands the file name,
 * checks the verb, and passes non-file URLs straight through. It then resolves the path against
 * the entry's directory or PATH and, using the file-type tests defined here, sorts the target into
 * a program start, a text edit, a desktop open or a refusal. Parameters are checked by
 * quotesBalanced before splitArguments splits them, so the two walks must follow the same quoting
 * rules.
 */
#include "core/custommenu/MenuRun.h"

#include "core/custommenu/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace MenuRun {

QStringList splitArguments(const QString &parameters)
{
    return QProcess::splitCommand(parameters);
}

bool quotesBalanced(const QString &parameters)
{
    // The same walk as QProcess::splitCommand: a run of quotes toggles the
    // group when it is one quote long, three make a literal quote.
    int quoteCount = 0;
    bool inQuote = false;
    // `a "b c` ends inside a group and gives false; `"x"` toggles on at x and off at the end,
    // giving true; `"""` resets the run without toggling, giving true.
    for (QChar c : parameters) {
        if (c == QLatin1Char('"')) {
            if (++quoteCount == 3)
                quoteCount = 0;
            continue;
        }
        // The toggle happens only at the end of a run, and only when the run's length leaves
        // remainder 1 when divided by 3: 1 or 4 quotes toggle, 2 or 3 do not.
        if (quoteCount == 1)
            inQuote = !inQuote;
        quoteCount = 0;
    }
    if (quoteCount == 1)
        inQuote = !inQuote;
    return !inQuote;
}

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    // The type comes from the content, so an executable binary counts whatever its name; a script
    // is recognised only by "#!" at its start.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
    for (const char *binary :
         {"application/x-executable", "application/x-pie-executable", "application/x-sharedlib"}) {
        if (type.inherits(QLatin1String(binary)))
            return true;
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "#!";
}

bool isText(const QString &path)
{
    return QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("text/plain"));
}

namespace {

bool isBinaryProgramType(const QString &path)
{
    // The same binary test as isProgram but without the executable-bit check, so a binary that
    // lacks the bit is refused instead of being handed to the desktop.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    return type.inherits(QStringLiteral("application/x-executable")) ||
           type.inherits(QStringLiteral("application/x-sharedlib")) ||
           type.inherits(QStringLiteral("application/x-pie-executable"));
}

// "https:", "mailto:" ... but not a path.
bool isUrl(const QString &text)
{
    // The scheme needs at least two characters, so a single-letter prefix such as "c:" is not
    // taken for a URL.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

} // namespace

MenuRunPlan plan(const TMenuItemRec &item, const MenuExpansion &expansion)
{
    // Only FileName is expanded here; Directory is used as stored, and Parameters are expanded
    // after splitting.
    const QString file = expansion ? expansion(item.FileName) : item.FileName;
    if (file.trimmed().isEmpty())
        return MenuRunPlan::refuse(CustomMenuMessages::noFile(item.Caption.trimmed()));

    const QString verb = item.Action.trimmed().toLower();
    const bool open = verb.isEmpty() || verb == QLatin1String("open");
    if (!open && verb != QLatin1String("edit") && verb != QLatin1String("play"))
        return MenuRunPlan::refuse(CustomMenuMessages::unknownAction(item.Action, file));

    QString path = file;
    // A non-file URL goes to the desktop unchecked; a file: URL becomes a local path and goes
    // through the same checks as a plain path.
    if (isUrl(file)) {
        const QUrl url(file);
        if (!url.isLocalFile()) {
            MenuRunPlan plan;
            plan.kind = MenuRunPlan::Kind::OpenTarget;
            plan.target = file;
            return plan;
        }
        path = url.toLocalFile();
    }

    const QString directory = item.Directory;
    // A Directory that is set but is not a folder refuses the entry instead of falling back to the
    // current directory.
    if (!directory.trimmed().isEmpty() && !QFileInfo(directory).isDir())
        return MenuRunPlan::refuse(CustomMenuMessages::directoryNotFound(file, directory));

    // A relative name is looked for in the working directory first.
    const QDir base(directory.trimmed().isEmpty() ? QDir::currentPath() : directory);
    QFileInfo info(base.filePath(path));
    // Only for Open and a bare name: "make" not found under the base is looked up on PATH, while
    // "bin/make" never is.
    if (!info.exists() && open && !path.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(path);
        if (!found.isEmpty())
            info = QFileInfo(found);
    }
    if (!info.exists())
        return MenuRunPlan::refuse(CustomMenuMessages::fileNotFound(file));

    MenuRunPlan plan;
    plan.target = info.absoluteFilePath();
    if (info.isDir()) {
        plan.kind = MenuRunPlan::Kind::OpenTarget;
        return plan;
    }
    if (open && isProgram(plan.target)) {
        // Quotes are checked before splitting, so an unclosed group is refused instead of being
        // split.
        if (!quotesBalanced(item.Parameters))
            return MenuRunPlan::refuse(CustomMenuMessages::unbalancedQuotes(file));
        plan.kind = MenuRunPlan::Kind::StartProgram;
        plan.program = plan.target;
        plan.target.clear();
        // Each argument is expanded after splitting, so a value containing a blank, such as an
        // expanded %ComputerName%, stays one argument.
        for (const QString &argument : splitArguments(item.Parameters))
            plan.arguments << (expansion ? expansion(argument) : argument);
        // An empty Directory leaves the directory empty, so no working directory is set for the
        // program.
        plan.directory = directory.trimmed().isEmpty() ? QString() : QFileInfo(directory).absoluteFilePath();
        return plan;
    }
    if (open && isBinaryProgramType(plan.target))
        return MenuRunPlan::refuse(CustomMenuMessages::notExecutable(file));
    // A script may be edited as text; nothing else of a program is a document.
    if (!open && isProgram(plan.target) && !(verb == QLatin1String("edit") && isText(plan.target)))
        return MenuRunPlan::refuse(CustomMenuMessages::programNeedsOpen(item.Action, file));
    // Edit of a text file, including a script, gives EditText; Play, Edit of other files and Open
    // of a document all go to the desktop's default application.
    plan.kind = verb == QLatin1String("edit") && isText(plan.target) ? MenuRunPlan::Kind::EditText
                                                                     : MenuRunPlan::Kind::OpenTarget;
    return plan;
}

} // namespace MenuRun
