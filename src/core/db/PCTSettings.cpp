/*
 * Holds the one row of tblSettings in a TPCTSettings. Load reads every column into the fields,
 * Save writes them all back, and SaveVersion writes only the version. historyValues and takeField
 * work on the same fields minus the version, under the names the history uses, so a single edited
 * field can be taken over from another copy. Versions are rounded to two decimals on load and
 * compared in that form.
 */
#include "core/db/PCTSettings.h"

#include "core/Error.h"
#include "core/db/Query.h"

#include <QLocale>
#include <cmath>

// An exactly representable half rounds to even: 0.125 becomes 12.5, then 12, then 0.12. A stored
// 1.3000000001 comes back as 1.3.
double roundVersion(double version)
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return std::nearbyint(version * 100.0) / 100.0;
}

// Gives the fewest digits that read back to the same double, and QString::number ignores the
// locale: 1.9 gives "1.9" and 2.0 gives "2".
QString versionText(double version)
{
    return QString::number(version, 'g', QLocale::FloatingPointShortest);
}

// Only the first row is read; any further rows are ignored.
void TPCTSettings::Load(Connection &connection)
{
    Query query(connection);
    query.setSql(QStringLiteral("SELECT * FROM tblSettings"));
    query.open();
    query.first();
    // An empty table reads as Nulls: version 0 and empty defaults.
    auto f = [&](const char *name) {
        const QString n = QString::fromLatin1(name);
        if (query.eof()) {
            if (!query.hasField(n))
                throw PctError(QStringLiteral("Field '%1' not found").arg(n), ErrorType::database());
            return Field(QVariant());
        }
        return query.field(n);
    };
    // Rounded here so that every later comparison sees a two-decimal version.
    DBVersion = roundVersion(f("DBVersion").asFloat());
    DefContractLifeDays = f("DefContractLifeDays").asInteger();
    DefReminderState = f("DefReminderState").asBoolean();
    DefReminderTimeDays = f("DefReminderTimeDays").asInteger();
    DefAdminName = f("DefAdminName").asString();
    DefAdminEmail = f("DefAdminEmail").asString();
    DefAdminPhone = f("DefAdminPhone").asString();
    DefAdminFAX = f("DefAdminFAX").asString();
    DefAdminAddress = f("DefAdminAddress").asString();
    EmailReminderSubject = f("EmailReminderSubject").asString();
    EmailReminderTemplate = f("EmailReminderTemplate").asString();
}

// The field is set before the statement runs, and the version is stored as given, not rounded.
void TPCTSettings::SaveVersion(Connection &connection, double version)
{
    DBVersion = version;
    Query query(connection);
    query.setSql(QStringLiteral("UPDATE tblSettings SET DBVersion = :DBVersion;"));
    query.setParam(QStringLiteral("DBVersion"), version);
    query.execSql();
}

// Numbers go as decimal text and the flag as "true" or "false", so every value the history gets is
// a string.
FieldValues TPCTSettings::historyValues() const
{
    return {{QStringLiteral("DefContractLifeDays"), QString::number(DefContractLifeDays)},
            {QStringLiteral("DefReminderState"),
             DefReminderState ? QStringLiteral("true") : QStringLiteral("false")},
            {QStringLiteral("DefReminderTimeDays"), QString::number(DefReminderTimeDays)},
            {QStringLiteral("DefAdminName"), DefAdminName},
            {QStringLiteral("DefAdminEmail"), DefAdminEmail},
            {QStringLiteral("DefAdminPhone"), DefAdminPhone},
            {QStringLiteral("DefAdminFAX"), DefAdminFAX},
            {QStringLiteral("DefAdminAddress"), DefAdminAddress},
            {QStringLiteral("EmailReminderSubject"), EmailReminderSubject},
            {QStringLiteral("EmailReminderTemplate"), EmailReminderTemplate}};
}

// Text fields are found through a table of member pointers, the other three by name. An unknown
// name, DBVersion included, changes nothing.
void TPCTSettings::takeField(const TPCTSettings &other, const QString &field)
{
    using Text = QString TPCTSettings::*;
    static const std::pair<const char *, Text> texts[] = {
        {"DefAdminName", &TPCTSettings::DefAdminName},
        {"DefAdminEmail", &TPCTSettings::DefAdminEmail},
        {"DefAdminPhone", &TPCTSettings::DefAdminPhone},
        {"DefAdminFAX", &TPCTSettings::DefAdminFAX},
        {"DefAdminAddress", &TPCTSettings::DefAdminAddress},
        {"EmailReminderSubject", &TPCTSettings::EmailReminderSubject},
        {"EmailReminderTemplate", &TPCTSettings::EmailReminderTemplate}};
    for (const auto &[name, member] : texts)
        if (field == QLatin1String(name))
            this->*member = other.*member;
    if (field == QLatin1String("DefContractLifeDays"))
        DefContractLifeDays = other.DefContractLifeDays;
    else if (field == QLatin1String("DefReminderState"))
        DefReminderState = other.DefReminderState;
    else if (field == QLatin1String("DefReminderTimeDays"))
        DefReminderTimeDays = other.DefReminderTimeDays;
}

// The UPDATE has no WHERE, so it sets every row tblSettings holds, version included.
void TPCTSettings::Save(Connection &connection)
{
    Query query(connection);
    query.setSql(QStringLiteral(
        "UPDATE tblSettings SET DBVersion = :DBVersion,DefContractLifeDays = :DefContractLifeDays,"
        "DefReminderState = :DefReminderState,DefReminderTimeDays = :DefReminderTimeDays,"
        "DefAdminName = :DefAdminName,DefAdminEmail = :DefAdminEmail,DefAdminPhone = :DefAdminPhone,"
        "DefAdminFAX = :DefAdminFAX,DefAdminAddress = :DefAdminAddress,"
        "EmailReminderSubject = :EmailReminderSubject,EmailReminderTemplate = :EmailReminderTemplate;"));
    query.setParam(QStringLiteral("DBVersion"), DBVersion);
    query.setParam(QStringLiteral("DefContractLifeDays"), DefContractLifeDays);
    query.setParam(QStringLiteral("DefReminderState"), DefReminderState);
    query.setParam(QStringLiteral("DefReminderTimeDays"), DefReminderTimeDays);
    query.setParam(QStringLiteral("DefAdminName"), DefAdminName);
    query.setParam(QStringLiteral("DefAdminEmail"), DefAdminEmail);
    query.setParam(QStringLiteral("DefAdminPhone"), DefAdminPhone);
    query.setParam(QStringLiteral("DefAdminFAX"), DefAdminFAX);
    query.setParam(QStringLiteral("DefAdminAddress"), DefAdminAddress);
    query.setParam(QStringLiteral("EmailReminderSubject"), EmailReminderSubject);
    query.setParam(QStringLiteral("EmailReminderTemplate"), EmailReminderTemplate);
    query.execSql();
}
