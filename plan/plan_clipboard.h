#pragma once

#include "core/model/task_record.h"

#include <QString>

#include <vector>

namespace dravik {

class COpenProject;
class CTaskList;
class CWorkCalendar;

// The plan window's own clipboard of tasks (nothing goes to the system's): Cut takes the selected
// tasks out with their whole sub-trees, Copy takes copies of the selected rows' tasks, and Paste
// inserts new tasks made from them before a row or after the last task, moving the tasks below and
// their links down. An entry with task number 0 is a blank row of the block; it stays an empty row.
class CPlanClipboard {
public:
    static const QString kPasteBeforeFirstRow;
    static const QString kPasteBeforeTask;

    // project is the one whose modified flag a cut or a paste sets.
    explicit CPlanClipboard(COpenProject& project)
        : m_project(&project)
    {
    }

    bool isFilled() const { return m_filled; }
    const std::vector<CTaskRecord>& entries() const { return m_entries; }

    // Rows lo to hi; false when nothing was there to cut (the clipboard then keeps its content).
    bool cut(CTaskList& tasks, const CWorkCalendar& calendar, int lo, int hi);
    void copy(const CTaskList& tasks, int lo, int hi);
    // The current row and the selection's end row decide the target; a selection of several rows
    // asks first. False when nothing was pasted.
    bool paste(CTaskList& tasks, int currentRow, int endRow) const;

private:
    static CTaskRecord pasted(const CTaskRecord& entry, int number, int level);

    COpenProject* m_project;
    std::vector<CTaskRecord> m_entries;
    bool m_filled = false;
};

} // namespace dravik
