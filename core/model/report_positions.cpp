/*
 * Indexes the plan in one ascending pass, leaving out report numbers that find would reject
 * anyway.
 */
#include "core/model/report_positions.h"

namespace dravik {

ReportPositions::ReportPositions(const CTaskList& list)
{
    m_index.Clear(list.count());
    for (qsizetype pos = 0; pos < list.count(); ++pos)
        if (const int reportNo = list.at(pos).m_nReportNo; reportNo > 0)
            m_index.add(reportNo, pos);
}

} // namespace dravik
