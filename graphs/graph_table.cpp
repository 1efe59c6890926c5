/*
 * Turns graph columns into a table of numbers and answers, cell by cell, what a grid should show.
 * build does all the arithmetic in one pass over the data; text, bold, background and alignment
 * then only read the result. They take grid coordinates, where row 0 and column 0 are headings, so
 * the lists are indexed by row - 1 and column - 1.
 */
#include "graphs/graph_table.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <limits>

namespace dravik::graphs {

namespace {

// Marks a cell without an entry, which stays blank, whereas a true zero is written out as a
// number.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
constexpr Rgb kTotalsGrey{ 221, 221, 221 };
constexpr Rgb kEvenRowCyan{ 183, 255, 255 };
constexpr Rgb kCumulativeYellow{ 255, 255, 196 };

QString header(const QDate& date, Scale scale)
{
    // Month names stay English whatever the system's locale is.
    static const QLocale english(QLocale::English);
    switch (scale) {
    case Scale::Daily:
    case Scale::Weekly:
        return english.toString(date, QStringLiteral("MMM dd, yyyy"));
    case Scale::Monthly:
        return english.toString(date, QStringLiteral("MMM, yyyy"));
    case Scale::Yearly:
        break;
    }
    return english.toString(date, QStringLiteral("yyyy"));
}

// Usage tables need the noun for the heading of their totals column, cost tables the adjective for
// the label of their totals row.
const char* scaleWord(Scale scale, bool usage)
{
    switch (scale) {
    case Scale::Daily:
        return usage ? "Days" : "Daily";
    case Scale::Weekly:
        return usage ? "Weeks" : "Weekly";
    case Scale::Monthly:
        return usage ? "Months" : "Monthly";
    case Scale::Yearly:
        break;
    }
    return usage ? "Years" : "Yearly";
}

} // namespace

GraphTable GraphTable::build(Kind kind, const GraphColumns& columns, Scale scale, bool firstCostFill)
{
    GraphTable t;
    t.m_kind = kind;
    t.m_scale = scale;
    t.m_firstCostFill = firstCostFill && kind == Cost;
    const qsizetype n = columns.size();
    t.m_dates.reserve(n);
    t.m_nonWorking.reserve(n);
    // Rows first, so that the values are allocated once for a plan of any size.
    QHash<QString, qsizetype> rowOf;
    for (const GraphColumn& column : columns) {
        t.m_dates.append(column.date);
        // The non-working mark is kept in the daily scale only, so columns of longer periods never
        // turn green.
        t.m_nonWorking.append(scale == Scale::Daily && column.nonWorking);
        for (const ColumnEntry& e : column.entries)
            if (!rowOf.contains(e.resourceId)) {
                // The size before the append is the new resource's row index.
                rowOf.insert(e.resourceId, t.m_resources.size());
                t.m_resources.append(e.resourceId);
            }
    }
    // One flat list, indexed row * n + c: with n = 3, row 1 and column 2 meet at index 5.
    t.m_values.fill(kEmpty, t.m_resources.size() * n);
    for (qsizetype c = 0; c < n; ++c)
        for (const ColumnEntry& e : columns[c].entries)
            // A resource appears at most once in a column; should it not, the last entry holds.
            t.m_values[rowOf.value(e.resourceId) * n + c] = kind == Usage ? double(e.taskCount) : e.amount;
    const qsizetype r = t.m_resources.size();
    t.m_rowTotals.fill(0.0, r);
    t.m_columnTotals.fill(0.0, n + 1);
    for (qsizetype row = 0; row < r; ++row) {
        double total = 0.0;
        for (qsizetype c = 0; c < n; ++c) {
            const double v = t.m_values[row * n + c];
            if (std::isnan(v))
                continue;
            // A usage row total counts the columns with work, while the column totals add up task
            // counts. A single resource with 2 and 3 tasks in two columns has row total 2, column
            // totals 2 and 3, and grand total 2, not 5.
            total += kind == Usage ? 1.0 : v;
            t.m_columnTotals[c] += v;
        }
        t.m_rowTotals[row] = total;
        t.m_columnTotals[n] += total;
    }
    t.m_cumulative.reserve(n);
    double running = 0.0;
    // Stops before index n, where the grand total is kept, so that it is not added to the running
    // sum.
    for (qsizetype c = 0; c < n; ++c)
        t.m_cumulative.append(running += t.m_columnTotals[c]);
    return t;
}

int GraphTable::rowCount() const
{
    // The date row and the totals row make 2; the cost table adds the cumulative row.
    return int(m_resources.size()) + (m_kind == Cost ? 3 : 2);
}

QString GraphTable::number(double v) const
{
    return m_kind == Usage ? QString::number(qint64(std::llround(v))) : QString::number(v, 'f', 3);
}

double GraphTable::value(int row, int column) const
{
    // Headings, totals and anything out of range count as empty, which keeps the index below
    // within m_values.
    if (!isResourceRow(row) || column < 1 || column >= totalsColumn())
        return kEmpty;
    return m_values[qsizetype(row - 1) * m_dates.size() + column - 1];
}

QString GraphTable::text(int row, int column) const
{
    const int T = totalsRow(), C = totalsColumn();
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const bool usage = m_kind == Usage;
    if (row == 0) {
        if (column == 0)
            return QStringLiteral("Resource Name");
        if (column == C)
            return usage ? QStringLiteral("Total (%1)").arg(QLatin1String(scaleWord(m_scale, true)))
                         : QStringLiteral("Total");
        return header(m_dates[column - 1], m_scale);
    }
    if (column == 0) {
        if (row < T)
            return m_resources[row - 1];
        if (row == T)
            return usage ? QStringLiteral("Total (Resources)")
                         : QStringLiteral("Total (%1)").arg(QLatin1String(scaleWord(m_scale, false)));
        return QStringLiteral("Cumulative");
    }
    if (row < T) {
        if (column == C)
            return number(m_rowTotals[row - 1]);
        const double v = value(row, column);
        return std::isnan(v) ? QString() : number(v);
    }
    if (row == T)
        return number(m_columnTotals[column - 1]);
    // Cumulative: the running total of the totals row; the totals column has none.
    if (column == C)
        return {};
    return number(m_cumulative[column - 1]);
}

bool GraphTable::bold(int row, int column) const
{
    const int T = totalsRow(), C = totalsColumn();
    if (row == 0 || row >= T)
        return true;
    return column == C;
}

std::optional<Rgb> GraphTable::background(int row, int column) const
{
    const int T = totalsRow(), C = totalsColumn();
    if (row <= 0 || column < 1 || column > C)
        return std::nullopt;
    // The order of the tests decides overlaps: the totals and cumulative rows keep their colour in
    // the totals column too.
    if (row == T)
        return kTotalsGrey;
    if (row > T)
        return kCumulativeYellow;
    if (column == C)
        return kTotalsGrey;
    // The totals column has to be dealt with before this, as m_nonWorking has no element for it.
    // Non-working green wins over the striping of even rows.
    if (m_nonWorking[column - 1])
        return kNonWorkingGreen;
    if (row % 2 == 0)
        return kEvenRowCyan;
    return std::nullopt;
}

GraphTable::Alignment GraphTable::alignment(int row, int column) const
{
    if (row < 1 || column < 1)
        return Default;
    if (m_firstCostFill && column == totalsColumn())
        return LeftBottom;
    return CentreTop;
}

} // namespace dravik::graphs
