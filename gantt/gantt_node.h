#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>

#include <array>

namespace dravik::gantt {

// Rows of the chart are 20 pixels high; a bar fills the middle ten.
inline constexpr int kRowHeight = 20;
inline constexpr int kPredecessorSlots = 6;
// The grid's columns (ID, Task Name, Status, Owner) under their titles: the ID column holds a
// milestone's "1234(M)" whole.
inline constexpr std::array<int, 4> kGridColumnWidths{ 48, 222, 100, 100 };

// One task shown in the chart, with its bar laid out for the chart's scale, its links and, for the
// unfiltered chart, its critical-path figures. Nodes refer to each other by their index in the chart.
// A node keeps no texts, nor anything it can work out from another node: the chart's passes walk every
// node, and a large plan's nodes must stay small enough to stream. The texts (name, owner, resources,
// ...) are read from the task at listPos when shown; a link's starting point from its predecessor's node.
struct GanttNode {
    QDate start;
    QDate end;
    QRect bar; // chart pixels; right and bottom exclusive
    int listPos = -1; // position of the task in the task list
    int taskNo = 0;
    int status = 0;
    float progress = 0.0f;
    int level = 0;
    int days = 0; // length for the critical path

    // The critical path's figures and flags, side by side: its last step writes them for every node.
    int earlyStart = -1;
    int earlyFinish = -1;
    int lateStart = -1;
    int lateFinish = -1;
    int slack = -1; // -1 while not computed

    std::array<int, kPredecessorSlots> predNo{};
    std::array<int, kPredecessorSlots> predNode{ -1, -1, -1, -1, -1, -1 }; // -1 where no link is drawn

    bool forwardDone = false;
    bool backwardDone = false;
    bool hasSuccessors = false;
    bool critical = false;
    bool hasPredecessors = false;
    bool milestone = false;
    bool summary = false;

    // The row's vertical centre.
    int centre() const { return bar.top() + 5; }
    // Whether the slot's link is drawn: the task it names is in the chart.
    bool linkDrawn(int slot) const { return predNode[size_t(slot)] >= 0; }
};

// Where a link from that node starts: the right end of its bar, at its row's centre.
inline QPoint linkAnchor(const GanttNode& predecessor)
{
    return QPoint(predecessor.bar.left() + predecessor.bar.width(), predecessor.centre());
}

} // namespace dravik::gantt
