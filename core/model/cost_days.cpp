#include "core/model/cost_days.h"

#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "core/model/work_calendar.h"

#include <algorithm>

namespace dravik {

namespace {

bool meetsAny(const std::set<qint64>& days, qint64 start, qint64 end)
{
    const auto first = days.lower_bound(start);
    return first != days.end() && *first <= end;
}

} // namespace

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
    for (QDate d = first; d.isValid() && last.isValid() && d <= last; d = d.addDays(1))
        if (now.IsNonWorkingDay(d) != before.IsNonWorkingDay(d))
            days.addDayForEveryone(d);
    return days;
}

CostDays::Reach CostDays::reachOf(const QString& id) const
{
    Reach reach;
    reach.m_everyDay = m_everyDay.count(id) > 0;
    reach.m_everyone = &m_everyone;
    if (const auto days = m_byResource.find(id); days != m_byResource.end())
        reach.m_own = &days->second;
    return reach;
}

bool CostDays::Reach::meets(qint64 start, qint64 end) const
{
    return m_everyDay || meetsAny(*m_everyone, start, end) || (m_own && meetsAny(*m_own, start, end));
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
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace dravik
