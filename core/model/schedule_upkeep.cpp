#include "core/model/schedule_upkeep.h"

#include "core/model/cost_days.h"
#include "core/model/cost_rule.h"
#include "core/model/link_circles.h"
#include "core/model/reversed_dates.h"
#include "core/model/task_cost_ledger.h"
#include "core/model/resource_cost.h"
#include "core/text/tagged_text.h"
#include "core/text/wire_time.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/model/work_calendar.h"
#include "core/model/person_cost_spreads.h"
#include "core/model/shared_cost_spreads.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dravik {

namespace {

bool usesResource(const CTaskRecord& task, const QString& id)
{
    return std::any_of(task.m_assignments.begin(), task.m_assignments.end(),
        [&](const TaskResourceAssignment& a) { return a.m_strResourceId == id; });
}

bool overlaps(const CTaskRecord& task, const QDate& start, const QDate& end)
{
    const QDate s = task.m_tPlannedStart.date(), e = task.m_tPlannedEnd.date();
    const auto within = [&](const QDate& d) { return d.isValid() && d >= start && d <= end; };
    return within(s) || within(e) || (s.isValid() && e.isValid() && s <= start && e >= end);
}

bool covers(const CTaskRecord& task, const QDate& day)
{
    const QDate s = task.m_tPlannedStart.date(), e = task.m_tPlannedEnd.date();
    return s.isValid() && e.isValid() && s <= day && e >= day;
}

// A person's rate on a working day of the calendar, none on a day off: what the cost rule divides.
auto personRate(const CWorkCalendar& calendar, const ResourceCosts& costs, const QString& id)
{
    return [&calendar, &costs, id](const QDate& day) -> std::optional<double> {
        if (calendar.IsNonWorkingDay(day))
            return std::nullopt;
        return costs.rateOn(id, day);
    };
}

// A span the users' look-up answers for; any other (a missing date, an end before the start) is left
// to the plain walk over the whole plan, which reads those the way it always has.
bool isOrderedSpan(const QDate& start, const QDate& end)
{
    return start.isValid() && end.isValid() && start <= end;
}

} // namespace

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
    QDateTime s = start, e = end;
    int counted = -1;
    if (!m_calendar.ComputeSchedule(s, e, counted))
        return false;
    // The calendar counts on to the working day a non-working end moves to; the span itself holds
    // only the working days up to its end, as a task's own duration counts them (a template's
    // Monday to Saturday is five days, not six).
    if (counted > 0 && e.date() != end.date())
        --counted;
    days = counted;
    return true;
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

bool CScheduleUpkeep::FindSummaryAbove(qsizetype& pos, int row, int level) const
{
    for (qsizetype p = qMin(pos, m_tasks.count()) - 1; p >= 0; --p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_nRow < row && t.m_nLevel == level - 1) {
            pos = p;
            return true;
        }
    }
    return false;
}

bool CScheduleUpkeep::IsSummaryRow(int row) const
{
    const qsizetype pos = m_tasks.indexOfRow(row);
    if (pos < 0 || pos + 1 >= m_tasks.count())
        return false;
    const CTaskRecord& task = m_tasks.at(pos);
    const CTaskRecord& next = m_tasks.at(pos + 1);
    return next.m_nRow > task.m_nRow && next.m_nLevel > task.m_nLevel;
}

