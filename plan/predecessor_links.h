#pragma once

#include "core/model/task_record.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace dravik {

class CTaskList;
class CWorkCalendar;

// The Predecessors page's six links: which tasks may be picked, the refusal of a link that would
// close a circle, and the task moved after its latest predecessor when a link asks for it.
class CPredecessorLinks {
public:
    static const QString kCircle;
    static const QString kTwice;

    struct Choice {
        int taskNo = 0;
        QString name;
        QString text; // "%d - %s" as the name list shows it
    };
    struct Row {
        QString number;
        QString name;
    };
    enum class Pick {
        Cleared, // "Select One": the row is empty
        NotFound,
        Circle, // refused with its message; the page is not left once
        TooLate, // the task could not be moved after it; refused without a message
        Linked
    };

    CPredecessorLinks(const CTaskList& tasks, const CWorkCalendar& calendar, int taskNo);

    // The tasks offered: every task that is neither a summary nor the edited task, in list order.
    static std::vector<Choice> choices(const CTaskList& tasks, int editedTaskNo);
    // Linking the candidate as taskNo's predecessor closes a circle: the candidate is the task itself
    // or one of its direct or indirect successors. Walks back from the candidate through the
    // predecessor slots with the task-number index, each task once, so the test stays linear in tasks
    // plus links whatever the shape of the plan.
    static bool closesCircle(const CTaskList& tasks, int candidateNo, int taskNo);

    void load(const TaskPredecessors& preds);
    // The task's dates and duration as the General page has them when this page comes up.
    void setTask(const QDate& start, const QDate& end, int duration);

    // A task number picked for a row (0 for "Select One").
    Pick choose(int row, int chosenNo);
    // The numbers packed into the first slots in row order; slots left over keep their old names.
    TaskPredecessors packed(const TaskPredecessors& old) const;

    const std::array<Row, TaskPredecessors::kSlots>& rows() const { return m_rows; }
    bool datesChanged() const { return m_bDatesChanged; }
    QDate start() const { return m_taskStart; }
    QDate end() const { return m_taskEnd; }
    // The last pick was refused: the page keeps the user once.
    bool refuseLeave() const { return m_bRefuseLeave; }
    void clearRefuseLeave() { m_bRefuseLeave = false; }

private:
    void clearRow(int row) { m_rows[size_t(row)] = Row{}; }
    // Latest planned end among the tasks of the rows (the given row counting chosenNo instead).
    QDate latestEnd(int row, int chosenNo) const;
    bool moveAfter(const QDate& latestEnd);

    const CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    int m_nTaskNumber;
    std::array<Row, TaskPredecessors::kSlots> m_rows;
    QDate m_taskStart;
    QDate m_taskEnd;
    int m_nDuration = 0;
    bool m_bDatesChanged = false;
    bool m_bRefuseLeave = false;
};

} // namespace dravik
