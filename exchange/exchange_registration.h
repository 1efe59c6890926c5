#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace dravik {

class COpenProject;
class Session;
class CProjMgmtApp;
class PlanWindow;
class WindowContext;

// Gives the main frame the plan's export to and import from workbooks. The import closes the plan
// window before it begins and opens it again after; without one it runs beside whatever is open.
void registerExchangeCommands(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<PlanWindow> planWindow);

// The plan window's HTML reports, one for each of its Save as HTML commands: whether the report of
// the command may be written now, and the writing (savePlan saves the plan first when the user
// asks for it), both over the project's plan and by the session's user.
bool mayWritePlanReport(const Session& session, const COpenProject& project, int command);
void writePlanReport(
    QWidget* parent, const Session& session, COpenProject& project, int command, const std::function<void()>& savePlan);

} // namespace dravik
