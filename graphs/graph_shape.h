#pragma once

#include <QLine>
#include <QRect>
#include <QString>

#include <algorithm>

namespace dravik::graphs {

// A colour as the panes' logic names it (QtCore has no colour type).
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    bool operator==(const Rgb&) const = default;
};

// One thing a graph, axis or legend pane draws, worked out without a device: the panes only replay
// these, so their geometry and colours can be checked as data.
struct GraphShape {
    enum Kind {
        Line,
        Box, // a rectangle filled with brush and outlined with pen
        Text,
    };
    enum Align {
        CentreTop,
        RightTop,
        LeftTop,
    };
    enum PenStyle {
        Solid,
        Dotted,
        NoPen,
    };

    Kind kind = Line;
    QLine line;
    // Box: the corners as the drawing call takes them, right and bottom outside the box. Text: the
    // rectangle the text is aligned in, never clipped to it.
    QRect rect;
    Rgb pen;
    int penWidth = 1;
    PenStyle penStyle = Solid;
    Rgb brush;
    QString text;
    Align align = CentreTop;

    static GraphShape makeLine(QPoint from, QPoint to, Rgb pen, int width = 1, PenStyle style = Solid)
    {
        GraphShape s;
        s.kind = Line;
        s.line = QLine(from, to);
        s.pen = pen;
        s.penWidth = width;
        s.penStyle = style;
        return s;
    }
    // The box between two corners, in whichever order they come.
    static GraphShape makeBox(int left, int top, int right, int bottom, Rgb brush, Rgb pen = {}, int width = 1)
    {
        GraphShape s;
        s.kind = Box;
        s.rect = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
            QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
        s.brush = brush;
        s.pen = pen;
        s.penWidth = width;
        return s;
    }
    static GraphShape makeText(const QRect& rect, const QString& text, Align align, Rgb colour = {})
    {
        GraphShape s;
        s.kind = Text;
        s.rect = rect;
        s.text = text;
        s.align = align;
        s.pen = colour;
        return s;
    }
};

inline constexpr Rgb kLabelBoxGrey{ 192, 192, 192 };
inline constexpr Rgb kBlack{ 0, 0, 0 };
inline constexpr Rgb kColumnLineGrey{ 225, 225, 225 };
inline constexpr Rgb kNonWorkingGreen{ 219, 255, 219 };
inline constexpr Rgb kLineGraphBlue{ 0, 0, 255 };
inline constexpr Rgb kBarBlue{ 140, 140, 255 };
inline constexpr Rgb kOverloadRed{ 255, 164, 164 };
inline constexpr Rgb kLimitRed{ 255, 0, 0 };

} // namespace dravik::graphs
