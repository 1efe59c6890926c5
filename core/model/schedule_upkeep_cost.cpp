#include "core/model/schedule_upkeep.h"

#include "core/model/cost_days.h"
#include "core/model/cost_rule.h"
#include "core/model/person_cost_spreads.h"
#include "core/model/resource_cost.h"
#include "core/model/shared_cost_spreads.h"
#include "core/model/task_cost_ledger.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <unordered_map>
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
        edit->m_strCost = CostRule::costOf(edit->m_assignments);
    }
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
    // What the command changed before its pricing; the pricing adds the tasks it repriced.
    const CTaskList::PositionSpan changedBefore = m_tasks.unrolledSpan();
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
    // Pricing changes amounts only, never whom a task uses or when: the people's tasks found before
    // the first of them is priced are his tasks at every turn.
    std::vector<QString> people;
    for (const QString& id : ids)
        if (const ResourceRateRecord* resource = costs.find(id); resource && resource->kind == 'h')
            people.push_back(id);
    const std::vector<std::vector<PersonUse>> uses = usesOf(people);
    std::size_t person = 0;
    for (const QString& id : ids) {
        const ResourceRateRecord* resource = costs.find(id);
        if (!resource)
            continue;
        if (resource->kind == 'h')
            sharePersonDays(id, uses[person++], days, costs);
        else if (resource->sharable) // a day's share depends on the order of spreads: the cost update's
            shareOut(costs, [&id](const QString& other) { return other == id; }, false, {});
    }
    // The trees of what the command changed and of the tasks repriced are added up here, once: the
    // command's end then finds nothing left to add up.
    if (!m_costChanged.empty())
        rollUpTreesOf(changedBefore.first, changedBefore.last, std::move(m_costChanged));
    m_costChanged.clear();
}

std::vector<std::vector<CScheduleUpkeep::PersonUse>> CScheduleUpkeep::usesOf(const std::vector<QString>& people) const
{
    std::vector<std::vector<PersonUse>> uses(people.size());
    if (people.empty())
        return uses;
    // A plan has a handful of people: looking one up among them costs less than hashing his id, and
    // ids of another length are told apart without a call into the string library.
    const auto sameId = [](const QString& a, const QString& b) {
        return a.size() == b.size() && std::equal(a.constData(), a.constData() + a.size(), b.constData());
    };
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_bSummary)
            continue;
        std::optional<std::pair<qint64, qint64>> span; // read once the task uses one of them
        for (auto a = t.m_assignments.begin(); a != t.m_assignments.end(); ++a) {
            const auto person = std::find_if(
                people.begin(), people.end(), [&](const QString& id) { return sameId(id, a->m_strResourceId); });
            if (person == people.end())
                continue;
            if (std::any_of(t.m_assignments.begin(), a,
                    [&](const TaskResourceAssignment& b) { return sameId(b.m_strResourceId, a->m_strResourceId); }))
                continue; // a task using him twice is one of his tasks
            if (!span) {
                const QDate start = t.m_tPlannedStart.date(), end = t.m_tPlannedEnd.date();
                // A task without a run of days (a date missing, an end before its start) shares no day.
                if (!isOrderedSpan(start, end))
                    break;
                span.emplace(start.toJulianDay(), end.toJulianDay());
            }
            uses[std::size_t(person - people.begin())].push_back({ p, span->first, span->second });
        }
    }
    return uses;
}

namespace {

// The days of a person's tasks due for pricing, each once, kept as runs of consecutive days; for each
// day, how many of his tasks cover it and his rate then. The cost rule asks both of every day of every
// task due, so each is worked out once for the day, not once for every task on it.
class DueDays {
public:
    // due holds the tasks' spans (start and end, start <= end).
    template <class Uses> explicit DueDays(const Uses& due)
    {
        std::vector<std::pair<qint64, qint64>> spans;
        spans.reserve(due.size());
        for (const auto& u : due)
            spans.emplace_back(u.start, u.end);
        std::sort(spans.begin(), spans.end());
        for (const auto& [start, end] : spans) {
            if (!m_runs.empty() && start <= m_runs.back().last + 1)
                m_runs.back().last = std::max(m_runs.back().last, end);
            else
                m_runs.push_back({ start, end, 0 });
        }
        std::size_t days = 0;
        for (Run& run : m_runs) {
            run.at = days;
            days += std::size_t(run.last - run.first + 1);
        }
        m_users.assign(days + 1, 0);
    }

    // A task using the person over start..end covers those of its days that are due.
    void countUser(qint64 start, qint64 end)
    {
        auto run = std::lower_bound(
            m_runs.begin(), m_runs.end(), start, [](const Run& r, qint64 day) { return r.last < day; });
        for (; run != m_runs.end() && run->first <= end; ++run) {
            ++m_users[indexIn(*run, std::max(run->first, start))];
            --m_users[indexIn(*run, std::min(run->last, end)) + 1];
        }
    }

    // Once every user is counted: the counts of each day, and the rate of each.
    template <class RateOn> void finish(RateOn&& rateOn)
    {
        for (std::size_t i = 1; i < m_users.size(); ++i)
            m_users[i] += m_users[i - 1];
        m_rates.reserve(m_users.size() - 1);
        for (const Run& run : m_runs)
            for (qint64 d = run.first; d <= run.last; ++d)
                m_rates.push_back(rateOn(QDate::fromJulianDay(d)));
    }

    // Where the days of a due task's span begin; the whole span lies in one run.
    std::size_t indexOf(qint64 start) const
    {
        const auto run = std::upper_bound(
            m_runs.begin(), m_runs.end(), start, [](qint64 day, const Run& r) { return day < r.first; });
        return indexIn(*(run - 1), start);
    }
    int usersAt(std::size_t index) const { return m_users[index]; }
    const std::optional<double>& rateAt(std::size_t index) const { return m_rates[index]; }

private:
    struct Run {
        qint64 first;
        qint64 last;
        std::size_t at; // of its first day among all the days
    };
    static std::size_t indexIn(const Run& run, qint64 day) { return run.at + std::size_t(day - run.first); }

    std::vector<Run> m_runs;
    std::vector<int> m_users;
    std::vector<std::optional<double>> m_rates;
};

} // namespace

void CScheduleUpkeep::sharePersonDays(
    const QString& id, const std::vector<PersonUse>& users, const CostDays& days, const ResourceCosts& costs)
{
    const CostDays::Reach reach = days.reachOf(id);
    std::vector<PersonUse> due;
    for (const PersonUse& u : users)
        if (reach.meets(u.start, u.end))
            due.push_back(u);
    if (due.empty())
        return;
    DueDays dueDays(due);
    for (const PersonUse& u : users)
        dueDays.countUser(u.start, u.end);
    dueDays.finish(personRate(m_calendar, costs, id));
    for (const PersonUse& u : due) {
        const std::size_t first = dueDays.indexOf(u.start);
        const auto at = [&u, first](const QDate& day) { return first + std::size_t(day.toJulianDay() - u.start); };
        const auto rateOn = [&](const QDate& day) { return dueDays.rateAt(at(day)); };
        const auto sharersOn = [&](const QDate& day) { return dueDays.usersAt(at(day)); };
        setAmount(u.pos, id,
            CostRule::personAmount(QDate::fromJulianDay(u.start), QDate::fromJulianDay(u.end), rateOn, sharersOn));
    }
}

} // namespace dravik
