/*
 * Carries blocks of tasks through a clipboard of records, in which task number 0 stands for a
 * blank row. cut and copy replace the held block, and cut also removes the tasks from the plan,
 * sub-trees included. paste makes new tasks from the entries, after moving the tasks from the
 * target row down, and the links to them, out of the way; the block stays held for another paste.
 * cut and paste mark the project as modified when they succeed, so m_project must be set before
 * either does its work.
 */
#include "plan/plan_clipboard.h"

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "plan/plan_rows.h"
#include "planstore/task_fields.h"

#include <QSet>

#include <algorithm>

namespace dravik {

const QString CPlanClipboard::kPasteBeforeFirstRow
    = QStringLiteral("The tasks will be pasted from before the first row,\nDo you want to Continue?");
const QString CPlanClipboard::kPasteBeforeTask
    = QStringLiteral("The tasks will be pasted from before task number %1,\nDo you want to Continue?");

bool CPlanClipboard::cut(CTaskList& tasks, const CWorkCalendar& calendar, int lo, int hi)
{
    if (tasks.isEmpty())
        return false;
    // Empty rows are taken only up to this number; rows below the last task add nothing to the
    // block.
    const int last = tasks.at(tasks.count() - 1).m_nTaskNo;
    QSet<qsizetype> collected;
    std::vector<int> selectedRows; // rows of the selected tasks, each removed with its sub-tree
    std::vector<int> emptyRows;
    for (int row = lo; row <= hi; ++row) {
        const qsizetype pos = tasks.indexOfRow(row);
        if (pos < 0) {
            if (row <= last)
                emptyRows.push_back(row);
            continue;
        }
        // A task already collected under a selected parent is not listed again, since it is
        // removed with that parent.
        if (!collected.contains(pos)) {
            collected.insert(pos);
            selectedRows.push_back(row);
        }
        const CTaskRecord& top = tasks.at(pos);
        for (qsizetype p = pos + 1; p < tasks.count(); ++p) {
            const CTaskRecord& t = tasks.at(p);
            // The sub-tree ends at the first task that is not deeper. With levels 1, 2, 3, 2, 1,
            // cutting the first task collects the three after it, even those beyond hi.
            if (t.m_nLevel <= top.m_nLevel || t.m_nTaskNo <= top.m_nTaskNo)
                break;
            collected.insert(p);
        }
    }
    // With nothing to cut, the clipboard keeps the block it held.
    if (collected.isEmpty() && emptyRows.empty())
        return false;

    // The tasks and the empty rows, merged by row.
    std::vector<CTaskRecord> entries;
    std::vector<qsizetype> positions(collected.begin(), collected.end());
    std::sort(positions.begin(), positions.end(),
        [&](qsizetype a, qsizetype b) { return tasks.at(a).m_nTaskNo < tasks.at(b).m_nTaskNo; });
    size_t e = 0;
    for (qsizetype p : positions) {
        // Blanks go in before the first task on a later row: tasks on rows 3 and 5 with row 4
        // empty give task, blank, task.
        while (e < emptyRows.size() && emptyRows[e] < tasks.at(p).m_nRow) {
            entries.emplace_back();
            ++e;
        }
        entries.push_back(tasks.at(p));
    }
    for (; e < emptyRows.size(); ++e)
        entries.emplace_back();
    // The records are copied before removeTasks runs, because the positions hold only while the
    // list is unchanged.
    m_entries = std::move(entries);
    m_filled = true;

    {
        const CTaskList::ResetScope reload(tasks);
        CPlanRows(tasks, calendar, *m_project).removeTasks(std::move(selectedRows));
    }
    m_project->setPlanModified(true);
    return true;
}

namespace {

void copyRows(const CTaskList& tasks, int lo, int hi, std::vector<CTaskRecord>& entries)
{
    // The block has one entry for each row of the range, so rows 4 to 8 make five. Unlike cut,
    // only the rows themselves are taken, not the sub-trees below them.
    entries.assign(size_t(std::max(0, hi - lo + 1)), CTaskRecord());
    size_t next = 0;
    for (int row = lo; row <= hi; ++row) {
        const qsizetype pos = tasks.indexOfRow(row);
        if (pos >= 0)
            entries[next++] = tasks.at(pos);
    }
}

} // namespace

void CPlanClipboard::copy(const CTaskList& tasks, int lo, int hi)
{
    copyRows(tasks, lo, hi, m_entries);
    m_filled = true;
}

CTaskRecord CPlanClipboard::pasted(const CTaskRecord& entry, int number, int level)
{
    CTaskRecord t;
    t.m_nReportNo = -1;
    t.m_nTaskNo = t.m_nRow = number;
    t.m_nLevel = level;
    // Each field as its paste rule says: the copied task's value (with the own dates its base keeps
    // beside them), or a new task's below.
    for (const TaskField& field : taskFields())
        if (field.paste == TaskFieldPaste::Copied)
            field.take(t, entry);
    // These values are taken directly, whatever the field rules say, and the fixed ones after them
    // replace anything the loop copied.
    t.m_nReviewStatus = entry.m_nReviewStatus;
    t.m_strLastSaver = entry.m_strLastSaver;
    t.m_tServerDate1 = entry.m_tServerDate1;
    t.m_tServerDate2 = entry.m_tServerDate2;
    t.m_tServerDate3 = entry.m_tServerDate3;
    t.m_nStatus = 0;
    t.m_nPriority = 3;
    t.m_strCost = QStringLiteral("0.000");
    return t;
}

bool CPlanClipboard::paste(CTaskList& tasks, int currentRow, int endRow) const
{
    if (!m_filled)
        return false;
    int target = currentRow;
    if (currentRow != endRow) {
        // A selection may run either way: rows 6 to 4 paste at 4, and one that touches row 0
        // pastes at 1. A single row is not asked about.
        const bool fromTop = currentRow == 0 || endRow == 0;
        const QString question = fromTop ? kPasteBeforeFirstRow : kPasteBeforeTask.arg(std::min(currentRow, endRow));
        if (prompt().message(QString(), question, PromptButtons::YesNo, PromptIcon::None) != PromptAnswer::Yes)
            return false;
        target = fromTop ? 1 : std::min(currentRow, endRow);
    }
    target = std::max(target, 1);
    const int count = int(m_entries.size());
    const int last = tasks.isEmpty() ? 0 : tasks.at(tasks.count() - 1).m_nTaskNo;

    // Opened only after the question is answered, so a refusal leaves the list untouched.
    const CTaskList::ResetScope reload(tasks);
    std::vector<CTaskRecord> made;
    qsizetype at = tasks.count();
    if (target <= last) {
        // The block takes the level of the first task at or below the target row; at row 1 it goes
        // in at level 0.
        int level = 0;
        if (target > 1)
            for (const CTaskRecord& t : tasks)
                if (t.m_nRow >= target) {
                    level = t.m_nLevel;
                    break;
                }
        // Every task from the target row down moves down by the block, and every link to one of them
        // follows it.
        int highest = 0;
        for (const CTaskRecord& t : tasks)
            highest = std::max(highest, t.m_nTaskNo);
        // Indexed by the old task numbers and filled before each shift, because the links still
        // hold the old numbers when they are followed.
        std::vector<bool> moved(size_t(highest) + 1, false);
        for (qsizetype p = 0; p < tasks.count();) {
            if (tasks.at(p).m_nRow < target) {
                ++p;
                continue;
            }
            // Neighbouring tasks that move are shifted in one call. With tasks 1 to 5, target 3
            // and a block of 2, tasks 3, 4 and 5 move by 2, and a link to 4 becomes 6 while a link
            // to 2 stays.
            const qsizetype first = p;
            for (; p < tasks.count() && tasks.at(p).m_nRow >= target; ++p)
                if (const int n = tasks.at(p).m_nTaskNo; n >= 0)
                    moved[size_t(n)] = true;
            tasks.shiftNumbers(first, p - 1, count);
        }
        const auto follows = [&](int n) { return n > 0 && n <= highest && moved[size_t(n)]; };
        for (qsizetype p = 0; p < tasks.count(); ++p) {
            if (std::none_of(tasks.at(p).m_preds.taskNo.begin(), tasks.at(p).m_preds.taskNo.end(), follows))
                continue;
            TaskPredecessors preds = tasks.at(p).m_preds;
            for (int& n : preds.taskNo)
                if (follows(n))
                    n += count;
            tasks.setPredecessors(p, preds);
        }
        // The block goes in before the first task numbered beyond it; the tasks above keep their places.
        for (at = 0; at < tasks.count() && tasks.at(at).m_nTaskNo <= target; ++at) { }
        // Entry i takes number target + i even after a blank, so task, blank, task at row 3 gives
        // tasks 3 and 5.
        for (int i = 0; i < count; ++i)
            if (m_entries[size_t(i)].m_nTaskNo != 0) // a blank entry keeps its row empty
                made.push_back(pasted(m_entries[size_t(i)], target + i, level));
    } else {
        // Beyond the last task nothing has to move: the block is appended at level 0, and rows
        // between stay empty.
        for (int i = 0; i < count; ++i)
            if (m_entries[size_t(i)].m_nTaskNo != 0)
                made.push_back(pasted(m_entries[size_t(i)], target + i, 0));
    }
    tasks.insert(at, std::move(made));
    // Runs after the insertion, when the numbers and links are final.
    CTaskListHelper(tasks).FillPredecessorNames();
    m_project->setPlanModified(true);
    return true;
}

} // namespace dravik
