#pragma once

#include <memory>

namespace dravik {

class PlanReportWriter;
class PlanWindowEvents;
class PlanVersionDialogs;
class ProjectPhasesDialog;
class ResourceChooser;
class RiskLogStep;

// What the plan window reaches in other window folders, each through an interface of the shell
// that the program implements and hands in when it registers the plan's template; every plan
// window keeps a copy. A command whose target is missing stays disabled (or, for the risk step, a
// save runs without it).
struct PlanLinks {
    std::shared_ptr<PlanReportWriter> reports;
    std::shared_ptr<ResourceChooser> resources;
    std::shared_ptr<ProjectPhasesDialog> phases;
    std::shared_ptr<PlanVersionDialogs> versions;
    // The risks-occurred dialog and the risk log, run by a save once a baseline exists.
    std::shared_ptr<RiskLogStep> riskLogStep;
    std::shared_ptr<PlanWindowEvents> events;
};

} // namespace dravik
