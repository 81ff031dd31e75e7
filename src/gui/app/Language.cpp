#include "gui/app/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QString resourceFolder()
{
    return QStringLiteral(":/i18n");
}

QString prefix()
{
    return QStringLiteral("pactora_");
}

// "de_AT", "de-AT" and "de" all speak "de".
QString languageOf(const QString &code)
{
    return code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

} // namespace

namespace Language {

QStringList shipped()
{
    QStringList codes;
    const QStringList files =
        QDir(resourceFolder()).entryList({prefix() + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString &file : files)
        codes.append(file.mid(prefix().size()).chopped(3));
    codes.sort();
    return codes;
}

QString choose(const QString &commandLine, const QString &preference, const QStringList &systemLanguages)
{
    if (!commandLine.isEmpty())
        return languageOf(commandLine);
    if (!preference.isEmpty())
        return languageOf(preference);
    // The user's order counts: English before German keeps the window English.
    const QStringList available = shipped();
    for (const QString &tag : systemLanguages) {
        const QString language = languageOf(tag);
        if (language == QLatin1String("en") || available.contains(language))
            return language;
    }
    return QStringLiteral("en");
}

bool install(QCoreApplication &app, const QString &language)
{
    auto *own = new QTranslator(&app);
    if (!own->load(prefix() + language, resourceFolder())) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    // Qt's own texts (buttons of the standard dialogs); missing when the
    // system has no Qt translations installed, which only leaves them English.
    auto *qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return true;
}

QLocale localeFor(const QString &language, const QLocale &system)
{
    const QLocale wanted(language);
    return system.language() == wanted.language() ? system : wanted;
}

} // namespace Language
