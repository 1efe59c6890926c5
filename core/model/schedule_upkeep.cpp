#include "core/model/schedule_upkeep.h"

#include "core/model/link_circles.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/model/work_calendar.h"
#include "core/text/tagged_text.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <vector>

namespace dravik {

CScheduleUpkeep::CScheduleUpkeep(CTaskList& tasks, const CWorkCalendar& calendar)
    : m_tasks(tasks)
    , m_calendar(calendar)
{
}

QDateTime CScheduleUpkeep::nextWorkingDay(const QDateTime& date, qsizetype pos)
{
    QDateTime day = date;
    if (!m_calendar.SkipNonWorkingDays(day, 1)) {
        if (date.isValid())
            noteUnscheduled(pos);
        return date.date().startOfDay();
    }
    return day;
}

void CScheduleUpkeep::noteMoved(qsizetype pos)
{
    if (!m_movedSet.contains(pos)) {
        m_movedSet.insert(pos);
        m_moved.push_back(pos);
    }
}

void CScheduleUpkeep::setDates(qsizetype pos, const QDateTime& start, const QDateTime& end)
{
    const CTaskRecord& task = m_tasks.at(pos);
    if (task.m_tPlannedStart != start || task.m_tPlannedEnd != end)
        noteMoved(pos);
    const CTaskList::TaskEdit edit = m_tasks.edit(pos);
    edit->m_tPlannedStart = start;
    edit->m_tPlannedEnd = end;
}

void CScheduleUpkeep::noteUnscheduled(qsizetype pos)
{
    if (!m_unscheduled)
        m_unscheduled = pos;
}

bool CScheduleUpkeep::workingDaysBetween(const QDateTime& start, const QDateTime& end, int& days) const
{
    if (!m_workingDays)
        m_workingDays.emplace(m_calendar);
    return m_workingDays->daysBetween(start, end, days);
}

int CScheduleUpkeep::ApplyDateEdit(int row, DateColumn column, const QDateTime& date, qsizetype& pos)
{
    pos = m_tasks.indexOfRow(row);
    if (pos < 0)
        return kNoTask;
    const CTaskList::TaskEdit task = m_tasks.edit(pos);
    QDateTime start = task->m_tPlannedStart, end = task->m_tPlannedEnd;
    const QDateTime startBefore = start, endBefore = end;
    int days = TaggedText::toInt(task->m_strPlannedDays);
    const QDateTime n = date;
    const auto oneWorkingDay = [&] {
        start = end = nextWorkingDay(n, pos);
        days = 1;
    };

    if (column == DateColumn::Start) {
        // An unset end lies before any date.
        if (end.isValid() && n < end) {
            // The calendar moves a date that is not a working day onto the next one.
            start = n;
            QDateTime s = n, e = end;
            int counted = -1;
            if (m_calendar.ComputeSchedule(s, e, counted)) {
                start = s;
                end = e;
                days = counted;
            } else {
                noteUnscheduled(pos);
            }
        } else if (end.isValid() && n == end) {
            oneWorkingDay();
        } else if (days > 1) {
            start = n;
            QDateTime e;
            int d = days;
            if (m_calendar.ComputeSchedule(start, e, d))
                end = e;
            else
                noteUnscheduled(pos);
        } else if (days >= 0) {
            oneWorkingDay();
        } else {
            start = n;
            end = QDateTime();
        }
    } else {
        if (start.isValid() && n > start) {
            end = n;
            QDateTime s = start, e = n;
            int counted = -1;
            if (m_calendar.ComputeSchedule(s, e, counted)) {
                start = s;
                end = e;
                days = counted;
            } else {
                noteUnscheduled(pos);
            }
        } else if (start.isValid() && n == start) {
            oneWorkingDay();
        } else if (days > 1) {
            QDateTime s, e = n;
            int d = days;
            end = n;
            if (m_calendar.ComputeStartDate(s, e, d)) {
                start = s;
                end = e;
            } else {
                noteUnscheduled(pos);
            }
        } else if (days >= 0) {
            oneWorkingDay();
        } else {
            end = n;
        }
    }
    task->m_tPlannedStart = start;
    task->m_tPlannedEnd = end;
    task->m_strPlannedDays = QString::number(days);
    if (start != startBefore || end != endBefore)
        noteMoved(pos);
    return kChanged;
}

bool CScheduleUpkeep::RescheduleSuccessors(qsizetype pos)
{
    if (pos < 0 || pos >= m_tasks.count())
        return false;
    const std::vector<qsizetype> order = successorOrder({ pos }).order;
    if (order.size() == 1)
        return false;
    std::vector<qsizetype> moved = moveInOrder(order, pos);
    moved.push_back(pos);
    rollUpAll(moved);
    return true;
}

bool CScheduleUpkeep::rescheduleSuccessorsOf(const std::vector<qsizetype>& starts)
{
    std::vector<qsizetype> valid;
    for (qsizetype pos : starts)
        if (pos >= 0 && pos < m_tasks.count())
            valid.push_back(pos);
    if (valid.size() <= 1)
        return !valid.empty() && RescheduleSuccessors(valid.front());
    SuccessorOrder found = successorOrder(valid);
    // The tasks started from stay where they are, unless one follows another.
    std::vector<qsizetype> order;
    order.reserve(found.order.size());
    std::copy_if(found.order.begin(), found.order.end(), std::back_inserter(order),
        [&](qsizetype p) { return !found.fixed.contains(p); });
    if (order.empty())
        return false;
    std::vector<qsizetype> moved = moveInOrder(order, -1);
    moved.insert(moved.end(), valid.begin(), valid.end());
    rollUpAll(moved);
    return true;
}

CScheduleUpkeep::SuccessorOrder CScheduleUpkeep::successorOrder(const std::vector<qsizetype>& starts)
{
    // Successors by task number, found in one pass. A link in a circle (a task that is its own
    // predecessor among them) is not followed: it would move its tasks again at every pass.
    const LinkCircles circles(m_tasks);
    QHash<int, std::vector<qsizetype>> successors;
    successors.reserve(m_tasks.count());
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        for (int pred : t.m_preds.taskNo)
            if (pred > 0 && !circles.onCircle(t.m_nTaskNo, pred))
                successors[pred].push_back(p);
    }

