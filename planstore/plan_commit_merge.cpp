// CPlanCommit's merge of tasks and fields: what another session saved meanwhile, taken in or asked about.
#include "planstore/plan_commit.h"
#include "planstore/plan_commit_internal.h"

#include "core/prompt.h"
#include "core/server/record_last_saved.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/task_list_helper.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/work_calendar.h"
#include "planstore/deleted_there.h"
#include "planstore/outline_fit.h"
#include "planstore/relation_merge.h"
#include "planstore/task_fields.h"
#include "planstore/task_merge.h"
#include "planstore/task_records.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_server.h"
#include "planstore/plan_update_lock.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <optional>

namespace dravik {

using namespace plan_commit_detail;

namespace {

// At most this many tasks are named in the question; the rest are counted.
constexpr int kNamedTasks = 15;

// The fields that place a task in time.
SavedFieldSet scheduleFields()
{
    SavedFieldSet fields;
    for (SavedField f : { SavedField::PlannedDays, SavedField::PlannedStart, SavedField::PlannedEnd })
        fields.set(indexOf(f));
    return fields;
}

// One true conflict of a save: a task both sides changed (fields, resources), a task this session
// changed that another deleted, or one it deleted that another changed.
struct Conflict {
    enum Kind {
        kChanged,
        kDeletedThere,
        kDeletedHere
    };
    Kind kind = kChanged;
    qsizetype pos = -1; // in the plan; -1 for a task this session deleted
    int reportNo = 0;
    SavedFieldSet fields; // the fields asked about
    CTaskRecord task; // the task as this session holds it, for a deleted one
    CTaskRecord serverTask; // the server's record as a load gives it
    const TaskListRecord* server = nullptr; // none for a task deleted there
    QStringList resources; // the resources both sides changed
    QString outline; // what another session did to the task's place in the outline
    SavedFieldSet outlineFields; // with outline: all that this session changed of the task
    bool outlineLinks = false; // with outline: this session changed the task's links
    bool outlineResources = false; // ... or its resources
    QString outlineHere; // what this session did to the task's place, against what the other session did
    int theirLevel = -1; // both sessions moved the task: the level the server holds
    bool summaryHere = false; // this session made the task a summary, which the other session changed
    bool linksThere = false; // with summaryHere: the other session changed the task's links
    bool resourcesThere = false; // ... or its resources
    // Another session made the task a summary: this session's version of it, and the levels here of the
    // tasks moved under it.
    std::optional<CTaskRecord> keptHere;
    std::vector<std::pair<qsizetype, int>> levelsHere;
    std::vector<TaskResourceAssignment> theirs; // the server's resources of the task
    bool linksChanged = false;
    bool resourcesChanged = false;
    // A task deleted there: who deleted it and when, the links this session made to it, and what the
    // answers do to the links to it and to its place in the outline.
    QString deletedBy;
    QStringList linkedHere;
    QStringList consequences;
};

QString conflictLines(const Conflict& c, const CTaskRecord& task)
{
    const auto describeFields = [](const CTaskRecord& t, SavedFieldSet fields) {
        QStringList values;
        for (const TaskField& field : taskFields())
            if (fields.test(indexOf(field.field)))
                values.append(field.show(field, t));
        return values;
    };
    // The task's name heads its lines unless a side changed it: then both names are told below.
    const bool renamed = c.fields.test(indexOf(SavedField::Name));
    QString line = renamed ? QStringLiteral("Task %1").arg(task.m_nTaskNo)
                           : QStringLiteral("Task %1 \"%2\"").arg(task.m_nTaskNo).arg(task.m_strName);
    if (c.server) {
        if (const QString saved = lastSavedText(*c.server); !saved.isEmpty())
            line += QStringLiteral(", ") + saved;
    } else {
        line += QStringLiteral(", ")
            + (c.deletedBy.isEmpty() ? QStringLiteral("deleted by another session") : c.deletedBy);
    }
    QStringList yours;
    QStringList theirs;
    switch (c.kind) {
    case Conflict::kChanged:
        yours = describeFields(task, c.fields);
        theirs = describeFields(c.serverTask, c.fields);
        for (const QString& id : c.resources) {
            yours.append(RelationMerge::describe(task.m_assignments, id));
            theirs.append(RelationMerge::describe(c.theirs, id));
        }
        if (c.outlineLinks)
            yours.append(QStringLiteral("predecessors changed"));
        if (c.outlineResources)
            yours.append(QStringLiteral("resources changed"));
        if (!c.outlineHere.isEmpty())
            yours.append(c.outlineHere);
        if (c.linksThere)
            theirs.append(QStringLiteral("predecessors changed"));
        if (c.resourcesThere)
            theirs.append(QStringLiteral("resources changed"));
        if (!c.outline.isEmpty())
            theirs.append(c.outline);
        break;
    case Conflict::kDeletedThere:
        yours = describeFields(task, c.fields);
        if (c.linksChanged)
            yours.append(QStringLiteral("predecessors changed"));
        if (c.resourcesChanged)
            yours.append(QStringLiteral("resources changed"));
        yours += c.linkedHere;
        theirs.append(QStringLiteral("deleted"));
        break;
    case Conflict::kDeletedHere:
        yours.append(QStringLiteral("deleted"));
        theirs = describeFields(c.serverTask, c.fields);
        if (theirs.isEmpty())
            theirs.append(QStringLiteral("changed"));
        break;
    }
    line += QStringLiteral("\n    yours: %1\n    theirs: %2\n")
                .arg(yours.join(QStringLiteral(", ")), theirs.join(QStringLiteral(", ")));
    for (const QString& consequence : c.consequences)
        line += QStringLiteral("    ") + consequence + QLatin1Char('\n');
    return line;
}

} // namespace

void CPlanCommit::settleChangesElsewhere()
{
    const CTaskMerge merge(m_session.userRole, m_session.userId);
    CTaskListHelper helper(m_list);
    QList<Conflict> conflicts;
    std::vector<qsizetype> rollUp;
    // Tasks whose dates or duration came from the server: their successors follow them.
    std::vector<qsizetype> datesTaken;
    const auto takesDates = [&](qsizetype pos, SavedFieldSet fields) {
        if (!m_list.at(pos).m_bSummary && (fields & scheduleFields()).any())
            datesTaken.push_back(pos);
    };
    std::vector<qsizetype> goneThere;
    // Tasks whose cost both sides moved, by their dates, cost or resources.
    std::vector<qsizetype> recostAt;
    // Dates this plan's schedule gave a task after its predecessors moved are not this session's own
    // change: they are worked out again on the merged plan, so they neither win over the other
    // session's nor are asked about, and a task the other session deleted does not come back for them.
    std::vector<bool> scheduledHere(static_cast<std::size_t>(m_list.count()));
    {
        const CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
        for (qsizetype pos = 0; pos < m_list.count(); ++pos)
            scheduledHere[static_cast<std::size_t>(pos)] = upkeep.followsPredecessors(pos);
    }
    const auto ownChanges = [&](const CTaskRecord& task, qsizetype pos) {
        SavedFieldSet fields = CTaskMerge::changedHere(task);
        if (pos < qsizetype(scheduledHere.size()) && scheduledHere[static_cast<std::size_t>(pos)])
            fields.reset(indexOf(SavedField::PlannedStart)).reset(indexOf(SavedField::PlannedEnd));
        return fields;
    };
    const QHash<qsizetype, OutlineChange> outline = takeOtherOutline();
    DeletedThere deletedThere(m_list);
    QSet<int> inPlan;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (isNewTask(task))
            continue;
        inPlan.insert(task.m_nReportNo);
        // Before any value is taken: an owner taken from the server brings its resource line along.
        const bool resourcesHere = !RelationMerge::alike(task.m_assignments, task.m_loadedAssignments);
        if (!samePredecessors(m_serverPlan.predecessorsOf(task.m_nReportNo), task.m_loadedPredReports))
            m_otherSaved = true;
        const TaskListRecord* server = FindServerRecord(task.m_nReportNo);
        if (!server) {
            if (!m_serverPlan.recordsRead() || !isTaskReport(task.m_nReportNo))
                continue;
            // Deleted by another session since: what this session changed of it is asked about, a
            // task it left alone goes.
            const SavedFieldSet here = ownChanges(task, pos) & CTaskMerge::askedFields(task);
            const bool linksHere = !samePredecessors(reportsOf(helper, task.m_preds), task.m_loadedPredReports);
            const bool resourcesHere = !RelationMerge::sameChoices(task.m_assignments, task.m_loadedAssignments);
            m_otherSaved = true;
            // Brought back at the user's word already, at an earlier read of this save.
            if (m_restore.contains(task.m_nReportNo))
                continue;
            // A link this session made to it is a change too: at No it goes with the task.
            if (here.none() && !linksHere && !resourcesHere && !deletedThere.linkedHere(pos)) {
                goneThere.push_back(pos);
                continue;
            }
            Conflict c;
            c.kind = Conflict::kDeletedThere;
            c.pos = pos;
            c.reportNo = task.m_nReportNo;
            c.fields = here;
            c.task = task;
            c.linksChanged = linksHere;
            c.resourcesChanged = resourcesHere;
            c.linkedHere = deletedThere.linksMadeHere(pos);
            conflicts.append(std::move(c));
            continue;
        }

        Conflict c;
        c.kind = Conflict::kChanged;
        c.pos = pos;
        c.reportNo = task.m_nReportNo;
        c.server = server;
        const SavedFieldSet there = merge.changedThere(task, *server, c.serverTask);
        const SavedFieldSet costInputs = CTaskMerge::rolledUpFields();
        bool costThere = (there & costInputs).any();
        bool costHere = false;
        if (there.any()) {
            m_otherSaved = true;
            const SavedFieldSet here = ownChanges(task, pos);
            costHere = (here & costInputs).any();
            const SavedFieldSet differing = savedValuesOf(task).differing(savedValuesOf(c.serverTask));
            // What only the other session changed is the plan's now, and so is what both changed
            // alike; neither is written back. A field both changed to two values is asked about.
            const SavedFieldSet taken
                = (there & ~here) | (there & here & ~differing) | (there & taskFieldsOf(TaskFieldKind::Tracked));
            c.fields = here & there & differing & CTaskMerge::askedFields(task);
            if ((taken & CTaskMerge::rolledUpFields()).any())
                rollUp.push_back(pos);
            takesDates(pos, taken);
            const CTaskList::TaskEdit edit = m_list.edit(pos);
            CTaskMerge::take(*edit, c.serverTask, taken);
            // Both sides moved a field nobody is asked about (a summary's rolled-up dates and cost):
            // what the plan works out for it is measured against the server's value, not the one
            // loaded, so a value that comes back to the loaded one is still written over theirs.
            CTaskMerge::rebase(*edit, c.serverTask, here & there & differing & ~c.fields & ~taken);
            if (c.fields.none())
                noteServerRecord(*edit, c.serverTask, *server);
        } else {
            costHere = (CTaskMerge::changedHere(task) & costInputs).any();
        }
        if (const auto moved = outline.constFind(pos); moved != outline.constEnd() && !moved->wordsHere.isEmpty()) {
            // Both sessions moved the task, to different places; or this session made it a summary,
            // which cannot keep what the other session changed of it.
            c.outlineHere = moved->wordsHere;
            c.theirLevel = moved->theirLevel;
            if (moved->theirLevel < 0) {
                c.summaryHere = true;
                c.serverTask = PlanLoader::taskFromRecord(*server, m_session.userRole);
                c.fields |= moved->fieldsThere;
                c.outlineFields
                    = (CTaskMerge::changedHere(m_list.at(pos)) | droppedBySummary()) & ~CTaskMerge::placeFields();
                c.linksThere = moved->linksThere;
                c.resourcesThere = moved->resourcesThere;
            } else {
                c.outline = moved->words;
            }
        } else if (moved != outline.constEnd()) {
            // Another session moved the task in the outline, this one changed it: asked about, with
            // all that this session changed of it.
            const CTaskRecord& now = m_list.at(pos);
            if (there.none()) {
                c.serverTask = PlanLoader::taskFromRecord(*server, m_session.userRole);
                c.serverTask.m_bSummary = now.m_bSummary;
                if (now.m_bSummary)
                    c.serverTask.m_strOwner.clear();
            }
            c.fields |= ownChanges(now, pos) & CTaskMerge::askedFields(now);
            c.outlineFields = ownChanges(now, pos) & ~CTaskMerge::placeFields();
            c.outline = moved->words;
            c.outlineLinks = moved->linksHere;
            c.outlineResources = moved->resourcesHere;
            c.keptHere = moved->keptHere;
            c.levelsHere = moved->levelsHere;
        }

        // The resources, one by one; the owner's follows the owner as settled above.
        if (m_serverPlan.assignmentsRead()) {
            const CTaskRecord& now = m_list.at(pos);
            c.theirs = serverAssignmentsOf(now);
            if (!RelationMerge::alike(c.theirs, now.m_loadedAssignments)) {
                m_otherSaved = true;
                costThere = true;
                costHere = costHere || resourcesHere;
                const std::vector<TaskResourceAssignment>& mine
                    = resourcesHere ? now.m_assignments : now.m_loadedAssignments;
                c.resources = RelationMerge::assignmentConflicts(now.m_loadedAssignments, mine, c.theirs);
                if (c.resources.isEmpty()) {
                    std::vector<TaskResourceAssignment> merged
                        = RelationMerge::assignments(now.m_loadedAssignments, mine, c.theirs, false);
                    ownedBy(merged, now.m_strOwner);
                    const CTaskList::TaskEdit edit = m_list.edit(pos);
                    edit->m_assignments = std::move(merged);
                    // What the server holds is as loaded now: only this session's changes stay its own.
                    edit->m_loadedAssignments = c.theirs;
                }
            }
        }
        if (costHere && costThere && !m_list.at(pos).m_bSummary && !m_list.at(pos).m_assignments.empty())
            recostAt.push_back(pos);
        if (c.fields.any() || !c.resources.isEmpty() || c.outlineLinks || c.outlineResources
            || !c.outlineHere.isEmpty())
            conflicts.append(std::move(c));
    }

