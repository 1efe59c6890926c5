#pragma once

#include "core/model/task_record.h"

#include "core/model/first_position_index.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace dravik {

class TaskListJournal;
class TaskCostLedger;

// Told of every change to a task list, before and after, so that models over the list can follow it.
// Positions are list positions; `last` is inclusive.
class TaskListObserver {
public:
    virtual ~TaskListObserver() = default;
    virtual void onTasksAboutToBeInserted(qsizetype first, qsizetype last) = 0;
    virtual void onTasksInserted(qsizetype first, qsizetype last) = 0;
    virtual void onTasksAboutToBeRemoved(qsizetype first, qsizetype last) = 0;
    virtual void onTasksRemoved(qsizetype first, qsizetype last) = 0;
    virtual void onTaskChanged(qsizetype pos) = 0;
    virtual void onListAboutToBeReset() = 0;
    virtual void onListReset() = 0;
};

// The tasks of the open plan in plan-grid row order, owned by value, with an index from task number
// and from row to position so that look-ups do not walk the list.
//
// A task changes only through an Edit() handle. When the handle ends, the list sees whether the task
// number or the row changed and keeps its index true, and its observer hears of the change; so a
// renumbering (insert, delete, paste) can never leave a look-up pointing at the wrong task.
class CTaskList {
public:
    class TaskEdit {
    public:
        TaskEdit(const TaskEdit&) = delete;
        TaskEdit& operator=(const TaskEdit&) = delete;
        TaskEdit(TaskEdit&& other) noexcept;
        ~TaskEdit();

        CTaskRecord* operator->() const { return m_task; }
        CTaskRecord& operator*() const { return *m_task; }

    private:
        friend class CTaskList;
        TaskEdit(CTaskList& list, qsizetype pos);

        CTaskList* m_list;
        qsizetype m_pos;
        CTaskRecord* m_task;
    };

    // While one lives, single changes are not announced; the observer hears of one reset at its end.
    // Loading a plan of thousands of tasks goes through one.
    class ResetScope {
    public:
        explicit ResetScope(CTaskList& list);
        ~ResetScope();
        ResetScope(const ResetScope&) = delete;
        ResetScope& operator=(const ResetScope&) = delete;

    private:
        CTaskList& m_list;
    };

    CTaskList();
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;

    qsizetype count() const { return qsizetype(m_tasks.size()); }
    bool isEmpty() const { return m_tasks.empty(); }
    const CTaskRecord& at(qsizetype pos) const { return m_tasks.at(size_t(pos)); }
    TaskEdit edit(qsizetype pos);
    // Gives a task a new number and row (both keys at once, as a renumbering does).
    void renumber(qsizetype pos, int taskNo, int row);
    // Puts a task at another outline level, told as an edit is. A journal keeps the level alone, so
    // that shifting the sub-tree of a summary over most of a large plan copies none of its tasks.
    void setLevel(qsizetype pos, int level);

    // Gives the tasks from first to last (positions, inclusive) a number and a row `by` higher (lower
    // when negative), as a renumbering does. Neither is a cost input, so the cost ledger keeps nothing
    // of them, and a renumbering of most of a large plan copies no task but under a journal.
    void shiftNumbers(qsizetype first, qsizetype last, int by);

    // A task's links, told as an edit is. They are no cost input, so the cost ledger keeps nothing of
    // them: a renumbering that moves the links of most of a large plan keeps no task's inputs.
    void setPredecessors(qsizetype pos, const TaskPredecessors& preds);
    // The numbers alone of a task's links, its link names kept: a renumbering that moves the links of
    // most of a large plan then touches none of their names.
    void setPredecessorNumbers(qsizetype pos, const std::array<int, TaskPredecessors::kSlots>& numbers);

    // Room for a new row at the row: every task there or lower gets a number and a row one higher, and
    // every link to them follows, in one pass over the tasks and one over their links; no task is
    // copied but under a journal. True when a task moved.
    bool openRowAt(int row);

    // Room for that many tasks, so that filling a large plan moves none of them.
    void reserve(qsizetype count);
    void append(CTaskRecord task);
    void insert(qsizetype pos, CTaskRecord task);
    // The tasks put in at pos in their order, the tasks after it moved once for all of them.
    void insert(qsizetype pos, std::vector<CTaskRecord> tasks);
    void removeAt(qsizetype pos);
    // Takes out the tasks at the positions (ascending, each once), told to the journal, the ledger
    // and the observer as one removeAt after another from the last; the others move once.
    void removeAt(const std::vector<qsizetype>& positions);
    void Clear();

