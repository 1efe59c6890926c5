/*
 * Converts the task warnings between the server's record and the form the dialog edits, checks
 * their day counts, and reads and writes them through server calls. A failed read gives just
 * nullopt, while a write shows its result to the user. Neither toRecord nor write checks the
 * range, so rangeError has to be asked before writing.
 */
#include "settings/warning_settings.h"

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"

namespace dravik {

const QString WarningSettingsStore::kSet = QStringLiteral("The warning message settings have been set");
const QString WarningSettingsStore::kNoConnection
    = QStringLiteral("Could not established connection with Quorvex Server.\nPlease check help for trouble shooting.");

namespace {

char flag(bool on)
{
    return on ? 'y' : 'n';
}

} // namespace

WarningSettings WarningSettings::fromRecord(const WarningSettingsRecord& record)
{
    WarningSettings s;
    // Only a lower-case 'y' means on; any other character reads as off. The record's day count is
    // then ignored and the default of 1 stays.
    s.beforeEnd = record.warnBeforeEnd == 'y';
    if (s.beforeEnd)
        s.daysBeforeEnd = record.daysBeforeEnd;
    s.inactive = record.warnInactive == 'y';
    if (s.inactive)
        s.inactiveDays = record.inactiveDays;
    s.notComplete = record.warnNotComplete == 'y';
    return s;
}

WarningSettingsRecord WarningSettings::toRecord() const
{
    WarningSettingsRecord r;
    r.warnBeforeEnd = flag(beforeEnd);
    // A count left over from a switched-off warning is not sent: off with 30 days travels as 'n'
    // and 1.
    r.daysBeforeEnd = beforeEnd ? daysBeforeEnd : 1;
    r.warnInactive = flag(inactive);
    r.inactiveDays = inactive ? inactiveDays : 1;
    r.warnNotComplete = flag(notComplete);
    return r;
}

std::optional<QString> WarningSettings::rangeError() const
{
    auto outside = [](int days, int max) { return days < 1 || days > max; };
    auto message = [](int max) { return QStringLiteral("Please enter an integer between 1 and %1.").arg(max); };
    // The limits themselves are allowed: 999999 passes, 0 and 1000000 do not. With both counts
    // wrong only the first is reported, and the caller's choice of focus relies on this order.
    if (beforeEnd && outside(daysBeforeEnd, kMaxDaysBeforeEnd))
        return message(kMaxDaysBeforeEnd);
    if (inactive && outside(inactiveDays, kMaxInactiveDays))
        return message(kMaxInactiveDays);
    return std::nullopt;
}

std::optional<WarningSettings> WarningSettingsStore::read()
{
    WarningSettingsRecord record;
    int result = 0;
    CServerCall call;
    call.m_bQuiet = true;
    if (!call.GetWarningStruct(record, result))
        return std::nullopt;
    return WarningSettings::fromRecord(record);
}

WarningSettingsStore::Outcome WarningSettingsStore::write(const WarningSettings& settings)
{
    int result = 0;
    const bool ok = CServerCall().SetWarningStruct(settings.toRecord(), result);
    if (ok) {
        showMessage(kSet, PromptIcon::Information);
        return Outcome::Set;
    }
    // result stays 0 when no client object could be had; that has been reported already.
    if (result == 0)
        return Outcome::Refused;
    if (CServerError::isNoConnection(result)) {
        showMessage(kNoConnection, PromptIcon::Information);
        return Outcome::NoConnection;
    }
    showMessage(QStringLiteral("The warning message settings could not be set the server returned %1").arg(result),
        PromptIcon::Information);
    return Outcome::Refused;
}

} // namespace dravik