    // Tasks this session deleted that another session changed since it last had them.
    for (int reportNo : m_project.deletedReports()) {
        const TaskListRecord* server = isTaskReport(reportNo) ? FindServerRecord(reportNo) : nullptr;
        const auto had = m_project.deletedTasks().constFind(reportNo);
        if (server && had != m_project.deletedTasks().constEnd()
            && recordPrint(*server, m_session.userRole) != had->m_nServerPrint)
            m_otherSaved = true;
        if (!server || had == m_project.deletedTasks().constEnd() || had->m_nServerPrint == 0
            || recordPrint(*server, m_session.userRole) == had->m_nServerPrint)
            continue;
        Conflict c;
        c.kind = Conflict::kDeletedHere;
        c.reportNo = reportNo;
        c.server = server;
        c.task = *had;
        const SavedFieldSet there = merge.changedThere(*had, *server, c.serverTask);
        if (there.any() && onlyScheduledThere(*had, c.serverTask, there))
            continue;
        c.fields = there & CTaskMerge::askedFields(*had);
        if (c.fields.none())
            c.serverTask = PlanLoader::taskFromRecord(*server, m_session.userRole);
        conflicts.append(std::move(c));
    }

    // Records another session inserted: the plan shows them once the save is done.
    for (const TaskListRecord& r : m_serverPlan.records())
        if (isTaskReport(r.reportNo) && !inPlan.contains(r.reportNo)
            && !m_project.deletedReports().contains(r.reportNo))
            m_reloadAfter = m_otherSaved = true;

