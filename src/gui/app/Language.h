#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

// The language the window speaks. English is the source of every text; other
// languages come as Qt translations compiled into the program (":/i18n").
namespace Language {

// The codes of the languages shipped besides English ("de"), sorted.
QStringList shipped();

// The language to speak: `commandLine` (--language) when given, else the
// user's `preference`, else the first of the system's languages that is
// English or shipped. A code is a language ("de") or a locale name ("de_AT");
// the answer is a bare language code, "en" when nothing better fits.
QString choose(const QString &commandLine, const QString &preference,
               const QStringList &systemLanguages = QLocale::system().uiLanguages());

// Installs Pactora's translation for `language` and Qt's own (qtbase_<lang>.qm,
// for the standard dialogs) into the application. False when Pactora has no
// translation for it: the window stays English.
bool install(QCoreApplication &app, const QString &language);

// The locale the window shows dates and numbers in while it speaks
// `language`: the system's own when it is of that language (its country's
// forms stay, "de_AT" for an Austrian), else the language's main one.
QLocale localeFor(const QString &language, const QLocale &system = QLocale::system());

} // namespace Language
