#pragma once

#include "plan/plan_links.h"

#include <memory>

namespace dravik {

class CProjMgmtApp;
class PlanWindow;
class ReportMail;
class SmtpSettingsDialog;
class TaskTracking;

// What each window family reaches in the others, through the shell's interfaces: every edge between
// window folders is made here, by the implementations in window_links.cpp. Only the program knows
// both sides of an edge; a test hands a family fakes of the interfaces it needs itself.
PlanLinks makePlanLinks(CProjMgmtApp& app);
std::shared_ptr<TaskTracking> makeTaskTracking(CProjMgmtApp& app);
std::shared_ptr<ReportMail> makeReportMail(CProjMgmtApp& app);
std::shared_ptr<PlanWindow> makePlanWindow(CProjMgmtApp& app);
std::shared_ptr<SmtpSettingsDialog> makeSmtpSettingsDialog();

} // namespace dravik
