#include "planstore/outline_merge.h"

#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_merge_rules.h"
#include "planstore/relation_merge.h"
#include "planstore/server_plan.h"
#include "planstore/task_merge.h"

#include <algorithm>

namespace dravik {

using namespace plan_merge_rules;

OutlineMerge::OutlineMerge(CTaskList& list, const ServerPlan& theirs, int userRole, const QString& userId)
    : m_list(list)
    , m_theirs(theirs)
    , m_userRole(userRole)
    , m_userId(userId)
{
}

QHash<qsizetype, OutlineMerge::Change> OutlineMerge::takeTheirs()
{
    const qsizetype n = m_list.count();
    const auto count = static_cast<std::size_t>(n);
    // The plan's order with each task's level as loaded, and with the server's where it differs.
    std::vector<int> base(count);
    std::vector<int> theirs(count);
    std::vector<int> mine(count);
    m_theyMoved = false;
    m_theirSummariesLeftPlain.clear();
    bool iMoved = false;
    for (qsizetype pos = 0; pos < n; ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        const auto i = static_cast<std::size_t>(pos);
        base[i] = theirs[i] = mine[i] = task.m_nLevel;
        if (isNewTask(task))
            continue;
        if (task.m_loadedFields.known(SavedField::Level))
            base[i] = theirs[i] = static_cast<int>(task.m_loadedFields.number(SavedField::Level));
        iMoved = iMoved || mine[i] != base[i];
        if (const TaskListRecord* server = m_theirs.findRecord(task.m_nReportNo)) {
            theirs[i] = PlanLoader::normalisedLevel(server->outlineLevel) - '1';
            m_theyMoved = m_theyMoved || theirs[i] != base[i];
        }
    }
    QHash<qsizetype, Change> changes;
    if (!m_theyMoved && !iMoved)
        return changes;

    const auto parentsOf = [n](const std::vector<int>& levels) {
        std::vector<qsizetype> parent(levels.size(), -1);
        std::vector<qsizetype> open;
        for (qsizetype pos = 0; pos < n; ++pos) {
            const auto i = static_cast<std::size_t>(pos);
            while (!open.empty() && levels[static_cast<std::size_t>(open.back())] >= levels[i])
                open.pop_back();
            parent[i] = open.empty() ? -1 : open.back();
            open.push_back(pos);
        }
        return parent;
    };
    const auto isSummary = [n](const std::vector<int>& levels, qsizetype pos) {
        return pos + 1 < n && levels[static_cast<std::size_t>(pos + 1)] > levels[static_cast<std::size_t>(pos)];
    };
    const std::vector<qsizetype> baseParent = parentsOf(base);
    const std::vector<qsizetype> theirParent = parentsOf(theirs);
    const std::vector<qsizetype> mineParent = parentsOf(mine);
    const auto placeWords
        = [this](const std::vector<qsizetype>& parent, std::size_t i, bool summaryThen, bool summaryNow) {
              if (summaryNow && !summaryThen)
                  return QStringLiteral("now a summary task, without predecessors and resources");
              if (summaryThen && !summaryNow)
                  return QStringLiteral("no longer a summary task");
              if (parent[i] >= 0)
                  return QStringLiteral("now under task %1 \"%2\"")
                      .arg(m_list.at(parent[i]).m_nTaskNo)
                      .arg(m_list.at(parent[i]).m_strName);
              return QStringLiteral("now at the top of the outline");
          };
    const CTaskMerge merge(m_userRole, m_userId);
    CTaskListHelper helper(m_list);
    for (qsizetype pos = 0; pos < n; ++pos) {
        const auto i = static_cast<std::size_t>(pos);
        const CTaskRecord& task = m_list.at(pos);
        const bool summaryThen = isSummary(base, pos);
        const bool summaryNow = isSummary(theirs, pos);
        const bool summaryMine = isSummary(mine, pos);
        const bool theirsMoved = theirs[i] != base[i] || baseParent[i] != theirParent[i] || summaryThen != summaryNow;
        const bool mineMoved = mine[i] != base[i] || baseParent[i] != mineParent[i] || summaryThen != summaryMine;
        if (isNewTask(task) || !theirsMoved) {
            // This session made the task a summary: what the other session changed of it since that a
            // summary cannot keep (its span, cost and owner, links, resources) is a conflict.
            const TaskListRecord* server = isNewTask(task) ? nullptr : m_theirs.findRecord(task.m_nReportNo);
            if (!server || !mineMoved || !summaryMine || summaryThen)
                continue;
            CTaskRecord asLoaded = task;
            asLoaded.m_bSummary = false;
            CTaskRecord theirTask;
            Change change;
            change.theirFields = merge.changedInTheirs(asLoaded, *server, theirTask) & droppedBySummary();
            change.theirLinks = !samePredecessors(m_theirs.predecessorsOf(task.m_nReportNo), task.m_loadedPredReports);
            change.theirResources = m_theirs.assignmentsRead()
                && !RelationMerge::alike(theirResourcesOf(m_theirs, asLoaded), task.m_loadedAssignments);
            if (change.theirFields.none() && !change.theirLinks && !change.theirResources)
                continue;
            change.myWords = placeWords(mineParent, i, summaryThen, summaryMine);
            changes.insert(pos, change);
            continue;
        }
        if (mineMoved) {
            // Both sessions moved the task: asked about unless they put it in the same place.
            if (theirs[i] == mine[i] && theirParent[i] == mineParent[i] && summaryNow == summaryMine)
                continue;
            Change change;
            change.theirWords = placeWords(theirParent, i, summaryThen, summaryNow);
            change.myWords = placeWords(mineParent, i, summaryThen, summaryMine);
            change.theirLevel = theirs[i];
            changes.insert(pos, change);
            continue;
        }
        Change change;
        change.myLinks = !samePredecessors(reportsOf(helper, task.m_preds), task.m_loadedPredReports);
        change.myResources = !RelationMerge::alike(task.m_assignments, task.m_loadedAssignments);
        if ((CTaskMerge::changedInMine(task) & CTaskMerge::askedFields(task)).none() && !change.myLinks
            && !change.myResources)
            continue;
        change.theirWords = placeWords(theirParent, i, summaryThen, summaryNow);
        if (summaryNow && !summaryThen) {
            change.myVersion = task;
            for (qsizetype q = pos + 1; q < n && theirs[static_cast<std::size_t>(q)] > theirs[i]; ++q)
                if (theirs[static_cast<std::size_t>(q)] != base[static_cast<std::size_t>(q)])
                    change.myLevels.emplace_back(q, mine[static_cast<std::size_t>(q)]);
        }
        changes.insert(pos, change);
    }

    // The levels only the other session changed are the plan's now.
    for (qsizetype pos = 0; pos < n; ++pos) {
        const auto i = static_cast<std::size_t>(pos);
        if (theirs[i] != base[i] && m_list.at(pos).m_nLevel == base[i]) {
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            edit->m_nLevel = theirs[i];
            edit->m_loadedFields.setNumber(SavedField::Level, theirs[i]);
        }
    }
    // A task the other session made a summary that the merged outline leaves a plain task (this
    // session moved the tasks under it elsewhere) is this session's version of it, should it stay so.
    for (qsizetype pos = 0; pos < n; ++pos) {
        const bool merged = pos + 1 < n && m_list.at(pos + 1).m_nLevel > m_list.at(pos).m_nLevel;
        if (!isNewTask(m_list.at(pos)) && isSummary(theirs, pos) && !isSummary(base, pos) && !merged
            && !changes.contains(pos))
            m_theirSummariesLeftPlain.emplace_back(pos, m_list.at(pos));
    }
    // Which task is a summary follows the merged outline; a summary has no owner, links or resources.
    markSummaries(m_list);
    return changes;
}

void OutlineMerge::undoMySummary(qsizetype pos)
{
    const int level = m_list.at(pos).m_nLevel;
    for (qsizetype q = pos + 1; q < m_list.count() && m_list.at(q).m_nLevel > level; ++q) {
        const CTaskRecord& task = m_list.at(q);
        if (!isNewTask(task) && task.m_loadedFields.known(SavedField::Level)
            && task.m_nLevel != static_cast<int>(task.m_loadedFields.number(SavedField::Level)))
            m_list.edit(q)->m_nLevel = static_cast<int>(task.m_loadedFields.number(SavedField::Level));
    }
    markSummaries(m_list);
    if (m_list.at(pos).m_bSummary)
        return; // the task was a summary before this session's change: nothing of it was dropped
    // The links to the task that this session dropped when it became a summary come back.
    const int reportNo = m_list.at(pos).m_nReportNo;
    const int taskNo = m_list.at(pos).m_nTaskNo;
    for (qsizetype q = 0; q < m_list.count(); ++q) {
        const CTaskRecord& task = m_list.at(q);
        const auto& loaded = task.m_loadedPredReports;
        const auto& numbers = task.m_preds.taskNo;
        const auto free = std::find(numbers.begin(), numbers.end(), 0);
        if (std::find(loaded.begin(), loaded.end(), reportNo) == loaded.end()
            || std::find(numbers.begin(), numbers.end(), taskNo) != numbers.end() || free == numbers.end())
            continue;
        const int slot = static_cast<int>(free - numbers.begin());
        const CTaskList::TaskEdit edit = m_list.edit(q);
        edit->m_preds.taskNo[static_cast<std::size_t>(slot)] = taskNo;
        edit->m_preds.setName(slot, m_list.at(pos).m_strName);
    }
    // The server's links and resources of the task: this session's are none, as a summary's.
    const CTaskList::TaskEdit edit = m_list.edit(pos);
    edit->m_preds = TaskPredecessors();
    edit->m_loadedPredReports = {};
    if (m_theirs.assignmentsRead()) {
        edit->m_assignments = theirResourcesOf(m_theirs, *edit);
        edit->m_loadedAssignments = edit->m_assignments;
    }
}

void OutlineMerge::undoTheirSummary(
    qsizetype pos, const CTaskRecord& mine, const std::vector<std::pair<qsizetype, int>>& levels)
{
    for (const auto& [q, level] : levels)
        m_list.edit(q)->m_nLevel = level;
    markSummaries(m_list);
    if (m_list.at(pos).m_bSummary)
        return; // still a summary in the merged outline: it keeps nothing of a plain task
    const int reportNo = m_list.at(pos).m_nReportNo;
    const int taskNo = m_list.at(pos).m_nTaskNo;
    const auto serverLinksOf = [this](int r) { return m_theirs.predecessorsOf(r); };
    // The links to the task that the other session dropped when it made it a summary: this session's
    // to write again.
    for (qsizetype q = 0; q < m_list.count(); ++q) {
        const CTaskRecord& task = m_list.at(q);
        const auto& numbers = task.m_preds.taskNo;
        const auto& loaded = task.m_loadedPredReports;
        const PredecessorReports theirs = serverLinksOf(task.m_nReportNo);
        if (q == pos || std::find(numbers.begin(), numbers.end(), taskNo) == numbers.end()
            || std::find(theirs.begin(), theirs.end(), reportNo) != theirs.end()
            || std::find(loaded.begin(), loaded.end(), reportNo) == loaded.end())
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(q);
        std::replace(edit->m_loadedPredReports.begin(), edit->m_loadedPredReports.end(), reportNo, 0);
    }
    // Its own span, cost, owner, links and resources as this session holds them, over the server's
    // summary's.
    const CTaskList::TaskEdit edit = m_list.edit(pos);
    edit->m_strPlannedDays = mine.m_strPlannedDays;
    edit->m_tPlannedStart = mine.m_tPlannedStart;
    edit->m_tPlannedEnd = mine.m_tPlannedEnd;
    edit->m_strCost = mine.m_strCost;
    edit->m_strOwner = mine.m_strOwner;
    edit->m_preds = mine.m_preds;
    edit->m_loadedPredReports = serverLinksOf(reportNo);
    edit->m_assignments = mine.m_assignments;
    if (m_theirs.assignmentsRead())
        edit->m_loadedAssignments = m_theirs.assignmentsOf(reportNo);
}

} // namespace dravik