bool CScheduleUpkeep::RollUpSummary(qsizetype summary)
{
    const CTaskRecord& parent = m_tasks.at(summary);
    QDateTime start, end;
    double cost = 0.0;
    int oneDay = 0;
    bool first = true;
    bool reversedChild = false;
    for (qsizetype p = summary + 1; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_nRow <= parent.m_nRow || t.m_nLevel <= parent.m_nLevel)
            break;
        if (first) {
            start = t.m_tPlannedStart;
            end = t.m_tPlannedEnd;
            oneDay = TaggedText::toInt(t.m_strPlannedDays);
            first = false;
        }
        if (t.m_nLevel != parent.m_nLevel + 1)
            continue;
        reversedChild = reversedChild || ReversedDates::reversed(t);
        if (t.m_tPlannedStart.isValid() && (!start.isValid() || t.m_tPlannedStart < start))
            start = t.m_tPlannedStart;
        if (t.m_tPlannedEnd.isValid() && (!end.isValid() || t.m_tPlannedEnd > end))
            end = t.m_tPlannedEnd;
        cost += TaggedText::toDouble(t.m_strCost);
        if (TaggedText::toInt(t.m_strPlannedDays) == 1)
            oneDay = 1;
    }

    // Worked out on a copy and written only where it differs, so that rolling up a summary that is
    // already right tells no window of a change.
    CTaskRecord rolled = parent;
    bool ok = true;
    if (!rolled.m_tPlannedEnd.isValid())
        rolled.m_tPlannedEnd = WireTime::midnightOf(QDate::currentDate());
    if (!rolled.m_tPlannedStart.isValid()) {
        int d = TaggedText::toInt(rolled.m_strPlannedDays);
        QDateTime s, e = rolled.m_tPlannedEnd;
        if (d > 0 && m_calendar.ComputeStartDate(s, e, d)) {
            rolled.m_tPlannedStart = s;
            rolled.m_strPlannedDays = QString::number(d);
        } else {
            rolled.m_tPlannedStart = rolled.m_tPlannedEnd;
            rolled.m_strPlannedDays = QStringLiteral("0");
        }
    }
    if (first) {
        // no children: nothing to take
    } else if (reversedChild || (end.isValid() && start.isValid() && end < start)) {
        // No span to take: a child that ends before it starts says nothing of where the summary lies.
        ok = false;
    } else {
        rolled.m_strCost = TaggedText::money(cost);
        rolled.m_tPlannedStart = start;
        rolled.m_tPlannedEnd = end;
        int days = 0;
        if (!workingDaysBetween(start, end, days))
            days = int(start.date().daysTo(end.date()));
        if (days == 0 && oneDay == 1)
            days = 1;
        rolled.m_strPlannedDays = QString::number(days);
    }
    if (rolled.m_tPlannedStart != parent.m_tPlannedStart || rolled.m_tPlannedEnd != parent.m_tPlannedEnd
        || rolled.m_strPlannedDays != parent.m_strPlannedDays || rolled.m_strCost != parent.m_strCost) {
        const CTaskList::TaskEdit edit = m_tasks.edit(summary);
        edit->m_tPlannedStart = rolled.m_tPlannedStart;
        edit->m_tPlannedEnd = rolled.m_tPlannedEnd;
        edit->m_strPlannedDays = rolled.m_strPlannedDays;
        edit->m_strCost = rolled.m_strCost;
    }
    return ok;
}

void CScheduleUpkeep::rollUpSummaries()
{
    // A summary's children follow it in the list, so walking back from the last task every summary
    // is rolled up after the summaries below it. `blocked` is the level under which the tasks met
    // are ancestors of a summary that could not be rolled up: they keep what they have.
    int blocked = -1;
    for (qsizetype p = m_tasks.count() - 2; p >= 0; --p) {
        const CTaskRecord& task = m_tasks.at(p);
        const CTaskRecord& next = m_tasks.at(p + 1);
        const int level = task.m_nLevel;
        if (level < blocked) {
            blocked = level;
            continue;
        }
        blocked = std::min(blocked, level);
        if (next.m_nRow > task.m_nRow && next.m_nLevel > level && !RollUpSummary(p))
            blocked = level;
    }
}

bool CScheduleUpkeep::RollUpAncestors(qsizetype pos)
{
    qsizetype current = pos;
    while (current >= 0 && current < m_tasks.count()) {
        const CTaskRecord& task = m_tasks.at(current);
        qsizetype above = current;
        if (!FindSummaryAbove(above, task.m_nRow, task.m_nLevel))
            return true;
        if (!RollUpSummary(above))
            return false;
        current = above;
    }
    return true;
}

