/*
 * Merges one task's predecessor links and resource assignments from three states: base, mine and
 * theirs. Links are merged as sets of report numbers and then put in plan order by a separate
 * step, so the choice of links does not depend on their order. Resources are matched by id, and a
 * missing entry counts as a state of its own, which is how removals take part. The functions keep
 * nothing between calls; assignmentConflicts() names what needs a decision, and assignments()
 * takes that decision as mineWins.
 */
#include "planstore/relation_merge.h"

#include "core/text/tagged_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace dravik {

namespace {

bool holds(const PredecessorReports& set, int reportNo)
{
    // An empty slot is 0, so without this test a set with a free slot would seem to hold the link
    // 0.
    return reportNo != 0 && std::find(set.begin(), set.end(), reportNo) != set.end();
}

const TaskResourceAssignment* find(const std::vector<TaskResourceAssignment>& list, const QString& id)
{
    const auto it = std::find_if(list.begin(), list.end(), [&id](const auto& a) { return a.m_strResourceId == id; });
    return it == list.end() ? nullptr : &*it;
}

bool same(const TaskResourceAssignment* a, const TaskResourceAssignment* b)
{
    // Missing on both sides is the same, missing on one side is a difference; this makes an
    // addition or a removal count as a change.
    if (!a || !b)
        return a == b;
    return RelationMerge::alike(*a, *b);
}

bool sameChosen(const TaskResourceAssignment* a, const TaskResourceAssignment* b)
{
    if (!a || !b)
        return a == b;
    return RelationMerge::sameChoice(*a, *b);
}

// Every resource id of the three lists once: theirs in their order, then mine's, then the base's.
QStringList resourceIds(const std::vector<TaskResourceAssignment>& base,
    const std::vector<TaskResourceAssignment>& mine, const std::vector<TaskResourceAssignment>& theirs)
{
    QStringList ids;
    // Theirs comes first, so merged resources keep the server's order and this session's additions
    // follow.
    for (const auto* list : { &theirs, &mine, &base })
        for (const TaskResourceAssignment& a : *list)
            if (!ids.contains(a.m_strResourceId))
                ids.append(a.m_strResourceId);
    return ids;
}

// The chosen links in the order of the plan: mine is in this plan's order, so its links keep it; a
// link only the server holds (another session's) follows the link it followed there.
PredecessorReports inPlanOrder(const PredecessorReports& chosen, const PredecessorReports& mine,
    const PredecessorReports& theirs, const RelationMerge::PlanPosition& planPosition)
{
    std::vector<int> ordered;
    for (int reportNo : mine)
        if (holds(chosen, reportNo) && std::find(ordered.begin(), ordered.end(), reportNo) == ordered.end())
            ordered.push_back(reportNo);
    // The place right after the last link of theirs that was met. With mine 5, 7 and theirs 5, 9,
    // 7, all chosen, 5 sets it to 1, and 9 goes in there, giving 5, 9, 7. A link met before any
    // other chosen one goes to the front.
    std::size_t at = 0;
    for (int reportNo : theirs) {
        if (!holds(chosen, reportNo))
            continue;
        const auto placed = std::find(ordered.begin(), ordered.end(), reportNo);
        if (placed != ordered.end()) {
            at = static_cast<std::size_t>(placed - ordered.begin()) + 1;
            continue;
        }
        ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), reportNo);
        ++at;
    }
    if (planPosition) {
        // Where the plan holds the tasks, their places decide; one it does not hold stays behind the
        // link before it.
        std::vector<std::pair<qsizetype, int>> keyed;
        // A link the plan does not hold takes the key of the link before it, or -1 at the front.
        // With 5 at place 3, 9 unknown and 7 at place 1, the keys are 3, 3, 1 and the result is 7,
        // 5, 9. The sort must be stable, or 9 could land before 5.
        qsizetype last = -1;
        for (int reportNo : ordered) {
            const qsizetype at = planPosition(reportNo);
            last = at >= 0 ? at : last;
            keyed.emplace_back(last, reportNo);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            ordered[i] = keyed[i].second;
    }
    PredecessorReports result{};
    std::copy_n(ordered.begin(), std::min(ordered.size(), result.size()), result.begin());
    return result;
}

} // namespace

