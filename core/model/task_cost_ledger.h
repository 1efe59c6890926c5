#pragma once

#include "core/model/cost_days.h"

#include <QtGlobal>

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dravik {

class CTaskList;
class CTaskRecord;

// While one lives over a task list, the list tells it what every change does to the tasks' cost inputs
// (their days, resources and summary flag): it keeps the first inputs of each task changed through an
// edit handle, the places of the tasks inserted, and the days of the tasks removed with their resources.
// take() then gives the days touched for each resource, so that a command shares out exactly those. A
// task changed and put back as it was touches nothing. One per list: a ledger made while another lives
// over the list reads and drains that one, so a step inside a command shares out what the whole command
// did so far. Its hooks live in task_list.cpp, beside the list's edits.
class TaskCostLedger {
public:
    explicit TaskCostLedger(CTaskList& list);
    ~TaskCostLedger();
    TaskCostLedger(const TaskCostLedger&) = delete;
    TaskCostLedger& operator=(const TaskCostLedger&) = delete;

    // The days touched since the ledger was made or last drained; the ledger is empty afterwards.
    CostDays take();
    // Days touched for every resource (a day's working status changed), kept until the next take().
    void touchForEveryone(const CostDays& days);

private:
    friend class CTaskList;
    void keep(qsizetype pos, const CTaskRecord& task);
    void inserted(qsizetype pos);
    void removing(qsizetype pos, const CTaskRecord& task);
    // The list was emptied: a plan loaded afresh, whose costs are as stored.
    void cleared();

    TaskCostLedger& active() { return m_outer ? *m_outer : *this; }

    CTaskList& m_list;
    TaskCostLedger* m_outer = nullptr; // the ledger that was over the list already
    std::vector<std::pair<qsizetype, CostInputs>> m_kept;
    std::unordered_map<qsizetype, std::size_t> m_keptAt;
    std::vector<qsizetype> m_inserted;
    CostDays m_days; // of removed tasks, and for everyone
};

} // namespace dravik
