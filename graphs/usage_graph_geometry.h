#pragma once

#include "graphs/cost_graph_geometry.h"
#include "graphs/graph_columns.h"
#include "graphs/graph_shape.h"
#include "graphs/resource_filter.h"

#include <QList>

#include <climits>
#include <optional>

namespace dravik::graphs::usagegraph {

// The level count L: 1 + the largest task count of any entry of the series, whatever the filter;
// none for an empty series (the panes keep theirs).
std::optional<int> levelCount(const GraphColumns& columns);

// The width of one day, week, month or year, and of the whole graph, for n filter entries.
int groupWidth(Scale scale, qsizetype filterEntries);
int graphWidth(Scale scale, qsizetype filterEntries, qsizetype columns);

struct UsageDrawing {
    const GraphColumns& columns;
    Scale scale = Scale::Daily;
    const ResourceFilter& filter;
    GraphType type = GraphType::Bar;
    int levels = 1; // L; 0 is drawn as 1
    int limit = 2; // the resource overload limit
};

// The columns that meet [left, right) of a pane of the given height, with the level lines and the
// limit line across that span.
QList<GraphShape> graphShapes(const UsageDrawing& drawing, int height, int left = 0, int right = INT_MAX);
// The height a label of the axis takes (its 8-point type on the screen).
inline constexpr int kAxisLabelHeight = 14;
// The axis: a mark per 100 % level, the label of the level equal to the limit in red; labels that
// would meet another are left out.
QList<GraphShape> axisShapes(int levels, int limit, int width, int height);
// The legend: each filter entry's colour, id and position, in columns of the pane's height.
QList<GraphShape> legendShapes(const ResourceFilter& filter, int height);

} // namespace dravik::graphs::usagegraph