    // The tasks and all their direct and indirect successors; a task started from that none of them
    // reaches stays fixed.
    QSet<qsizetype> reached(starts.begin(), starts.end());
    QSet<qsizetype> followers;
    std::vector<qsizetype> found;
    for (qsizetype pos : starts)
        if (std::find(found.begin(), found.end(), pos) == found.end())
            found.push_back(pos);
    for (size_t i = 0; i < found.size(); ++i)
        for (qsizetype s : successors.value(m_tasks.at(found[i]).m_nTaskNo)) {
            followers.insert(s);
            if (!reached.contains(s)) {
                reached.insert(s);
                found.push_back(s);
            }
        }
    SuccessorOrder result;
    for (qsizetype pos : starts)
        if (!followers.contains(pos))
            result.fixed.insert(pos);
    if (found.size() == 1) {
        result.order = found;
        return result;
    }

    // In dependency order: a task moves only once every reached predecessor of it has moved, so a
    // task depending on two moved tasks starts after the later one's final end.
    QHash<int, qsizetype> reachedByNumber;
    for (qsizetype p : found)
        reachedByNumber.insert(m_tasks.at(p).m_nTaskNo, p);
    QHash<qsizetype, int> waiting;
    std::deque<qsizetype> ready;
    for (qsizetype p : found) {
        if (result.fixed.contains(p) || (starts.size() == 1 && p == starts.front())) {
            ready.push_back(p);
            continue;
        }
        int count = 0;
        for (int pred : m_tasks.at(p).m_preds.taskNo)
            if (pred > 0 && reachedByNumber.value(pred, p) != p && !circles.onCircle(m_tasks.at(p).m_nTaskNo, pred))
                ++count;
        waiting.insert(p, count);
    }
    std::vector<qsizetype>& order = result.order;
    QSet<qsizetype> done;
    const auto visit = [&](qsizetype p) {
        done.insert(p);
        order.push_back(p);
        for (qsizetype s : successors.value(m_tasks.at(p).m_nTaskNo))
            if (reached.contains(s) && !done.contains(s) && --waiting[s] == 0)
                ready.push_back(s);
    };
    while (!ready.empty()) {
        const qsizetype p = ready.front();
        ready.pop_front();
        if (!done.contains(p))
            visit(p);
    }
    // A task after several of the same number (possible in stored data) may be left waiting: such
    // tasks follow in the order they were found.
    for (qsizetype p : found)
        if (!done.contains(p)) {
            visit(p);
            while (!ready.empty()) {
                const qsizetype q = ready.front();
                ready.pop_front();
                if (!done.contains(q))
                    visit(q);
            }
        }
    return result;
}

