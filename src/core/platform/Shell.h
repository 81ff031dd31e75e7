#pragma once

#include <QString>
#include <QStringList>

// The desktop's "open": documents, web pages and mailto: texts go to the
// program the user chose for them. False when no program took it (no
// browser or mail program found), so the window can say so.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual bool open(const QString &target) = 0;
};

// Records what would have been opened; `succeeds` false plays a desktop
// without a program for it.
class RecordingShell : public Shell
{
public:
    QStringList opened;
    bool succeeds = true;
    bool open(const QString &target) override
    {
        opened << target;
        return succeeds;
    }
};
