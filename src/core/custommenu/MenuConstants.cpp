/*
 * Gathers the host name, the login name and one IPv4 address with its interface's hardware
 * address, and substitutes them for the four %Name% constants in menu text. current() takes a
 * fresh snapshot, expand() rewrites one string from a snapshot, and systemMenuExpansion() joins
 * the two so that every expansion reads the values again. A value that cannot be read stays empty,
 * so its constant expands to nothing.
 */
#include "core/custommenu/MenuConstants.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString loginName()
{
    // The password database comes first; USER is only the fallback when the real user id has no
    // entry.
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

void readInterfaces(MenuConstants &values)
{
    ifaddrs *list = nullptr;
    // When the list cannot be read, both addresses stay empty.
    if (getifaddrs(&list) != 0)
        return;
    QByteArray interfaceName;
    // First pass: the first IPv4 address of an interface that is up and not loopback wins, and
    // that interface's name is kept for the second pass.
    for (const ifaddrs *a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *in = reinterpret_cast<const sockaddr_in *>(a->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            continue;
        values.ipAddress = QString::fromLatin1(text);
        interfaceName = a->ifa_name;
        break;
    }
    // Second pass: the link-layer record with the same interface name gives the hardware address;
    // it does not run when the first pass found nothing.
    for (const ifaddrs *a = list; a && !interfaceName.isEmpty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || interfaceName != a->ifa_name)
            continue;
        const auto *ll = reinterpret_cast<const sockaddr_ll *>(a->ifa_addr);
        QStringList bytes;
        // At most 8 bytes, each as two upper-case hex digits, so a six-byte address becomes
        // "00:1A:2B:3C:4D:5E".
        for (int i = 0; i < ll->sll_halen && i < 8; ++i)
            bytes << QStringLiteral("%1").arg(uint(ll->sll_addr[i]), 2, 16, QLatin1Char('0')).toUpper();
        values.macAddress = bytes.join(QLatin1Char(':'));
        break;
    }
    freeifaddrs(list);
}

} // namespace

MenuConstants MenuConstants::current()
{
    MenuConstants values;
    values.computerName = QSysInfo::machineHostName();
    values.userName = loginName();
    readInterfaces(values);
    return values;
}

QString MenuConstants::expand(const QString &text) const
{
    static const QRegularExpression constant(QStringLiteral("%(ComputerName|UserName|IPAddress|MACAddress)%"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Text without a percent sign cannot hold a constant and is returned unchanged.
    if (!text.contains(QLatin1Char('%')))
        return text;
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = constant.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Text between matches is copied as is, and an unknown name such as %Foo% never matches,
        // so it survives; with userName "build", "%userName%-%Foo%" gives "build-%Foo%".
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1).toLower();
        if (name == QLatin1String("computername"))
            out += computerName;
        else if (name == QLatin1String("username"))
            out += userName;
        else if (name == QLatin1String("ipaddress"))
            out += ipAddress;
        else
            out += macAddress;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

MenuExpansion systemMenuExpansion()
{
    return [](const QString &text) { return MenuConstants::current().expand(text); };
}
