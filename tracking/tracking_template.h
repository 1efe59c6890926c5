#pragma once

#include <memory>

namespace dravik {

class CProjMgmtApp;
class ReportMail;
class WindowContext;

// Registers the task report template (both window kinds); every task report window mails its text
// through the report mail it is handed.
void registerTrackingTemplate(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<ReportMail> mail);

} // namespace dravik
