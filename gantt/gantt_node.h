#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

namespace dravik::gantt {

// Rows of the chart are 20 pixels high; a bar fills the middle ten.
inline constexpr int kRowHeight = 20;
inline constexpr int kPredecessorSlots = 6;
// The grid's columns (ID, Task Name, Status, Owner) under their titles: the ID column holds a
// milestone's "1234(M)" whole.
inline constexpr std::array<int, 4> kGridColumnWidths{ 48, 222, 100, 100 };

// One task shown in the chart, with its bar laid out for the chart's scale, its links and, for the
// unfiltered chart, its critical-path figures. Nodes refer to each other by their index in the chart.
struct GanttNode {
    struct Successor {
        int taskNo = 0;
        int node = -1; // -1 when it no longer points into the chart
    };

    qsizetype listPos = -1; // position of the task in the task list
    int taskNo = 0;
    QString name;
    QString owner;
    QString statusName;
    int status = 0;
    float progress = 0.0f;
    QString resources; // "id - amount" per assignment, one per line
    QString cost; // as stored in the task
    QString duration; // as stored in the task
    QDate start;
    QDate end;
    int level = 0;
    bool hasSuccessors = false;
    bool hasPredecessors = false;
    bool milestone = false;
    bool critical = false;
    bool summary = false;

    std::array<int, kPredecessorSlots> predNo{};
    std::array<QString, kPredecessorSlots> predName;
    std::array<QPoint, kPredecessorSlots> anchor{}; // right end of the predecessor's bar, its row centre
    std::array<int, kPredecessorSlots> predNode{ -1, -1, -1, -1, -1, -1 };
    std::array<bool, kPredecessorSlots> linkDrawn{};

    QRect bar; // chart pixels; right and bottom exclusive
    int days = 0; // length for the critical path

    int earlyStart = -1;
    int earlyFinish = -1;
    bool forwardDone = false;
    int lateStart = -1;
    int lateFinish = -1;
    bool backwardDone = false;
    int slack = -1; // -1 while not computed

    std::vector<Successor> successors; // newest first

    // The row's vertical centre.
    int centre() const { return bar.top() + 5; }
};

} // namespace dravik::gantt
