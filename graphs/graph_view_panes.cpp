/*
 * Builds the widgets common to graph windows inside a given view and links the axis to the graph's
 * height. Qt's parent chain owns them all, so the returned pointers are valid only while the view
 * lives.
 */
#include "graphs/graph_view_panes.h"

#include "graphs/graph_panes.h"
#include "graphs/graph_table_model.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace dravik::graphs {

GraphViewPanes layOutGraphView(QWidget* view, const std::function<QWidget*(QWidget* top)>& besideGraph)
{
    GraphViewPanes panes;
    panes.outer = new QSplitter(Qt::Vertical, view);
    auto* top = new QWidget(panes.outer);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    panes.axis = new CGraphSidePane(top);
    panes.axis->setObjectName(QStringLiteral("axis"));
    panes.axis->setFixedWidth(100);
    panes.graph = new CGraphScrollPane(top);
    panes.graph->setObjectName(QStringLiteral("graph"));
    QWidget* beside = besideGraph ? besideGraph(top) : nullptr;
    row->addWidget(panes.axis);
    // The stretch factor gives all spare width to the graph; the axis keeps its 100 pixels.
    row->addWidget(panes.graph, 1);
    if (beside)
        row->addWidget(beside);
    top->setMinimumHeight(200);
    panes.table = new CGraphTableView(panes.outer);
    panes.table->setObjectName(QStringLiteral("table"));
    panes.table->setMinimumHeight(10);
    panes.outer->addWidget(top);
    panes.outer->addWidget(panes.table);
    panes.outer->setSizes({ 350, 200 });
    panes.outer->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panes.outer);
    // The graph's horizontal scroll bar makes its viewport lower than the row, so the axis cannot
    // go by its own height.
    QObject::connect(panes.graph, &CGraphScrollPane::paneHeightChanged, panes.axis, &CGraphSidePane::setPaneHeight);
    return panes;
}

} // namespace dravik::graphs
