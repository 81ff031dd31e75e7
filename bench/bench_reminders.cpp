// Deciding which reminders are due, and the digests, over 100,000 contracts
// of which 2,000 are due for 50 administrators plus one reminder address,
// with a log of 20,000 earlier mails. Goal: deciding under 300 ms.
// Usage: bench_reminders [Google Benchmark options]
#include "core/dates/DayNumber.h"
#include "core/reminders/ReminderDigest.h"
#include "core/reminders/ReminderDue.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

constexpr int Contracts = 100000;
constexpr int Due = 2000;
constexpr int Administrators = 50;

struct Data
{
    qint64 at = DayNumber::msecsFromDateTime(QDateTime(QDate(2026, 12, 1), QTime(7, 0)));
    QVector<ReminderContract> contracts;
    ReminderLogIndex log;
    DueInput input;

    Data()
    {
        const qint64 day = DayNumber::msecsPerDay;
        QVector<ReminderLogEntry> entries;
        for (int i = 0; i < Contracts; ++i) {
            ReminderContract c;
            c.id = i + 1;
            c.name = QStringLiteral("Contract %1 with a name of ordinary length").arg(i);
            c.serial = QStringLiteral("SN-%1").arg(i);
            c.reminder = true;
            c.reminderDays = 30;
            c.administratorEmail =
                QStringLiteral("admin%1@example.com").arg(i / (Contracts / Due) % Administrators);
            // Every 50th contract is in Review now; the rest end later, or ended long ago.
            const bool due = i % (Contracts / Due) == 0;
            c.termination = at + (due ? (1 + i % 29) : (i % 3 == 0 ? -400 : 60 + i % 700)) * day;
            if (!due && i % 3 != 0 && i % 5 == 0)
                entries.append({c.id, c.administratorEmail, ReminderPoint::Review, *c.termination});
            contracts.append(c);
        }
        log = ReminderLogIndex(entries);
        input = {at, at - day, {30, 14, 7, 1}, {QStringLiteral("legal@example.com")}};
    }
};

const Data &data()
{
    static const Data d;
    return d;
}

void BM_FindDueReminders(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        const DueResult r = FindDueReminders(d.contracts, d.log, {}, d.input);
        if (r.due.size() != 2 * Due)
            state.SkipWithError("wrong number due");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FindDueReminders)->Unit(benchmark::kMillisecond);

void BM_BuildDigests(benchmark::State &state)
{
    const Data &d = data();
    const DueResult r = FindDueReminders(d.contracts, d.log, {}, d.input);
    for (auto _ : state) {
        const QVector<Digest> digests = BuildDigests(d.contracts, r.due, {}, d.at);
        if (digests.size() != Administrators + 1)
            state.SkipWithError("wrong number of digests");
        benchmark::DoNotOptimize(digests);
    }
}
BENCHMARK(BM_BuildDigests)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
