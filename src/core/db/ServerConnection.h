#pragma once

#include "core/db/RegisterAddress.h"

#include <QString>

// What the window asks of a server address before it uses it.
namespace ServerConnection {

struct TestResult
{
    bool works = false;
    // The server wants a (right) password: the user may give one and try again.
    bool needsPassword = false;
    QString text; // for the user: what was found, or why it failed
};

// Connects to `address` (with its password, if any, for this one connection)
// and looks at what the database holds: a register, nothing, or something else.
TestResult test(const RegisterAddress &address);

// "Server : host:port   Database : name" for a server address; empty for a file.
QString statusText(const RegisterAddress &address);

} // namespace ServerConnection
