#pragma once

#include <QList>
#include <QString>

// What the program says about itself: its version and where its maker is.
namespace AppInfo {

// The build's version as four numbers "major.minor.release.build"; "0.0.0.0"
// when the build gave none or gave something else.
QString AppVersion();
// The same from any version text; missing or malformed numbers make it 0.0.0.0.
QString normalizedVersion(const QString &text);

inline QString productName()
{
    return QStringLiteral("Pactora");
}
inline QString makerName()
{
    return QStringLiteral("Orvisk");
}
inline QString tagLine()
{
    return QStringLiteral("Contract Lifecycle Management");
}

// The maker's pages and the support mailbox: the only place they are written.
namespace Web {
inline QString PactoraHome()
{
    return QStringLiteral("https://www.orvisk.example/pactora/");
}
inline QString OrviskHome()
{
    return QStringLiteral("https://www.orvisk.example/");
}
inline QString Downloads()
{
    return QStringLiteral("https://www.orvisk.example/pactora/downloads/");
}
inline QString Feedback()
{
    return QStringLiteral("https://www.orvisk.example/feedback/");
}
inline QString Sales()
{
    return QStringLiteral("https://www.orvisk.example/sales/");
}
inline QString Support()
{
    return QStringLiteral("https://www.orvisk.example/support/");
}

// The "Online" entries in menu order: caption and address.
struct Page
{
    QString caption;
    QString url;
};
inline QList<Page> pages()
{
    return {{QStringLiteral("Pactora Home"), PactoraHome()},
            {QStringLiteral("Orvisk Home"), OrviskHome()},
            {QStringLiteral("Downloads"), Downloads()},
            {QStringLiteral("Feedback"), Feedback()},
            {QStringLiteral("Sales"), Sales()},
            {QStringLiteral("Support"), Support()}};
}
} // namespace Web

inline QString SupportMailbox()
{
    return QStringLiteral("support@orvisk.example");
}

} // namespace AppInfo
