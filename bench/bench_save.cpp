// The cost of the conflict check and the history on a contract save, in
// process, on a large register (file or server):
//   - raw:     the row and its three link groups written by plain SQL in one
//              transaction, without history rows (a save as it was before)
//   - history: SaveContract (the row and links, with their history rows)
//   - checked: SaveContractChecked (the same, after comparing the stored
//              record with the record as loaded, inside the transaction)
// Each save changes the notes, so every save writes one history row. Prints
// the median and the 90th percentile of each, the difference, and how much
// the register grew per saved change.
//
//   bench_save REGISTER [--saves N]
#include "core/Error.h"
#include "core/access/UnixIdentity.h"
#include "core/contracts/ContractRecord.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"
#include "core/register/uDataModule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

class QuietPrompter : public Prompter
{
public:
    Answer ask(Kind, const QString &text, Buttons) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return Answer::No;
    }
    void showProgress(const QString &, const QString &, double) override {}
    void hideProgress() override {}
    void setClipboardText(const QString &) override {}
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[size_t(p * double(v.size() - 1))];
}

qint64 scalar(Connection &connection, const QString &sql)
{
    Query q(connection);
    q.setSql(sql);
    q.open();
    const qint64 value = qint64(q.field(s("N")).asFloat());
    q.close();
    return value;
}

// The row and its links as a save wrote them before there was a history.
void rawSave(Connection &connection, const ContractRecord &r)
{
    Transaction transaction(connection);
    Query q(connection);
    q.setSql(
        s("UPDATE tblContracts SET Name = :Name,Serial = :Serial,QTY = :QTY,Notes = :Notes WHERE ID = :ID;"));
    q.setParam(s("Name"), r.name);
    q.setParam(s("Serial"), r.serial);
    q.setParam(s("QTY"), qint32(r.qty));
    q.setParam(s("Notes"), r.notes);
    q.setParam(s("ID"), r.id);
    q.execSql();
    for (const PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other}) {
        q.setSql(s("DELETE FROM tblPartyLinks WHERE ContractID = :ContractID AND LinkPartyType = :T;"));
        q.clearParams();
        q.setParam(s("ContractID"), r.id);
        q.setParam(s("T"), int(type));
        q.execSql();
        for (const LinkedParty &p : r.parties(type)) {
            q.setSql(s("INSERT INTO tblPartyLinks (ContractID,PartyID,LinkPartyType) VALUES(:C,:P,:T);"));
            q.clearParams();
            q.setParam(s("C"), r.id);
            q.setParam(s("P"), p.id);
            q.setParam(s("T"), int(type));
            q.execSql();
        }
    }
    q.setSql(s("DELETE FROM tblLinkedFiles WHERE ContractID = :ContractID;"));
    q.clearParams();
    q.setParam(s("ContractID"), r.id);
    q.execSql();
    for (const LinkedFile &f : r.files) {
        q.setSql(s("INSERT INTO tblLinkedFiles (ContractID,FilePath) VALUES(:C,:F);"));
        q.clearParams();
        q.setParam(s("C"), r.id);
        q.setParam(s("F"), f.path);
        q.execSql();
    }
    transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(s("REGISTER"), s("register file or postgresql:// address"));
    const QCommandLineOption savesOpt(s("saves"), s("saves of each kind"), s("N"), s("300"));
    parser.addOption(savesOpt);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString where = parser.positionalArguments().constFirst();
    const int saves = parser.value(savesOpt).toInt();

    QuietPrompter prompter;
    UnixIdentity identity;
    SystemClock clock;
    TfrmDataModule dm(prompter, identity, clock, QCoreApplication::applicationDirPath());
    if (!dm.OpenDatabase(where))
        return 1;
    Connection &c = dm.ADOConnection();
    const bool isFile = QFileInfo::exists(where);
    const int contracts = int(scalar(c, s("SELECT COUNT(*) AS N FROM tblContracts;")));
    // A contract in the middle, with links as the demo register made them.
    const int id = int(scalar(c, s("SELECT MIN(ID) AS N FROM tblContracts;"))) + contracts / 2;
    const QDate today = clock.now().date();
    ContractRecord loaded = LoadContract(c, id, dm.Settings(), clock).record;

    const auto sizeNow = [&]() -> qint64 {
        if (isFile)
            return QFileInfo(where).size();
        return scalar(c, s("SELECT pg_total_relation_size('tblhistory') AS N;"));
    };
    const auto historyRows = [&] { return scalar(c, s("SELECT COUNT(*) AS N FROM tblHistory;")); };

    int counter = 0;
    const auto run = [&](const std::function<void(ContractRecord &)> &save) {
        std::vector<double> ms;
        for (int i = 0; i < saves; ++i) {
            ContractRecord r = loaded;
            r.notes = QStringLiteral("Bench note %1").arg(++counter);
            QElapsedTimer t;
            t.start();
            save(r);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            loaded = r;
        }
        return ms;
    };

    try {
        run([&](ContractRecord &r) { rawSave(c, r); }); // warm caches
        const std::vector<double> raw = run([&](ContractRecord &r) { rawSave(c, r); });
        const std::vector<double> history = run([&](ContractRecord &r) { SaveContract(c, r, today); });
        const qint64 sizeBefore = sizeNow();
        const qint64 rowsBefore = historyRows();
        const std::vector<double> checked = run([&](ContractRecord &r) {
            const CheckedSave result = SaveContractChecked(c, r, loaded, today);
            if (result.conflict)
                throw PctError(s("an unexpected conflict"));
        });
        const qint64 grown = sizeNow() - sizeBefore;
        const qint64 rows = historyRows() - rowsBefore;

        std::printf(
            "Save of contract %d of %d on %s (%d saves each, links: %lld local, %lld other, %lld files)\n",
            id, contracts, isFile ? "a register file" : "a PostgreSQL server", saves,
            qlonglong(loaded.localParties.size()), qlonglong(loaded.otherParties.size()),
            qlonglong(loaded.files.size()));
        const auto line = [](const char *what, const std::vector<double> &v) {
            std::printf("  %-34s median %7.2f ms   p90 %7.2f ms\n", what, percentile(v, 0.5),
                        percentile(v, 0.9));
        };
        line("raw SQL, no history", raw);
        line("SaveContract, history", history);
        line("SaveContractChecked, check+history", checked);
        std::printf("  check + history over raw           median %+7.2f ms (goal <= +10 ms)\n",
                    percentile(checked, 0.5) - percentile(raw, 0.5));
        std::printf(
            "  growth: %lld bytes for %d saved changes (%lld history rows): %.0f bytes per change%s\n",
            qlonglong(grown), saves, qlonglong(rows), double(grown) / saves,
            isFile ? " (register file)" : " (tblHistory with its index)");
    } catch (const PctError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