PredecessorReports RelationMerge::predecessors(const PredecessorReports& base, const PredecessorReports& mine,
    const PredecessorReports& theirs, std::vector<int>* dropped, const PlanPosition& planPosition)
{
    // Theirs is added first and always fits, being no longer than the slots; when room runs out,
    // it is this session's added links that go to dropped.
    PredecessorReports merged{};
    std::size_t used = 0;
    const auto add = [&](int reportNo) {
        if (reportNo == 0 || holds(merged, reportNo))
            return;
        if (used < merged.size())
            merged[used++] = reportNo;
        else if (dropped && std::find(dropped->begin(), dropped->end(), reportNo) == dropped->end())
            dropped->push_back(reportNo);
    };
    for (int reportNo : theirs)
        if (!(holds(base, reportNo) && !holds(mine, reportNo)))
            add(reportNo);
    // A link in both mine and the base but gone from theirs was removed by another session, so it
    // is not put back.
    for (int reportNo : mine)
        if (!holds(base, reportNo))
            add(reportNo);
    return inPlanOrder(merged, mine, theirs, planPosition);
}

QStringList RelationMerge::assignmentConflicts(const std::vector<TaskResourceAssignment>& base,
    const std::vector<TaskResourceAssignment>& mine, const std::vector<TaskResourceAssignment>& theirs)
{
    QStringList conflicts;
    for (const QString& id : resourceIds(base, mine, theirs)) {
        const TaskResourceAssignment* b = find(base, id);
        const TaskResourceAssignment* m = find(mine, id);
        const TaskResourceAssignment* t = find(theirs, id);
        // All three must differ. From a base of 2 units, mine 3 and theirs 4 conflict; mine 3 and
        // theirs 3 do not, nor does a removal on both sides.
        if (!sameChosen(m, b) && !sameChosen(t, b) && !sameChosen(m, t))
            conflicts.append(id);
    }
    return conflicts;
}

std::vector<TaskResourceAssignment> RelationMerge::assignments(const std::vector<TaskResourceAssignment>& base,
    const std::vector<TaskResourceAssignment>& mine, const std::vector<TaskResourceAssignment>& theirs, bool mineWins)
{
    std::vector<TaskResourceAssignment> merged;
    for (const QString& id : resourceIds(base, mine, theirs)) {
        const TaskResourceAssignment* b = find(base, id);
        const TaskResourceAssignment* m = find(mine, id);
        const TaskResourceAssignment* t = find(theirs, id);
        const TaskResourceAssignment* kept = t;
        // The comparison here includes amounts, unlike the one for conflicts. With equal units but
        // three different amounts, no conflict is listed, yet mineWins still decides which amount
        // is kept.
        if (same(m, b))
            kept = t;
        else if (same(t, b) || same(m, t))
            kept = m;
        else
            kept = mineWins ? m : t;
        // Null means the side that prevailed has no such resource, so it is left out of the
        // result.
        if (kept)
            merged.push_back(*kept);
    }
    return merged;
}

bool RelationMerge::alike(const TaskResourceAssignment& a, const TaskResourceAssignment& b)
{
    // Rounding to whole thousandths keeps tiny floating-point differences from counting as a
    // change: 1.0001 and 1.0004 both give 1000, while 1.0006 gives 1001.
    return a.m_strResourceId == b.m_strResourceId && a.m_nUnits == b.m_nUnits
        && std::llround(a.m_dCost * 1000.0) == std::llround(b.m_dCost * 1000.0);
}

bool RelationMerge::alike(const std::vector<TaskResourceAssignment>& a, const std::vector<TaskResourceAssignment>& b)
{
    // Compared place by place, so the same assignments in another order are not alike.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return alike(x, y); });
}

QString RelationMerge::describe(const std::vector<TaskResourceAssignment>& list, const QString& resourceId)
{
    const TaskResourceAssignment* a = find(list, resourceId);
    if (!a)
        return QStringLiteral("no resource %1").arg(resourceId);
    return QStringLiteral("resource %1 %2 units %3")
        .arg(resourceId)
        .arg(a->m_nUnits)
        .arg(TaggedText::money(a->m_dCost));
}

bool RelationMerge::sameChoice(const TaskResourceAssignment& a, const TaskResourceAssignment& b)
{
    return a.m_strResourceId == b.m_strResourceId && a.m_nUnits == b.m_nUnits;
}

bool RelationMerge::sameChoices(
    const std::vector<TaskResourceAssignment>& a, const std::vector<TaskResourceAssignment>& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return sameChoice(x, y); });
}

} // namespace dravik
