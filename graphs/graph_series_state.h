#pragma once

#include "core/model/cost_series.h"
#include "graphs/cost_graph_geometry.h"
#include "graphs/graph_columns.h"

#include <QList>

namespace dravik::graphs {

// What the cost graph document holds: the day series, the columns of the current scale and the graph
// type. A scale other than daily regroups the day series anew; the periods of the last such scale
// stay while the daily scale shows.
class GraphSeriesState {
public:
    // A new day series (opening, refresh): the current scale is run again over it.
    void setDays(QList<CostDayNode> days);
    void setScale(Scale scale);
    void toggleScale() { setScale(nextScale(m_scale)); }
    void setType(GraphType type) { m_type = type; }
    void toggleType() { m_type = m_type == GraphType::Line ? GraphType::Bar : GraphType::Line; }

    Scale scale() const { return m_scale; }
    GraphType type() const { return m_type; }
    const QList<CostDayNode>& days() const { return m_days; }
    const GraphColumns& periods() const { return m_periods; }
    // The columns the panes show: the days in the daily scale, else the periods.
    const GraphColumns& columns() const { return m_scale == Scale::Daily ? m_dailyColumns : m_periods; }

private:
    QList<CostDayNode> m_days;
    GraphColumns m_dailyColumns;
    GraphColumns m_periods;
    Scale m_scale = Scale::Daily;
    GraphType m_type = GraphType::Bar;
};

} // namespace dravik::graphs