std::vector<qsizetype> CScheduleUpkeep::summaryOfEach() const
{
    // Each task's summary, found in one pass: the last task before it one level up with a lower row
    // (the walk of FindSummaryAbove when rows rise with the list, as they do).
    std::vector<qsizetype> parent(size_t(m_tasks.count()), -1);
    QHash<int, qsizetype> lastAtLevel;
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        const qsizetype candidate = lastAtLevel.value(t.m_nLevel - 1, -1);
        if (candidate >= 0 && m_tasks.at(candidate).m_nRow < t.m_nRow) {
            parent[size_t(p)] = candidate;
        } else if (candidate >= 0) {
            // No task before this one lies one level up when none was seen there: a top-level task
            // (every other in a large plan) needs no walk back over the list.
            qsizetype found = p;
            if (FindSummaryAbove(found, t.m_nRow, t.m_nLevel))
                parent[size_t(p)] = found;
        }
        lastAtLevel.insert(t.m_nLevel, p);
    }
    return parent;
}

void CScheduleUpkeep::rollUpAncestorsOf(const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    const std::vector<qsizetype> parent = summaryOfEach();
    // Each summary above the tasks once, the deepest first, so that it sees its children's final spans
    // (a top summary spans the whole plan: rolling it once per task was most of a merge's work). A
    // summary is reached from a task's own summary up through summaries that rolled up; one that fails
    // stops the climb above it, though another task's climb may still reach those summaries.
    std::vector<char> above(parent.size(), 0);
    for (qsizetype pos : positions) {
        if (pos < 0 || pos >= m_tasks.count())
            continue;
        for (qsizetype up = parent[size_t(pos)]; up >= 0 && !above[size_t(up)]; up = parent[size_t(up)])
            above[size_t(up)] = 1;
    }
    std::vector<char> reached(parent.size(), 0);
    std::vector<qsizetype> order;
    for (qsizetype pos : positions)
        if (pos >= 0 && pos < m_tasks.count() && parent[size_t(pos)] >= 0)
            reached[size_t(parent[size_t(pos)])] = 1;
    for (size_t p = 0; p < above.size(); ++p)
        if (above[p])
            order.push_back(qsizetype(p));
    std::stable_sort(order.begin(), order.end(),
        [this](qsizetype a, qsizetype b) { return m_tasks.at(a).m_nLevel > m_tasks.at(b).m_nLevel; });
    for (qsizetype s : order)
        if (reached[size_t(s)] && RollUpSummary(s) && parent[size_t(s)] >= 0)
            reached[size_t(parent[size_t(s)])] = 1;
}

void CScheduleUpkeep::rollUpAll(const std::vector<qsizetype>& moved)
{
    const std::vector<qsizetype> parent = summaryOfEach();
    // Every summary above a moved task, each rolled up once, the deepest first so that a parent sees
    // its children's new spans.
    QSet<qsizetype> summaries;
    for (qsizetype p : moved)
        for (qsizetype up = parent[size_t(p)]; up >= 0 && !summaries.contains(up); up = parent[size_t(up)])
            summaries.insert(up);
    std::vector<qsizetype> order(summaries.begin(), summaries.end());
    std::sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
        const int la = m_tasks.at(a).m_nLevel, lb = m_tasks.at(b).m_nLevel;
        return la != lb ? la > lb : a > b;
    });
    QSet<qsizetype> stopped;
    for (qsizetype s : order) {
        // A summary whose children end before they start stops the roll-up above it.
        bool blocked = false;
        for (qsizetype below : stopped)
            for (qsizetype up = parent[size_t(below)]; up >= 0; up = parent[size_t(up)])
                if (up == s)
                    blocked = true;
        if (blocked)
            continue;
        if (!RollUpSummary(s))
            stopped.insert(s);
    }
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

