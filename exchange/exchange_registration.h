#pragma once

#include "exchange/exchange_links.h"

#include <functional>

class QWidget;

namespace dravik {

class COpenProject;
class Session;
class CProjMgmtApp;
class WindowContext;

// Gives the main frame the plan's export to and import from workbooks.
void registerExchangeCommands(CProjMgmtApp& app, WindowContext& context, const ExchangeLinks& links);

// The plan window's HTML reports, one for each of its Save as HTML commands: whether the report of
// the command may be written now, and the writing (commitPlan saves the plan first when the user
// asks for it), both over the project's plan and by the session's user.
bool mayWritePlanReport(const Session& session, const COpenProject& project, int command);
void writePlanReport(QWidget* parent, const Session& session, COpenProject& project, int command,
    const std::function<void()>& commitPlan);

} // namespace dravik
