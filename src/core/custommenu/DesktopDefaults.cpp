/*
 * Finds the default application for a MIME type by XDG rules and turns it into a program and
 * arguments that open a given path. commandFor reads the "Default Applications" group of each
 * mimeapps.list and defaults.list in turn, resolves each listed desktop id to a file under the
 * application directories, skips terminal programs and expands the Exec line with execCommand. The
 * first valid command wins; an empty DesktopCommand means none was found. Files are read anew at
 * each call.
 */
#include "core/custommenu/DesktopDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

QStringList envDirs(const char *name, const QString &fallback)
{
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        value = fallback;
    // Unset or empty variables use the fallback; empty parts are dropped, so "/a::/b" gives /a and
    // /b.
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString envDir(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QString configHome()
{
    return envDir("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
}

QString dataHome()
{
    return envDir("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
}

QStringList applicationDirs()
{
    // The user's data directory comes first, so its entries are found before the system ones.
    QStringList dirs{dataHome() + QStringLiteral("/applications")};
    for (const QString &d : envDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        dirs << d + QStringLiteral("/applications");
    return dirs;
}

// The value of a key in a group of a desktop-style file; empty when missing.
QString readKey(const QString &fileName, const QString &group, const QString &key)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    bool inGroup = false;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any header ends the previous group, and a repeated group header is entered again.
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 skips lines starting with '='; the first match wins and the value keeps any later
        // '='. Keys match exactly, so a localized key such as Exec[fr] is not Exec.
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

QString findDesktopFile(const QString &id)
{
    // Ids with a slash or without the .desktop suffix are refused, so the lookup stays inside the
    // application directories; the first directory holding the file wins.
    if (id.contains(QLatin1Char('/')) || !id.endsWith(QLatin1String(".desktop")))
        return QString();
    for (const QString &dir : applicationDirs()) {
        const QString candidate = dir + QLatin1Char('/') + id;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

} // namespace

namespace DesktopDefaults {

DesktopCommand execCommand(const QString &exec, const QString &path)
{
    QStringList words;
    QString word;
    // Splits Exec into words: double quotes group spaces, a backslash inside quotes takes the next
    // character as is, and hasWord lets "" stand as an empty word.
    bool inQuote = false;
    bool hasWord = false;
    const qsizetype n = exec.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = exec.at(i);
        if (inQuote) {
            if (c == QLatin1Char('\\') && i + 1 < n) {
                word += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuote = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
            hasWord = true;
        } else if (c.isSpace()) {
            if (hasWord)
                words << word;
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    // An unclosed quote gives an empty command.
    if (inQuote)
        return {};
    if (hasWord)
        words << word;

    QStringList out;
    bool placed = false;
    // A whole-word %f, %F, %u or %U becomes the path; each such word places it again.
    for (const QString &w : std::as_const(words)) {
        if (w == QLatin1String("%f") || w == QLatin1String("%F") || w == QLatin1String("%u") ||
            w == QLatin1String("%U")) {
            out << path;
            placed = true;
            continue;
        }
        QString filled;
        for (qsizetype i = 0; i < w.size(); ++i) {
            // Other codes are dropped and %% gives '%', so a word left empty such as %i vanishes;
            // a trailing lone % is kept.
            if (w.at(i) == QLatin1Char('%') && i + 1 < w.size()) {
                const QChar code = w.at(++i);
                if (code == QLatin1Char('%'))
                    filled += QLatin1Char('%');
                continue; // %i %c %k and the deprecated codes carry nothing here
            }
            filled += w.at(i);
        }
        if (!filled.isEmpty())
            out << filled;
    }
    if (out.isEmpty())
        return {};
    // Without a field code the path goes last: "viewer --new" gives program viewer with arguments
    // --new and the path.
    if (!placed)
        out << path;
    DesktopCommand command;
    command.program = out.takeFirst();
    command.arguments = out;
    return command;
}

DesktopCommand commandFor(const QString &mimeType, const QString &path)
{
    QStringList lists;
    // Search order: the user's config, then XDG_CONFIG_DIRS, then mimeapps.list and defaults.list
    // in each application directory.
    lists << configHome() + QStringLiteral("/mimeapps.list");
    for (const QString &d : envDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        lists << d + QStringLiteral("/mimeapps.list");
    for (const QString &d : applicationDirs())
        lists << d + QStringLiteral("/mimeapps.list");
    for (const QString &d : applicationDirs())
        lists << d + QStringLiteral("/defaults.list");

    for (const QString &list : std::as_const(lists)) {
        QString value = readKey(list, QStringLiteral("Default Applications"), mimeType);
        const QStringList ids = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            const QString desktopFile = findDesktopFile(id.trimmed());
            if (desktopFile.isEmpty())
                continue;
            // Entries with Terminal=true are skipped and the next id is tried.
            if (readKey(desktopFile, QStringLiteral("Desktop Entry"), QStringLiteral("Terminal")) ==
                QLatin1String("true"))
                continue;
            const DesktopCommand command = execCommand(
                readKey(desktopFile, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")), path);
            if (command.isValid())
                return command;
        }
    }
    return {};
}

} // namespace DesktopDefaults
