#pragma once

#include "plan/plan_edit_scope.h"

#include <utility>

namespace dravik {

class CTaskList;
class CWorkCalendar;

// The one way a command changes the plan: it runs inside the edit scope, which nothing else may
// open, so whatever the command did, the days it touched are priced with the runner's rates and
// every summary adds up its children when it ends.
class CPlanCommandRunner {
public:
    CPlanCommandRunner(CTaskList& tasks, const CWorkCalendar& calendar, CommandRates rates = {})
        : m_tasks(tasks)
        , m_calendar(calendar)
        , m_rates(std::move(rates))
    {
    }

    template <class Command> decltype(auto) run(Command&& command) const
    {
        const CPlanEditScope scope(m_tasks, m_calendar, m_rates);
        return std::forward<Command>(command)();
    }

private:
    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    CommandRates m_rates;
};

} // namespace dravik
