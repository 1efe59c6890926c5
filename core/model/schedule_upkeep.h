#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/model/working_day_tally.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dravik {

class CTaskList;
class CTaskRecord;
class CWorkCalendar;
class ResourceCosts;
class CostDays;
class TaskCostLedger;

// What every edit of the plan relies on to keep the schedule whole: a changed date applied to a task
// by the date-edit rules, summary dates, durations and costs rolled up to every ancestor, successors
// moved after their predecessors, and a resource's cost shared among the tasks that use it. Works on
// a task list and a working calendar; the grid, the task sheet and the plan-wide updates call it.
// Its three parts each have a file: the schedule (dates and successors) schedule_upkeep.cpp, the
// roll-up of summaries schedule_upkeep_roll_up.cpp, the sharing of costs schedule_upkeep_cost.cpp.
class CScheduleUpkeep {
public:
    enum class DateColumn {
        Start = 5,
        End = 6
    };
    enum ApplyResult {
        kNoTask = 1,
        kChanged = 2
    };

    CScheduleUpkeep(CTaskList& tasks, const CWorkCalendar& calendar);

    // A new start or end date for the task of a grid row; pos gets the task's position.
    int ApplyDateEdit(int row, DateColumn column, const QDateTime& date, qsizetype& pos);
    // Summaries above the task take the span, duration and cost of their children, up to the top;
    // false when some summary's children end before they start, or one of them does (the roll-up stops
    // there).
    bool RollUpAncestors(qsizetype pos);
    // What doing so for each of the tasks in turn leaves, each summary above them rolled up once.
    void rollUpAncestorsOf(const std::vector<qsizetype>& positions);
    // Every summary of the plan takes the span, duration and cost of its children, the deepest first;
    // a summary whose children end before they start is left as it is, and so are the summaries above
    // it. Only a summary that differs is rewritten.
    void rollUpSummaries();
    // The same for the trees of the plan that hold a task changed since the summaries were last rolled
    // up (the list keeps their span): what a full roll-up would leave, for what the change reached.
    void rollUpChangedSummaries();
    // Moves every direct and indirect successor of the task to start on the first working day after
    // its latest predecessor ends, in dependency order, and rolls up the ancestors of every task moved.
    // True when at least one successor was given new dates.
    bool RescheduleSuccessors(qsizetype pos);
    // The same for several tasks at once, each successor moved once after all its moved predecessors:
    // the tasks given stay where they are unless one of them follows another. True when a task was
    // reached beyond them.
    bool rescheduleSuccessorsOf(const std::vector<qsizetype>& starts);
    // After two versions of the plan were put together: the tasks whose dates the schedule gave them
    // (derived) start on the first working day after their latest predecessor, earlier or later than
    // they were; a task held (dates someone set) keeps dates that start after its predecessors end; the
    // tasks given (starts) stay where they are unless one of them follows another, and every other task
    // reached from them follows its predecessors as rescheduleSuccessorsOf moves it. The ancestors of
    // every task given or moved are rolled up. True when a task was reached beyond those given.
    bool rescheduleMerged(const std::vector<qsizetype>& starts, const std::vector<qsizetype>& derived,
        const std::function<bool(qsizetype pos)>& held);
    // Moves the given tasks (positions, a task's predecessors among them first) after their latest
    // predecessors, all but those keeps tells to stay where they are given their latest predecessor's
    // end; returns the positions that moved.
    std::vector<qsizetype> moveInOrder(const std::vector<qsizetype>& order, qsizetype fixed,
        const std::function<bool(qsizetype pos, const QDateTime& latestPredecessorEnd)>& keeps = {});
    // Whether the task sits where the schedule puts it: it has a predecessor in the plan, starts on the
    // first working day after the latest one ends and ends where its duration from there ends. Such
    // dates move with the plan's schedule; they are no one's own edit.
    bool followsPredecessors(qsizetype pos) const;
    // The same for a task whose latest predecessor ends then, wherever the task is held.
    bool followsFrom(const CTaskRecord& task, const QDateTime& latestPredecessorEnd) const;
    // Every task's end recomputed from its start and duration on the working calendar (summaries
    // excepted), every task with a predecessor moved after it in dependency order, and every summary
    // rolled up: what a changed calendar asks of the whole plan, in one pass.
    void recomputeDatesFromCalendar();
    // One task's end recomputed from its start and duration on the working calendar (a summary's not).
    void recomputeTaskDates(qsizetype pos);
    // Every resource's cost shared out again over the tasks that use it, by the cost rule of shareOutDays;
    // a task without resources takes its owner as its one first. progress is told of each task.
    void updateCostFromResources(const ResourceCosts& costs, const std::function<void(int done, int of)>& progress);
    // The chosen resources taken out of every task (an owner among them leaves the task without one),
    // the cost of each task that lost one recomputed from what remains and its summaries rolled up;
    // the shares of the remaining resources are not spread again. progress is told of each task.
    // True when a task changed.
    bool deleteResources(const QStringList& ids, const std::function<void(int done, int of)>& progress);
    // The cost rule (CostRule, cost_rule.h): a person's amount for a task is, over the task's working
    // days, each day's rate divided among the tasks he works on that day. Every change of the plan touches days of the
    // resources it concerns (cost_days.h); the tasks of each resource whose span meets one of its days
    // touched have its cost shared out again, as the cost update shares out every resource, and no
    // other task is priced: one far from the change keeps its stored cost to the last decimal. A task
    // that stopped being a summary costs its own resources' amounts. The summaries above every task
    // whose cost changed are rolled up.
    void shareOutDays(const CostDays& days, const ResourceCosts& costs);
    // What the ledger holds, shared out so; the ledger is drained.
    void shareOutChanges(TaskCostLedger& ledger, const ResourceCosts& costs);
    // A spread over a span no index answers (a missing date, an end before the start), made at once by
    // walking the plan: the person's or the sharable resource's share of every task it reaches, by the
    // cost rule. The cost update makes the others through PersonCostSpreads and SharedCostSpreads.
    void SpreadHumanResourceCost(
        const ResourceCosts& costs, const QString& id, const QDate& start, const QDate& end, int taskNo);
    void SpreadSharedResourceCost(
        const ResourceCosts& costs, const QString& id, const QDate& start, const QDate& end, int taskNo);

