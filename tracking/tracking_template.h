#pragma once

#include "tracking/tracking_links.h"

namespace dravik {

class CProjMgmtApp;
class WindowContext;

// Registers the task report template (both window kinds); every task report window keeps the links.
void registerTrackingTemplate(CProjMgmtApp& app, WindowContext& context, const TrackingLinks& links);

} // namespace dravik
