#pragma once

#include "core/task_record.h"

#include <QHash>
#include <QList>

#include <utility>
#include <vector>

namespace dravik {

// The tasks of the open plan in plan-grid row order, owned by value, with an index from task number
// and from row to position so that look-ups do not walk the list.
//
// Edit() hands out a changeable task; the positions it handed out are checked on the next look-up and
// the index is rebuilt only when a task number or row actually changed. References from Edit() and
// At() stay valid until the list itself changes (append, insert, remove, clear).
class CTaskList {
public:
    qsizetype Count() const { return qsizetype(m_tasks.size()); }
    bool IsEmpty() const { return m_tasks.empty(); }
    const CTaskRecord& At(qsizetype pos) const { return m_tasks.at(size_t(pos)); }
    CTaskRecord& Edit(qsizetype pos);

    void Append(CTaskRecord task);
    void Insert(qsizetype pos, CTaskRecord task);
    void RemoveAt(qsizetype pos);
    void Clear();

    // First position in list order, -1 when no task has it.
    qsizetype IndexOfTaskNo(int taskNo) const;
    qsizetype IndexOfRow(int row) const;
    // Every position holding the task number, in list order (a loaded plan has at most one).
    QList<qsizetype> PositionsOfTaskNo(int taskNo) const;

    auto begin() const { return m_tasks.cbegin(); }
    auto end() const { return m_tasks.cend(); }

private:
    using Keys = std::pair<int, int>; // task number, row

    void EnsureIndex() const;
    void IndexAt(qsizetype pos) const;

    std::vector<CTaskRecord> m_tasks;
    mutable std::vector<Keys> m_indexedKeys; // per position, as the index knows them
    mutable QHash<int, qsizetype> m_firstByTaskNo;
    mutable QHash<int, qsizetype> m_firstByRow;
    mutable bool m_taskNumbersUnique = true;
    mutable bool m_stale = false;
    mutable std::vector<qsizetype> m_edited;
};

// The program-wide task list of the open plan: filled by the plan loader, changed by the plan editor,
// read by the other views; emptied on every load (and by tests).
extern CTaskList g_taskList;

} // namespace dravik
