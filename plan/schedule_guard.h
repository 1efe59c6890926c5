#pragma once

#include "core/model/task_list_journal.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace dravik {

class CTaskList;
class CWorkCalendar;

// Around one edit of the plan (a date or a duration typed, a sheet confirmed, a calendar change): it
// keeps what the edit changes, and at its end takes the whole edit back when a task it touched would
// hold a date no record can carry or the calendar could not work out a date the edit asked for. The
// plan then stays as it was, and the user is told which task and which date.
class ScheduleGuard {
public:
    explicit ScheduleGuard(CTaskList& tasks);

    // What refuses the edit, empty when it may stand. unscheduled is the task whose dates the calendar
    // could not work out, if any.
    QString refusal(std::optional<qsizetype> unscheduled) const;
    // True when the edit may stand; otherwise it is taken back whole and the refusal shown.
    bool holds(std::optional<qsizetype> unscheduled);

    // What would refuse dating the plan by calendar, empty when the plan can take it: the plan is
    // dated by it and put back as it was, whatever the answer, so that a calendar is stored only once
    // the plan can follow it.
    static QString calendarRefusal(CTaskList& tasks, const CWorkCalendar& calendar);

private:
    CTaskList& m_tasks;
    TaskListJournal m_journal;
};

} // namespace dravik
