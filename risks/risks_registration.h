#pragma once

#include <memory>

namespace dravik {

class CProjMgmtApp;
class ReportMail;
class RiskLogStep;
class WindowContext;

// Gives the main frame Risk > Update Risk Database and Risk > View Risk Log; their dialogs open over
// the context's window.
void registerRiskCommands(CProjMgmtApp& app, WindowContext& context);

// The plan save's risk step: the risks-occurred dialog, which mails its report through mail, and
// the risk log.
std::shared_ptr<RiskLogStep> makePlanSaveRiskStep(const WindowContext& context, std::shared_ptr<ReportMail> mail);

} // namespace dravik
