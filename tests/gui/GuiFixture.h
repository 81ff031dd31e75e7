#pragma once

#include "FakeDirectory.h"
#include "FakeIdentity.h"
#include "core/db/RegisterUpgrade.h"
#include "core/platform/Clock.h"
#include "core/platform/Shell.h"
#include "core/prefs/TdmSettings.h"
#include "core/prefs/UserRegistry.h"
#include "gui/app/ApplicationMenu.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReportCommands.h"
#include "gui/app/HelpCommands.h"
#include "gui/app/RegisterCommands.h"
#include "gui/app/SkinCommands.h"
#include "gui/app/Startup.h"
#include "gui/contracts/ContractsPage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

// Message boxes, file dialogs and the crash-report window answered by script.
// A question nobody scripted fails the running test.
class ScriptedDialogs : public Dialogs
{
public:
    struct Message
    {
        Prompter::Kind kind;
        QString text;
        Prompter::Buttons buttons;
        bool ownerVisible; // was the main window on screen when it was asked?
    };

    QList<Prompter::Answer> answers;
    QList<Message> messages;
    QStringList openAnswers; // paths the open dialog returns, in order ("" = cancel)
    QStringList saveAnswers;
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QStringList folderAnswers; // folders the folder picker returns, in order ("" = cancel)
    QStringList folderStarts;  // the folders it was asked to start at
    QList<CrashReport> crashReports;
    QPointer<QWidget> mainWindow;
    std::function<void(const Message &)> onMessage;

    Prompter::Answer message(QWidget *, Prompter::Kind kind, const QString &text,
                             Prompter::Buttons buttons) override
    {
        const Message m{kind, text, buttons, mainWindow && mainWindow->isVisible()};
        messages.append(m);
        if (onMessage)
            onMessage(m);
        if (buttons == Prompter::Buttons::Ok)
            return Prompter::Answer::Ok;
        if (answers.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("Unexpected question: ") + text), __FILE__, __LINE__);
            return Prompter::Answer::No;
        }
        return answers.takeFirst();
    }
    QString openFile(QWidget *, const FileRequest &request) override
    {
        openRequests.append(request);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFile(QWidget *, const FileRequest &request) override
    {
        saveRequests.append(request);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString chooseFolder(QWidget *, const QString &, const QString &folder) override
    {
        folderStarts.append(folder);
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    }
    void crashReport(QWidget *, const CrashReport &report) override { crashReports.append(report); }
    QStringList copied; // what each message's copy button would put on the clipboard
    void messageWithCopy(QWidget *parent, const QString &text, const QString &,
                         const QString &copyText) override
    {
        copied.append(copyText);
        message(parent, Prompter::Kind::Warning, text, Prompter::Buttons::Ok);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }
};

// The desktop program wired to doubles: stores, registers and skins in a
// temporary folder, scripted dialogs, a recording shell, a fixed clock.
struct GuiFixture
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FakeIdentity identity;
    FakeDirectory directory;
    FixedClock clock{QDateTime(QDate(2024, 6, 1), QTime(9, 30, 15))};
    SystemInfo system{QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                      6,
                      1,
                      0,
                      QString(),
                      QStringLiteral("6.1.0-18-amd64")};
    QString appDir = QStringLiteral(PACTORA_BIN_DIR);
    std::unique_ptr<TdmSettings> dmSettings;
    std::unique_ptr<UserRegistry> registry;
    std::unique_ptr<PactoraForms> forms;

    GuiFixture()
    {
        dmSettings = std::make_unique<TdmSettings>(dir.filePath(QStringLiteral("config")));
        registry = std::make_unique<UserRegistry>(dir.filePath(QStringLiteral("registry.conf")));
    }

    static QString version() { return QStringLiteral("0.1.0.1"); }

    // Creates the forms, as start-up does after the splash.
    TfrmMain &create()
    {
        forms = std::make_unique<PactoraForms>(AppServices{*dmSettings, *registry, dialogs, shell, identity,
                                                           directory, clock, system, appDir, version()});
        dialogs.mainWindow = &forms->frmMain;
        return forms->frmMain;
    }
    // Creates the forms and runs the end of start-up.
    TfrmMain &start(const RegisterAddress &startupFile = RegisterAddress())
    {
        create();
        LaunchMainWindow(*forms, nullptr, startupFile);
        return forms->frmMain;
    }

    TfrmMain &main() { return forms->frmMain; }
    TfrmDataModule &dm() { return forms->frmDataModule; }

    QString path(const QString &name) const { return dir.filePath(name); }

    // A register at a schema version in the temporary folder.
    QString createRegister(const QString &name = QStringLiteral("Contracts.pctdb"),
                           double version = RequiredDBVersion) const
    {
        const QString p = path(name);
        QFile::remove(p);
        CreateDatabaseAtVersion(p, version, QStringLiteral(PACTORA_BIN_DIR));
        return p;
    }

    template <class T> T *find(const QString &objectName)
    {
        T *child = main().findChild<T *>(objectName);
        if (!child)
            QTest::qFail(qPrintable(QStringLiteral("no child named ") + objectName), __FILE__, __LINE__);
        return child;
    }
    QString label(const QString &objectName) { return find<QLabel>(objectName)->text(); }
    void trigger(const QString &actionName) { find<QAction>(actionName)->trigger(); }
    void click(const QString &buttonName) { find<QToolButton>(buttonName)->click(); }

    // Paths of the entries of a recent-register menu, in order (not the
    // disabled "No recent registers").
    static QStringList menuPaths(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *a : menu->actions())
            if (a->data().isValid())
                out << a->data().toString();
        return out;
    }
};

// Runs `action` once a modal window that `wanted` accepts is on screen (a
// modal dialog's exec() does not return to the test until it closes). The
// watch belongs to `owner`.
inline void whenModalShown(QObject *owner, std::function<bool(QWidget *)> wanted,
                           std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, wanted, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !wanted(modal))
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// The child of that name; a missing one fails the running test.
template <class T> T *child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        QTest::qFail(qPrintable("no child named " + name), __FILE__, __LINE__);
    return found;
}
