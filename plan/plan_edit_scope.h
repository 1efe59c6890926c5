#pragma once

#include "core/model/task_cost_ledger.h"
#include "core/text/resource_text.h"

#include <QList>
#include <QtGlobal>

#include <functional>

namespace dravik {

class CTaskList;
class CWorkCalendar;

// The rates a command prices with, when it has them (the plan window's, read from the server); none
// leaves the pricing to the command itself.
using CommandRates = std::function<const QList<ResourceRateRecord>*()>;

// Every command that changes tasks of the plan runs inside one, opened by the command runner alone
// (plan_command_runner.h). While it lives, the plan's list tells its cost ledger the days each change
// touches (a task moved, removed, inserted, given other resources, made a summary or a plain task).
// When the command ends, whatever it did to whichever tasks, the tasks of each resource whose span
// meets a day touched are priced by the cost rule, with the command's rates, and every summary over a
// task changed since the summaries last added up takes its children's span, duration and cost; so no
// command can leave a task priced on days that changed under it, or a summary showing, or saving,
// anything but what its children add up to.
class CPlanEditScope {
public:
    ~CPlanEditScope();
    CPlanEditScope(const CPlanEditScope&) = delete;
    CPlanEditScope& operator=(const CPlanEditScope&) = delete;

private:
    friend class CPlanCommandRunner;
    CPlanEditScope(CTaskList& tasks, const CWorkCalendar& calendar, const CommandRates& rates);

    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    const CommandRates& m_rates;
    quint64 m_revisionAtStart;
    TaskCostLedger m_ledger;
};

} // namespace dravik