    // Who deleted each task the question names as deleted there, and what hangs on it.
    if (std::any_of(
            conflicts.begin(), conflicts.end(), [](const Conflict& c) { return c.kind == Conflict::kDeletedThere; })) {
        QList<TaskListRecord> deleted;
        int count = 0;
        if (m_server.ListDeletedRecords(deleted, count))
            deletedThere.setDeletedRecords(deleted);
        for (Conflict& c : conflicts)
            if (c.kind == Conflict::kDeletedThere) {
                c.deletedBy = deletedThere.deletedBy(c.reportNo);
                c.consequences = deletedThere.consequences(c.pos, goneThere);
            }
    }

    bool writeMine = false;
    if (!conflicts.isEmpty()) {
        QString names;
        for (qsizetype i = 0; i < conflicts.size() && i < kNamedTasks; ++i)
            names += conflictLines(conflicts.at(i),
                conflicts.at(i).kind == Conflict::kChanged ? m_list.at(conflicts.at(i).pos) : conflicts.at(i).task);
        if (conflicts.size() > kNamedTasks)
            names += QStringLiteral("and %1 more\n").arg(conflicts.size() - kNamedTasks);
        const QString question
            = QStringLiteral("Since this plan was loaded, another session saved tasks that you changed too:\n\n%1\n"
                             "Do you want to write your changes over theirs?\n\n"
                             "Yes writes your changes to these tasks. No keeps the server's version of these tasks "
                             "and loads it into your plan.")
                  .arg(names);
        // Never held while the user thinks: the answer is followed by another read and merge.
        if (m_lock)
            m_lock->release();
        m_asked = true;
        // Overwriting someone else's work is the answer that loses data, so it is never the default.
        writeMine = prompt().message(QString(), question, PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No)
            == PromptAnswer::Yes;
    }