bool CScheduleUpkeep::rescheduleMerged(const std::vector<qsizetype>& starts, const std::vector<qsizetype>& derived,
    const std::function<bool(qsizetype pos)>& held)
{
    const auto inPlan = [this](qsizetype pos) { return pos >= 0 && pos < m_tasks.count(); };
    std::vector<qsizetype> given;
    std::copy_if(starts.begin(), starts.end(), std::back_inserter(given), inPlan);
    std::vector<qsizetype> all = given;
    std::copy_if(derived.begin(), derived.end(), std::back_inserter(all), inPlan);
    if (all.empty())
        return false;
    // A task given that no other one given precedes keeps its dates where its predecessors allow them.
    SuccessorOrder found = successorOrder(all);
    QSet<qsizetype> unreached;
    if (all.size() == given.size())
        unreached = std::move(found.fixed);
    else if (!given.empty())
        unreached = successorOrder(given).fixed;
    const QSet<qsizetype> rederived(derived.begin(), derived.end());
    const std::vector<qsizetype>& order = found.order;
    std::vector<qsizetype> moved = moveInOrder(order, -1, [&](qsizetype pos, const QDateTime& latest) {
        if (rederived.contains(pos) || !(unreached.contains(pos) || (held && held(pos))))
            return false;
        return !latest.isValid() || latest.date() < m_tasks.at(pos).m_tPlannedStart.date();
    });
    moved.insert(moved.end(), all.begin(), all.end());
    rollUpAll(moved);
    return order.size() > all.size();
}

std::vector<qsizetype> CScheduleUpkeep::moveInOrder(const std::vector<qsizetype>& order, qsizetype fixed,
    const std::function<bool(qsizetype pos, const QDateTime& latestPredecessorEnd)>& keeps)
{
    const CTaskListHelper helper(m_tasks);
    const LinkCircles circles(m_tasks);
    std::vector<qsizetype> moved;
    for (qsizetype p : order) {
        if (p == fixed)
            continue;
        const CTaskRecord& task = m_tasks.at(p);
        QDateTime latest = fixed >= 0 ? m_tasks.at(fixed).m_tPlannedEnd : QDateTime();
        // The links in a circle are not followed; the task's others are.
        TaskPredecessors followed = task.m_preds;
        for (int& pred : followed.taskNo)
            if (pred > 0 && circles.onCircle(task.m_nTaskNo, pred))
                pred = 0;
        // Without a task the move started from, only a task with a predecessor in the plan moves.
        if (!helper.GetLatestPredecessorEnd(followed, latest) && fixed < 0)
            continue;
        if (keeps && keeps(p, latest))
            continue;
        const QDateTime start = nextWorkingDay(latest.addDays(1), p);
        const int days = TaggedText::toInt(task.m_strPlannedDays);
        QDateTime end = start;
        if (days > 1) {
            QDateTime s = start, e;
            int d = days;
            if (!m_calendar.ComputeSchedule(s, e, d)) {
                noteUnscheduled(p);
                continue;
            }
            end = e;
        }
        setDates(p, start, end);
        moved.push_back(p);
    }
    return moved;
}

bool CScheduleUpkeep::followsPredecessors(qsizetype pos) const
{
    const CTaskRecord& task = m_tasks.at(pos);
    QDateTime latest;
    return CTaskListHelper(m_tasks).GetLatestPredecessorEnd(task.m_preds, latest) && followsFrom(task, latest);
}

