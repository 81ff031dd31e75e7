#pragma once

#include "core/Error.h"
#include "core/access/Sid.h"

#include <QStringList>

// An account as a look-up names it.
struct AccountName
{
    QString name;
    QString domain;
};

// Outcome of one account look-up: error 0 on success, otherwise the platform's
// error number and its text, which end up in the message the user sees.
struct LookupStatus
{
    static constexpr int NoMappingError = 1332;
    static constexpr int InsufficientBufferError = 122;

    int error = 0;
    QString text;

    bool ok() const { return error == 0; }
    static LookupStatus success() { return {}; }
    static LookupStatus failure(int error, QString text) { return {error, std::move(text)}; }
    static LookupStatus noMapping()
    {
        return {NoMappingError,
                QStringLiteral("No mapping between account names and security IDs was done.")};
    }
};

// Who runs Pactora, and the account look-ups behind the access-control list.
// Implementations provide the process's SIDs and the two raw look-ups; the
// message texts and the account-string rules are common to all of them.
class Identity
{
public:
    // Look-ups hand names back through fixed buffers of this many characters,
    // the terminating null included; a longer name does not fit.
    static constexpr int AccountBufferChars = 1024;

    virtual ~Identity() = default;

    // The process's group SIDs (with enabledOnly, only the enabled ones), then the
    // user's SID as the last entry. Raises on failure.
    virtual QStringList GetProcessSIDs(bool enabledOnly) const = 0;

    // The SID text of the user running the process. Raises on failure.
    virtual QString CurrentUserSID() const
    {
        const QStringList sids = GetProcessSIDs(true);
        if (sids.isEmpty()) // the user always comes last, so an empty list is a broken token
            throw PctError(QStringLiteral("GetProcessSIDs : GetTokenInformation Error : no user SID"),
                           ErrorType::os());
        return sids.last();
    }

    // SID → account; noMapping() when no account has that SID. `sid` is valid.
    virtual LookupStatus lookupSid(const Sid &sid, AccountName &account) const = 0;

    // "domain\name" or a bare name → SID; noMapping() when nothing matches.
    virtual LookupStatus lookupName(const QString &accountString, Sid &sid) const = 0;

    // The account behind a SID; raises "LookupAccountSid Failed : Error(n) :<text>".
    AccountName LookupSIDAccount(const Sid &sid) const
    {
        AccountName account;
        LookupStatus status = sid.isValid() ? lookupSid(sid, account) : invalidSid();
        if (status.ok() &&
            (account.name.size() >= AccountBufferChars || account.domain.size() >= AccountBufferChars))
            status = insufficientBuffer();
        if (!status.ok())
            throw PctError(failureText(QStringLiteral("LookupAccountSid"), status), ErrorType::os());
        return account;
    }

    // User name and domain for the Domain and User Name columns. A text that is not
    // a SID raises the conversion error; a SID without an account comes back as the
    // (trimmed) text itself with an empty domain.
    AccountName DescribeSID(const QString &sidText) const
    {
        const QString trimmed = trimControls(sidText);
        const Sid sid = StringToSID(trimmed);
        AccountName result;
        try {
            result = LookupSIDAccount(sid);
        } catch (const PctError &) {
            result = {trimmed, QString()};
        }
        return {trimControls(result.name), trimControls(result.domain)};
    }

    // A picked account → SID text. A name that already holds a backslash is used
    // as it is; otherwise a non-blank domain is put in front of it.
    QString AccountToSIDString(const QString &account, const QString &domain) const
    {
        QString accountString = account;
        if (!account.contains(QLatin1Char('\\')) && !trimControls(domain).isEmpty())
            accountString = domain + QLatin1Char('\\') + account;

        Sid sid;
        const LookupStatus status = lookupName(accountString, sid);
        if (status.error == LookupStatus::NoMappingError)
            throw PctError(QStringLiteral("LookupAccountName Failed : Error(%1) : Can't resolve SID")
                               .arg(LookupStatus::NoMappingError),
                           ErrorType::os());
        if (!status.ok())
            throw PctError(failureText(QStringLiteral("LookupAccountName"), status), ErrorType::os());
        return SIDToString(sid);
    }

private:
    static QString failureText(const QString &call, const LookupStatus &status)
    {
        // No blank between ") :" and the system's text: that is how the message reads.
        return QStringLiteral("%1 Failed : Error(%2) :%3")
            .arg(call, QString::number(status.error), status.text);
    }
    static LookupStatus insufficientBuffer()
    {
        return LookupStatus::failure(LookupStatus::InsufficientBufferError,
                                     QStringLiteral("The data area passed to a system call is too small."));
    }
    static LookupStatus invalidSid()
    {
        return LookupStatus::failure(1337, QStringLiteral("The security ID structure is invalid."));
    }
};
