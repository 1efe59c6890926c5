/*
 * Derives the columns from the day series, which must be stored before setScale regroups it.
 */
#include "graphs/graph_series_state.h"

namespace dravik::graphs {

void GraphSeriesState::setDays(QList<CostDayNode> days)
{
    m_days = std::move(days);
    m_dailyColumns = dailyColumns(m_days);
    setScale(m_scale);
}

void GraphSeriesState::setScale(Scale scale)
{
    m_scale = scale;
    if (scale != Scale::Daily)
        m_periods = rebucket(m_days, scale);
}

} // namespace dravik::graphs
