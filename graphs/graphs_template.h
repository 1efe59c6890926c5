#pragma once

#include <memory>

namespace dravik {

class CProjMgmtApp;
class PlanWindow;
class WindowContext;

// Registers the cost graph (280), resource usage (250) and project graphs (237) templates. While a
// plan window is open, activating the project graphs keeps the chart as it is; without one given the
// window takes none to be open.
void registerGraphsTemplates(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<const PlanWindow> planWindow);

} // namespace dravik