    // A task is at the row and the next task of the list lies lower and deeper.
    bool IsSummaryRow(int row) const;
    // From the task before pos backwards, the first with a lower row and exactly level - 1.
    bool FindSummaryAbove(qsizetype& pos, int row, int level) const;

    // The working days of a span as a task's duration counts them: an end on a non-working day adds
    // no day. Every roll-up counts a summary's span through it, so that they all agree.
    bool workingDaysBetween(const QDateTime& start, const QDateTime& end, int& days) const;

    // The tasks this upkeep gave other dates so far (a date edited, a successor moved, a task dated
    // again on the calendar), each once: what a step prices again after it moved them.
    const std::vector<qsizetype>& moved() const { return m_moved; }

    // The first task whose dates a step asked of the calendar and did not get (its walk ran out of
    // working days or past its bound); the task kept its old dates, so the step is not whole.
    std::optional<qsizetype> unscheduled() const { return m_unscheduled; }

private:
    struct SuccessorOrder {
        std::vector<qsizetype> order; // the tasks started from and their successors, in dependency order
        QSet<qsizetype> fixed; // tasks started from that no other reached task precedes
    };
    SuccessorOrder successorOrder(const std::vector<qsizetype>& starts);
    // Each task's summary by position, -1 for a task at the top.
    std::vector<qsizetype> summaryOfEach() const;
    // Each summary's end (the position after its last task) once it was rolled up, for the positions
    // from `first` on.
    struct SubtreeEnds {
        qsizetype first = 0;
        std::vector<qsizetype> ends;
        qsizetype& at(qsizetype pos) { return ends[size_t(pos - first)]; }
    };
    // The summary's span, duration and cost from its direct children; false, the summary as it was, when
    // they end before they start or one of them does.
    // subtreeEnds, where given, holds for each summary rolled up so far the position after its last
    // task, which this one is given too.
    bool RollUpSummary(qsizetype summary, SubtreeEnds* subtreeEnds = nullptr);
    // The first and last positions of the trees of the plan that hold the tasks from first to last.
    std::pair<qsizetype, qsizetype> treesAround(qsizetype first, qsizetype last) const;
    // rollUpChangedSummaries for the trees of the tasks from first to last (none when last < first) and
    // those of each task at the given positions (tasks a step changed without moving any), each tree
    // added up once; every change of the list is then added up.
    void rollUpTreesOf(qsizetype first, qsizetype last, std::vector<qsizetype> positions);
    // Every summary from first up to end (exclusive), which hold whole trees of the plan.
    void rollUpSummariesIn(qsizetype first, qsizetype end);
    // Rolls up every summary above the given tasks once, the deepest first.
    void rollUpAll(const std::vector<qsizetype>& moved);
    QDateTime nextWorkingDay(const QDateTime& date, qsizetype pos);
    void noteUnscheduled(qsizetype pos);
    void noteMoved(qsizetype pos);
    void setCostFromAssignments(qsizetype pos);
    // The dates of a task, set by a step of this upkeep; the task is noted as moved when they differ.
    void setDates(qsizetype pos, const QDateTime& start, const QDateTime& end);
    // Shares out again the cost of each resource `priced` names over the tasks using it, each spread as
    // the cost update makes it; assignOwners first gives a task without resources its owner as its one.
    void shareOut(const ResourceCosts& costs, const std::function<bool(const QString& id)>& priced, bool assignOwners,
        const std::function<void(int done, int of)>& progress);
    // The task's amount for the resource, and its cost text from all its amounts; a task whose cost
    // changed is noted for the roll-up.
    void setAmount(qsizetype pos, const QString& id, double amount);
    // A task using a person over its planned days (Julian day numbers, start <= end).
    struct PersonUse {
        qsizetype pos;
        qint64 start;
        qint64 end;
    };
    // For each of the people, every task using him, in plan order: one pass over the plan for all.
    std::vector<std::vector<PersonUse>> usesOf(const std::vector<QString>& people) const;
    // The person's tasks (users, every task using him) that meet a day touched, each priced over all
    // its working days.
    void sharePersonDays(
        const QString& id, const std::vector<PersonUse>& users, const CostDays& days, const ResourceCosts& costs);
    std::vector<qsizetype> m_costChanged;

    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    std::optional<qsizetype> m_unscheduled;
    std::vector<qsizetype> m_moved;
    QSet<qsizetype> m_movedSet;
    // Made at the first span counted: an upkeep that counts none looks no day up.
    mutable std::optional<WorkingDayTally> m_workingDays;
};

} // namespace dravik
