#pragma once

#include "graphs/graph_shape.h"

#include <QColor>
#include <QFont>
#include <QList>

class QPainter;

namespace dravik::graphs {

QColor ToColor(Rgb rgb);
// The panes' label font: 8-point Arial.
QFont LabelFont();
// Draws the shapes as the panes' logic worked them out: boxes filled and outlined within their
// corners, texts never clipped, no smoothing, so that colours stay exact.
void PaintShapes(QPainter& painter, const QList<GraphShape>& shapes);

} // namespace dravik::graphs
