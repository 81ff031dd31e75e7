#pragma once

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTest>

// One run of pactora-cli (or a helper program) as a separate process, the way a user's shell runs it.
struct CliResult
{
    int code = -1; // -1: did not start, crashed or took over two minutes
    QString out;
    QString err;

    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

inline QString cliProgram()
{
    return QDir(QStringLiteral(PACTORA_BIN_DIR)).filePath(QStringLiteral("pactora-cli"));
}

// Runs `program` with a UTF-8 locale, standard input closed (so every question is
// answered No) and `extra` added to the environment; a null value there removes the
// variable. `workDir` is the working folder when given.
inline CliResult runProcess(const QString &program, const QStringList &args,
                            const QMap<QString, QString> &extra = {}, const QString &workDir = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        if (it.value().isNull())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    CliResult r;
    if (!p.waitForStarted()) {
        r.err = p.errorString();
        return r;
    }
    p.closeWriteChannel();
    // Generous: a loaded machine runs the larger registers slowly.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline CliResult runCli(const QStringList &args, const QMap<QString, QString> &extra = {},
                        const QString &workDir = {})
{
    return runProcess(cliProgram(), args, extra, workDir);
}

inline QString describe(const CliResult &r)
{
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(r.code).arg(r.out.left(2000), r.err);
}

// A plain exit with the expected code (a crash counts as -1); `result` is evaluated once.
#define EXPECT_EXIT(result, expected)                                                                        \
    do {                                                                                                     \
        const CliResult exitResult_ = (result);                                                              \
        QVERIFY2(exitResult_.code == (expected), qPrintable(describe(exitResult_)));                         \
    } while (false)
