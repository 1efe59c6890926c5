#include "tasklist/reminder.h"

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/text/wire_time.h"

#include <QTime>

#include <cstdint>
#include <optional>

namespace dravik {

const QString ReminderChoice::kBeforeNowMessage = QStringLiteral("Reminder cannot be set before current time");

ReminderChoice ReminderChoice::initial(const QDateTime& reminder, const QDateTime& now)
{
    ReminderChoice choice;
    if (reminder.isValid()) {
        choice.on = true;
        const int hour = reminder.time().hour();
        // Midnight is hour 24 of the day before.
        choice.date = hour == 0 ? reminder.date().addDays(-1) : reminder.date();
        choice.hour = hour == 0 ? kLastHour : hour;
    } else {
        choice.date = now.date();
        choice.hour = now.time().hour() + 1;
    }
    return choice;
}

QDateTime ReminderChoice::time() const
{
    if (!on || !date.isValid() || hour < kFirstHour || hour > kLastHour)
        return QDateTime();
    // Day arithmetic on the date, so a change of summer time can't move the day.
    return QDateTime(date.addDays(hour / 24), QTime(hour % 24, 0));
}

bool ReminderChoice::acceptable(const QDateTime& now) const
{
    if (!on)
        return true;
    const QDateTime at = time();
    return at.isValid() && at >= now;
}

bool ReminderChoice::storable() const
{
    return !on || WireTime::fits(time());
}

QString ReminderChoice::pastLastDateMessage()
{
    return QStringLiteral("Reminder cannot be set after %1, the last date the server can store")
        .arg(WireTime::lastDateText());
}

bool applyReminder(CTaskListItem& row, const QDateTime& reminder, bool& changedTasks, CTaskList& list)
{
    changedTasks = false;
    const std::optional<std::int32_t> seconds = WireTime::seconds(reminder);
    if (!seconds) {
        showMessage(ReminderChoice::pastLastDateMessage(), PromptIcon::Information);
        return false;
    }
    int result = 0;
    CServerCall call;
    if (!call.SetReminder(row.m_nReportNo, *seconds, result))
        return false;
    row.m_tReminder = reminder;
    // A task not yet on the server has no record to share the reminder with.
    const int reportNo = row.m_nReportNo;
    if (reportNo == -1)
        return true;
    // Each change of the list may rebuild the rows the caller's row lives in: only the report
    // number is read from here on.
    for (qsizetype i = 0; i < list.count(); ++i) {
        if (list.at(i).m_nReportNo != reportNo)
            continue;
        list.edit(i)->m_tReminder = reminder;
        changedTasks = true;
    }
    return true;
}

} // namespace dravik
