#pragma once

#include <QList>
#include <QString>

namespace dravik {

// The grids' old description of their columns: one format text of titles separated by '|', where a
// leading '<', '^' or '>' sets the column's alignment and the blanks around a title give a column
// without a width of its own its width; sizes in twips (1/1440 inch, 15 to a pixel on the screens the
// widths were chosen on). Every grid of the program reads its columns through these rules.
struct GridColumn {
    QString title; // as the header shows it, blanks kept
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class GridFormat {
public:
    static constexpr int kTwipsPerPixel = 15;

    static QList<GridColumn> parse(const QString& format);
    static QStringList titles(const QString& format);
    // Rounded to the nearest pixel.
    static int pixelsFromTwips(int twips);
};

} // namespace dravik