    // Tasks this session made summaries that take the server's version: plain tasks again.
    std::vector<qsizetype> undoSummary;
    std::vector<const Conflict*> undoThere;
    bool relevel = false;
    for (const Conflict& c : conflicts) {
        switch (c.kind) {
        case Conflict::kChanged: {
            const CTaskList::TaskEdit edit = m_list.edit(c.pos);
            if (c.fields.any() || c.outlineLinks || c.outlineResources || !c.outlineHere.isEmpty()) {
                // Either way the task's successors follow the dates it keeps.
                takesDates(c.pos, c.fields);
                if (!writeMine && c.theirLevel >= 0) {
                    edit->m_nLevel = c.theirLevel;
                    edit->m_loadedFields.setNumber(SavedField::Level, c.theirLevel);
                    relevel = true;
                }
                if (!writeMine && c.summaryHere)
                    undoSummary.push_back(c.pos);
                if (writeMine && c.keptHere)
                    undoThere.push_back(&c);
                if (writeMine) {
                    // What was answered is measured from the server's values it was asked against: the
                    // merge after the answer asks only about what the server changed since.
                    CTaskMerge::rebase(*edit, c.serverTask, c.fields);
                    if (c.theirLevel >= 0)
                        edit->m_loadedFields.setNumber(SavedField::Level, c.theirLevel);
                } else {
                    CTaskMerge::take(*edit, c.serverTask, c.fields | c.outlineFields);
                    if ((c.fields & CTaskMerge::rolledUpFields()).any())
                        rollUp.push_back(c.pos);
                    // The server's links and resources of a task moved in the outline, too.
                    if (c.outlineLinks)
                        edit->m_loadedPredReports = reportsOf(helper, edit->m_preds);
                    if (c.outlineResources && m_serverPlan.assignmentsRead()) {
                        edit->m_assignments = serverAssignmentsOf(*edit);
                        edit->m_loadedAssignments = edit->m_assignments;
                    }
                }
                noteServerRecord(*edit, c.serverTask, *c.server);
            }
            if (!c.resources.isEmpty()) {
                std::vector<TaskResourceAssignment> merged
                    = RelationMerge::assignments(edit->m_loadedAssignments, edit->m_assignments, c.theirs, writeMine);
                ownedBy(merged, edit->m_strOwner);
                edit->m_assignments = std::move(merged);
                edit->m_loadedAssignments = c.theirs;
            }
            // A summary this session made keeps no resources, whatever the other session gave it.
            if (writeMine && c.summaryHere)
                edit->m_assignments.clear();
            break;
        }
        case Conflict::kDeletedThere:
            if (writeMine) {
                m_restore.insert(c.reportNo);
                // The deletion took its lines off the assignment record: the resources it comes back
                // with are this session's to write.
                if (m_serverPlan.assignmentsRead())
                    m_list.edit(c.pos)->m_loadedAssignments = m_serverPlan.assignmentsOf(c.reportNo);
            } else
                goneThere.push_back(c.pos);
            break;
        case Conflict::kDeletedHere:
            if (!writeMine) {
                m_project.deletedReports().removeAll(c.reportNo);
                m_project.deletedTasks().remove(c.reportNo);
                m_reloadAfter = true;
            } else if (const auto had = m_project.deletedTasks().find(c.reportNo);
                       had != m_project.deletedTasks().end()) {
                // Deleted over the version asked about: only a later change there is asked about again.
                had->m_nServerPrint = recordPrint(*c.server, m_session.userRole);
            }
            break;
        }
    }
    for (qsizetype pos : undoSummary) {
        undoSummaryHere(pos);
        takesDates(pos, scheduleFields());
    }
    for (const Conflict* c : undoThere) {
        undoSummaryThere(c->pos, *c->keptHere, c->levelsHere);
        takesDates(c->pos, scheduleFields());
    }
    if (relevel && undoSummary.empty())
        markSummaries(m_list);
    for (const auto& [pos, kept] : m_summariesUndone)
        if (!m_list.at(pos).m_bSummary) {
            undoSummaryThere(pos, kept, {});
            takesDates(pos, scheduleFields());
        }
    m_summariesUndone.clear();
    if (relevel || !undoSummary.empty())
        m_outlineTaken = true;
    takeOtherLinks();

