#pragma once

#include <QStringList>

// pactora-cli template list FILE
//             template show FILE --id ID [--json]
//             template add FILE --name NAME [--to administrator|local|other]
//                  [--subject TEXT] [--body TEXT | --body-file PATH]
//             template set FILE --id ID [--name NAME] [--to ...] [--subject TEXT]
//                  [--body TEXT | --body-file PATH]
//             template delete FILE --name NAME
// The register's e-mail templates; add, set and delete need Change rights.
// `args` follow the command name; returns the exit code.
int runTemplateCommand(const QStringList &args);
