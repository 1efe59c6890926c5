#pragma once

#include "core/model/task_list.h"
#include "tasklist/task_list_item.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace dravik {

// What the Reminder dialog holds: whether the reminder is on, a day and a whole hour from 1 to 24.
// Hour 24 is midnight at the end of the day, so every hour of a day can be chosen, midnight included.
struct ReminderChoice {
    static constexpr int kFirstHour = 1;
    static constexpr int kLastHour = 24;
    static const QString kBeforeNowMessage; // "Reminder cannot be set before current time"

    bool on = false;
    QDate date;
    int hour = kFirstHour;

    // The dialog's opening state: the task's reminder when it has one, else off, today and the
    // next whole hour.
    static ReminderChoice initial(const QDateTime& reminder, const QDateTime& now);

    // The time chosen (on the hour); null when the reminder is off.
    QDateTime time() const;
    // Whether OK may close the dialog: an off reminder always, an on one unless it lies before now.
    bool acceptable(const QDateTime& now) const;
    // Whether the server can store the reminder: an off one always, an on one up to the last date a
    // record can carry.
    bool storable() const;
    // What the dialog says of a reminder it cannot store.
    static QString pastLastDateMessage();
};

// Sends a row's new reminder (null: none) to the server and, once the server took it, puts it into
// the row and into every task of the list with the row's report number. The task's record is read
// again first: when another session set its reminder since this window read it, the user is asked
// whether to set theirs over it (No, the default, takes the server's into the row and the list
// instead). False when the server refused (it has said why), the record could not be read, or the
// time cannot be carried; then nothing changed. userRole picks the user's reminder in the record.
// changedTasks tells whether the list changed; a view over the list may have rebuilt its rows by
// then, so row is not touched after the list.
bool applyReminder(CTaskListItem& row, const QDateTime& reminder, int userRole, bool& changedTasks, CTaskList& list);

} // namespace dravik
