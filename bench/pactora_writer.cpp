// One user saving contracts into a shared register as fast as it can, the way
// the contract editor saves: a transaction, an insert, an update, a commit.
// Several of these at once show whether saves get lost or users see lock errors.
//
//   pactora-writer FILE --id P [--seconds N] [--reopen-every K] [--pause-ms T]
//
// Prints "saves S errors E opens O longest-save-ms L" on stdout and every
// error text on stderr, one line each.
#include "core/Error.h"
#include "core/access/UnixIdentity.h"
#include "core/db/Query.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"
#include "core/register/uDataModule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

void printErr(const QString &text)
{
    QString line = text;
    line.replace(s("\r\n"), s(" | ")).replace(u'\n', s(" | "));
    std::fputs((s("error: ") + line + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// Whatever the register says to its user is an error here: nothing should be said.
class ReportingPrompter : public Prompter
{
public:
    int messages = 0;
    Answer ask(Kind, const QString &text, Buttons) override
    {
        ++messages;
        printErr(text);
        return Answer::No;
    }
    void showProgress(const QString &, const QString &, double) override {}
    void hideProgress() override {}
    void setClipboardText(const QString &) override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(s("FILE"), s("register file"));
    const QCommandLineOption idOpt(s("id"), s("this writer's number"), s("P"), s("1"));
    const QCommandLineOption secondsOpt(s("seconds"), s("how long to keep saving"), s("N"), s("30"));
    const QCommandLineOption reopenOpt(
        s("reopen-every"), s("close and open the register every K saves (0: never)"), s("K"), s("100"));
    const QCommandLineOption pauseOpt(s("pause-ms"), s("think time after each save, 0 to 2T ms (0: none)"),
                                      s("T"), s("0"));
    parser.addOptions({idOpt, secondsOpt, reopenOpt, pauseOpt});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString file = parser.positionalArguments().constFirst();
    const QString id = parser.value(idOpt);
    const qint64 durationMs = qint64(parser.value(secondsOpt).toDouble() * 1000);
    const int reopenEvery = parser.value(reopenOpt).toInt();
    const int pauseMs = parser.value(pauseOpt).toInt();

    ReportingPrompter prompter;
    UnixIdentity identity;
    SystemClock clock;
    TfrmDataModule dm(prompter, identity, clock, QCoreApplication::applicationDirPath());

    int saves = 0, errors = 0, opens = 0;
    qint64 longestSaveNs = 0;
    auto open = [&] {
        ++opens;
        const bool opened = dm.OpenDatabase(file); // a failure has been reported by the prompter
        return opened;
    };
    if (!open()) {
        std::printf("saves 0 errors %d opens %d longest-save-ms 0\n", prompter.messages, opens);
        return 1;
    }

    QElapsedTimer running;
    running.start();
    const QString today = QDate::currentDate().toString(s("yyyy-MM-dd 00:00:00"));
    for (int counter = 1; running.elapsed() < durationMs; ++counter) {
        const QString name = QStringLiteral("Writer %1 contract %2").arg(id).arg(counter);
        QElapsedTimer save;
        save.start();
        try {
            dm.BeginTransaction();
            Query q(dm.ADOConnection());
            q.close();
            q.setSql(
                s("INSERT INTO tblContracts (Name, Active, Serial, QTY, CommencementDate, TerminationDate, "
                  "Category) VALUES (:Name, :Active, :Serial, :QTY, :CommencementDate, :TerminationDate, "
                  ":Category);"));
            q.setParam(s("Name"), name);
            q.setParam(s("Active"), true);
            q.setParam(s("Serial"), QStringLiteral("W%1-%2").arg(id).arg(counter));
            q.setParam(s("QTY"), counter);
            q.setParam(s("CommencementDate"), today);
            q.setParam(s("TerminationDate"), today);
            q.setParam(s("Category"), s("Load test"));
            q.execSql();
            q.setSql(s("SELECT @@IDENTITY AS NewID;"));
            q.open();
            q.first();
            const int newId = q.field(s("NewID")).asInteger();
            q.close();
            // The second write of the save; the note names the contract, so a
            // wrong identity would show as a mismatch afterwards.
            q.setSql(s("UPDATE tblContracts SET Notes = :Notes WHERE ID = :ID;"));
            q.setParam(s("Notes"), s("note of ") + name);
            q.setParam(s("ID"), newId);
            if (q.execSql() != 1)
                throw PctError(
                    QStringLiteral("the update of %1 (ID %2) changed no row").arg(name).arg(newId));
            dm.CommitTransaction();
            ++saves;
        } catch (const PctError &e) {
            ++errors;
            printErr(e.message());
            try {
                dm.RollbackTransaction();
            } catch (const PctError &rollbackError) {
                printErr(rollbackError.message());
            }
        }
        longestSaveNs = std::max(longestSaveNs, save.nsecsElapsed());
        if (reopenEvery > 0 && counter % reopenEvery == 0 && !open())
            break;
        if (pauseMs > 0)
            QThread::usleep(QRandomGenerator::global()->bounded(2000 * pauseMs));
    }
    dm.CloseDatabase();
    std::printf("saves %d errors %d opens %d longest-save-ms %lld\n", saves, errors + prompter.messages,
                opens, longestSaveNs / 1000000);
    return errors + prompter.messages == 0 ? 0 : 1;
}
