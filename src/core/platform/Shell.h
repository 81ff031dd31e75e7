#pragma once

#include <QString>
#include <QStringList>

// The desktop's "open": documents, web pages and mailto: texts go to the
// program the user chose for them. The result is never checked; a failure is
// the desktop's to report.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void open(const QString &target) = 0;
    // The same for a document the user asked to see, where silence would
    // look like nothing happened: false when no program took it.
    virtual bool openDocument(const QString &target)
    {
        open(target);
        return true;
    }
};

// Records what would have been opened.
class RecordingShell : public Shell
{
public:
    QStringList opened;
    void open(const QString &target) override { opened << target; }
};
