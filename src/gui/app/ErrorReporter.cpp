/*
 * Builds and shows a crash report for the exception currently being handled. recordThrowSite keeps
 * the raw stack of each thread's latest throw, keyed by the thrown object's address. traceFor
 * prints that stack when the object matches, and otherwise captures the stack where the report is
 * made. handleCurrentException rethrows with `throw;`, so it must run inside a catch block. It
 * shows either a plain error box or the crash window and lets no exception escape.
 */
#include "gui/app/ErrorReporter.h"

#include "core/Error.h"
#include "gui/app/CrashReport.h"
#include "gui/app/Dialogs.h"

#include <boost/core/demangle.hpp>
#include <boost/stacktrace.hpp>

#include <QCoreApplication>
#include <QWidget>
#include <typeinfo>

namespace {

struct LastThrow
{
    const void *object = nullptr;
    // The default is an empty trace: no frames skipped and none kept.
    boost::stacktrace::stacktrace trace{0, 0};
};

// Each thread has its own last throw, so a throw on another thread cannot overwrite this one.
thread_local LastThrow lastThrow;

} // namespace

namespace ThrowTrace {

// Capturing raw frames is cheap; they are only turned into names when a report is shown.
void recordThrowSite(const void *object) noexcept
{
    try {
        // The capture skips the two innermost frames and keeps at most 64.
        lastThrow.trace = boost::stacktrace::stacktrace(2, 64);
        lastThrow.object = object;
    } catch (...) {
        lastThrow.object = nullptr; // out of memory: the report goes without the throw site
    }
}

QString traceFor(const void *thrownObject)
{
    // A null object, or one that does not match the last recorded throw, makes the report use the
    // stack where it is being built.
    const bool known = thrownObject && thrownObject == lastThrow.object;
    const boost::stacktrace::stacktrace trace =
        known ? lastThrow.trace : boost::stacktrace::stacktrace(1, 64);
    QString text;
    int index = 0;
    for (const boost::stacktrace::frame &frame : trace) {
        QString name = QString::fromStdString(frame.name());
        if (name.isEmpty())
            name = QStringLiteral("0x%1").arg(quintptr(frame.address()), 0, 16);
        // The index is right-aligned to width 2, so a line reads like "# 3 Foo::bar() at
        // x.cpp:42".
        QString line = QStringLiteral("#%1 %2").arg(index++, 2).arg(name);
        const std::string file = frame.source_file();
        if (!file.empty())
            line += QStringLiteral(" at %1:%2").arg(QString::fromStdString(file)).arg(frame.source_line());
        text += line + QLatin1Char('\n');
    }
    return text;
}

} // namespace ThrowTrace

ErrorReporter::ErrorReporter(Dialogs &dialogs, SystemInfo system, QString appVersion)
    : m_dialogs(dialogs), m_system(std::move(system)), m_appVersion(std::move(appVersion))
{
}

CrashReport ErrorReporter::reportForCurrentException() const
{
    CrashReport report;
    report.appVersion = m_appVersion;
    report.osName = m_system.productName;
    report.osVersion = m_system.versionText();
    const void *thrown = nullptr;
    try {
        // Rethrowing reads the active exception; with none active, std::terminate is called.
        throw;
    } catch (const PctError &e) {
        report.message = e.message();
        report.typeName = e.typeName();
        // The exception is caught by reference, so this address is the thrown object's and can
        // match the one recordThrowSite stored.
        thrown = &e;
    } catch (const std::exception &e) {
        report.message = QString::fromLocal8Bit(e.what());
        report.typeName = QString::fromStdString(boost::core::demangle(typeid(e).name()));
        thrown = &e;
    } catch (...) {
        report.message = QCoreApplication::translate("ErrorReporter", "Unknown error");
        report.typeName = QStringLiteral("Unknown");
    }
    report.stackTrace = ThrowTrace::traceFor(thrown);
    return report;
}

void ErrorReporter::handleCurrentException() noexcept
{
    try {
        const CrashReport report = reportForCurrentException();
        QWidget *owner = m_owner.data();
        // Errors raised on purpose are messages, whatever the mode.
        bool foreseen = false;
        try {
            // A second rethrow, only to read the foreseen flag; any other exception type leaves it
            // false.
            throw;
        } catch (const PctError &e) {
            foreseen = e.isForeseen();
        } catch (...) {
        }
        // The plain box is used when a report window is already open, when reporting is paused, or
        // when the error was foreseen.
        if (m_reporting || !m_enabled || foreseen) {
            // An error inside the report window itself gets the plain box.
            m_dialogs.message(owner, Prompter::Kind::Error, report.message, Prompter::Buttons::Ok);
            return;
        }
        m_reporting = true;
        // This counts the crash windows actually shown.
        ++m_reports;
        m_dialogs.crashReport(owner, report);
        // The flag is cleared once the modal window returns, so the next error can open a report
        // again.
        m_reporting = false;
    } catch (...) {
        // Reporting failed (no memory, a broken dialog): nothing sensible is left to show.
        m_reporting = false;
    }
}
