#pragma once

#include <QWidget>

#include <functional>

class QSplitter;

namespace dravik::graphs {

class CGraphScrollPane;
class CGraphSidePane;
class CGraphTableView;

// The panes every graph window shows: the axis and the graph side by side on top, the table below
// them, the two parts in a splitter that fills the view. The axis is drawn in the graph's height.
struct GraphViewPanes {
    QSplitter* outer = nullptr;
    CGraphSidePane* axis = nullptr;
    CGraphScrollPane* graph = nullptr;
    CGraphTableView* table = nullptr;
};

// Lays the panes out in view; besideGraph, when given, makes a pane of the top part (its parent) that
// goes right of the graph.
GraphViewPanes layOutGraphView(QWidget* view, const std::function<QWidget*(QWidget* top)>& besideGraph = {});

} // namespace dravik::graphs
