#include "core/model/schedule_upkeep.h"

#include "core/model/reversed_dates.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/text/tagged_text.h"
#include "core/text/wire_time.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace dravik {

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

bool CScheduleUpkeep::RollUpSummary(qsizetype summary, SubtreeEnds* subtreeEnds)
{
    const CTaskRecord& parent = m_tasks.at(summary);
    QDateTime start, end;
    double cost = 0.0;
    int oneDay = 0;
    bool first = true;
    bool reversedChild = false;
    qsizetype p = summary + 1;
    for (; p < m_tasks.count(); ++p) {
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
        // A child summary's own tasks lie deeper and lower than it, so none of them is a child of
        // this one nor ends its tasks: where the child was rolled up already, they are stepped over
        // rather than walked once for every summary above them.
        if (subtreeEnds && subtreeEnds->at(p) > p + 1)
            p = subtreeEnds->at(p) - 1;
        reversedChild = reversedChild || ReversedDates::reversed(t);
        if (t.m_tPlannedStart.isValid() && (!start.isValid() || t.m_tPlannedStart < start))
            start = t.m_tPlannedStart;
        if (t.m_tPlannedEnd.isValid() && (!end.isValid() || t.m_tPlannedEnd > end))
            end = t.m_tPlannedEnd;
        cost += TaggedText::toDouble(t.m_strCost);
        if (TaggedText::toInt(t.m_strPlannedDays) == 1)
            oneDay = 1;
    }

    if (subtreeEnds)
        subtreeEnds->at(summary) = p;
    // Worked out beside the summary and written only where it differs, so that rolling up a summary
    // that is already right tells no window of a change (nor copies the whole task to find that out).
    QDateTime rolledStart = parent.m_tPlannedStart;
    QDateTime rolledEnd = parent.m_tPlannedEnd;
    QString rolledDays = parent.m_strPlannedDays;
    QString rolledCost = parent.m_strCost;
    bool ok = true;
    if (!rolledEnd.isValid())
        rolledEnd = WireTime::midnightOf(QDate::currentDate());
    if (!rolledStart.isValid()) {
        int d = TaggedText::toInt(rolledDays);
        QDateTime s, e = rolledEnd;
        if (d > 0 && m_calendar.ComputeStartDate(s, e, d)) {
            rolledStart = s;
            rolledDays = QString::number(d);
        } else {
            rolledStart = rolledEnd;
            rolledDays = QStringLiteral("0");
        }
    }
    if (first) {
        // no children: nothing to take
    } else if (reversedChild || (end.isValid() && start.isValid() && end < start)) {
        // No span to take: a child that ends before it starts says nothing of where the summary lies.
        ok = false;
    } else {
        rolledCost = TaggedText::money(cost);
        rolledStart = start;
        rolledEnd = end;
        int days = 0;
        if (!workingDaysBetween(start, end, days))
            days = int(start.date().daysTo(end.date()));
        if (days == 0 && oneDay == 1)
            days = 1;
        rolledDays = QString::number(days);
    }
    if (rolledStart != parent.m_tPlannedStart || rolledEnd != parent.m_tPlannedEnd
        || rolledDays != parent.m_strPlannedDays || rolledCost != parent.m_strCost) {
        const CTaskList::TaskEdit edit = m_tasks.edit(summary);
        edit->m_tPlannedStart = rolledStart;
        edit->m_tPlannedEnd = rolledEnd;
        edit->m_strPlannedDays = rolledDays;
        edit->m_strCost = rolledCost;
    }
    return ok;
}

void CScheduleUpkeep::rollUpSummaries()
{
    rollUpSummariesIn(0, m_tasks.count());
    m_tasks.markRolledUp();
}

std::pair<qsizetype, qsizetype> CScheduleUpkeep::treesAround(qsizetype first, qsizetype last) const
{
    // A task at the lowest level any task had starts a tree: no summary above it reaches below it, and
    // no summary within the trees reaches past the next one.
    const int top = m_tasks.lowestLevel();
    while (first > 0 && m_tasks.at(first).m_nLevel > top)
        --first;
    qsizetype end = last + 1;
    while (end < m_tasks.count() && m_tasks.at(end).m_nLevel > top)
        ++end;
    return { first, end - 1 };
}

void CScheduleUpkeep::rollUpChangedSummaries()
{
    const CTaskList::PositionSpan span = m_tasks.unrolledSpan();
    rollUpTreesOf(span.first, span.last, {});
}

void CScheduleUpkeep::rollUpTreesOf(qsizetype first, qsizetype last, std::vector<qsizetype> positions)
{
    std::vector<std::pair<qsizetype, qsizetype>> trees;
    if (first <= last)
        trees.push_back(treesAround(first, last));
    // Tasks repriced across a large plan lie in a few dozen of its trees, far apart: each is added up
    // on its own, not with every tree between them.
    std::sort(positions.begin(), positions.end());
    qsizetype covered = -1;
    for (qsizetype pos : positions) {
        if (pos <= covered || pos < 0 || pos >= m_tasks.count())
            continue;
        trees.push_back(treesAround(pos, pos));
        covered = trees.back().second;
    }
    std::sort(trees.begin(), trees.end());
    for (size_t t = 0; t < trees.size();) {
        auto [from, to] = trees[t];
        for (++t; t < trees.size() && trees[t].first <= to + 1; ++t)
            to = std::max(to, trees[t].second);
        rollUpSummariesIn(from, to + 1);
    }
    m_tasks.markRolledUp();
}

void CScheduleUpkeep::rollUpSummariesIn(qsizetype first, qsizetype end)
{
    // A summary's children follow it in the list, so walking back from the last task every summary
    // is rolled up after the summaries below it. `blocked` is the level under which the tasks met
    // are ancestors of a summary that could not be rolled up: they keep what they have.
    int blocked = -1;
    if (end < m_tasks.count())
        blocked = std::min(blocked, m_tasks.at(end).m_nLevel);
    SubtreeEnds subtreeEnds{ first, std::vector<qsizetype>(size_t(end - first), -1) };
    for (qsizetype p = std::min(end, m_tasks.count() - 1) - 1; p >= first; --p) {
        const CTaskRecord& task = m_tasks.at(p);
        const CTaskRecord& next = m_tasks.at(p + 1);
        const int level = task.m_nLevel;
        if (level < blocked) {
            blocked = level;
            continue;
        }
        blocked = std::min(blocked, level);
        if (next.m_nRow > task.m_nRow && next.m_nLevel > level && !RollUpSummary(p, &subtreeEnds))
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

} // namespace dravik