    // So that after either answer every successor starts after its predecessors, as the server's
    // schedule has it where this session moved nothing.
    // Dates taken from another session were worked out on the calendar it held: on the one the server
    // holds now, the whole plan is computed again when this plan's differs, else the tasks taken.
    const bool calendarTaken = m_otherSaved && takeServerCalendar();
    if (!datesTaken.empty()) {
        CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
        if (!calendarTaken)
            for (qsizetype pos : datesTaken)
                upkeep.recomputeTaskDates(pos);
        upkeep.rescheduleSuccessorsOf(datesTaken);
    }
    RollUpAncestors(rollUp);
    // The merged plan on the calendar the server holds now, and every summary over its children as
    // the merged outline has them.
    if (calendarTaken) {
        // Each task on the server's calendar, and the successors of those that it moves after them.
        CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
        std::vector<qsizetype> moved;
        for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
            const QDateTime end = m_list.at(pos).m_tPlannedEnd;
            upkeep.recomputeTaskDates(pos);
            if (m_list.at(pos).m_tPlannedEnd != end)
                moved.push_back(pos);
        }
        upkeep.rescheduleSuccessorsOf(moved);
        upkeep.rollUpSummaries();
    } else if (m_outlineTaken || !m_restore.isEmpty()) {
        // A task brought back counts in its summaries again, which took the server's roll-up without it.
        CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpSummaries();
    }
    // Priced once every merged date is worked out: a task's cost follows its days, and a task whose
    // dates came from the other session and duration from this one has its end only now.
    if (!recostAt.empty()) {
        recost(recostAt);
        CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpSummaries();
    }

    // Last, as they move the positions above.
    std::sort(goneThere.begin(), goneThere.end(), std::greater<>());
    for (qsizetype pos : goneThere)
        m_list.removeAt(pos);
    if (!goneThere.empty())
        m_reloadAfter = true;
    takeInOtherInserts(!goneThere.empty());
    // A task brought back, or added here, under a summary the other session deleted lies under the task
    // above it instead, so that each summary spans and adds up its own children.
    bool reshaped = !OutlineFit::fit(m_list).empty();
    if (reshaped || !m_restore.isEmpty())
        markSummaries(m_list);
    // A summary brought back without any of its sub-tasks is a task of its own, and as a summary it had
    // no resources: it costs nothing.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (m_restore.contains(task.m_nReportNo) && !task.m_bSummary && task.m_assignments.empty()
            && task.m_loadedFields.number(SavedField::Summary) == 1 && task.m_strCost != QLatin1String("0.000")) {
            m_list.edit(pos)->m_strCost = QStringLiteral("0.000");
            reshaped = true;
        }
    }
    if (reshaped) {
        CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpSummaries();
        m_reloadAfter = true;
    }
    // A task's number is its place in the merged plan: where the other session numbered it otherwise
    // (a task brought back among tasks it numbered up), the plan's number is written over the server's.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        const TaskListRecord* server = isNewTask(task) ? nullptr : FindServerRecord(task.m_nReportNo);
        if (!server || !task.m_loadedFields.known(SavedField::TaskNumber)
            || task.m_loadedFields.number(SavedField::TaskNumber) != task.m_nTaskNo)
            continue;
        if (const int theirs = TaggedText::toInt(server->taskNumber); theirs != task.m_nTaskNo) {
            m_list.edit(pos)->m_loadedFields.setNumber(SavedField::TaskNumber, theirs);
            m_reloadAfter = true;
        }
    }
}

