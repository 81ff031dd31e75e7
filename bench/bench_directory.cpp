// The user picker's list on a directory of 5,000 people: QueryDirectoryNames
// on bulk.test of the test slapd, on a kept connection and on a new one each
// time (the picker's first opening). Prints the median of several runs.
//
//   bench_directory LDAP_URI [RUNS]     (bench/directory.sh starts the server)
#include "core/access/LdapDirectory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void report(const char *what, int runs, const std::function<qsizetype()> &step)
{
    std::vector<double> ms;
    qsizetype count = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        count = step();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s %5lld names  median %8.1f ms  (min %.1f, max %.1f, %d runs)\n", what,
                static_cast<long long>(count), ms[ms.size() / 2], ms.front(), ms.back(), runs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_directory LDAP_URI [RUNS]\n");
        return 2;
    }
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 15;
    LdapSettings settings;
    settings.uri = args.at(1);
    settings.base = QStringLiteral("dc=bulk,dc=test");
    const QString domain = QStringLiteral("bulk.test");

    report("QueryDirectoryNames, new connection", runs,
           [&] { return LdapDirectory(settings).QueryDirectoryNames(domain).size(); });
    LdapDirectory kept(settings);
    report("QueryDirectoryNames, kept connection", runs,
           [&] { return kept.QueryDirectoryNames(domain).size(); });
    std::printf("goal: the list shown in under 1000 ms\n");
    return 0;
}
