#pragma once

namespace dravik {

class CProjMgmtApp;

// Registers the cost graph (280), resource usage (250) and project graphs (237) templates.
void registerGraphsTemplates(CProjMgmtApp& app);

} // namespace dravik
