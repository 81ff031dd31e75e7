#pragma once

#include "core/platform/SystemInfo.h"

#include <QPointer>
#include <QString>
#include <exception>
#include <utility>

class Dialogs;
class QWidget;
struct CrashReport;

// The application's handler for errors nobody else caught. While error
// reporting is on (resumed) it opens the crash-report window; while it is off
// (paused) a plain error box shows the text. Every slot bound to a user action
// runs through guard(), so no exception ever reaches Qt's event loop.
class ErrorReporter
{
public:
    ErrorReporter(Dialogs &dialogs, SystemInfo system, QString appVersion);

    void pause() { m_enabled = false; }
    void resume() { m_enabled = true; }
    bool isEnabled() const { return m_enabled; }

    // The window the boxes belong to.
    void setOwner(QWidget *owner) { m_owner = owner; }

    // Call from inside a catch block: reports the exception being handled.
    void handleCurrentException() noexcept;

    template <class F> void guard(F &&body) noexcept
    {
        try {
            std::forward<F>(body)();
        } catch (...) {
            handleCurrentException();
        }
    }

    // The body as a slot that reports instead of throwing.
    template <class F> auto guarded(F body)
    {
        return [this, body = std::move(body)]() mutable { guard(body); };
    }

    // The report for the exception being handled (inside a catch block).
    CrashReport reportForCurrentException() const;

    int reportsShown() const { return m_reports; }

private:
    Dialogs &m_dialogs;
    SystemInfo m_system;
    QString m_appVersion;
    QPointer<QWidget> m_owner;
    bool m_enabled = false;
    bool m_reporting = false;
    int m_reports = 0;
};

// Stack traces of thrown exceptions, taken where they were thrown.
namespace ThrowTrace {
// Called for every throw by programs linked with throw traces (see ThrowTrace.cpp).
void recordThrowSite(const void *object) noexcept;
// The stack of the last exception this thread threw if `thrownObject` is that
// exception, otherwise the stack here and now; symbolized, one frame a line.
QString traceFor(const void *thrownObject);
} // namespace ThrowTrace