    // First position in list order, -1 when no task has it.
    qsizetype indexOfTaskNo(int taskNo) const;
    qsizetype indexOfRow(int row) const;
    // Every position holding the task number, in list order (a loaded plan has at most one).
    QList<qsizetype> positionsOfTaskNo(int taskNo) const;
    // Last position in list order, -1 when no task has it: asked of every link of a large plan, it
    // makes no list.
    qsizetype lastIndexOfTaskNo(int taskNo) const;

    // What a grid needs to place each task, per position in list order, kept at every change so that a
    // walk over a large plan reads one small array rather than every task and every task's name (a
    // name's text lies elsewhere in memory for each task).
    struct PlacementKey {
        int taskNo = 0;
        bool nameEmpty = true;
        bool nameStartsBlank = false;
    };
    const std::vector<PlacementKey>& placementKeys() const { return m_placementKeys; }

    auto begin() const { return m_tasks.cbegin(); }
    auto end() const { return m_tasks.cend(); }

    void setObserver(TaskListObserver* observer) { m_observer = observer; }
    // Whether a cost ledger (task_cost_ledger.h) lives over the list.
    bool hasCostLedger() const { return m_costLedger != nullptr; }

    // Changes whenever a task may have changed, and no two lists ever share one, so a reader can keep
    // what it derived from the list while the revision stands. 0 while an edit handle lives: its task
    // can change at any moment then.
    quint64 revision() const { return m_openEdits.empty() ? m_revision : 0; }

    // The positions from first to last (inclusive; none when last < first) whose summaries may no
    // longer add up their children: every change to the list since the summaries were last rolled up
    // widens it, so that the roll-up after a command reaches the sub-trees it changed and no others.
    struct PositionSpan {
        qsizetype first = 0;
        qsizetype last = -1;
        bool isEmpty() const { return last < first; }
    };
    PositionSpan unrolledSpan() const;
    // Told by the roll-up once every summary within the span adds up its children.
    void markRolledUp() { m_unrolled = PositionSpan(); }
    // No task of the list has ever had a lower outline level: a task at it starts a tree of its own,
    // so no summary above it reaches below it.
    int lowestLevel() const { return m_lowestLevel; }

private:
    friend class TaskListJournal;
    friend class TaskCostLedger;
    using Keys = std::pair<int, int>; // task number, row

    void endEdit(qsizetype pos);
    void ensureIndex() const;
    void indexAt(qsizetype pos) const;
    bool announcing() const { return m_observer && m_resetDepth == 0; }
    void touch();
    // A change at the positions (with the tasks on either side of it, whose summary it may change).
    void widenUnrolled(qsizetype first, qsizetype last);
    // Positions from `from` on move by `by`, as an insertion or a removal there moves them.
    void shiftUnrolled(qsizetype from, qsizetype by);
    void unrolledRemoved(qsizetype pos);
    void noteLevel(int level) { m_lowestLevel = std::min(m_lowestLevel, level); }

    std::vector<CTaskRecord> m_tasks;
    std::vector<PlacementKey> m_placementKeys; // per position, always current once an edit ends
    mutable std::vector<Keys> m_indexedKeys; // per position, as the index knows them
    mutable FirstPositionIndex m_firstByTaskNo;
    mutable FirstPositionIndex m_firstByRow;
    mutable bool m_taskNumbersUnique = true;
    mutable bool m_stale = false;
    // Positions with a live edit handle: a look-up made while one lives checks their keys first.
    std::vector<qsizetype> m_openEdits;
    TaskListObserver* m_observer = nullptr;
    TaskListJournal* m_journal = nullptr; // keeps what an open step changes
    TaskCostLedger* m_costLedger = nullptr; // keeps the days an open command touched
    int m_resetDepth = 0;
    quint64 m_revision = 0;
    PositionSpan m_unrolled;
    int m_lowestLevel = std::numeric_limits<int>::max();
};

// The program-wide task list of the open plan: filled by the plan loader, changed by the plan editor,
// read by the other views; emptied on every load (and by tests). It belongs to the open project.
extern CTaskList& g_taskList;

} // namespace dravik