void CScheduleUpkeep::setAmount(qsizetype pos, const QString& id, double amount)
{
    // A share that comes out as it was tells no window of a change.
    const CTaskRecord& task = m_tasks.at(pos);
    const auto entry = std::find_if(task.m_assignments.begin(), task.m_assignments.end(),
        [&id](const TaskResourceAssignment& a) { return a.m_strResourceId == id; });
    if (entry == task.m_assignments.end())
        return;
    if (entry->m_dCost == amount && task.m_strCost == CostRule::costOf(task.m_assignments))
        return;
    {
        const CTaskList::TaskEdit edit = m_tasks.edit(pos);
        for (TaskResourceAssignment& a : edit->m_assignments)
            if (a.m_strResourceId == id) {
                a.m_dCost = amount;
                break;
            }
    }
    setCostFromAssignments(pos);
    m_costChanged.push_back(pos);
}

void CScheduleUpkeep::setCostFromAssignments(qsizetype pos)
{
    const CTaskList::TaskEdit task = m_tasks.edit(pos);
    task->m_strCost = CostRule::costOf(task->m_assignments);
}

void CScheduleUpkeep::SpreadHumanResourceCost(
    const ResourceCosts& costs, const QString& id, const QDate& start, const QDate& end, int taskNo)
{
    Q_UNUSED(taskNo);
    if (!costs.find(id))
        return;
    // How many tasks use the person on each day, counted over every task that uses him, so that the
    // shares of a day add up to the day's rate.
    QHash<QDate, int> users;
    std::vector<qsizetype> listed;
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_bSummary || !usesResource(t, id))
            continue;
        if (t.m_tPlannedStart.isValid() && t.m_tPlannedEnd.isValid())
            for (QDate d = t.m_tPlannedStart.date(); d <= t.m_tPlannedEnd.date(); d = d.addDays(1))
                ++users[d];
        if (overlaps(t, start, end))
            listed.push_back(p);
    }
    const auto rateOn = personRate(m_calendar, costs, id);
    const auto usersOn = [&users](const QDate& d) { return users.value(d); };
    for (qsizetype p : listed) {
        const CTaskRecord& t = m_tasks.at(p);
        setAmount(p, id, CostRule::personAmount(t.m_tPlannedStart.date(), t.m_tPlannedEnd.date(), rateOn, usersOn));
    }
}

void CScheduleUpkeep::SpreadSharedResourceCost(
    const ResourceCosts& costs, const QString& id, const QDate& start, const QDate& end, int taskNo)
{
    const ResourceRateRecord* resource = costs.find(id);
    if (!resource || !resource->sharable)
        return;
    std::vector<qsizetype> listed;
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (!t.m_bSummary && t.m_nTaskNo != taskNo && usesResource(t, id) && overlaps(t, start, end))
            listed.push_back(p);
    }
    for (qsizetype p : listed) {
        const QDate day = m_tasks.at(p).m_tPlannedStart.date();
        int count = 0;
        for (qsizetype q : listed)
            if (covers(m_tasks.at(q), day))
                ++count;
        setAmount(p, id, CostRule::sharedAmount(costs.rateOn(id, day), count));
    }
}

void CScheduleUpkeep::updateCostFromResources(
    const ResourceCosts& costs, const std::function<void(int done, int of)>& progress)
{
    shareOut(costs, {}, true, progress);
}

