#pragma once

#include <cstdint>
#include <string_view>

#include "report_record.h"

namespace ombrix {

// Fills a low and a high bound that together select every record of a project (the simple query).
// Fields the bounds don't name keep what the caller put there (zero for fresh records). `now` is the
// high bound of every date; the overload without it reads the clock once.
void FillQueryBounds(ReportRecord& low, ReportRecord& high, std::string_view project, std::int32_t now);
void FillQueryBounds(ReportRecord& low, ReportRecord& high, std::string_view project);

} // namespace ombrix
