#include "planstore/plan_writes.h"

#include "core/model/task_links.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/text/tagged_text.h"
#include "planstore/plan_merge_rules.h"
#include "planstore/server_plan.h"

#include <QSet>

#include <algorithm>

namespace dravik {

using namespace plan_merge_rules;

PlanWrites::PlanWrites(const CTaskList& plan, const ServerPlan& theirs, const QList<int>& deleted)
    : m_plan(plan)
    , m_theirs(theirs)
    , m_deleted(deleted)
    , m_positionOf(plan)
{
}

bool PlanWrites::staysOnServer(int reportNo) const
{
    if (m_positionOf.contains(reportNo))
        return true;
    return m_theirs.findRecord(reportNo) && !m_deleted.contains(reportNo);
}

bool PlanWrites::linkable(int reportNo) const
{
    if (!isTaskReport(reportNo) || !staysOnServer(reportNo))
        return false;
    const qsizetype at = m_positionOf.find(reportNo);
    return at < 0 || mayHaveLinks(m_plan.at(at));
}

PredecessorReports PlanWrites::inPlanOrder(const PredecessorReports& links) const
{
    std::vector<std::pair<qsizetype, int>> keyed;
    qsizetype last = -1;
    for (int reportNo : links) {
        if (reportNo == 0
            || std::any_of(keyed.begin(), keyed.end(), [reportNo](const auto& k) { return k.second == reportNo; }))
            continue;
        const qsizetype at = m_positionOf.find(reportNo);
        last = at >= 0 ? at : last;
        keyed.emplace_back(last, reportNo);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    PredecessorReports ordered{};
    for (std::size_t i = 0; i < keyed.size() && i < ordered.size(); ++i)
        ordered[i] = keyed[i].second;
    return ordered;
}

std::optional<QList<AssignmentEntry>> PlanWrites::assignmentLines() const
{
    // The server's lines as they stand in its record (the read gives them last line first).
    QList<AssignmentEntry> stored;
    // What each stored task no longer in the plan is to hold; a task in the plan holds its own.
    QHash<int, QList<AssignmentEntry>> kept;
    if (m_theirs.assignmentsRead()) {
        stored.reserve(m_theirs.assignments().size());
        for (qsizetype e = m_theirs.assignments().size() - 1; e >= 0; --e)
            stored.append(m_theirs.assignments().at(e));
        for (const AssignmentEntry& e : stored) {
            if (m_positionOf.contains(e.reportNo) || !isTaskReport(e.reportNo) || !staysOnServer(e.reportNo))
                continue;
            const TaskListRecord* server = m_theirs.findRecord(e.reportNo);
            AssignmentEntry line = e;
            line.owner = server && !server->owner.trimmed().isEmpty() && e.resourceId == server->owner.trimmed();
            kept[e.reportNo].append(line);
        }
    }

    // Every line in the order the server is to hold them: each task's lines together, the tasks in the
    // order the server's record had them, then the plan's other tasks in plan order. Walked once to
    // compare with the stored lines and, when they differ, once more to list them.
    const auto walk = [&](const auto& line) {
        std::vector<char> placedAt(size_t(m_plan.count()), 0);
        QSet<int> placedKept;
        const auto place = [&](int reportNo) {
            if (const qsizetype pos = m_positionOf.find(reportNo); pos >= 0) {
                const CTaskRecord& task = m_plan.at(pos);
                if (placedAt[size_t(pos)] || isNewTask(task))
                    return;
                placedAt[size_t(pos)] = 1;
                for (const TaskResourceAssignment& a : task.m_assignments)
                    line(AssignmentEntry{ reportNo, a.m_strResourceId, a.m_nUnits, a.m_dCost, a.m_bOwner });
                return;
            }
            const auto it = kept.constFind(reportNo);
            if (it == kept.constEnd() || placedKept.contains(reportNo))
                return;
            placedKept.insert(reportNo);
            for (const AssignmentEntry& e : *it)
                line(e);
        };
        for (const AssignmentEntry& e : stored)
            place(e.reportNo);
        for (qsizetype pos = 0; pos < m_plan.count(); ++pos)
            if (m_positionOf.find(m_plan.at(pos).m_nReportNo) == pos)
                place(m_plan.at(pos).m_nReportNo);
    };

    // The owner's letter is never read back: a line is the same when all else it carries is. Amounts
    // are stored as text, so two that print alike are the same; equal ones need no printing.
    const auto sameLine = [](const AssignmentEntry& a, const AssignmentEntry& b) {
        return a.reportNo == b.reportNo && a.resourceId == b.resourceId && a.units == b.units
            && (a.amount == b.amount || TaggedText::money(a.amount) == TaggedText::money(b.amount));
    };
    if (m_theirs.assignmentsRead()) {
        qsizetype compared = 0;
        bool same = true;
        walk([&](const AssignmentEntry& e) {
            same = same && compared < stored.size() && sameLine(e, stored.at(compared));
            ++compared;
        });
        if (same && compared == stored.size())
            return std::nullopt;
    }
    QList<AssignmentEntry> lines;
    lines.reserve(stored.size());
    walk([&](const AssignmentEntry& e) { lines.append(e); });
    return lines;
}

PlanWrites::Links PlanWrites::links(const QHash<int, PredecessorReports>& notShown) const
{
    Links result;
    // The helper is made for edits too; here it only looks report numbers up.
    const CTaskListHelper helper(const_cast<CTaskList&>(m_plan));
    QList<PredecessorRecord> links;
    for (qsizetype pos = 0; pos < m_plan.count(); ++pos) {
        const CTaskRecord& task = m_plan.at(pos);
        if (!isTaskReport(task.m_nReportNo) || m_positionOf.find(task.m_nReportNo) != pos)
            continue;
        PredecessorReports kept{};
        if (mayHaveLinks(task)) {
            const auto merged = notShown.constFind(task.m_nReportNo);
            const PredecessorReports all
                = merged != notShown.constEnd() ? *merged : inPlanOrder(reportsOf(helper, task.m_preds));
            std::size_t used = 0;
            for (int reportNo : all)
                if (reportNo != task.m_nReportNo && linkable(reportNo))
                    kept[used++] = reportNo;
        }
        result.written.emplace_back(pos, kept);
        if (kept[0] == 0)
            continue;
        PredecessorRecord link;
        link.reportNo = task.m_nReportNo;
        for (std::size_t i = 0; i < kept.size(); ++i)
            link.predecessors[i] = kept[i];
        links.append(link);
    }
    for (qsizetype i = 0; i < m_theirs.links().size(); ++i) {
        const PredecessorRecord& theirs = m_theirs.links().at(i);
        if (m_positionOf.contains(theirs.reportNo) || m_theirs.firstLinkOf(theirs.reportNo) != i
            || !linkable(theirs.reportNo))
            continue;
        PredecessorRecord link;
        link.reportNo = theirs.reportNo;
        std::size_t used = 0;
        for (int reportNo : theirs.predecessors)
            if (reportNo != theirs.reportNo && linkable(reportNo))
                link.predecessors[used++] = reportNo;
        if (used > 0)
            links.append(link);
    }
    // A save that changed no link moves none, and writes none.
    QHash<int, qsizetype> wanted;
    for (qsizetype i = 0; i < links.size(); ++i)
        wanted.insert(links.at(i).reportNo, i);
    result.records.reserve(links.size());
    QSet<int> placed;
    for (const PredecessorRecord& theirs : m_theirs.links())
        if (const auto it = wanted.constFind(theirs.reportNo);
            it != wanted.constEnd() && !placed.contains(theirs.reportNo)) {
            placed.insert(theirs.reportNo);
            result.records.append(links.at(*it));
        }
    for (const PredecessorRecord& link : links)
        if (!placed.contains(link.reportNo))
            result.records.append(link);

    // The records that link anything, as the server compares them: who, and after whom.
    const auto linking = [](const QList<PredecessorRecord>& list) {
        std::vector<std::pair<int, PredecessorReports>> kept;
        for (const PredecessorRecord& r : list)
            if (r.reportNo != 0
                && std::any_of(r.predecessors.begin(), r.predecessors.end(), [](int p) { return p != 0; }))
                kept.emplace_back(r.reportNo, r.predecessors);
        return kept;
    };
    result.unchanged = linking(result.records) == linking(m_theirs.links());
    if (result.records.isEmpty())
        result.records.append(PredecessorRecord{});
    return result;
}

} // namespace dravik
