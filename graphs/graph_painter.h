#pragma once

#include "graphs/graph_shape.h"

#include <QColor>
#include <QFont>
#include <QList>

class QPainter;

namespace dravik::graphs {

QColor toColor(Rgb rgb);
// The panes' label font: 8-point Arial.
QFont labelFont();
// Draws the shapes as the panes' logic worked them out: boxes filled and outlined within their
// corners, texts never clipped, no smoothing, so that colours stay exact.
void paintShapes(QPainter& painter, const QList<GraphShape>& shapes);

} // namespace dravik::graphs
