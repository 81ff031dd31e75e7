#pragma once

#include <QFile>
#include <QString>

// The private slapd CTest starts for the directory tests (see
// scripts/ldap_test_server.sh): pactora.test with a dozen people, bulk.test
// with 5,000, and an account for simple binds.
namespace TestDirectoryServer {

struct Server
{
    QString uri;
    QString base;
    QString bindDn;
    QString bindPassword;
};

// Reads the server's state file; stops the test run when there is none.
inline const Server &server()
{
    static Server s = [] {
        Server read;
        QFile f(QStringLiteral(PACTORA_LDAP_STATE));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("No slapd test server: run the test through ctest (fixture slapd/start)");
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QString l = QString::fromUtf8(line);
            const QString key = l.section(u'=', 0, 0), value = l.section(u'=', 1);
            if (key == QLatin1String("PACTORA_LDAP_URI"))
                read.uri = value;
            else if (key == QLatin1String("PACTORA_LDAP_BASE"))
                read.base = value;
            else if (key == QLatin1String("PACTORA_LDAP_BIND_DN"))
                read.bindDn = value;
            else if (key == QLatin1String("PACTORA_LDAP_BIND_PASSWORD"))
                read.bindPassword = value;
        }
        return read;
    }();
    return s;
}

} // namespace TestDirectoryServer