bool CPlanCommit::onlyScheduledThere(const CTaskRecord& had, const CTaskRecord& serverTask, SavedFieldSet there) const
{
    const PredecessorReports preds = m_serverPlan.predecessorsOf(had.m_nReportNo);
    if (!samePredecessors(preds, had.m_loadedPredReports) || !m_serverPlan.assignmentsRead()
        || !RelationMerge::sameChoices(serverAssignmentsOf(had), had.m_loadedAssignments))
        return false;
    // A priced cost follows its dates; its dates follow its predecessors where the server's schedule
    // put it after them.
    if (!had.m_loadedAssignments.empty())
        there.reset(indexOf(SavedField::Cost));
    QDateTime latest;
    bool found = false;
    for (int reportNo : preds)
        if (const TaskListRecord* pred = reportNo != 0 ? FindServerRecord(reportNo) : nullptr) {
            const QDateTime end = PlanLoader::taskFromRecord(*pred, m_session.userRole).m_tPlannedEnd;
            if (!found || (end.isValid() && (!latest.isValid() || end > latest)))
                latest = end;
            found = true;
        }
    if (found && CScheduleUpkeep(m_list, m_project.workCalendar()).followsFrom(serverTask, latest))
        there.reset(indexOf(SavedField::PlannedStart)).reset(indexOf(SavedField::PlannedEnd));
    return there.none();
}

