#include "app/window_links.h"

#include "exchange/exchange_registration.h"
#include "mail/mail_registration.h"
#include "projectinfo/projectinfo_registration.h"
#include "resources/resource_template.h"
#include "tasklist/task_details_dlg.h"
#include "tracking/tracking_windows.h"
#include "risks/risks_registration.h"
#include "settings/settings_registration.h"
#include "versions/versions_registration.h"

namespace dravik {

namespace {

VersionCommands::UnsavedPlan UnsavedPlanOf(const PlanSaveAccess& plan)
{
    return { plan.isModified, plan.commit, plan.saveQuestion };
}

// The task a task list row stands for, as the tracking windows take it.
TaskReportSubject SubjectOf(const CTaskListItem& row)
{
    TaskReportSubject subject;
    subject.reportNo = row.m_nReportNo;
    subject.taskId = row.m_strTaskId;
    subject.name = row.m_strName;
    subject.owner = row.m_strOwner;
    subject.statusName = row.m_strStatus;
    subject.hasAttachments = row.m_bHasAttachments != 0;
    subject.showDetails = [row] { ShowTaskDetails(row); };
    return subject;
}

} // namespace

PlanLinks makePlanLinks(CProjMgmtApp& app)
{
    PlanLinks links;
    links.mayWriteReport = mayWritePlanReport;
    links.writeReport
        = [&app](int command, const std::function<void()>& commitPlan) { writePlanReport(app, command, commitPlan); };
    links.chooseResourcesToDelete = chooseResourcesToDelete;
    links.openProjectPhases = [&app] { openProjectPhases(app); };
    links.saveAsVersion = [](const PlanSaveAccess& plan) { return runSaveAsVersion(UnsavedPlanOf(plan)); };
    links.openVersion = [](const PlanSaveAccess& plan) { return runOpenVersion(UnsavedPlanOf(plan)); };
    links.riskLogStep = makePlanCommitRiskStep(makeRiskLinks(app));
    return links;
}

TaskListLinks makeTaskListLinks()
{
    TaskListLinks links;
    links.openTaskReport = [](const CTaskListItem& row, const QString& response, const QString& verification) {
        OpenTaskReport(SubjectOf(row), { response, verification });
    };
    links.openStatusChange = [](const CTaskListItem& row) { OpenStatusChange(SubjectOf(row)); };
    links.showAttachments = ShowTaskAttachments;
    return links;
}

TrackingLinks makeTrackingLinks(CProjMgmtApp& app)
{
    return { [&app](const QString& subject, const QString& body) { openReportMail(app, subject, body); } };
}

RiskLinks makeRiskLinks(CProjMgmtApp& app)
{
    return { [&app](const QString& subject, const QString& body) { openReportMail(app, subject, body); } };
}

mail::FeedbackLinks makeFeedbackLinks()
{
    return { configureSmtpServer };
}

} // namespace dravik
