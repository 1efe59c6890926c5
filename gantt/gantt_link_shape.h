#pragma once

#include <QList>
#include <QPoint>

#include <optional>

namespace dravik::gantt {

// The connector from a predecessor's bar to its successor's, in chart pixels: a polyline and an
// arrowhead triangle (empty where the scale is too narrow for one).
struct LinkShape {
    QList<QPoint> line;
    QList<QPoint> arrow;

    bool operator==(const LinkShape&) const = default;
};

// anchor: right end of the predecessor's bar and the centre of its row; barLeft and centreY: the
// successor's bar. None when the successor starts before the predecessor ends.
std::optional<LinkShape> linkShapeFor(int scale, const QPoint& anchor, int barLeft, int centreY);

} // namespace dravik::gantt
