#include "tasklist/reminder.h"

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/text/wire_time.h"
#include "planstore/task_fields.h"
#include "planstore/task_saved_fields.h"

#include <QLocale>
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

namespace {

// A reminder as a record carries it, to the second; 0 for none.
qint64 secondsOf(const QDateTime& time)
{
    return time.isValid() ? time.toSecsSinceEpoch() : 0;
}

// Whether the server's reminder is another than the one this window read: the one the plan loaded,
// or last wrote or took, where it knows it (the row may show a change of the plan's own since); else
// the row's.
bool setSinceRead(const QDateTime& onServer, const CTaskListItem& row, const CTaskList& list)
{
    for (const CTaskRecord& task : list)
        if (task.m_nReportNo == row.m_nReportNo && task.m_baseFields.known(SavedField::Reminder)) {
            CTaskRecord server;
            server.m_tReminder = onServer;
            SavedFieldValues values;
            readSavedField(server, SavedField::Reminder, values);
            return !values.same(SavedField::Reminder, task.m_baseFields);
        }
    return secondsOf(onServer) != secondsOf(row.m_tReminder);
}

QString reminderText(const QDateTime& time)
{
    return time.isValid() ? QLocale::c().toString(time, QStringLiteral("dd MMM yyyy hh:mm")) : QStringLiteral("none");
}

// Every task of the record takes the reminder; where the plan knows what it read, the server holds
// this one now.
bool putIntoTasks(int reportNo, const QDateTime& reminder, CTaskList& list)
{
    bool changed = false;
    // Each change of the list may rebuild the rows the caller's row lives in: only the report
    // number is read from here on.
    for (qsizetype i = 0; i < list.count(); ++i) {
        if (list.at(i).m_nReportNo != reportNo)
            continue;
        const CTaskList::TaskEdit task = list.edit(i);
        task->m_tReminder = reminder;
        if (task->m_baseFields.known(SavedField::Reminder)) {
            SavedFieldValues now;
            readSavedField(*task, SavedField::Reminder, now);
            task->m_baseFields.copyField(SavedField::Reminder, now);
        }
        changed = true;
    }
    return changed;
}

} // namespace

bool applyReminder(CTaskListItem& row, const QDateTime& reminder, int userRole, bool& changedTasks, CTaskList& list)
{
    changedTasks = false;
    const std::optional<std::int32_t> seconds = WireTime::seconds(reminder);
    if (!seconds) {
        showMessage(ReminderChoice::pastLastDateMessage(), PromptIcon::Information);
        return false;
    }
    CServerCall call;
    const int reportNo = row.m_nReportNo;
    if (reportNo != -1) {
        // Another session may have set it since this window read it: the record as it is now.
        TaskListRecord record;
        int read = 0;
        if (!call.RecordDetails(reportNo, record, read)) {
            showMessage(QStringLiteral("The reminder of task %1 was not set: its record could not be read from the "
                                       "server.")
                            .arg(row.m_strTaskId),
                PromptIcon::Information);
            return false;
        }
        const int slot = reminderSlotOf(userRole);
        const qint32 stored = slot >= 0 ? record.reminderTimes[static_cast<std::size_t>(slot)] : 0;
        const QDateTime onServer = stored > 0 ? QDateTime::fromSecsSinceEpoch(stored) : QDateTime();
        if (secondsOf(onServer) != *seconds && setSinceRead(onServer, row, list)) {
            const QString theirs = onServer.isValid()
                ? QStringLiteral("set its reminder to %1").arg(reminderText(onServer))
                : QStringLiteral("removed its reminder");
            const QString question = QStringLiteral("Since you read task %1, another session %2.\n\nDo you want to "
                                                    "set your reminder, %3, over it?\n\nYes sets yours. No keeps "
                                                    "what the server holds.")
                                         .arg(row.m_strTaskId, theirs, reminderText(reminder));
            // Overwriting someone else's reminder is the answer that loses it, so it is never the default.
            if (prompt().message(QString(), question, PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No)
                != PromptAnswer::Yes) {
                row.m_tReminder = onServer;
                changedTasks = putIntoTasks(reportNo, onServer, list);
                return true;
            }
        }
    }
    int result = 0;
    if (!call.SetReminder(reportNo, *seconds, result))
        return false;
    row.m_tReminder = reminder;
    // A task not yet on the server has no record to share the reminder with.
    if (reportNo == -1)
        return true;
    changedTasks = putIntoTasks(reportNo, reminder, list);
    return true;
}

} // namespace dravik
