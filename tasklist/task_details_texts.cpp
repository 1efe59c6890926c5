#include "tasklist/task_details_texts.h"

#include "core/text/date_helpers.h"
#include "core/model/status_tables.h"

namespace dravik {

namespace {

const QString kNoneAssigned = QStringLiteral("None Assigned");
const QString kNotYetSet = QStringLiteral("Not yet set");

QString Or(const QString& value, const QString& standIn)
{
    return value.isEmpty() ? standIn : value;
}

QString DateOrNotSet(const QDateTime& time)
{
    return Or(FormatDate(time, 0), kNotYetSet);
}

QString Days(const QString& duration)
{
    return duration.isEmpty() ? QStringLiteral("0 days") : duration + QStringLiteral(" days");
}

} // namespace

TaskDetailsTexts TaskDetailsTexts::Of(const CTaskListItem& item)
{
    TaskDetailsTexts t;
    t.caption = QStringLiteral("Task Details : ") + item.m_strTaskId;
    t.name = item.m_strName;
    t.statusOwner = Or(item.m_strStatus, statusTables().statusName(0)) + QStringLiteral(" ( ")
        + Or(item.m_strOwner, kNoneAssigned) + QStringLiteral(" ) ");
    t.reviewReviewer = Or(item.m_strReviewStatus, statusTables().reviewStatusName(0)) + QStringLiteral(" ( ")
        + Or(item.m_strReviewer, kNoneAssigned) + QStringLiteral(" ) ");
    t.planDurationCaption = QStringLiteral("Pln Dur : ") + Days(item.m_strPlanDuration);
    t.actualDurationCaption = QStringLiteral("Act Dur : ") + Days(item.m_strActualDuration);
    t.planStart = DateOrNotSet(item.m_tPlanStart);
    t.planEnd = DateOrNotSet(item.m_tPlanEnd);
    t.actualStart = DateOrNotSet(item.m_tActualStart);
    t.actualEnd = DateOrNotSet(item.m_tActualEnd);
    t.priority = Or(item.m_strPriority, QString::fromLatin1(StatusTables::kPriorityNames[3]));
    t.cost = Or(item.m_strCost, QStringLiteral("0"));
    t.predecessors = Or(item.PredecessorList(), QStringLiteral("No Predecessors"));
    return t;
}

} // namespace dravik
