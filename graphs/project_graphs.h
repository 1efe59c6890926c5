#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

class CTaskList;
class StatusTables;

// One graph of the project graphs window, from its builder to the chart: row labels (categories),
// column labels (the named series) and rows x columns values, row after row.
struct CGraphData {
    QStringList rowLabels;
    QStringList columnLabels;
    int rows = 0;
    int columns = 0;
    QList<int> values;
    QString title;
    QString valueAxisTitle;
    QString footnote;
    char chartType = 'b'; // 'a' area, 'b' bar, 'l' line, 'p' pie, 's' step
    bool is2D = true;

    int value(int row, int column) const { return values.value(row * columns + column); }
};

namespace graphs {

// The five graphs, by the names the graphs toolbar's combo offers.
const QStringList& projectGraphNames();

// A graph, or the message that says why there is none (the chart is then left empty).
struct ProjectGraphResult {
    std::optional<CGraphData> graph;
    QString message;
};

// Builds the graph of that name over the plan's non-summary tasks. now is the moment "today" and
// "the current month" are taken from. An unknown name gives neither graph nor message.
ProjectGraphResult buildProjectGraph(
    const QString& name, const CTaskList& tasks, const StatusTables& statuses, const QDateTime& now);

// The chart component's code of a chart-type letter in 2-D or 3-D; previous for an unknown letter.
int chartTypeCode(char letter, bool is2D, int previous);

inline const QString kNoGraphData = QStringLiteral("There is no data satisfying this condition");

} // namespace graphs
} // namespace dravik
