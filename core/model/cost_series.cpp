/*
 * Builds the plan's day-by-day cost list in one pass over the tasks. build finds the span from the
 * earliest start to the latest end, has dayList lay out the empty days, then lets each non-summary
 * task add its resources to its working days. The order of the tasks matters: materialShares
 * carries amounts from one task to the next, and a later task overwrites the amount an earlier one
 * left in a day's entry.
 */
#include "core/model/cost_series.h"

#include "core/model/resource_cost.h"
#include "core/text/tagged_text.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

#include <QHash>

#include <algorithm>

namespace dravik {

QList<CostDayNode> CostSeries::dayList(const QDate& start, const QDate& end, const CWorkCalendar& calendar)
{
    QList<CostDayNode> days;
    if (!start.isValid() || !end.isValid())
        return days;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday moves back 1 - 3 = -2
    // days.
    const QDate monday = start.addDays(1 - start.dayOfWeek());
    const QDate stop = end.addDays(7);
    for (QDate day = monday; day < stop; day = day.addDays(1))
        days.append({ day, 0.0, calendar.IsNonWorkingDay(day), {} });
    return days;
}

QList<CostDayNode> CostSeries::build(const ResourceCosts& costs, const CTaskList& tasks, const CWorkCalendar& calendar)
{
    QDate first, last;
    for (const CTaskRecord& t : tasks) {
        const QDate s = t.m_tPlannedStart.date(), e = t.m_tPlannedEnd.date();
        if (s.isValid() && (!first.isValid() || s < first))
            first = s;
        if (e.isValid() && (!last.isValid() || e > last))
            last = e;
    }
    // If either bound is missing, both are replaced, so the list then starts in the current week.
    if (!first.isValid() || !last.isValid()) {
        first = QDate::currentDate();
        last = first.addDays(10);
    }
    QList<CostDayNode> days = dayList(first, last, calendar);

    // The newest daily amount of each material resource: a task without its own row of a resource
    // takes the amount the last task before it found for it.
    QHash<QString, double> materialShares;
    for (const CTaskRecord& t : tasks) {
        if (t.m_bSummary)
            continue;
        const QDate start = t.m_tPlannedStart.date(), end = t.m_tPlannedEnd.date();
        for (const TaskResourceAssignment& a : t.m_assignments) {
            const ResourceRateRecord* resource = costs.find(a.m_strResourceId);
            if (a.m_bOwner || !resource || resource->kind == 'h')
                continue;
            // The share is spread over the planned days and multiplied by the units: a share of
            // 100 over 5 days with 2 units gives 40 a day. A duration of 0 skips the division and
            // gives 200.
            const double share = costs.dayShare(a.m_strResourceId, start, end, t.m_nTaskNo);
            const int duration = TaggedText::toInt(t.m_strPlannedDays);
            materialShares.insert(
                a.m_strResourceId, duration == 0 ? share * a.m_nUnits : share / duration * a.m_nUnits);
        }
        // Checked only after the shares: a task lacking a date fills no day, yet its shares still
        // reach the tasks after it.
        if (!start.isValid() || !end.isValid())
            continue;
        // The days run one after another from the first, so the task's first day is found by its
        // distance from it rather than by walking every day of the plan before it.
        const qint64 from = std::max<qint64>(0, days.isEmpty() ? 0 : days.first().date.daysTo(start));
        for (qsizetype d = from; d < days.size(); ++d) {
            CostDayNode& day = days[d];
            if (day.date < start)
                continue;
            if (day.date > end)
                break;
            if (day.nonWorking)
                continue;
            for (const TaskResourceAssignment& a : t.m_assignments) {
                const ResourceRateRecord* resource = costs.find(a.m_strResourceId);
                double amount = 0.0;
                if (resource && resource->kind == 'h') {
                    amount = costs.rateOn(a.m_strResourceId, day.date);
                } else {
                    // A resource that costs doesn't know never gets a share above, so it is
                    // entered with amount 0.
                    amount = materialShares.value(a.m_strResourceId, 0.0);
                }
                auto entry = std::find_if(day.entries.begin(), day.entries.end(),
                    [&](const ResourceCostEntry& e) { return e.resourceId == a.m_strResourceId; });
                if (entry != day.entries.end()) {
                    entry->amount = amount;
                    // A task may name one resource on several lines; its number is still listed
                    // once.
                    if (!entry->taskNumbers.contains(t.m_nTaskNo))
                        entry->taskNumbers.prepend(t.m_nTaskNo);
                } else {
                    day.entries.prepend({ a.m_strResourceId, amount, { t.m_nTaskNo } });
                }
            }
        }
    }
    return days;
}

} // namespace dravik