void CScheduleUpkeep::shareOut(const ResourceCosts& costs, const std::function<bool(const QString& id)>& priced,
    bool assignOwners, const std::function<void(int done, int of)>& progress)
{
    const auto isPriced = [&priced](const QString& id) { return !priced || priced(id); };
    // Every spread of the loop below gives the same amounts as SpreadHumanResourceCost and
    // SpreadSharedResourceCost would, each from the plan as it stands at its turn. The users of each
    // resource are gathered once instead of at every spread, and a person's spreads are kept and
    // settled together, before any other spread of the same resource and at the end: a share only
    // ever depends on the dates and the users, never on another share, so the last spread reaching a
    // task decides what it keeps.
    const auto sharedIndexed = [&](const QString& id) {
        const ResourceRateRecord* resource = costs.find(id);
        return resource && resource->kind != 'h' && resource->sharable;
    };
    std::unordered_map<QString, PersonCostSpreads> people;
    std::unordered_map<QString, SharedCostSpreads> shared;
    // A resource's kept spreads of one kind are settled before a spread of the other kind is kept
    // or made, and its shared spreads before its users change, so the shares are set in the order
    // the spreads were made, each from the users of its moment.
    const auto sharedOf = [&](const QString& id) -> SharedCostSpreads& {
        return shared
            .try_emplace(
                id, [&costs, id](const QDate& d) { return costs.rateOn(id, d); },
                [this, id](qsizetype p, double amount) { setAmount(p, id, amount); })
            .first->second;
    };
    const auto settleShared = [&](const QString& id) {
        if (const auto kept = shared.find(id); kept != shared.end())
            kept->second.settle();
    };
    const auto addUser = [&](const QString& id, qsizetype p, const CTaskRecord& t) {
        people[id].AddUser(p, t.m_tPlannedStart.date(), t.m_tPlannedEnd.date());
        if (sharedIndexed(id))
            sharedOf(id).AddUser(p, t.m_tPlannedStart.date(), t.m_tPlannedEnd.date(), t.m_nTaskNo);
    };
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_bSummary)
            continue;
        QStringList seen;
        for (const TaskResourceAssignment& a : t.m_assignments)
            if (!seen.contains(a.m_strResourceId) && isPriced(a.m_strResourceId)) {
                seen.append(a.m_strResourceId);
                addUser(a.m_strResourceId, p, t);
            }
    }
    const auto settle = [&](const QString& id) {
        const auto person = people.find(id);
        if (person == people.end() || !person->second.hasSpreads())
            return;
        person->second.settle(
            personRate(m_calendar, costs, id), [&](qsizetype p, double amount) { setAmount(p, id, amount); });
    };
    const auto spreadHuman = [&](const QString& id, const QDate& start, const QDate& end, int taskNo) {
        if (!costs.find(id))
            return;
        settleShared(id);
        if (!isOrderedSpan(start, end)) {
            settle(id);
            return SpreadHumanResourceCost(costs, id, start, end, taskNo);
        }
        people[id].spread(start, end);
    };
    const auto spreadShared = [&](const QString& id, const QDate& start, const QDate& end, int taskNo) {
        const ResourceRateRecord* resource = costs.find(id);
        if (!resource || !resource->sharable)
            return;
        settle(id);
        if (!isOrderedSpan(start, end)) {
            settleShared(id);
            return SpreadSharedResourceCost(costs, id, start, end, taskNo);
        }
        sharedOf(id).spread(start, end, taskNo);
    };

    const int count = int(m_tasks.count());
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& task = m_tasks.at(p);
        const QDate start = task.m_tPlannedStart.date(), end = task.m_tPlannedEnd.date();
        if (task.m_assignments.empty()) {
            if (assignOwners && !task.m_strOwner.isEmpty()) {
                const QString owner = task.m_strOwner;
                const int taskNo = task.m_nTaskNo;
                m_tasks.edit(p)->m_assignments.push_back({ owner, 1, 0.0, true });
                if (!m_tasks.at(p).m_bSummary)
                    addUser(owner, p, m_tasks.at(p));
                spreadHuman(owner, start, end, taskNo);
            }
        } else {
            const std::vector<TaskResourceAssignment> entries = task.m_assignments;
            const int taskNo = task.m_nTaskNo;
            for (const TaskResourceAssignment& a : entries) {
                const ResourceRateRecord* resource = costs.find(a.m_strResourceId);
                if (!resource || !isPriced(a.m_strResourceId))
                    continue;
                if (resource->kind == 'h')
                    spreadHuman(a.m_strResourceId, start, end, taskNo);
                else
                    spreadShared(a.m_strResourceId, start, end, taskNo);
            }
        }
        if (progress)
            progress(int(p) + 1, count);
    }
    for (const auto& [id, person] : people)
        settle(id);
    for (const auto& [id, spreads] : shared)
        settleShared(id);
}

