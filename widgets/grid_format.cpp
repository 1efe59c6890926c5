/*
 * Splits a grid's column description into titles and alignments and converts twips to pixels,
 * keeping nothing between calls.
 */
#include "widgets/grid_format.h"

#include <QStringList>

namespace dravik {

QList<GridColumn> GridFormat::parse(const QString& format)
{
    QList<GridColumn> columns;
    // Empty parts are kept so that positions match the grid's columns: "<Name||>Cost" gives three
    // columns, the middle one untitled, and an empty text still gives one.
    for (const QString& part : format.split(u'|')) {
        GridColumn column;
        column.title = part;
        if (!part.isEmpty()) {
            const QChar marker = part.front();
            const Qt::Alignment vertical = Qt::AlignVCenter;
            if (marker == u'<')
                column.alignment = Qt::AlignLeft | vertical;
            else if (marker == u'^')
                column.alignment = Qt::AlignHCenter | vertical;
            else if (marker == u'>')
                column.alignment = Qt::AlignRight | vertical;
            if (marker == u'<' || marker == u'^' || marker == u'>')
                column.title = part.mid(1);
        }
        columns.append(column);
    }
    return columns;
}

QStringList GridFormat::titles(const QString& format)
{
    QStringList titles;
    for (const GridColumn& column : parse(format))
        titles.append(column.title);
    return titles;
}

int GridFormat::pixelsFromTwips(int twips)
{
    // Half a pixel (7 twips) is added before the integer division: 100 twips give 107 / 15 = 7,
    // where plain division would give 6.
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

} // namespace dravik
