#include "planstore/outline_merge.h"

#include "core/model/record_codes.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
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

// The plan's outline three ways, in the plan's order: each task's level as this session loaded, took
// or wrote it (base), as the server holds it (theirs) and as this session holds it (mine); each task's
// parent and whether it is a summary follow from the levels.
struct OutlineMerge::OutlineSide {
    std::vector<int> level;
    std::vector<qsizetype> parent;
    int at(qsizetype pos) const { return level[static_cast<std::size_t>(pos)]; }
    qsizetype parentOf(qsizetype pos) const { return parent[static_cast<std::size_t>(pos)]; }
    bool isSummary(qsizetype pos) const { return pos + 1 < qsizetype(level.size()) && at(pos + 1) > at(pos); }
    void findParents()
    {
        parent.assign(level.size(), -1);
        std::vector<qsizetype> open;
        for (qsizetype pos = 0; pos < qsizetype(level.size()); ++pos) {
            while (!open.empty() && at(open.back()) >= at(pos))
                open.pop_back();
            parent[static_cast<std::size_t>(pos)] = open.empty() ? -1 : open.back();
            open.push_back(pos);
        }
    }
};
struct OutlineMerge::Outlines {
    OutlineSide base;
    OutlineSide theirs;
    OutlineSide mine;

    // Whether that side put the task elsewhere than the base: another level, another parent, a summary
    // made or undone.
    bool moved(const OutlineSide& side, qsizetype pos) const
    {
        return side.at(pos) != base.at(pos) || side.parentOf(pos) != base.parentOf(pos)
            || side.isSummary(pos) != base.isSummary(pos);
    }
};

QHash<qsizetype, OutlineMerge::Change> OutlineMerge::takeTheirs()
{
    m_theyMoved = false;
    m_theirSummariesLeftPlain.clear();
    Outlines o;
    bool iMoved = false;
    readOutlines(o, iMoved);
    QHash<qsizetype, Change> changes;
    if (!m_theyMoved && !iMoved)
        return changes;
    o.base.findParents();
    o.theirs.findParents();
    o.mine.findParents();

    // Each task meets the first of these cases that holds for it.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        std::optional<Change> change;
        if (isNewTask(m_list.at(pos)) || !o.moved(o.theirs, pos))
            change = mySummaryAgainstTheirChanges(o, pos);
        else if (o.moved(o.mine, pos))
            change = bothMoved(o, pos);
        else
            change = theirMoveAgainstMyChanges(o, pos);
        if (change)
            changes.insert(pos, *change);
    }
    takeTheirLevels(o);
    noteTheirSummariesLeftPlain(o, changes);
    // Which task is a summary follows the merged outline; a summary has no owner, links or resources.
    markSummaries(m_list);
    return changes;
}

void OutlineMerge::readOutlines(Outlines& o, bool& iMoved)
{
    const auto count = static_cast<std::size_t>(m_list.count());
    o.base.level.resize(count);
    o.theirs.level.resize(count);
    o.mine.level.resize(count);
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        const auto i = static_cast<std::size_t>(pos);
        o.base.level[i] = o.theirs.level[i] = o.mine.level[i] = task.m_nLevel;
        if (isNewTask(task))
            continue;
        if (task.m_baseFields.known(SavedField::Level))
            o.base.level[i] = o.theirs.level[i] = static_cast<int>(task.m_baseFields.number(SavedField::Level));
        iMoved = iMoved || o.mine.level[i] != o.base.level[i];
        if (const TaskListRecord* server = m_theirs.findRecord(task.m_nReportNo)) {
            o.theirs.level[i] = record_codes::levelOf(server->outlineLevel);
            m_theyMoved = m_theyMoved || o.theirs.level[i] != o.base.level[i];
        }
    }
}

QString OutlineMerge::placeWords(const Outlines& o, const OutlineSide& side, qsizetype pos) const
{
    const bool summaryThen = o.base.isSummary(pos);
    const bool summaryNow = side.isSummary(pos);
    if (summaryNow && !summaryThen)
        return QStringLiteral("now a summary task, without predecessors and resources");
    if (summaryThen && !summaryNow)
        return QStringLiteral("no longer a summary task");
    if (const qsizetype parent = side.parentOf(pos); parent >= 0)
        return QStringLiteral("now under task %1 \"%2\"")
            .arg(m_list.at(parent).m_nTaskNo)
            .arg(m_list.at(parent).m_strName);
    return QStringLiteral("now at the top of the outline");
}

std::optional<OutlineMerge::Change> OutlineMerge::mySummaryAgainstTheirChanges(const Outlines& o, qsizetype pos) const
{
    // This session made the task a summary: what the other session changed of it since that a summary
    // cannot keep (its span, cost and owner, links, resources) is a conflict.
    const CTaskRecord& task = m_list.at(pos);
    const TaskListRecord* server = isNewTask(task) ? nullptr : m_theirs.findRecord(task.m_nReportNo);
    if (!server || !o.moved(o.mine, pos) || !o.mine.isSummary(pos) || o.base.isSummary(pos))
        return std::nullopt;
    CTaskRecord asBase = task;
    asBase.m_bSummary = false;
    CTaskRecord theirTask;
    Change change;
    change.theirFields
        = TaskMerge(m_userRole, m_userId).changedInTheirs(asBase, *server, theirTask) & droppedBySummary();
    change.theirLinks = !samePredecessors(m_theirs.predecessorsOf(task.m_nReportNo), task.m_basePredReports);
    change.theirResources = m_theirs.assignmentsRead()
        && !RelationMerge::alike(theirResourcesOf(m_theirs, asBase), task.m_baseAssignments);
    if (change.theirFields.none() && !change.theirLinks && !change.theirResources)
        return std::nullopt;
    change.myWords = placeWords(o, o.mine, pos);
    return change;
}

