// GenerateEmail up to the hand-over to the desktop: a template using all
// twenty variables, for a contract with 50 other parties, in a demo register
// of 10,000 contracts; the median of several runs. Goal: under 50 ms.
// Also the mailto: text of one long (100,000 character) body.
// Usage: bench_email [Google Benchmark options]
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/demo/DemoRegister.h"
#include "core/email/EmailGeneration.h"
#include "core/email/uToolsModule.h"
#include "core/platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Hands over nothing: the desktop's own time is not ours to measure.
class NullShell : public Shell
{
public:
    // Counts the hand-overs, each of which succeeds without opening anything.
    int count = 0;
    bool open(const QString &) override
    {
        ++count;
        return true;
    }
};

// Built once: a copy of the template database filled with demo contracts, then the highest
// contract given 50 parties and a template using every variable.
struct Register
{
    QTemporaryDir dir;
    Connection connection;
    int contractId = 0;
    int templateId = 0;

    Register()
    {
        const QString path = dir.filePath(QStringLiteral("bench.pctdb"));
        const QString templatePath =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DB/contracts.pctdb"));
        // qFatal stops the process at once when the template beside the executable cannot be
        // copied.
        if (!QFile::copy(templatePath, path))
            qFatal("Cannot copy the template %s", qPrintable(templatePath));
        // The copy takes the template's permissions; owner write lets the connection change the
        // file.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        connection.open(path);
        DemoOptions options;
        options.contracts = 10000;
        // A fixed seed and date give the same register on every run of the program.
        options.seed = 7;
        options.today = QDate(2026, 6, 1);
        FillDemoRegister(connection, options);

        Query q(connection);
        // All the changes below are committed together at the end.
        Transaction transaction(connection);
        q.setSql(QStringLiteral("SELECT MAX(ID) AS ID FROM tblContracts"));
        q.open();
        q.first();
        contractId = q.field(QStringLiteral("ID")).asInteger();
        // Its links are removed first, so it ends with exactly the 50 below, which the benchmark
        // checks.
        q.setSql(QStringLiteral("DELETE FROM tblPartyLinks WHERE ContractID = :C"));
        q.setParam(QStringLiteral("C"), contractId);
        q.execSql();
        for (int i = 1; i <= 50; ++i) {
            q.setSql(
                QStringLiteral("INSERT INTO tblPartys (PartyName, PartyContactName, PartyEmail, PartyPhone, "
                               "PartyAddress) VALUES (:N, :C, :E, :P, :A)"));
            q.setParam(QStringLiteral("N"), QStringLiteral("Party %1 & Co").arg(i));
            q.setParam(QStringLiteral("C"), QStringLiteral("Contact %1").arg(i));
            q.setParam(QStringLiteral("E"), QStringLiteral("party%1@example.com").arg(i));
            q.setParam(QStringLiteral("P"), QStringLiteral("+1 555 %1").arg(i));
            q.setParam(QStringLiteral("A"), QStringLiteral("%1 Main Street\r\nSpringfield").arg(i));
            q.execSql();
            // @@IDENTITY gives the party just inserted, so this must follow that insert directly.
            q.setSql(QStringLiteral("INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) "
                                    "VALUES (:C, @@IDENTITY, 2)"));
            q.setParam(QStringLiteral("C"), contractId);
            q.execSql();
        }
        QString body;
        // Each line is the variable without its first and last characters, then the variable
        // itself: "<ContractName>" gives "ContractName: <ContractName>".
        for (int i = 0; i < EmailVariableCount; ++i)
            body += emailVariable(i).text.mid(1).chopped(1) + QStringLiteral(": ") + emailVariable(i).text +
                    QStringLiteral("\r\n");
        body += QStringLiteral("\r\nPlease review the contract before it ends.\r\nRegards");
        q.setSql(QStringLiteral("INSERT INTO tblEmailTemplates (Name, Subject, Body, MailToParty) "
                                "VALUES ('Bench', '<ContractName> for <PartyName>', :B, 2)"));
        q.setParam(QStringLiteral("B"), body);
        q.execSql();
        // Read right after the template's insert, so it is the template's ID.
        q.setSql(QStringLiteral("SELECT @@IDENTITY AS ID"));
        q.open();
        q.first();
        templateId = q.field(QStringLiteral("ID")).asInteger();
        transaction.commit();
    }
};

Register &reg()
{
    // Built on the first call; main calls it before the benchmarks, so building is never timed.
    static Register r;
    return r;
}

void BM_GenerateEmail50Parties(benchmark::State &state)
{
    Register &r = reg();
    NullShell shell;
    TfrmToolsModule tools(shell, SystemInfo{}, QStringLiteral("0.0.0.0"));
    for (auto _ : state) {
        const QStringList texts = tools.GenerateEmail(r.connection, r.templateId, r.contractId);
        // One mail text per party; any other count marks the run as an error.
        if (texts.size() != 50)
            state.SkipWithError("expected 50 mails");
    }
}

void BM_BuildMailtoLongBody(benchmark::State &state)
{
    TEmailMessageToProc message;
    message.Recipient = QStringLiteral("someone@example.com");
    message.Subject = QStringLiteral("<ContractName>");
    // Each line is 42 characters, so 2381 lines are added, giving 100,002 characters.
    while (message.Body.size() < 100000)
        message.Body += QStringLiteral("<ContractName> & <PartyName>: 100% done.\r\n");
    for (int i = 0; i < EmailVariableCount; ++i)
        message.Values[size_t(i)] = QStringLiteral("Value %1 – ü").arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildMailtoText(message));
}

} // namespace

// Seven repetitions, with only their aggregates reported.
BENCHMARK(BM_GenerateEmail50Parties)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildMailtoLongBody)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Initialize takes its own options out of argc and argv.
    benchmark::Initialize(&argc, argv);
    std::fprintf(stderr, "Building a demo register of 10,000 contracts...\n");
    reg();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