bool CScheduleUpkeep::followsFrom(const CTaskRecord& task, const QDateTime& latestPredecessorEnd) const
{
    if (task.m_bSummary || !latestPredecessorEnd.isValid())
        return false;
    // A local time after the epoch's first day is a day of its own: the walk goes by dates, since the
    // merge asks this of every task of the plan and converting local times costs more than the walk.
    if (latestPredecessorEnd.timeSpec() == Qt::LocalTime && latestPredecessorEnd.date() > QDate(1970, 1, 1)) {
        QDate start;
        QDate end;
        return m_calendar.workingDaysFrom(latestPredecessorEnd.date().addDays(1),
                   std::max(1, TaggedText::toInt(task.m_strPlannedDays)), start, end)
            && start == task.m_tPlannedStart.date() && end == task.m_tPlannedEnd.date();
    }
    QDateTime start = latestPredecessorEnd.addDays(1);
    if (!m_calendar.SkipNonWorkingDays(start, 1) || start.date() != task.m_tPlannedStart.date())
        return false;
    QDateTime end = start;
    if (int days = TaggedText::toInt(task.m_strPlannedDays); days > 1) {
        QDateTime from = start;
        end = QDateTime();
        if (!m_calendar.ComputeSchedule(from, end, days))
            return false;
    }
    return end.date() == task.m_tPlannedEnd.date();
}

void CScheduleUpkeep::recomputeTaskDates(qsizetype p)
{
    const CTaskRecord& task = m_tasks.at(p);
    if (task.m_bSummary)
        return;
    QDateTime start = task.m_tPlannedStart, end;
    int days = TaggedText::toInt(task.m_strPlannedDays);
    if (!m_calendar.ComputeSchedule(start, end, days)) {
        // A task without a start or a duration has nothing to work out; any other failure is a walk
        // that ran out, and the step is refused rather than leave the task where it was.
        if (task.m_tPlannedStart.isValid() && days > 0)
            noteUnscheduled(p);
        return;
    }
    if (start == task.m_tPlannedStart && end == task.m_tPlannedEnd && QString::number(days) == task.m_strPlannedDays)
        return;
    setDates(p, start, end);
    m_tasks.edit(p)->m_strPlannedDays = QString::number(days);
}

void CScheduleUpkeep::recomputeDatesFromCalendar()
{
    for (qsizetype p = 0; p < m_tasks.count(); ++p)
        recomputeTaskDates(p);
    // Every task after its predecessors: a task moves only once all of them have moved.
    QHash<int, qsizetype> byNumber;
    for (qsizetype p = m_tasks.count() - 1; p >= 0; --p)
        byNumber.insert(m_tasks.at(p).m_nTaskNo, p);
    const LinkCircles circles(m_tasks);
    QHash<qsizetype, std::vector<qsizetype>> successors;
    std::vector<int> waiting(size_t(m_tasks.count()), 0);
    for (qsizetype p = 0; p < m_tasks.count(); ++p)
        for (int pred : m_tasks.at(p).m_preds.taskNo) {
            const qsizetype q = pred > 0 ? byNumber.value(pred, -1) : -1;
            if (q >= 0 && q != p && !circles.onCircle(m_tasks.at(p).m_nTaskNo, pred)) {
                successors[q].push_back(p);
                ++waiting[size_t(p)];
            }
        }
    std::deque<qsizetype> ready;
    for (qsizetype p = 0; p < m_tasks.count(); ++p)
        if (waiting[size_t(p)] == 0)
            ready.push_back(p);
    std::vector<qsizetype> order;
    std::vector<bool> done(size_t(m_tasks.count()), false);
    const auto drain = [&] {
        while (!ready.empty()) {
            const qsizetype p = ready.front();
            ready.pop_front();
            if (done[size_t(p)])
                continue;
            done[size_t(p)] = true;
            order.push_back(p);
            for (qsizetype s : successors.value(p))
                if (--waiting[size_t(s)] <= 0)
                    ready.push_back(s);
        }
    };
    drain();
    for (qsizetype p = 0; p < m_tasks.count(); ++p)
        if (!done[size_t(p)]) { // after several tasks of one number: in list order
            ready.push_back(p);
            drain();
        }
    moveInOrder(order, -1);
    std::vector<qsizetype> all(size_t(m_tasks.count()));
    for (qsizetype p = 0; p < m_tasks.count(); ++p)
        all[size_t(p)] = p;
    rollUpAll(all);
}

} // namespace dravik
