/*
 * Loads and saves LdapPreferences through QSettings, either the per-user store or a named file in
 * the native format. store builds the QSettings object for either case, and read turns its three
 * values into the struct.
 */
#include "core/prefs/LdapPreferences.h"

#include "core/Error.h"

#include <QSettings>
#include <memory>

namespace {

std::unique_ptr<QSettings> store(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("Orvisk"), QStringLiteral("Pactora"));
    return std::make_unique<QSettings>(fileName, QSettings::NativeFormat);
}

LdapPreferences read(QSettings &settings)
{
    // Each value is trimmed, so a key holding only spaces reads as empty, the same as a missing
    // key.
    const auto text = [&](const char *name) {
        return settings.value(QLatin1String(name)).toString().trimmed();
    };
    return {text("LdapURI"), text("LdapBase"), text("LdapBindDN")};
}

} // namespace

LdapPreferences LdapPreferences::load()
{
    return read(*store({}));
}

LdapPreferences LdapPreferences::load(const QString &fileName)
{
    return read(*store(fileName));
}

void LdapPreferences::save(const QString &fileName) const
{
    auto settings = store(fileName);
    const auto write = [&](const char *name, const QString &value) {
        // An empty field removes its key rather than storing an empty string, so the file holds
        // nothing for it.
        if (value.isEmpty())
            settings->remove(QLatin1String(name));
        else
            settings->setValue(QLatin1String(name), value);
    };
    write("LdapURI", uri);
    write("LdapBase", base);
    write("LdapBindDN", bindDn);
    // sync pushes the values out now, so status can report a failed write before this returns.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw PctError(QStringLiteral("Failed to set data for : LdapURI"), ErrorType::os());
}
