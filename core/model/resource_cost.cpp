/*
 * Works out what a resource costs per day and per task from its rates, the plan's assignments and
 * the work calendar. The constructor sorts the rate periods, and rateOn and averageRate rely on
 * that when they take the first and last period as the outer ends. For a task's cost, costForTask
 * gathers the overlapping tasks once through sharers, then gives CostRule a rate and a head count
 * for a day. An id without a rate record costs 0.
 */
#include "core/model/resource_cost.h"

#include "core/model/cost_rule.h"
#include "core/server/reserved_record_io.h"
#include "core/text/tagged_text.h"
#include "core/text/wire_time.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

#include <algorithm>

namespace dravik {

namespace {

// A period's ends are calendar dates, read as a task's dates are.
QDate dayOf(const QDateTime& time)
{
    return WireTime::dayOf(time);
}

bool uses(const CTaskRecord& task, const QString& id)
{
    for (const TaskResourceAssignment& a : task.m_assignments)
        if (a.m_strResourceId == id)
            return true;
    return false;
}

// Both ends of the range count as inside. The last test catches a task that surrounds the range
// with neither end in it: one from the 1st to the 30th overlaps the 10th to the 12th.
bool overlaps(const QDate& taskStart, const QDate& taskEnd, const QDate& start, const QDate& end)
{
    const auto within = [&](const QDate& d) { return d.isValid() && d >= start && d <= end; };
    return within(taskStart) || within(taskEnd)
        || (taskStart.isValid() && taskEnd.isValid() && taskStart <= start && taskEnd >= end);
}

} // namespace

// Periods that start at the same moment keep the order of the text, which decides the one rateOn
// finds first.
ResourceCosts::ResourceCosts(QList<ResourceRateRecord> rates, const CTaskList& tasks, const CWorkCalendar& calendar)
    : m_rates(std::move(rates))
    , m_tasks(tasks)
    , m_calendar(calendar)
{
    // A day's rate follows the periods' dates, whatever order the cost text held them in.
    for (ResourceRateRecord& r : m_rates)
        std::stable_sort(r.periods.begin(), r.periods.end(),
            [](const RatePeriod& a, const RatePeriod& b) { return a.from < b.from; });
}

const ResourceRateRecord* ResourceCosts::find(const QString& id) const
{
    for (const ResourceRateRecord& r : m_rates)
        if (r.id == id)
            return &r;
    return nullptr;
}

double ResourceCosts::fixedRate(const ResourceRateRecord& resource)
{
    return TaggedText::toDouble(resource.cost);
}

// Days outside the periods take the nearest outer rate, but a gap costs nothing. With 50 for the
// 1st to the 10th and 80 for the 15th to the 20th, the 12th gives 0 and the 25th gives 80.
double ResourceCosts::rateOn(const ResourceRateRecord& resource, const QDate& day) const
{
    if (!resource.costVaries)
        return fixedRate(resource);
    if (resource.periods.isEmpty())
        return 0.0;
    if (day < dayOf(resource.periods.first().from))
        return resource.periods.first().rate;
    // Both ends belong to a period; where two overlap, the one that starts earlier wins.
    for (const RatePeriod& p : resource.periods)
        if (day >= dayOf(p.from) && day <= dayOf(p.to))
            return p.rate;
    if (day > dayOf(resource.periods.last().to))
        return resource.periods.last().rate;
    return 0.0; // in a gap between periods
}

double ResourceCosts::rateOn(const QString& id, const QDate& day) const
{
    const ResourceRateRecord* resource = find(id);
    return resource ? rateOn(*resource, day) : 0.0;
}

double ResourceCosts::averageRate(const QString& id, const QDate& start, const QDate& end) const
{
    const ResourceRateRecord* resource = find(id);
    if (!resource)
        return 0.0;
    if (!resource->costVaries || resource->periods.isEmpty())
        return fixedRate(*resource);
    const qint64 span = start.daysTo(end);
    const QList<RatePeriod>& periods = resource->periods;
    // A first period reaching the end of the span decides alone, even for days before it starts,
    // as in rateOn.
    if (dayOf(periods.first().to) >= end)
        return periods.first().rate;
    // A span shorter than a day has no days to weigh by; the first period's rate stands for it.
    if (span <= 0)
        return periods.first().rate;
    double average = 0.0;
    QDate cursor = start;
    for (const RatePeriod& p : periods) {
        const QDate to = dayOf(p.to);
        if (to >= end) {
            average += p.rate * double(cursor.daysTo(end)) / double(span);
            return average;
        }
        // A period that ended before the span began weighs nothing.
        average += p.rate * double(qMax<qint64>(0, cursor.daysTo(to))) / double(span);
        // The cursor only moves forward, so a period ending within days already passed cannot pull
        // it back.
        cursor = qMax(cursor, to.addDays(1));
    }
    // Reached only when every period ends before the span does; the days left over take the last
    // rate.
    average += periods.last().rate * double(qMax<qint64>(0, cursor.daysTo(end))) / double(span);
    return average;
}

QList<ResourceCosts::Sharer> ResourceCosts::sharers(
    const QString& id, const QDate& start, const QDate& end, int taskNo) const
{
    QList<Sharer> found;
    for (const CTaskRecord& t : m_tasks) {
        // The task itself is left out because the callers start their count at 1 for it.
        if (t.m_bSummary || t.m_nTaskNo == taskNo || !uses(t, id))
            continue;
        const QDate s = dayOf(t.m_tPlannedStart), e = dayOf(t.m_tPlannedEnd);
        if (overlaps(s, e, start, end))
            found.append({ s, e });
    }
    return found;
}

// No task is set apart here, so the result can be 0, unlike the counts in costForTask and
// dayShare. A task missing either planned date is not counted.
int ResourceCosts::usersOn(const QString& id, const QDate& day) const
{
    int users = 0;
    for (const CTaskRecord& t : m_tasks)
        if (!t.m_bSummary && uses(t, id) && dayOf(t.m_tPlannedStart).isValid() && dayOf(t.m_tPlannedStart) <= day
            && dayOf(t.m_tPlannedEnd).isValid() && dayOf(t.m_tPlannedEnd) >= day)
            ++users;
    return users;
}

double ResourceCosts::costForTask(
    const QString& id, const QDate& start, const QDate& end, int taskNo, int* sharers) const
{
    const ResourceRateRecord* resource = find(id);
    if (!resource)
        return 0.0;
    // The parameter sharers hides the method of that name, hence this->.
    const QList<Sharer> others = this->sharers(id, start, end, taskNo);
    QDate first = start, last = end;
    const qsizetype pos = m_tasks.indexOfTaskNo(taskNo);
    // A task found in the plan is costed over its own planned dates; start and end then serve only
    // to collect the others. A summary task or an unknown number keeps the dates passed in.
    if (pos >= 0 && !m_tasks.at(pos).m_bSummary) {
        first = dayOf(m_tasks.at(pos).m_tPlannedStart);
        last = dayOf(m_tasks.at(pos).m_tPlannedEnd);
    }
    if (!first.isValid() || !last.isValid())
        return 0.0;
    const auto rate = [&](const QDate& day) -> std::optional<double> {
        // A non-working day gives nullopt, not 0, which keeps it apart from a working day that
        // falls in a gap between periods.
        if (m_calendar.IsNonWorkingDay(day))
            return std::nullopt;
        return rateOn(*resource, day);
    };
    // The task itself and the others covering the day; the count of the last working day is told.
    const auto usersOn = [&](const QDate& day) {
        int count = 1;
        for (const Sharer& s : others)
            if (s.start <= day && s.end >= day)
                ++count;
        // Each call overwrites the count. The early returns above leave it untouched, so a caller
        // must set it beforehand.
        if (sharers)
            *sharers = count;
        return count;
    };
    return CostRule::personAmount(first, last, rate, usersOn);
}

// Prices a single day, the task's planned start if the plan has it, by the same head count as
// costForTask. The calendar is not asked, so a non-working first day still has its rate.
double ResourceCosts::dayShare(const QString& id, const QDate& start, const QDate& end, int taskNo) const
{
    const ResourceRateRecord* resource = find(id);
    if (!resource)
        return 0.0;
    QDate day = start;
    const qsizetype pos = m_tasks.indexOfTaskNo(taskNo);
    if (pos >= 0 && !m_tasks.at(pos).m_bSummary)
        day = dayOf(m_tasks.at(pos).m_tPlannedStart);
    int count = 1;
    for (const Sharer& s : sharers(id, start, end, taskNo))
        if (s.start <= day && s.end >= day)
            ++count;
    return CostRule::sharedAmount(rateOn(*resource, day), count);
}

std::optional<QList<ResourceRateRecord>> readResourceRates()
{
    const auto texts = ReservedRecordIo::read(kResourceRecord);
    // Nullopt tells a failed read from a record that holds no resources.
    if (!texts)
        return std::nullopt;
    return buildResourceRates(texts->rep, texts->res);
}

} // namespace dravik
