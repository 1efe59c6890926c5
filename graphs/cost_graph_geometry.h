#pragma once

#include "graphs/graph_columns.h"
#include "graphs/graph_shape.h"

#include <QList>

#include <climits>
#include <optional>

namespace dravik::graphs {

enum class GraphType {
    Bar = 0,
    Line = 1,
};

// The cost graph: one 50-pixel column per day, week, month or year, bars or a line over a grid of
// ten rows, and beside it the axis pane with the cost scale.
namespace costgraph {

inline constexpr int kColumnWidth = 50;

// What each column costs: the sum of its entries' amounts.
QList<double> columnTotals(const GraphColumns& columns);
// The top of the scale, the ceiling of the largest total plus 50; none for an empty series (the
// panes then keep the maximum they had).
std::optional<double> scaleMaximum(const QList<double>& totals);

int graphWidth(qsizetype columns);

// The shapes of the columns that meet [left, right) of a pane of the given height, with the grid
// lines across that span.
QList<GraphShape> graphShapes(const GraphColumns& columns, const QList<double>& totals, Scale scale, GraphType type,
    double maximum, int height, int left = 0, int right = INT_MAX);
// The axis pane: scale maximum at the top, 0.000 at the base line, nine ticks between.
QList<GraphShape> axisShapes(double maximum, int width, int height);

} // namespace costgraph
} // namespace dravik::graphs
