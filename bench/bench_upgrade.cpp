// Times the upgrade of a large 1.0 register to the current version, the way a
// user meets it: OpenDatabase, Yes to the question, backup, every step.
//
//   bench_upgrade [--contracts N] [--admins M] [--runs R] [--dir FOLDER]
//   bench_upgrade --make FILE [--contracts N] [--admins M]   only build the 1.0 register
#include "core/Error.h"
#include "core/access/UnixIdentity.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"
#include "core/db/RegisterUpgrade.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"
#include "core/register/uDataModule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

void print(const QString &text)
{
    // The flush makes each line appear at once, even when output goes to a pipe.
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void die(const QString &text)
{
    // Exits with status 1 and never returns, so callers can use it in any branch without a
    // following return.
    std::fputs((QStringLiteral("bench_upgrade: ") + text + u'\n').toUtf8().constData(), stderr);
    std::exit(1);
}

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A register as an office would have grown it: administrators shared by many
// contracts, companies that come back on several contracts (so party names get
// suffixes), a few contracts without other party, dates as stored text.
class RegisterGenerator
{
public:
    RegisterGenerator(int contracts, int admins) : m_contracts(contracts), m_admins(admins) {}

    // Creates an empty register at version 1.0, then fills it through a separately named SQLite
    // connection. The inner block destroys the connection handle before removeDatabase is called,
    // as Qt requires.
    void make(const QString &path, const QString &appDir)
    {
        CreateDatabaseAtVersion(path, 1.0, appDir);
        const QString name = QStringLiteral("bench-generator");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (!db.open())
                die(db.lastError().text());
            fill(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    struct Admin
    {
        QString name, phone, email, fax, address;
    };

    // A uniform random element; bounded(n) yields 0 to n-1.
    QString pick(const QStringList &list) { return list.at(int(m_rng.bounded(qsizetype(list.size())))); }
    // A string of n random decimal digits, such as four digits for a phone extension.
    QString digits(int n)
    {
        QString out;
        for (int i = 0; i < n; ++i)
            out += QChar(u'0' + char16_t(m_rng.bounded(10)));
        return out;
    }
    // The first of January of the given year, as text in the stored date format. For example, 2015
    // gives "2015-01-01 00:00:00".
    QString date(int year) const { return QDate(year, 1, 1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }

    // The first name cycles with i, while the last name advances once per full pass through the
    // first names. Every combination is therefore distinct until all pairs are used, after which a
    // "-k" suffix keeps the names apart. With F first names, admin F+2 gets the third first name
    // and the second last name.
    QList<Admin> makeAdmins()
    {
        const QStringList first = QStringLiteral("Anna Ben Clara David Emma Felix Grace Henry Isla Jack "
                                                 "Karen Liam Mia Noah Olivia Paul Quinn Rosa Sam "
                                                 "Tara Uma Victor Wendy Xavier Yara Zoe Adam Beth Carl Diana "
                                                 "Eric Fiona George Hannah Ivan Julia Kevin "
                                                 "Laura Martin Nina Oscar Petra Robert Sarah Thomas Ursula "
                                                 "Vera William Agnes Bruno Chloe Daniel Elena "
                                                 "Frank Greta Hugo Irene Jonas Klara")
                                      .split(u' ');
        const QStringList last =
            QStringLiteral(
                "Smith Jones Taylor Brown Williams Wilson Johnson Davies Robinson Wright Thompson Evans "
                "Walker White "
                "Roberts Green Hall Wood Jackson Clarke Patel Khan Lewis James Phillips Mason Mitchell Rose "
                "Davis "
                "Rodriguez Cox Alexander Morgan Moore Martin Price Hughes Edwards Turner Hill Lee Clark "
                "Baker Harris "
                "Young King Scott Adams Campbell Anderson Allen Cook Bailey Parker Miller Carter Murphy "
                "Kelly Cooper "
                "Richardson Ward Harrison Bell Collins Stewart Morris Bennett Watson Gray Shaw Cole Ellis "
                "Holmes Fox "
                "Murray Hunt Graham Reid Wells Knight Gibson Butler Lloyd Marshall Dixon Ross Webb Mills")
                .split(u' ');
        QList<Admin> admins;
        for (int i = 0; i < m_admins; ++i) {
            const QString f = first.at(i % first.size());
            QString l = last.at((i / first.size()) % last.size());
            if (i >= first.size() * last.size())
                l += QStringLiteral("-%1").arg(i / (first.size() * last.size()));
            // The apostrophe stays in the name but is removed from the email address.
            if (i % 997 == 5)
                l = QStringLiteral("O'") + l; // the odd apostrophe
            QString name = f + u' ' + l;
            if (i % 1000 == 7)
                name += u' '; // typed with a trailing blank, as people do
            admins.append({name, QStringLiteral("+44 20 7946 ") + digits(4),
                           (f + u'.' + l).toLower().remove(u'\'') + QStringLiteral("@example.org"),
                           QStringLiteral("+44 20 7946 ") + digits(4),
                           QStringLiteral("%1 %2 Street\r\nLondon").arg(1 + i % 200).arg(pick(last))});
        }
        return admins;
    }

    void fill(QSqlDatabase &db)
    {
        const QList<Admin> admins = makeAdmins();
        const QStringList words = QStringLiteral("Northwind Contoso Fabrikam Tailspin Litware Adatum "
                                                 "Proseware Wingtip Coho Lucerne Margie Fourth "
                                                 "Coffee Alpine Blue Yonder Trey Humongous Woodgrove Wide "
                                                 "World Graphic Design Southridge Datum Relecloud "
                                                 "Lamna Munson Pickles Consolidated Messenger Bellows "
                                                 "Baldwin School Liberty Delightful Nod Publishers")
                                      .split(u' ');
        const QStringList forms = {s("Ltd"),   s("GmbH"),     s("plc"),  s("Inc."),
                                   s("& Co."), s("Services"), s("Group")};
        const QStringList subjects = {s("Office lease"),    s("Copier maintenance"), s("Software licence"),
                                      s("Cleaning"),        s("Insurance"),          s("Fleet leasing"),
                                      s("Telephone lines"), s("Security services"),  s("Catering"),
                                      s("Waste disposal")};
        const QStringList categories = {s("Facilities"), s("IT"),       s("Insurance"), s("Vehicles"),
                                        s("Services"),   s("Supplies"), s("Telecoms"),  s("Legal")};
        QStringList companies;
        // About 15% as many company names as contracts, at least one. With 100000 contracts this
        // gives 15000 names built from random words, so the same name can occur more than once and
        // companies recur across contracts.
        const int companyCount = std::max(1, m_contracts * 3 / 20);
        for (int i = 0; i < companyCount; ++i)
            companies << QStringLiteral("%1 %2 %3").arg(pick(words), pick(words), pick(forms));

        QSqlQuery q(db);
        // All rows go in under one write transaction instead of one per insert, and a single
        // COMMIT closes it below.
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            die(q.lastError().text());
        // Prepared once and rebound for every row. The 21 placeholders follow the column order,
        // which the values array must match.
        q.prepare(QStringLiteral(
            "INSERT INTO tblContracts (Name, Active, Serial, QTY, Notes, CommencementDate, TerminationDate, "
            "ReviewReminder, ReminderDaysBefore, Category, AdministratorName, AdministratorPhone, "
            "AdministratorEmail, "
            "AdministratorFAX, AdministratorAddress, OtherCompanyName, OtherContactName, OtherEmail, "
            "OtherPhone, "
            "OtherFAX, OtherAddress) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (int i = 0; i < m_contracts; ++i) {
            // Every administrator is used at least once; some contracts have none.
            const bool hasAdmin = i < m_admins || m_rng.bounded(100) >= 2;
            const Admin none;
            const Admin &a = hasAdmin ? admins.at(i < m_admins ? i : int(m_rng.bounded(m_admins))) : none;
            // With kind in 0 to 99, 8 of 100 contracts have no other party, 1 in 100 has only a
            // phone, and the rest have a full company.
            const int kind = int(m_rng.bounded(100)); // 0-7 no other party, 8 only a phone
            const QString company = kind >= 9 ? pick(companies) : QString();
            // Commencement falls between 2012 and 2024, and termination one to five years later.
            const int start = 2012 + int(m_rng.bounded(13));
            // The entries must stay in the same order as the INSERT column list, because they are
            // bound by position.
            const QVariant values[] = {
                QStringLiteral("%1 %2").arg(pick(subjects)).arg(i + 1),
                int(m_rng.bounded(10) > 0),
                QStringLiteral("SN-%1").arg(i + 1, 7, 10, QLatin1Char('0')),
                1 + int(m_rng.bounded(50)),
                m_rng.bounded(3) == 0
                    ? QStringLiteral("Renewal negotiated by phone; see the signed copy in the "
                                     "cabinet. Price review every April.")
                    : QString(),
                date(start),
                date(start + 1 + int(m_rng.bounded(5))),
                int(m_rng.bounded(2)),
                30,
                pick(categories),
                a.name,
                a.phone,
                a.email,
                a.fax,
                a.address,
                company,
                kind >= 9 ? QStringLiteral("%1 %2").arg(pick(words), pick(words)) : QString(),
                kind >= 9 ? QStringLiteral("contracts@%1.example.com").arg(pick(words).toLower()) : QString(),
                kind >= 8 ? QStringLiteral("+49 30 ") + digits(7) : QString(),
                kind >= 9 && m_rng.bounded(2) ? QStringLiteral("+49 30 ") + digits(7) : QString(),
                kind >= 9
                    ? QStringLiteral("%1 Allee %2\r\nBerlin").arg(pick(words)).arg(1 + m_rng.bounded(90))
                    : QString(),
            };
            for (int v = 0; v < int(std::size(values)); ++v)
                q.bindValue(v, values[v]);
            if (!q.exec())
                die(q.lastError().text());
        }
        if (!q.exec(QStringLiteral("COMMIT")))
            die(q.lastError().text());
    }

    int m_contracts;
    int m_admins;
    // A fixed seed produces the same register for the same counts every time, which makes runs
    // comparable.
    QRandomGenerator m_rng{20240601};
};

// Answers Yes and notes when each phase of the upgrade begins.
class TimingPrompter : public Prompter
{
public:
    explicit TimingPrompter(QElapsedTimer &timer) : m_timer(timer) {}

    // Each mark pairs a phase label with the nanoseconds since the timer started. A phase lasts
    // until the next mark.
    QList<QPair<QString, qint64>> marks;
    QStringList complaints;

    void mark(const QString &label) { marks.append({label, m_timer.nsecsElapsed()}); }

    // Any question offering more than Ok, such as the upgrade question, gets Yes. Ok-only errors
    // and warnings are collected so main can fail the run.
    Answer ask(Kind kind, const QString &text, Buttons buttons) override
    {
        if (buttons != Buttons::Ok)
            return Answer::Yes;
        if (kind == Kind::Error || kind == Kind::Warning)
            complaints << text;
        return Answer::Ok;
    }
    // A mark is added only when the operation text changes, so repeated progress updates within
    // one step do not split it. The label keeps the text after the "Upgrade to Version " prefix.
    void showProgress(const QString &operation, const QString &, double) override
    {
        if (operation != m_operation) {
            m_operation = operation;
            mark(QString(operation).remove(QStringLiteral("Upgrade to Version ")));
        }
    }
    // Hiding the progress is taken as the end of the steps and the start of reloading the
    // register.
    void hideProgress() override { mark(QStringLiteral("reload")); }
    void setClipboardText(const QString &) override {}

private:
    QElapsedTimer &m_timer;
    QString m_operation;
};

// The backup reads the clock once as it starts.
class MarkingClock : public Clock
{
public:
    explicit MarkingClock(TimingPrompter &prompter) : m_prompter(prompter) {}
    // Every call adds a "backup" mark, so the phase list stays right only while the clock is read
    // once during the upgrade.
    QDateTime now() const override
    {
        m_prompter.mark(QStringLiteral("backup"));
        return QDateTime::currentDateTime();
    }

private:
    TimingPrompter &m_prompter;
};

// Runs the statement and returns column 0 of row 0 as an integer. It is meant for count queries.
qlonglong scalar(TfrmDataModule &dm, const QString &sql)
{
    Query query(dm.ADOConnection());
    query.setSql(sql);
    query.open();
    const qlonglong value = query.value(0, 0).toLongLong();
    return value;
}

double seconds(qint64 ns)
{
    return double(ns) / 1e9;
}

// User plus system time of this process so far: what the upgrade itself cost,
// apart from waiting for a busy machine.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto sec = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sec(usage.ru_utime) + sec(usage.ru_stime);
}

// On Linux, ru_maxrss is counted in kilobytes, so dividing by 1024 gives megabytes.
long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption contractsOpt(s("contracts"), s("contracts in the register"), s("N"),
                                          s("100000"));
    const QCommandLineOption adminsOpt(s("admins"), s("distinct administrators"), s("M"), s("5000"));
    const QCommandLineOption runsOpt(s("runs"), s("timed upgrades, each on a fresh copy"), s("R"), s("3"));
    const QCommandLineOption dirOpt(s("dir"), s("working folder (default: a temporary one)"), s("FOLDER"));
    const QCommandLineOption makeOpt(s("make"), s("only build the 1.0 register at FILE"), s("FILE"));
    parser.addOptions({contractsOpt, adminsOpt, runsOpt, dirOpt, makeOpt});
    parser.process(app);

    const int contracts = parser.value(contractsOpt).toInt();
    const int admins = parser.value(adminsOpt).toInt();
    const int runs = std::max(1, parser.value(runsOpt).toInt());
    if (contracts <= 0 || admins <= 0)
        die(s("--contracts and --admins take positive numbers"));
    const QString appDir = QCoreApplication::applicationDirPath();

    try {
        // Make mode replaces any existing file at FILE, builds the 1.0 register there, prints its
        // path and stops before any upgrade.
        if (parser.isSet(makeOpt)) {
            const QString file = parser.value(makeOpt);
            QFile::remove(file);
            RegisterGenerator(contracts, admins).make(file, appDir);
            print(file);
            return 0;
        }

        // The temporary folder and its contents are deleted when temp goes out of scope. A folder
        // given with --dir is used instead and kept.
        QTemporaryDir temp;
        const QString work = parser.isSet(dirOpt) ? parser.value(dirOpt) : temp.path();
        QDir().mkpath(work);
        // The master is generated once, and each run upgrades a fresh copy, so every run starts
        // from the identical 1.0 file.
        const QString master = QDir(work).filePath(s("master-1.0.pctdb"));
        QFile::remove(master);
        QElapsedTimer generation;
        generation.start();
        RegisterGenerator(contracts, admins).make(master, appDir);
        print(QStringLiteral("register: %1 contracts, %2 administrators, version 1.0, %3 MB, built in %4 s")
                  .arg(contracts)
                  .arg(admins)
                  .arg(double(QFileInfo(master).size()) / 1048576.0, 0, 'f', 1)
                  .arg(seconds(generation.nsecsElapsed()), 0, 'f', 2));

        QList<double> totals;
        for (int run = 1; run <= runs; ++run) {
            const QString folder = QDir(work).filePath(QStringLiteral("run%1").arg(run));
            // Clears anything left in this run's folder, for example by an earlier run in the same
            // --dir.
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            const QString copy = QDir(folder).filePath(s("register.pctdb"));
            if (!QFile::copy(master, copy))
                die(s("could not copy the register to ") + copy);

            QElapsedTimer timer;
            // The prompter, the clock and the data module share one timer. The clock marks the
            // backup through the prompter, so every mark uses the same time base.
            TimingPrompter prompter(timer);
            MarkingClock clock(prompter);
            UnixIdentity identity;
            TfrmDataModule dm(prompter, identity, clock, appDir);
            // CPU time is read before the timer starts, so both figures cover the same span.
            const double cpuBefore = cpuSeconds();
            timer.start();
            // A mark at time zero makes the first phase start at the open.
            prompter.mark(s("open"));
            // Opening a 1.0 register runs the whole upgrade as a user meets it: the question, the
            // backup, each step and the reload.
            const bool opened = dm.OpenDatabase(copy);
            const qint64 total = timer.nsecsElapsed();
            const double cpu = cpuSeconds() - cpuBefore;
            // A run fails if opening fails or if any error or warning message appeared, even when
            // the open itself succeeded.
            if (!opened || !prompter.complaints.isEmpty())
                die(s("the upgrade failed: ") + prompter.complaints.join(s("\n")));
            if (roundVersion(dm.Settings().DBVersion) != RequiredDBVersion)
                die(s("version after the upgrade: ") + versionText(dm.Settings().DBVersion));
            totals << seconds(total);

            QStringList phases;
            // A closing mark at the total gives the last phase an end. For example, marks at open
            // 0 s, backup 0.2 s and done 3.1 s print "open 0.200, backup 2.900".
            prompter.marks.append({s("done"), total});
            for (int i = 0; i + 1 < prompter.marks.size(); ++i)
                phases << QStringLiteral("%1 %2")
                              .arg(prompter.marks.at(i).first)
                              .arg(seconds(prompter.marks.at(i + 1).second - prompter.marks.at(i).second), 0,
                                   'f', 3);
            print(QStringLiteral("run %1: %2 s (cpu %3 s)   [%4]")
                      .arg(run)
                      .arg(seconds(total), 0, 'f', 3)
                      .arg(cpu, 0, 'f', 3)
                      .arg(phases.join(s(", "))));
            print(QStringLiteral("       contracts %1, administrators %2, parties %3, party links %4")
                      .arg(scalar(dm, s("SELECT count(*) FROM tblContracts")))
                      .arg(scalar(dm, s("SELECT count(*) FROM tblAdministrators")))
                      .arg(scalar(dm, s("SELECT count(*) FROM tblPartys")))
                      .arg(scalar(dm, s("SELECT count(*) FROM tblPartyLinks"))));
            // The register is closed before its folder is deleted, so the file is not in use.
            dm.CloseDatabase();
            QDir(folder).removeRecursively();
        }
        std::sort(totals.begin(), totals.end());
        // Takes the middle of the sorted totals. With an even count this is the upper middle; with
        // four runs it is index 2.
        const double median = totals.at(totals.size() / 2);
        print(QStringLiteral("median upgrade 1.0 -> %1: %2 s over %3 run(s) (goal < 5 s: %4); peak RSS %5 MB")
                  .arg(versionText(RequiredDBVersion))
                  .arg(median, 0, 'f', 3)
                  .arg(runs)
                  .arg(median < 5.0 ? s("met") : s("MISSED"))
                  .arg(peakRssMb()));
        // The master is removed only in the temporary folder; one built in a --dir folder is kept
        // for later use.
        if (!parser.isSet(dirOpt))
            QFile::remove(master);
    } catch (const PctError &e) {
        die(e.message());
    }
    return 0;
}
