#pragma once

#include "graphs/graph_columns.h"
#include "graphs/graph_shape.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravik::graphs {

// The usage or cost table under a graph, in grid coordinates: row 0 the dates, column 0 the
// resources, then one row per resource with work (in the order they first appear), the totals row T,
// and for the cost table the "Cumulative" row; the totals column C on the right. Values are kept as
// numbers and turned into text when a cell is asked for, so a table of a large plan holds no text
// per cell.
class GraphTable {
public:
    enum Kind {
        Usage,
        Cost,
    };
    // How a cell's text sits in it (the grid's alignment codes 2 and 3).
    enum Alignment {
        Default = -1,
        LeftBottom = 2,
        CentreTop = 3,
    };

    // firstCostFill: the cost table's first fill when its pane opens, which puts the totals column's
    // text at the bottom left.
    static GraphTable build(Kind kind, const GraphColumns& columns, Scale scale, bool firstCostFill = false);

    Kind kind() const { return m_kind; }
    Scale scale() const { return m_scale; }
    int rowCount() const;
    int columnCount() const { return int(m_dates.size()) + 2; }
    int totalsRow() const { return int(m_resources.size()) + 1; }
    int totalsColumn() const { return int(m_dates.size()) + 1; }

    QString text(int row, int column) const;
    bool bold(int row, int column) const;
    std::optional<Rgb> background(int row, int column) const;
    Alignment alignment(int row, int column) const;
    // In twips, as the grid sizes its columns.
    int columnWidth(int column) const { return column == 0 ? 1900 : 1290; }

private:
    bool isResourceRow(int row) const { return row >= 1 && row < totalsRow(); }
    QString number(double v) const;
    double value(int row, int column) const; // NaN for an empty cell

    Kind m_kind = Usage;
    Scale m_scale = Scale::Daily;
    bool m_firstCostFill = false;
    QList<QDate> m_dates; // the columns' days, written out only when a header is asked for
    QList<bool> m_nonWorking;
    QStringList m_resources;
    QList<double> m_values; // resources x columns, row after row
    QList<double> m_rowTotals; // usage: columns with work; cost: the row's sum
    QList<double> m_columnTotals; // one per column and the grand total last
    QList<double> m_cumulative;
};

} // namespace dravik::graphs
