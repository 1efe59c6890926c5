#pragma once

#include "core/text/resource_text.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace dravik {

class COpenProject;
class CTaskList;
class CWorkCalendar;

// The plan's outline: indenting and outdenting rows of tasks, and what happens to a task that becomes
// a summary (its owner, cost, resources and links go; its dates span its sub-tasks) or stops being
// one (its dates as loaded come back). Levels run from 0 to 18, the deepest the server's record can
// carry, and a task is at most one level below the task above it.
class CPlanOutline {
public:
    static constexpr int kMaxLevel = 18;
    static const QString kBecomesSummaryQuestion;

    // project is the one whose modified flag the edits set.
    CPlanOutline(
        CTaskList& tasks, const CWorkCalendar& calendar, QList<ResourceRateRecord> rates, COpenProject& project);

    // Rows from first to last (grid rows, the task numbers); true when the plan changed.
    bool indent(int firstRow, int lastRow);
    bool outdent(int firstRow, int lastRow);

    // The next task lies lower and deeper; count gets how many deeper tasks with greater numbers follow.
    bool IsSummaryTask(qsizetype pos, int* count = nullptr) const;
    void makeSummary(qsizetype pos);
    void stopBeingSummary(qsizetype pos);
    // The summary's dates from its run of direct sub-tasks; unchanged when they have no dates.
    void RollUpSummary(qsizetype pos);

private:
    // The first task at or after the row, the task above it, and whether the command may run at all.
    bool selection(int& firstRow, qsizetype& first, qsizetype& above) const;
    qsizetype subtreeEnd(qsizetype pos) const;
    int deepestBelow(qsizetype pos) const;
    void shiftSubtree(qsizetype pos, int by);
    void plainTask(qsizetype pos);
    bool ask(int taskNo) const;

    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    COpenProject& m_project;
    QList<ResourceRateRecord> m_rates;
    // The first task whose dates the calendar could not work out in this indent or outdent.
    std::optional<qsizetype> m_unscheduled;
};

} // namespace dravik