bool CScheduleUpkeep::deleteResources(const QStringList& ids, const std::function<void(int done, int of)>& progress)
{
    bool changed = false;
    const int count = int(m_tasks.count());
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const std::vector<TaskResourceAssignment>& entries = m_tasks.at(p).m_assignments;
        if (std::any_of(entries.begin(), entries.end(),
                [&](const TaskResourceAssignment& a) { return ids.contains(a.m_strResourceId); })) {
            {
                const CTaskList::TaskEdit task = m_tasks.edit(p);
                std::vector<TaskResourceAssignment> kept;
                for (const TaskResourceAssignment& a : task->m_assignments) {
                    if (!ids.contains(a.m_strResourceId))
                        kept.push_back(a);
                    else if (a.m_bOwner)
                        task->m_strOwner.clear();
                }
                task->m_assignments = std::move(kept);
            }
            setCostFromAssignments(p);
            RollUpAncestors(p);
            changed = true;
        }
        if (progress)
            progress(int(p) + 1, count);
    }
    return changed;
}

void CScheduleUpkeep::shareOutChanges(TaskCostLedger& ledger, const ResourceCosts& costs)
{
    shareOutDays(ledger.take(), costs);
}

void CScheduleUpkeep::shareOutDays(const CostDays& days, const ResourceCosts& costs)
{
    if (days.isEmpty())
        return;
    m_costChanged.clear();
    for (qsizetype pos : days.ownCostOnly())
        if (pos >= 0 && pos < m_tasks.count() && !m_tasks.at(pos).m_bSummary) {
            if (m_tasks.at(pos).m_strCost != CostRule::costOf(m_tasks.at(pos).m_assignments)) {
                setCostFromAssignments(pos);
                m_costChanged.push_back(pos);
            }
        }
    std::vector<QString> ids = days.resources();
    if (days.touchesEveryone())
        for (const ResourceRateRecord& r : costs.rates())
            if (std::find(ids.begin(), ids.end(), r.id) == ids.end())
                ids.push_back(r.id);
    for (const QString& id : ids) {
        const ResourceRateRecord* resource = costs.find(id);
        if (!resource)
            continue;
        if (resource->kind == 'h')
            sharePersonDays(id, days, costs);
        else if (resource->sharable) // a day's share depends on the order of spreads: the cost update's
            shareOut(costs, [&id](const QString& other) { return other == id; }, false, {});
    }
    if (!m_costChanged.empty())
        rollUpAll(m_costChanged);
    m_costChanged.clear();
}

void CScheduleUpkeep::sharePersonDays(const QString& id, const CostDays& days, const ResourceCosts& costs)
{
    struct User {
        qsizetype pos;
        qint64 start;
        qint64 end;
    };
    std::vector<User> users, due;
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_bSummary || !usesResource(t, id))
            continue;
        const QDate start = t.m_tPlannedStart.date(), end = t.m_tPlannedEnd.date();
        if (!isOrderedSpan(start, end))
            continue;
        users.push_back({ p, start.toJulianDay(), end.toJulianDay() });
        if (days.meets(id, start, end))
            due.push_back(users.back());
    }
    if (due.empty())
        return;
    // How many tasks use the person on each day of the tasks due, counted over every task using him.
    std::unordered_map<qint64, int> usersOn;
    qint64 first = due.front().start, last = due.front().end;
    for (const User& u : due) {
        first = std::min(first, u.start);
        last = std::max(last, u.end);
        for (qint64 d = u.start; d <= u.end; ++d)
            usersOn.emplace(d, 0);
    }
    for (const User& u : users)
        for (qint64 d = std::max(u.start, first); d <= std::min(u.end, last); ++d)
            if (const auto day = usersOn.find(d); day != usersOn.end())
                ++day->second;
    const auto rateOn = personRate(m_calendar, costs, id);
    const auto sharersOn = [&usersOn](const QDate& day) { return usersOn[day.toJulianDay()]; };
    for (const User& u : due)
        setAmount(u.pos, id,
            CostRule::personAmount(QDate::fromJulianDay(u.start), QDate::fromJulianDay(u.end), rateOn, sharersOn));
}

} // namespace dravik
