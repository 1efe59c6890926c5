#pragma once

#include "graphs/graph_links.h"

namespace dravik {

class CProjMgmtApp;
class WindowContext;

// Registers the cost graph (280), resource usage (250) and project graphs (237) templates.
void registerGraphsTemplates(CProjMgmtApp& app, WindowContext& context, const GraphLinks& links);

} // namespace dravik
