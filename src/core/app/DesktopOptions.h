#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

// The desktop program's command line, in one table: the program reads its
// arguments with it, and its manual page is written from it.
namespace DesktopOptions {

QString description();

QCommandLineOption help();
QCommandLineOption version();
QCommandLineOption debug();
QCommandLineOption language();
// Every option, in the order the help shows them.
QList<QCommandLineOption> all();

struct Argument
{
    QString name;
    QString description;
    QString syntax; // as the usage line shows it
};
Argument file();

} // namespace DesktopOptions
