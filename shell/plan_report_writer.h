#pragma once

#include <functional>

namespace dravik {

// The plan window's Save as HTML reports, as the data-exchange commands write them. The program
// hands the plan window one; without it the report commands stay disabled.
class PlanReportWriter {
public:
    virtual ~PlanReportWriter() = default;

    // Whether the report of the command may be written now.
    virtual bool mayWrite(int command) const = 0;
    // Writes the report of the command; savePlan saves the plan first when the user asks for it.
    virtual void write(int command, const std::function<void()>& savePlan) = 0;
};

} // namespace dravik
