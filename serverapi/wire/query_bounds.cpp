/*
 * Builds the two records that bracket the simple query by running one filler twice with opposite
 * extremes, so both ends set the same fields.
 */
#include "query_bounds.h"

#include "command_codes.h"

#include <ctime>
#include <string>

namespace ombrix {
namespace {
constexpr std::int32_t kFirstRecord = 100001;
constexpr std::int32_t kLastRecord = 999999;

// Replaces userId with "*", so an id the caller put there earlier is lost; password, fileName,
// number, reminderTime and startTime are left alone.
void fillBound(
    ReportRecord& r, std::string_view project, std::int32_t record, std::int32_t date, const char* cost, char code)
{
    r.command = command::kSimpleQuery;
    r.project = std::string(project);
    r.recordNumber = record;
    r.version = "*";
    r.submitter = "*";
    r.creationTime = date;
    r.firstTime = date;
    r.solver = "*";
    r.secondTime = date;
    r.verifier = "*";
    r.thirdTime = date;
    r.cost = cost;
    // Codes are '0' + n, so the bounds '1' and 'C' (49 and 67) span n from 1 to 19.
    r.criticality = r.priority = r.status = r.type = r.reviewStatus = r.phase = code;
    r.description = "***";
    r.functionalArea = "*";
    r.duration = "*";
    r.endTime = date;
    r.release = "*";
    r.userId = "*";
}

} // namespace

void FillQueryBounds(ReportRecord& low, ReportRecord& high, std::string_view project, std::int32_t now)
{
    fillBound(low, project, kFirstRecord, 1, "0.0", '1');
    fillBound(high, project, kLastRecord, now, "9999999999999.0", 'C');
}

void FillQueryBounds(ReportRecord& low, ReportRecord& high, std::string_view project)
{
    FillQueryBounds(low, high, project, static_cast<std::int32_t>(std::time(nullptr)));
}

} // namespace ombrix
