/*
 * Reads a skin file into a palette and a style sheet. load refuses a file it cannot open or one
 * larger than maxFileSize, decodes the rest as UTF-8 and passes the text to parse. parse walks the
 * lines once: a header switches the current section, [Skin] must carry the expected Format line,
 * [Palette] lines become colours, and every line after [StyleSheet] is the sheet. Every check
 * reports through fail, so a caller gets either a whole skin or none.
 */
#include "gui/app/Skin.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

// Built once on first use and shared by every parse; the keys are the only role names a [Palette]
// line may use.
const QHash<QString, QPalette::ColorRole> &roles()
{
    static const QHash<QString, QPalette::ColorRole> table = {
        {QStringLiteral("Window"), QPalette::Window},
        {QStringLiteral("WindowText"), QPalette::WindowText},
        {QStringLiteral("Base"), QPalette::Base},
        {QStringLiteral("AlternateBase"), QPalette::AlternateBase},
        {QStringLiteral("Text"), QPalette::Text},
        {QStringLiteral("Button"), QPalette::Button},
        {QStringLiteral("ButtonText"), QPalette::ButtonText},
        {QStringLiteral("BrightText"), QPalette::BrightText},
        {QStringLiteral("Highlight"), QPalette::Highlight},
        {QStringLiteral("HighlightedText"), QPalette::HighlightedText},
        {QStringLiteral("ToolTipBase"), QPalette::ToolTipBase},
        {QStringLiteral("ToolTipText"), QPalette::ToolTipText},
        {QStringLiteral("PlaceholderText"), QPalette::PlaceholderText},
        {QStringLiteral("Link"), QPalette::Link},
        {QStringLiteral("LinkVisited"), QPalette::LinkVisited},
        {QStringLiteral("Light"), QPalette::Light},
        {QStringLiteral("Midlight"), QPalette::Midlight},
        {QStringLiteral("Mid"), QPalette::Mid},
        {QStringLiteral("Dark"), QPalette::Dark},
        {QStringLiteral("Shadow"), QPalette::Shadow},
    };
    return table;
}

// error may be null when the caller does not want the reason.
std::optional<Skin> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// A sheet whose braces do not pair up is a damaged file, not a look.
bool bracesBalanced(const QString &sheet)
{
    int depth = 0;
    bool inComment = false;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const QChar c = sheet.at(i);
        if (inComment) {
            if (c == QLatin1Char('*') && i + 1 < sheet.size() && sheet.at(i + 1) == QLatin1Char('/')) {
                inComment = false;
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < sheet.size() && sheet.at(i + 1) == QLatin1Char('*')) {
            inComment = true;
            ++i;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth < 0) {
            return false;
        }
    }
    return depth == 0 && !inComment;
}

} // namespace

std::optional<Skin> Skin::parse(const QString &text, QString *error)
{
    // Splitting on '\n' alone leaves a '\r' at the end of each line of a Windows file; trimmed()
    // removes it, so either line ending works.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString section;
    bool formatSeen = false;
    Skin skin;
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            // Any header but [Skin] is refused until a valid Format line has been read, so Format
            // must come before [Palette] or [StyleSheet]; an empty "[]" is refused everywhere.
            if (section.isEmpty() || (section != QLatin1String("Skin") && !formatSeen))
                return fail(error, QStringLiteral("the file does not start with a [Skin] header"));
            // Leaves i on this header line, so the sheet starts at i + 1; without the header the
            // loop ends with i equal to lines.size().
            if (section == QLatin1String("StyleSheet"))
                break;
            if (section != QLatin1String("Skin") && section != QLatin1String("Palette"))
                return fail(error, QStringLiteral("unknown section [%1]").arg(section));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 rejects lines without '=' and lines starting with it, such as "=#fff"; a setting
        // before any header fails here too. Line numbers in the message count from 1.
        if (section.isEmpty() || eq <= 0)
            return fail(error, QStringLiteral("line %1 is not a setting").arg(i + 1));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == QLatin1String("Skin")) {
            if (key == QLatin1String("Format")) {
                if (value != QLatin1String("Pactora Skin 1"))
                    return fail(error, QStringLiteral("unknown format \"%1\"").arg(value));
                formatSeen = true;
            }
            continue; // Name, Author, ... are for people
        }
        // A plain key sets the colour in every group, so it overwrites an earlier Disabled entry
        // for the same role; "Disabled.Text" drops its 9-character prefix to leave "Text" and sets
        // only the disabled group.
        QPalette::ColorGroup group = QPalette::All;
        QString roleName = key;
        if (key.startsWith(QLatin1String("Disabled."))) {
            group = QPalette::Disabled;
            roleName = key.mid(9);
        }
        const auto role = roles().constFind(roleName);
        const QColor color = QColor::fromString(value);
        // One unknown role or unreadable colour rejects the whole file, not just the line.
        if (role == roles().constEnd() || !color.isValid())
            return fail(error, QStringLiteral("bad palette entry \"%1\"").arg(line));
        skin.palette.setColor(group, *role, color);
        skin.hasPalette = true;
    }
    if (!formatSeen)
        return fail(error, QStringLiteral("no Format=Pactora Skin 1 in [Skin]"));
    if (i >= lines.size())
        return fail(error, QStringLiteral("no [StyleSheet] section"));
    // Blank lines and lines starting with ';' after the header go into the sheet unchanged; only
    // the sheet's two ends are trimmed.
    skin.styleSheet = lines.mid(i + 1).join(QLatin1Char('\n')).trimmed();
    if (skin.styleSheet.isEmpty())
        return fail(error, QStringLiteral("the style sheet is empty"));
    if (!bracesBalanced(skin.styleSheet))
        return fail(error, QStringLiteral("the style sheet's braces do not pair up"));
    return skin;
}

std::optional<Skin> Skin::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    // Checked before reading, so an oversized file is never read into memory; the limit is 512 ×
    // 1024 = 524288 bytes.
    if (file.size() > maxFileSize)
        return fail(error, QStringLiteral("the file is too big for a skin"));
    const QByteArray bytes = file.readAll();
    return parse(QString::fromUtf8(bytes), error);
}
