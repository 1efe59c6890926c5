/*
 * Finds assignments in the merged plan whose resource the server knows neither from its
 * assignments nor from its resource list, takes them off and returns the message about them. A
 * first pass against the server's assignments alone ends the common case early. The message is
 * built before CScheduleUpkeep changes the tasks.
 */
#include "planstore/plan_references.h"

#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"
#include "core/text/resource_text.h"
#include "planstore/server_plan.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace dravik {

const QString PlanReferences::kRemovedResources = QStringLiteral(
    "These resources are no longer in the project's resource list (another session removed them since this plan "
    "was read), so the save takes them off the tasks that name them:");

PlanReferences::PlanReferences(CTaskList& tasks, const CWorkCalendar& calendar)
    : m_tasks(tasks)
    , m_calendar(calendar)
{
}

QString PlanReferences::keepToServerResources(const ServerPlan& theirs)
{
    QSet<QString> held;
    for (const AssignmentEntry& e : theirs.assignments())
        held.insert(e.resourceId);
    const bool unknownNamed = std::any_of(m_tasks.begin(), m_tasks.end(), [&held](const CTaskRecord& task) {
        return std::any_of(task.m_assignments.begin(), task.m_assignments.end(),
            [&held](const TaskResourceAssignment& a) { return !held.contains(a.m_strResourceId); });
    });
    if (!unknownNamed)
        return QString();
    // A list that could not be read, or is empty (a project that never listed its resources), tells
    // nothing of what was removed.
    const std::optional<QList<ResourceRateRecord>>& resources = theirs.rates();
    if (!resources || resources->isEmpty())
        return QString();
    // The set now joins the ids in use with the ids listed. If the assignments name A, the list
    // holds A and C, and a task names A, B and C, only B is taken off.
    for (const ResourceRateRecord& r : *resources)
        held.insert(r.id);

    QStringList lines;
    QStringList removed;
    for (const CTaskRecord& task : m_tasks) {
        QStringList named;
        for (const TaskResourceAssignment& a : task.m_assignments)
            if (!held.contains(a.m_strResourceId) && !named.contains(a.m_strResourceId))
                named.append(a.m_strResourceId);
        if (named.isEmpty())
            continue;
        // Name and ids go in through one arg call, so a task name containing "%3" is not mistaken
        // for a placeholder.
        lines.append(QStringLiteral("Task %1 \"%2\": %3")
                         .arg(task.m_nTaskNo)
                         .arg(task.m_strName, named.join(QStringLiteral(", "))));
        for (const QString& id : named)
            if (!removed.contains(id))
                removed.append(id);
    }
    if (removed.isEmpty())
        return QString();
    // Done after the loop, so that the list does not change while it is walked.
    CScheduleUpkeep(m_tasks, m_calendar).deleteResources(removed, {});
    return kRemovedResources + u'\n' + lines.join(u'\n');
}

} // namespace dravik
