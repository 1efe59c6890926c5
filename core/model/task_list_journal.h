#pragma once

#include "core/model/task_record.h"

#include <QtGlobal>

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dravik {

class CTaskList;

// While one lives over a task list, the list keeps the first form of every task changed through an edit
// handle and the places of the tasks inserted, so that a step found wrong at its end (a date no record
// can carry, a schedule the calendar cannot work out) is taken back whole and the plan stays as it was.
// Only the tasks a step touches are kept, so a step that moves ten tasks of a large plan copies ten.
// One journal per list at a time; a task removed under it leaves nothing to take back. Its body lives in
// task_list.cpp, beside the list whose edits it hooks into.
class TaskListJournal {
public:
    explicit TaskListJournal(CTaskList& list);
    ~TaskListJournal();
    TaskListJournal(const TaskListJournal&) = delete;
    TaskListJournal& operator=(const TaskListJournal&) = delete;

    // Positions of the tasks changed through an edit handle or inserted so far, in the order they
    // were first touched; a task only put at another level (CTaskList::setLevel) has none of its
    // dates changed and is not among them.
    std::vector<qsizetype> touched() const;
    // Every kept task back as it was and every inserted one removed; the journal is empty afterwards.
    void rollBack();

private:
    friend class CTaskList;
    void keep(qsizetype pos, const CTaskRecord& task);
    void keepLevel(qsizetype pos, int level);
    void inserted(qsizetype pos);
    void removed(qsizetype pos);

    CTaskList& m_list;
    std::vector<std::pair<qsizetype, CTaskRecord>> m_kept;
    std::unordered_map<qsizetype, std::size_t> m_keptAt; // position to its entry in m_kept
    // Levels of tasks whose level changed before anything else of them: a task's first entry holds
    // its first level, and entries are taken back last first, after the kept tasks.
    std::vector<std::pair<qsizetype, int>> m_levels;
    std::vector<qsizetype> m_inserted;
    bool m_whole = true;
};

} // namespace dravik
