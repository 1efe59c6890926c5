/*
 * Collects the days a plan change touched, by resource, and answers whether a task's span meets
 * them. CostInputs::of takes a snapshot of a task; addDifference compares the one from before with
 * the one from after and hands them to addTask or addChange, which store whole spans through
 * addDays. merge joins collections, and turnedBy makes one from two calendars. For questions,
 * reachOf copies a resource's days into a Reach, so days added later don't show in it.
 */
#include "core/model/cost_days.h"

#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "core/model/work_calendar.h"

#include <algorithm>
#include <iterator>

namespace dravik {

CostInputs CostInputs::of(const CTaskRecord& task)
{
    CostInputs inputs{ task.m_bSummary, task.m_tPlannedStart.date(), task.m_tPlannedEnd.date(), {} };
    for (const TaskResourceAssignment& a : task.m_assignments)
        if (!inputs.uses(a.m_strResourceId))
            inputs.resources.push_back(a.m_strResourceId);
    return inputs;
}

bool CostInputs::uses(const QString& id) const
{
    return std::find(resources.begin(), resources.end(), id) != resources.end();
}

void CostDays::addDays(const QString& id, const QDate& start, const QDate& end)
{
    // Leaving before m_byResource[id] matters: that lookup would create an empty entry, and
    // resources() would then list a resource with no days.
    if (!start.isValid() || !end.isValid() || start > end)
        return;
    std::set<qint64>& days = m_byResource[id];
    for (qint64 d = start.toJulianDay(); d <= end.toJulianDay(); ++d)
        days.insert(d);
}

void CostDays::addTask(const CostInputs& task)
{
    if (task.summary)
        return;
    for (const QString& id : task.resources)
        addDays(id, task.start, task.end);
}

void CostDays::addChange(const CostInputs& was, const CostInputs& now)
{
    if (was == now)
        return;
    // Example: a task over the same days goes from resources A and B to A and C. A is skipped, B
    // gets the old span and C the new one. If the days change too, A gets both spans, one from
    // each loop.
    const bool sameDays = was.summary == now.summary && was.start == now.start && was.end == now.end;
    for (const QString& id : was.resources)
        if (!sameDays || !now.uses(id))
            if (!was.summary)
                addDays(id, was.start, was.end);
    for (const QString& id : now.resources)
        if (!sameDays || !was.uses(id))
            if (!now.summary)
                addDays(id, now.start, now.end);
}

void CostDays::addDifference(const std::optional<CostInputs>& was, const std::optional<CostInputs>& now, qsizetype pos)
{
    if (!was && now) {
        addTask(*now);
    } else if (was && !now) {
        addTask(*was);
    } else if (was && now) {
        addChange(*was, *now);
        if ((was->summary && !now->summary) || (!was->resources.empty() && now->resources.empty() && !now->summary))
            addOwnCostOnly(pos);
    }
}

void CostDays::addDayForEveryone(const QDate& day)
{
    if (day.isValid())
        m_everyone.insert(day.toJulianDay());
}

void CostDays::merge(const CostDays& other)
{
    for (const auto& [id, days] : other.m_byResource)
        m_byResource[id].insert(days.begin(), days.end());
    m_everyDay.insert(other.m_everyDay.begin(), other.m_everyDay.end());
    m_everyone.insert(other.m_everyone.begin(), other.m_everyone.end());
    // Positions are appended as they come, so one that both sides hold appears twice.
    m_ownCostOnly.insert(m_ownCostOnly.end(), other.m_ownCostOnly.begin(), other.m_ownCostOnly.end());
}

CostDays CostDays::turnedBy(const CTaskList& tasks, const CWorkCalendar& before, const CWorkCalendar& now)
{
    CostDays days;
    if (before == now)
        return days;
    QDate first, last;
    for (const CTaskRecord& task : tasks) {
        const QDate s = task.m_tPlannedStart.date(), e = task.m_tPlannedEnd.date();
        if (s.isValid() && (!first.isValid() || s < first))
            first = s;
        if (e.isValid() && (!last.isValid() || e > last))
            last = e;
    }
    // With no valid start or no valid end in the plan, the loop doesn't run and the result stays
    // empty.
    for (QDate d = first; d.isValid() && last.isValid() && d <= last; d = d.addDays(1))
        if (now.IsNonWorkingDay(d) != before.IsNonWorkingDay(d))
            days.addDayForEveryone(d);
    return days;
}

CostDays::Reach CostDays::reachOf(const QString& id) const
{
    Reach reach;
    reach.m_everyDay = m_everyDay.count(id) > 0;
    if (reach.m_everyDay)
        return reach;
    const auto own = m_byResource.find(id);
    if (own == m_byResource.end()) {
        reach.m_days.assign(m_everyone.begin(), m_everyone.end());
        return reach;
    }
    reach.m_days.reserve(own->second.size() + m_everyone.size());
    // set_union needs both inputs sorted, which std::set guarantees, and writes a day found in
    // both once.
    std::set_union(
        own->second.begin(), own->second.end(), m_everyone.begin(), m_everyone.end(), std::back_inserter(reach.m_days));
    if (reach.m_days.empty())
        return reach;
    // Each task of the resource asks; a count per day answers in two reads instead of a search, at a
    // cost bounded by the days themselves.
    const qint64 first = reach.m_days.front(), span = reach.m_days.back() - first + 1;
    // Two touched days 5000 apart span 5001, above 2 * 4 + 4096 = 4104, so no counts are built and
    // meets() searches m_days.
    if (span > qint64(reach.m_days.size()) * 4 + 4096)
        return reach;
    reach.m_first = first;
    // Each touched day is marked one slot late, so that after summing, a slot holds the count of
    // touched days before its day. Days 100 and 102 give marks 0, 1, 0, 1 and counts 0, 1, 1, 2.
    reach.m_before.assign(std::size_t(span + 1), 0);
    for (const qint64 d : reach.m_days)
        reach.m_before[std::size_t(d - first + 1)] = 1;
    for (std::size_t i = 1; i < reach.m_before.size(); ++i)
        reach.m_before[i] += reach.m_before[i - 1];
    return reach;
}

bool CostDays::Reach::meets(qint64 start, qint64 end) const
{
    if (m_everyDay)
        return true;
    if (!m_before.empty()) {
        const qint64 last = qint64(m_before.size()) - 1; // the day after the last touched, counted from m_first
        const auto before
            = [&](qint64 day) { return m_before[std::size_t(std::clamp<qint64>(day - m_first, 0, last))]; };
        // More touched days before end + 1 than before start means one lies within the span. With
        // days 100 and 102, the span 101..101 compares 1 with 1 and misses; 102..105 compares 2
        // (clamped to the last slot) with 1 and meets.
        return before(end + 1) > before(start);
    }
    const auto first = std::lower_bound(m_days.begin(), m_days.end(), start);
    return first != m_days.end() && *first <= end;
}

bool CostDays::meets(const QString& id, const QDate& start, const QDate& end) const
{
    if (!start.isValid() || !end.isValid() || start > end)
        return false;
    return reachOf(id).meets(start.toJulianDay(), end.toJulianDay());
}

std::vector<QString> CostDays::resources() const
{
    std::vector<QString> ids(m_everyDay.begin(), m_everyDay.end());
    for (const auto& [id, days] : m_byResource)
        if (!m_everyDay.count(id))
            ids.push_back(id);
    // The hash map gives its ids in no fixed order; sorting makes the result the same for the same
    // contents.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace dravik
