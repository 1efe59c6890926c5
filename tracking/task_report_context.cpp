/*
 * Holds one context for the whole program, made on first use.
 */
#include "tracking/task_report_context.h"

namespace dravik {

TaskReportContext& currentTaskReport()
{
    static TaskReportContext context;
    return context;
}

} // namespace dravik
