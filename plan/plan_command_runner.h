#pragma once

#include "plan/plan_edit_scope.h"

#include <utility>

namespace dravik {

class CTaskList;
class CWorkCalendar;

// The one way a command changes the plan: it runs inside the edit scope, which nothing else may
// open, so whatever the command did, every summary adds up its children when it ends.
class CPlanCommandRunner {
public:
    CPlanCommandRunner(CTaskList& tasks, const CWorkCalendar& calendar)
        : m_tasks(tasks)
        , m_calendar(calendar)
    {
    }

    template <class Command> decltype(auto) run(Command&& command) const
    {
        const CPlanEditScope scope(m_tasks, m_calendar);
        return std::forward<Command>(command)();
    }

private:
    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
};

} // namespace dravik
