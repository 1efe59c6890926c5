#pragma once

#include "mail/feedback_links.h"
#include "plan/plan_links.h"

#include <memory>

namespace dravik {

class CProjMgmtApp;
class PlanWindow;
class ReportMail;
class TaskTracking;

// What each window family reaches in the others, one link set per family that needs any: every edge
// between window folders is made here. Only the program knows both sides of an edge; a test hands a
// family the links it needs itself.
PlanLinks makePlanLinks(CProjMgmtApp& app);
std::shared_ptr<TaskTracking> makeTaskTracking(CProjMgmtApp& app);
std::shared_ptr<ReportMail> makeReportMail(CProjMgmtApp& app);
std::shared_ptr<PlanWindow> makePlanWindow(CProjMgmtApp& app);
mail::FeedbackLinks makeFeedbackLinks();

} // namespace dravik
