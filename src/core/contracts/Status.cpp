/*
 * Names, colours and derives contract statuses. The word and translated-word functions share one
 * clamp that turns any code past 3 into None. Two rules derive a status: GetContractStatus on
 * fractional day numbers against the clock's present, and listContractStatus on milliseconds with
 * the present passed in, whose Review boundary comes from reviewStartsAt.
 */
#include "core/contracts/Status.h"

#include "core/dates/DayNumber.h"
#include "core/platform/Clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// By code; anything outside 0..3 reads as None. Marked for the window's
// translation; the words themselves stay English.
constexpr const char *statusWords[] = {
    QT_TRANSLATE_NOOP("ContractStatus", "Current"),
    QT_TRANSLATE_NOOP("ContractStatus", "Review"),
    QT_TRANSLATE_NOOP("ContractStatus", "Expired"),
    QT_TRANSLATE_NOOP("ContractStatus", "None"),
};

const char *statusWordOf(ContractStatus status)
{
    // ContractStatus is unsigned, so int(status) is never negative and std::min alone keeps the
    // index in 0..3.
    return statusWords[std::min(int(status), 3)];
}

} // namespace

QString contractStatusWord(ContractStatus status)
{
    return QLatin1String(statusWordOf(status));
}

QString translatedStatusWord(ContractStatus status)
{
    // Same context as the QT_TRANSLATE_NOOP marks, so the lookup finds their translations.
    return QCoreApplication::translate("ContractStatus", statusWordOf(status));
}

quint32 contractStatusColor(ContractStatus status)
{
    switch (status) {
    case ContractStatus::Current:
        return 0x003500;
    case ContractStatus::Review:
        return 0xCE0000;
    case ContractStatus::Expired:
        return 0x5E0000;
    case ContractStatus::None:
        break;
    }
    return 0x002D59;
}

ContractStatus contractStatusFromCode(int code)
{
    if (code >= 0 && code <= 2)
        return ContractStatus(code);
    return ContractStatus::None;
}

ContractStatus GetContractStatus(bool reminderEnabled, int reminderDays, double termination,
                                 const Clock &clock)
{
    // Full date-times on both sides: the present is never truncated to the
    // day, so a contract ending today is Expired from just after midnight.
    if (termination < 1.0)
        return ContractStatus::None;
    const double now = DayNumber::fromDateTime(clock.now());
    // Strictly before: a termination equal to the present is not yet Expired here, unlike
    // listContractStatus.
    if (termination < now)
        return ContractStatus::Expired;
    // Days count as whole day numbers: termination 100.5 with 10 days is Review once the present
    // passes 90.5; negative days push the bound past the termination, which the Expired test
    // already covers.
    if (reminderEnabled && termination - double(reminderDays) < now)
        return ContractStatus::Review;
    return ContractStatus::Current;
}

ContractStatus GetContractStatus(bool reminderEnabled, int reminderDays, const QDateTime &termination,
                                 const Clock &clock)
{
    return GetContractStatus(reminderEnabled, reminderDays, DayNumber::fromDateTime(termination), clock);
}

ContractStatus listContractStatus(std::optional<qint64> termination, std::optional<bool> reminderEnabled,
                                  std::optional<qint32> reminderDays, qint64 now)
{
    if (!termination)
        return ContractStatus::None;
    if (*termination <= now)
        return ContractStatus::Expired;
    if (!reminderEnabled || !reminderDays)
        return ContractStatus::Current;
    const std::optional<qint64> review = reviewStartsAt(*termination, *reminderEnabled, *reminderDays);
    // Strictly after: with 7 days, a present equal to termination - 7 * msecsPerDay is still
    // Current.
    if (review && now > *review)
        return ContractStatus::Review;
    return ContractStatus::Current;
}

std::optional<qint64> reviewStartsAt(qint64 termination, bool reminderEnabled, qint32 reminderDays)
{
    // Days of 0 or fewer never come before the expiry.
    if (!reminderEnabled || reminderDays <= 0)
        return std::nullopt;
    // Multiplies in 64 bits, so large day counts do not overflow.
    return termination - qint64(reminderDays) * DayNumber::msecsPerDay;
}