void CPlanCommit::takeOtherLinks()
{
    CTaskListHelper helper(m_list);
    QHash<int, qsizetype> positionOf;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos)
        if (isTaskReport(m_list.at(pos).m_nReportNo) && !positionOf.contains(m_list.at(pos).m_nReportNo))
            positionOf.insert(m_list.at(pos).m_nReportNo, pos);
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (isNewTask(task))
            continue;
        const PredecessorReports theirs = m_serverPlan.predecessorsOf(task.m_nReportNo);
        const PredecessorReports mine = reportsOf(helper, task.m_preds);
        // A task brought back at the user's word keeps its links as this session holds them, and so
        // does every link to it: the deletion took them off the server, not another session's edit. Its
        // links count as this session's from now on, for the save's writer too.
        PredecessorReports base = task.m_loadedPredReports;
        if (m_restore.contains(task.m_nReportNo))
            base = theirs;
        else
            std::replace_if(
                base.begin(), base.end(), [this](int r) { return m_restore.contains(r); }, 0);
        if (base != task.m_loadedPredReports)
            m_list.edit(pos)->m_loadedPredReports = base;
        if (samePredecessors(theirs, base) && !task.m_bSummary)
            continue;
        std::vector<int> dropped;
        const PredecessorReports merged = task.m_bSummary ? PredecessorReports{}
                                                          : RelationMerge::predecessors(base, mine, theirs, &dropped,
                                                              [&positionOf](int r) { return positionOf.value(r, -1); });
        noteDroppedLinks(task.m_nReportNo, dropped);
        // A link to a task this plan does not hold yet is left to the save, which keeps it.
        if (std::any_of(merged.begin(), merged.end(), [&](int r) { return r != 0 && !positionOf.contains(r); })
            || std::any_of(theirs.begin(), theirs.end(), [&](int r) { return r != 0 && !positionOf.contains(r); }))
            continue;
        TaskPredecessors shown;
        int slot = 0;
        for (int r : merged) {
            if (r == 0 || r == task.m_nReportNo || slot >= TaskPredecessors::kSlots)
                continue;
            const CTaskRecord& predecessor = m_list.at(positionOf.value(r));
            if (predecessor.m_bSummary)
                continue;
            shown.taskNo[static_cast<std::size_t>(slot)] = predecessor.m_nTaskNo;
            shown.setName(slot, predecessor.m_strName);
            ++slot;
        }
        if (samePredecessors(reportsOf(helper, shown), mine) && samePredecessors(task.m_loadedPredReports, theirs))
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(pos);
        edit->m_preds = shown;
        // What the server holds is as loaded now: only this session's changes stay its own.
        edit->m_loadedPredReports = theirs;
    }
}

bool CPlanCommit::takeServerCalendar()
{
    CWorkCalendar theirs;
    if (!m_server.readCalendar(theirs, m_session))
        return false;
    if (theirs == m_project.workCalendar())
        return false;
    m_project.workCalendar() = theirs;
    m_calendarTaken = true;
    return true;
}

void CPlanCommit::recost(const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    const std::optional<QList<ResourceRateRecord>> rates = m_server.readResourceRates();
    if (!rates)
        return;
    CScheduleUpkeep upkeep(m_list, m_project.workCalendar());
    upkeep.recostTasks(positions, ResourceCosts(*rates, m_list, m_project.workCalendar()));
}

