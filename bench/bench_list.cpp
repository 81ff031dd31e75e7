// The contract list in process, on a demo register of 100,000 contracts (or
// --contracts N): loading the snapshot, the statuses, a status and category
// filter, a search and the first sort, each as the median of several runs.
// Goals: statuses under 20 ms, a search under 30 ms. Prints the bytes each row
// holds in memory first.
// Usage: bench_list [--contracts N] [--no-tz-pin] [Google Benchmark options]
#include "core/contracts/ContractColumns.h"
#include "core/contracts/ContractList.h"
#include "core/db/Connection.h"
#include "core/demo/DemoRegister.h"
#include "core/platform/Clock.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int contractCount = 100000;

// The register and a list loaded from it, made once for all benchmarks.
struct Register
{
    QTemporaryDir dir;
    QString path;
    Connection connection;
    ContractList list;
    FixedClock clock{QDateTime(QDate(2026, 6, 1), QTime(9, 30))};

    Register()
    {
        path = dir.filePath(QStringLiteral("bench.pctdb"));
        const QString templatePath =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DB/contracts.pctdb"));
        if (!QFile::copy(templatePath, path))
            qFatal("Cannot copy the template %s", qPrintable(templatePath));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        connection.open(path);
        DemoOptions options;
        options.contracts = contractCount;
        options.seed = 42;
        options.today = clock.now().date();
        FillDemoRegister(connection, options);
        list.load(connection, clock);
    }
};

Register &reg()
{
    static Register r;
    return r;
}

void fresh(ContractList &list)
{
    list.setStatusChoice(StatusChoice::All);
    list.setCategoryFilter(QString());
    list.setColumns(MainColumnFlags());
    list.SearchContracts(QString());
    list.ApplyListFilter();
}

void BM_LoadWithDetails(benchmark::State &state)
{
    Register &r = reg();
    for (auto _ : state) {
        ContractList list;
        list.load(r.connection, r.clock);
        benchmark::DoNotOptimize(list.rowCount());
    }
}

void BM_LoadListOnly(benchmark::State &state)
{
    Register &r = reg();
    for (auto _ : state) {
        ContractList list;
        list.load(r.connection, r.clock, ContractList::Load::ListOnly);
        benchmark::DoNotOptimize(list.rowCount());
    }
}

// What pactora-cli list reads by default.
void BM_LoadDefaultColumns(benchmark::State &state)
{
    Register &r = reg();
    for (auto _ : state) {
        ContractList list;
        list.load(r.connection, r.clock, ContractList::Load::ListOnly,
                  listFieldsForColumns(MainColumnFlags()));
        benchmark::DoNotOptimize(list.rowCount());
    }
}

void BM_ComputeStatusesFixedClock(benchmark::State &state)
{
    Register &r = reg();
    for (auto _ : state)
        r.list.ComputeStatuses(r.clock);
}

// The program's clock; TZ is pinned in main as pactora-cli does.
void BM_ComputeStatusesSystemClock(benchmark::State &state)
{
    Register &r = reg();
    const SystemClock clock;
    for (auto _ : state)
        r.list.ComputeStatuses(clock);
    r.list.ComputeStatuses(r.clock);
}

void BM_StatusAndCategoryFilter(benchmark::State &state)
{
    Register &r = reg();
    fresh(r.list);
    for (auto _ : state) {
        r.list.setStatusChoice(int(ContractStatus::Review));
        r.list.setCategoryFilter(QStringLiteral("IT"));
        r.list.ApplyListFilter();
        benchmark::DoNotOptimize(r.list.shownCount());
    }
    state.counters["shown"] = r.list.shownCount();
    fresh(r.list);
}

// A word that occurs in names, so many rows match and each is kept.
void BM_SearchName(benchmark::State &state)
{
    Register &r = reg();
    fresh(r.list);
    for (auto _ : state) {
        r.list.SearchContracts(QStringLiteral(" harbour "));
        benchmark::DoNotOptimize(r.list.shownCount());
    }
    state.counters["shown"] = r.list.shownCount();
    fresh(r.list);
}

// Nothing matches: every searched text of every row is read in full.
void BM_SearchNoMatchAllColumns(benchmark::State &state)
{
    Register &r = reg();
    fresh(r.list);
    MainColumnFlags columns;
    columns.adminEmail = true;
    r.list.setColumns(columns);
    for (auto _ : state) {
        r.list.SearchContracts(QStringLiteral("zz-no-such-text"));
        benchmark::DoNotOptimize(r.list.shownCount());
    }
    fresh(r.list);
}

void BM_SortByName(benchmark::State &state)
{
    Register &r = reg();
    fresh(r.list);
    QCollator collator{QLocale(QString::fromLatin1(state.range(0) ? "en_US" : "C"))};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state)
        r.list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, collator);
    state.SetLabel(state.range(0) ? "en_US collation" : "C collation");
}

void options(benchmark::internal::Benchmark *b, bool once)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
    if (once)
        b->Iterations(1);
}

} // namespace

BENCHMARK(BM_LoadWithDetails)->Apply([](auto *b) { options(b, true); });
BENCHMARK(BM_LoadListOnly)->Apply([](auto *b) { options(b, true); });
BENCHMARK(BM_LoadDefaultColumns)->Apply([](auto *b) { options(b, true); });
BENCHMARK(BM_ComputeStatusesFixedClock)->Apply([](auto *b) { options(b, false); });
BENCHMARK(BM_ComputeStatusesSystemClock)->Apply([](auto *b) { options(b, false); });
BENCHMARK(BM_StatusAndCategoryFilter)->Apply([](auto *b) { options(b, false); });
BENCHMARK(BM_SearchName)->Apply([](auto *b) { options(b, false); });
BENCHMARK(BM_SearchNoMatchAllColumns)->Apply([](auto *b) { options(b, false); });
BENCHMARK(BM_SortByName)->Arg(0)->Arg(1)->Apply([](auto *b) { options(b, true); });

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // As pactora-cli runs: glibc otherwise re-reads /etc/localtime at every
    // local-time conversion, and the statuses convert once per row.
    // --no-tz-pin shows the difference.
    bool pin = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-tz-pin") == 0) {
            pin = false;
            for (int j = i; j + 1 <= argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    if (pin && qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--contracts") == 0) {
            contractCount = std::atoi(argv[i + 1]);
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    std::fprintf(stderr, "Building a demo register of %d contracts...\n", contractCount);
    {
        // What the list holds per row, loaded as the window loads it and as
        // pactora-cli list does: the rows' blocks, their texts, the shared tables.
        Register &r = reg();
        ContractList cli;
        cli.load(r.connection, r.clock, ContractList::Load::ListOnly,
                 listFieldsForColumns(MainColumnFlags()));
        const double rows = std::max(1, r.list.rowCount());
        std::fprintf(stderr, "Bytes per row held: %.0f (all columns), %.0f (the command line's columns)\n",
                     double(r.list.rowBytes()) / rows, double(cli.rowBytes()) / rows);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
