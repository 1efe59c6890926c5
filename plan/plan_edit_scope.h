#pragma once

#include <QtGlobal>

namespace dravik {

class CTaskList;
class CWorkCalendar;

// Every command that changes tasks of the plan runs inside one, opened by the command runner alone
// (plan_command_runner.h). When the command ends, whatever it did to whichever tasks (a sheet
// confirmed, a row deleted, a resource's cost spread over other tasks), every summary takes its
// children's span, duration and cost; so no command can leave a summary showing, or saving,
// anything but what its children add up to.
class CPlanEditScope {
public:
    ~CPlanEditScope();
    CPlanEditScope(const CPlanEditScope&) = delete;
    CPlanEditScope& operator=(const CPlanEditScope&) = delete;

private:
    friend class CPlanCommandRunner;
    CPlanEditScope(CTaskList& tasks, const CWorkCalendar& calendar);

    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    quint64 m_revisionAtStart;
};

} // namespace dravik