void CPlanCommit::takeInOtherInserts(bool renumber)
{
    QList<TaskListRecord> order = m_serverPlan.records();
    SortTaskRecordsById(order);
    QHash<int, qsizetype> mineAt; // report number -> position in this plan
    for (qsizetype pos = 0; pos < m_list.count(); ++pos)
        if (!isNewTask(m_list.at(pos)) && !mineAt.contains(m_list.at(pos).m_nReportNo))
            mineAt.insert(m_list.at(pos).m_nReportNo, pos);
    const auto kept = [&](const TaskListRecord& r) {
        return isTaskReport(r.reportNo) && !m_project.deletedReports().contains(r.reportNo);
    };
    if (!renumber && std::none_of(order.begin(), order.end(), [&](const TaskListRecord& r) {
            return kept(r) && !mineAt.contains(r.reportNo);
        }))
        return;

    // This plan's tasks the server does not hold (new ones, ones brought back) follow the stored task
    // they follow here; the rest take the server's order, with the other session's new tasks in it.
    QHash<int, std::vector<qsizetype>> following; // report number before them (0: the start) -> positions
    int anchor = 0;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (!isNewTask(task) && FindServerRecord(task.m_nReportNo)) {
            anchor = task.m_nReportNo;
            continue;
        }
        following[anchor].push_back(pos);
    }
    struct Slot {
        qsizetype mine; // position in this plan, or -1
        qsizetype theirs; // index in order, or -1
    };
    std::vector<Slot> places;
    for (qsizetype pos : following.value(0))
        places.push_back({ pos, -1 });
    for (qsizetype i = 0; i < order.size(); ++i) {
        const TaskListRecord& r = order.at(i);
        if (!kept(r))
            continue;
        const auto here = mineAt.constFind(r.reportNo);
        places.push_back(here == mineAt.constEnd() ? Slot{ -1, i } : Slot{ *here, -1 });
        for (qsizetype pos : following.value(r.reportNo))
            places.push_back({ pos, -1 });
    }

    std::vector<CTaskRecord> tasks;
    tasks.reserve(places.size());
    QHash<int, int> newNumberOf; // this plan's task number -> its number in the merged plan
    QHash<int, int> numberOfReport; // report number -> its number in the merged plan
    for (std::size_t k = 0; k < places.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        if (places[k].mine >= 0) {
            const CTaskRecord& task = m_list.at(places[k].mine);
            if (!newNumberOf.contains(task.m_nTaskNo))
                newNumberOf.insert(task.m_nTaskNo, number);
            tasks.push_back(task);
        } else {
            // As a load gives it: its values as loaded, so that only its new number is written.
            const qsizetype i = places[k].theirs;
            const TaskListRecord& r = order.at(i);
            CTaskRecord task = PlanLoader::taskFromRecord(r, m_session.userRole);
            task.m_bSummary = PlanLoader::nextRecordIsChild(order, i, PlanLoader::normalisedLevel(r.outlineLevel));
            if (task.m_bSummary)
                task.m_strOwner.clear();
            task.m_loadedFields = savedValuesOf(task);
            task.m_assignments = serverAssignmentsOf(task);
            task.m_loadedAssignments = task.m_assignments;
            if (const PredecessorRecord* link = m_serverPlan.findLink(r.reportNo))
                task.m_loadedPredReports = link->predecessors;
            tasks.push_back(std::move(task));
        }
        if (isTaskReport(tasks.back().m_nReportNo))
            numberOfReport.insert(tasks.back().m_nReportNo, number);
    }
    for (std::size_t k = 0; k < tasks.size(); ++k) {
        CTaskRecord& task = tasks[k];
        TaskPredecessors preds;
        int slot = 0;
        const auto link = [&](int number) {
            if (number > 0 && slot < TaskPredecessors::kSlots)
                preds.taskNo[static_cast<std::size_t>(slot++)] = number;
        };
        if (places[k].mine >= 0) {
            for (int n : task.m_preds.taskNo)
                link(newNumberOf.value(n, 0));
        } else {
            PredecessorReports loaded{};
            std::size_t used = 0;
            for (int r : task.m_loadedPredReports)
                if (numberOfReport.contains(r)) {
                    link(numberOfReport.value(r));
                    loaded[used++] = r;
                }
            task.m_loadedPredReports = loaded;
        }
        task.m_preds = preds;
        task.m_nTaskNo = task.m_nRow = static_cast<int>(k) + 1;
        task.m_bSummary = k + 1 < tasks.size() && tasks[k + 1].m_nLevel > task.m_nLevel;
    }
    for (CTaskRecord& task : tasks)
        for (int s = 0; s < TaskPredecessors::kSlots; ++s)
            if (const int n = task.m_preds.taskNo[static_cast<std::size_t>(s)]; n > 0)
                task.m_preds.setName(s, tasks[static_cast<std::size_t>(n - 1)].m_strName);
    {
        const CTaskList::ResetScope reset(m_list);
        m_list.Clear();
        m_list.reserve(static_cast<qsizetype>(tasks.size()));
        for (CTaskRecord& task : tasks)
            m_list.append(std::move(task));
    }
    CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpSummaries();
    m_reloadAfter = true;
}

void CPlanCommit::noteServerRecord(CTaskRecord& task, const CTaskRecord& serverTask, const TaskListRecord& server) const
{
    // The record as this plan has seen it: only a later save tells of another change.
    task.m_nServerPrint = recordPrint(server, m_session.userRole);
    task.m_strLastSaver = serverTask.m_strLastSaver;
    task.m_tServerDate2 = serverTask.m_tServerDate2;
}

void CPlanCommit::RollUpAncestors(const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    CScheduleUpkeep(m_list, m_project.workCalendar()).rollUpAncestorsOf(positions);
}

} // namespace dravik
