/*
 * Turns a task row into the finished strings of the details dialog, without touching any widget.
 * Each helper covers one kind of value, and an empty text is the sign that a value is missing.
 */
#include "tasklist/task_details_texts.h"

#include "core/text/date_helpers.h"
#include "core/model/status_tables.h"

namespace dravik {

namespace {

const QString kNoneAssigned = QStringLiteral("None Assigned");
const QString kNotYetSet = QStringLiteral("Not yet set");

QString orStandIn(const QString& value, const QString& standIn)
{
    return value.isEmpty() ? standIn : value;
}

// The test is on the formatted text, not on the date: whatever formats to nothing reads "Not yet
// set".
QString dateOrNotSet(const QDateTime& time)
{
    return orStandIn(formatStoredDate(time, 0), kNotYetSet);
}

// The unit is fixed: "3" gives "3 days", "1" gives "1 days" and an empty duration "0 days".
QString days(const QString& duration)
{
    return duration.isEmpty() ? QStringLiteral("0 days") : duration + QStringLiteral(" days");
}

} // namespace

TaskDetailsTexts TaskDetailsTexts::of(const CTaskListItem& item)
{
    TaskDetailsTexts t;
    t.caption = QStringLiteral("Task Details : ") + item.m_strTaskId;
    t.name = item.m_strName;
    // Status and owner are replaced independently, so a started task without an owner reads
    // "Started ( None Assigned ) ", trailing blank included.
    t.statusOwner = orStandIn(item.m_strStatus, statusTables().statusName(0)) + QStringLiteral(" ( ")
        + orStandIn(item.m_strOwner, kNoneAssigned) + QStringLiteral(" ) ");
    t.reviewReviewer = orStandIn(item.m_strReviewStatus, statusTables().reviewStatusName(0)) + QStringLiteral(" ( ")
        + orStandIn(item.m_strReviewer, kNoneAssigned) + QStringLiteral(" ) ");
    t.planDurationCaption = QStringLiteral("Pln Dur : ") + days(item.m_strPlanDuration);
    t.actualDurationCaption = QStringLiteral("Act Dur : ") + days(item.m_strActualDuration);
    t.planStart = dateOrNotSet(item.m_tPlanStart);
    t.planEnd = dateOrNotSet(item.m_tPlanEnd);
    t.actualStart = dateOrNotSet(item.m_tActualStart);
    t.actualEnd = dateOrNotSet(item.m_tActualEnd);
    // A row without a priority text takes the name at index 3 of the priority table.
    t.priority = orStandIn(item.m_strPriority, QString::fromLatin1(StatusTables::kPriorityNames[3]));
    t.cost = orStandIn(item.m_strCost, QStringLiteral("0"));
    t.predecessors = orStandIn(item.predecessorList(), QStringLiteral("No Predecessors"));
    return t;
}

} // namespace dravik