std::optional<OutlineMerge::Change> OutlineMerge::bothMoved(const Outlines& o, qsizetype pos) const
{
    // Asked about unless both put it in the same place.
    if (o.theirs.at(pos) == o.mine.at(pos) && o.theirs.parentOf(pos) == o.mine.parentOf(pos)
        && o.theirs.isSummary(pos) == o.mine.isSummary(pos))
        return std::nullopt;
    Change change;
    change.theirWords = placeWords(o, o.theirs, pos);
    change.myWords = placeWords(o, o.mine, pos);
    change.theirLevel = o.theirs.at(pos);
    return change;
}

std::optional<OutlineMerge::Change> OutlineMerge::theirMoveAgainstMyChanges(const Outlines& o, qsizetype pos) const
{
    // Only the other session moved the task: asked about when this session changed what the question
    // shows of it, its links or its resources.
    const CTaskRecord& task = m_list.at(pos);
    Change change;
    change.myLinks = !samePredecessors(reportsOf(CTaskListHelper(m_list), task.m_preds), task.m_basePredReports);
    change.myResources = !RelationMerge::alike(task.m_assignments, task.m_baseAssignments);
    if ((TaskMerge::changedInMine(task) & TaskMerge::askedFields(task)).none() && !change.myLinks
        && !change.myResources)
        return std::nullopt;
    change.theirWords = placeWords(o, o.theirs, pos);
    if (o.theirs.isSummary(pos) && !o.base.isSummary(pos)) {
        // Should the user keep this version: the task as this session holds it, and the levels of the
        // tasks the other session moved under it.
        change.myVersion = task;
        for (qsizetype q = pos + 1; q < m_list.count() && o.theirs.at(q) > o.theirs.at(pos); ++q)
            if (o.theirs.at(q) != o.base.at(q))
                change.myLevels.emplace_back(q, o.mine.at(q));
    }
    return change;
}

void OutlineMerge::takeTheirLevels(const Outlines& o)
{
    // The levels only the other session changed are the plan's now.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos)
        if (o.theirs.at(pos) != o.base.at(pos) && m_list.at(pos).m_nLevel == o.base.at(pos)) {
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            edit->m_nLevel = o.theirs.at(pos);
            edit->m_baseFields.setNumber(SavedField::Level, o.theirs.at(pos));
        }
}

void OutlineMerge::noteTheirSummariesLeftPlain(const Outlines& o, const QHash<qsizetype, Change>& changes)
{
    // A task the other session made a summary that the merged outline leaves a plain task (this
    // session moved the tasks under it elsewhere) is this session's version of it, should it stay so.
    const qsizetype n = m_list.count();
    for (qsizetype pos = 0; pos < n; ++pos) {
        const bool merged = pos + 1 < n && m_list.at(pos + 1).m_nLevel > m_list.at(pos).m_nLevel;
        if (!isNewTask(m_list.at(pos)) && o.theirs.isSummary(pos) && !o.base.isSummary(pos) && !merged
            && !changes.contains(pos))
            m_theirSummariesLeftPlain.emplace_back(pos, m_list.at(pos));
    }
}

void OutlineMerge::undoMySummary(qsizetype pos)
{
    const int level = m_list.at(pos).m_nLevel;
    for (qsizetype q = pos + 1; q < m_list.count() && m_list.at(q).m_nLevel > level; ++q) {
        const CTaskRecord& task = m_list.at(q);
        if (!isNewTask(task) && task.m_baseFields.known(SavedField::Level)
            && task.m_nLevel != static_cast<int>(task.m_baseFields.number(SavedField::Level)))
            m_list.edit(q)->m_nLevel = static_cast<int>(task.m_baseFields.number(SavedField::Level));
    }
    markSummaries(m_list);
    if (m_list.at(pos).m_bSummary)
        return; // the task was a summary before this session's change: nothing of it was dropped
    // The links to the task that this session dropped when it became a summary come back.
    const int reportNo = m_list.at(pos).m_nReportNo;
    const int taskNo = m_list.at(pos).m_nTaskNo;
    for (qsizetype q = 0; q < m_list.count(); ++q) {
        const CTaskRecord& task = m_list.at(q);
        const auto& loaded = task.m_basePredReports;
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
    edit->m_basePredReports = {};
    if (m_theirs.assignmentsRead()) {
        edit->m_assignments = theirResourcesOf(m_theirs, *edit);
        edit->m_baseAssignments = edit->m_assignments;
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
        const auto& loaded = task.m_basePredReports;
        const PredecessorReports theirs = serverLinksOf(task.m_nReportNo);
        if (q == pos || std::find(numbers.begin(), numbers.end(), taskNo) == numbers.end()
            || std::find(theirs.begin(), theirs.end(), reportNo) != theirs.end()
            || std::find(loaded.begin(), loaded.end(), reportNo) == loaded.end())
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(q);
        std::replace(edit->m_basePredReports.begin(), edit->m_basePredReports.end(), reportNo, 0);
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
    edit->m_basePredReports = serverLinksOf(reportNo);
    edit->m_assignments = mine.m_assignments;
    if (m_theirs.assignmentsRead())
        edit->m_baseAssignments = m_theirs.assignmentsOf(reportNo);
}

} // namespace dravik
