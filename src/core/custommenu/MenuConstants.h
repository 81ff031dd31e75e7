#pragma once

#include <QString>
#include <functional>

// The expansion applied to an entry's File and Parameters when it is clicked.
using MenuExpansion = std::function<QString(const QString &)>;

// The values behind %ComputerName%, %UserName%, %IPAddress% and %MACAddress%.
struct MenuConstants
{
    QString computerName;
    QString userName;
    QString ipAddress;
    QString macAddress;

    // The host name, the login name, and the first IPv4 address of an
    // interface that is up and not the loopback, with that interface's
    // hardware address ("00:1A:2B:3C:4D:5E"). Read afresh at every call.
    static MenuConstants current();

    // Each constant replaced, its name matched ignoring case, in one pass: a
    // value that itself reads like a constant stays as it is.
    QString expand(const QString &text) const;
};

// The expansion the main window's menus run with: current values at each click.
MenuExpansion systemMenuExpansion();
