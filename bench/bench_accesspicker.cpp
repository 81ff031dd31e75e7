// The user picker on a domain of 5,000 users (offscreen platform): from the
// picker's show to its list painted, with the names from an in-memory
// directory, so the figure is the window's own share. Medians are printed.
//
//   bench_accesspicker [USERS] [RUNS]
#include "core/Error.h"
#include "core/platform/Directory.h"
#include "gui/access/ufrmAddUser.h"
#include "gui/app/DesktopShell.h"
#include "gui/app/Dialogs.h"
#include "gui/app/Startup.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers from memory instead of a server: one fixed domain and a name list built once, so the
// timing holds only the picker's own work.
class NamesDirectory : public Directory
{
public:
    // Builds `users` names with a five-digit, zero-padded number and a surname counting down, e.g.
    // with 5000 users the first is "user00000 Surname-5000" and the last "user04999 Surname-1".
    explicit NamesDirectory(int users)
    {
        for (int i = 0; i < users; ++i)
            m_names.append(
                QStringLiteral("user%1 Surname-%2").arg(i, 5, 10, QLatin1Char('0')).arg(users - i));
    }
    QStringList ListDomainTrees() const override { return {domain()}; }
    QString CurrentDomainName() const override { return domain(); }
    QStringList QueryDirectoryNames(const QString &) const override { return m_names; }
    // Both lookups give the same `noMapping()` status, whatever sid or name is asked for.
    LookupStatus lookupSid(const Sid &, AccountName &) const override { return LookupStatus::noMapping(); }
    LookupStatus lookupName(const QString &, Sid &) const override { return LookupStatus::noMapping(); }

private:
    static QString domain() { return QStringLiteral("pactora.test"); }
    QStringList m_names;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the two middle values: runs of 1, 2, 3 and 9 ms give 2.5 ms.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PactoraApplication app(argc, argv);
    // A count below 1, or text that atoi reads as 0, becomes 1, so there is always one user and
    // one run and `shown` is never empty for the min and max below.
    const int users = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    NamesDirectory directory(users);
    DesktopShell shell;
    WidgetDialogs dialogs(shell);
    TfrmAddUser picker(nullptr, directory, dialogs);

    std::vector<double> shown;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        picker.show(); // fills the domain box and the list, as on every showing
        QCoreApplication::processEvents();
        picker.lvUsers()->viewport()->repaint();
        shown.push_back(double(t.nsecsElapsed()) / 1e6);
        // Checked after each timing, so a list that did not get every name ends the program with
        // exit code 1 instead of printing a figure.
        if (picker.lvUsers()->model()->rowCount() != users) {
            std::fprintf(stderr, "the list holds %d names, not %d\n", picker.lvUsers()->model()->rowCount(),
                         users);
            return 1;
        }
        // Hiding and draining events lets the next `show()` start from a hidden window, so each
        // run times a whole showing.
        picker.hide();
        QCoreApplication::processEvents();
    }
    std::printf(
        "user picker shown with %d users  median %8.2f ms  (min %.2f, max %.2f, %d runs; goal < 1000 ms)\n",
        users, median(shown), *std::min_element(shown.begin(), shown.end()),
        *std::max_element(shown.begin(), shown.end()), runs);
    return 0;
}
