#pragma once

namespace dravik::exchangecmd {

// The plan to and from workbooks, in the main frame's Options > Data Exchange. The plan window's
// HTML reports, which this folder writes too, keep their ids in shell/command_ids.h: the plan window
// offers them and hands them over through PlanReportWriter.
inline constexpr int kExportPlanToExcel = 32855;
inline constexpr int kImportFromExcel = 32844;

} // namespace dravik::exchangecmd
