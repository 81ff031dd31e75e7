#pragma once

#include "core/custommenu/MenuConstants.h"
#include "core/custommenu/MenuItemRec.h"

#include <QString>
#include <QStringList>

// What clicking a custom-menu entry does, decided without running anything.
// Nothing is ever handed to a shell: a program is started with its argument
// list, documents, folders and URLs go to the desktop's default application.
struct MenuRunPlan
{
    enum class Kind
    {
        Refuse,       // message says why
        StartProgram, // program, arguments, directory
        OpenTarget,   // target: a local path or a URL for the desktop
        EditText,     // target: a text file for the default plain-text application
    };

    Kind kind = Kind::Refuse;
    QString program;
    QStringList arguments;
    QString directory;
    QString target;
    QString message;

    static MenuRunPlan refuse(const QString &message)
    {
        MenuRunPlan plan;
        plan.message = message;
        return plan;
    }
};

namespace MenuRun {

// Parameters split into arguments by QProcess::splitCommand's rules:
// blanks separate, double quotes group, three double quotes make one literal
// quote; an empty pair of quotes gives no argument.
QStringList splitArguments(const QString &parameters);
// Whether every quote that opens a group under those rules is closed.
bool quotesBalanced(const QString &parameters);

// Whether the file is a program: executable, and a binary or a script.
bool isProgram(const QString &path);
// Whether the file holds text (its type is plain text or derives from it).
bool isText(const QString &path);

// The plan for an entry: File expanded, Parameters split and each argument
// expanded (an expanded value never changes where arguments begin and end),
// Directory as stored. Verbs Open, Edit and Play, matched ignoring case; an
// empty verb is Open.
MenuRunPlan plan(const TMenuItemRec &item, const MenuExpansion &expansion);

} // namespace MenuRun
