/*
 * Lays out the usage window and draws it from the document's state. The panes get callbacks that
 * compute their shapes on demand, so a change is shown by recomputing the level count and sizes
 * and then asking for a repaint. The axis and the graph read the same level count and resource
 * limit, which keeps their scales in line. The table is filled separately, since Refresh may renew
 * it alone.
 */
#include "graphs/res_usage_view.h"

#include "core/model/resource_limit.h"
#include "core/session.h"
#include "graphs/graph_panes.h"
#include "graphs/graph_table.h"
#include "graphs/graph_table_model.h"
#include "graphs/graph_view_panes.h"
#include "graphs/res_usage_doc.h"
#include "graphs/usage_graph_geometry.h"

#include <QScrollArea>

namespace dravik {

using namespace graphs;

CResourceUsageView::CResourceUsageView(const Session& session, QWidget* parent)
    : CView(parent)
    , m_session(session)
{
    // The callback creates the legend while the layout is being built, so m_legend exists by the
    // time the connection below uses it.
    const GraphViewPanes panes = layOutGraphView(this, [this](QWidget* top) {
        // A legend longer than the pane is high goes on in further columns, which scroll sideways.
        m_legendScroll = new QScrollArea(top);
        m_legendScroll->setFrameShape(QFrame::NoFrame);
        m_legendScroll->setFixedWidth(130);
        m_legendScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_legendScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_legend = new CGraphSidePane;
        m_legend->setObjectName(QStringLiteral("legend"));
        m_legendScroll->setWidget(m_legend);
        return m_legendScroll;
    });
    m_outer = panes.outer;
    m_axis = panes.axis;
    m_graph = panes.graph;
    m_table = panes.table;

    // The legend can't scroll vertically, so it has to follow the graph's height; a new height can
    // also change how many columns it needs.
    connect(m_graph, &CGraphScrollPane::paneHeightChanged, this, [this](int height) {
        m_legend->setPaneHeight(height);
        sizeLegend();
    });
    m_axis->setShapes([this](int w, int h) { return usagegraph::axisShapes(m_levels, resourceLimit(), w, h); });
    m_legend->setShapes([this](int, int h) {
        const ResUsageDoc* doc = usageDoc();
        return doc ? usagegraph::legendShapes(doc->state().filter(), h) : QList<GraphShape>();
    });
    // The document is looked up at each drawing, and without one nothing is drawn. The parameters
    // are gathered afresh, so filter, scale and type are those of the moment.
    m_graph->setShapes([this](int h, int left, int right) {
        const ResUsageDoc* doc = usageDoc();
        if (!doc)
            return QList<GraphShape>();
        const UsageState& s = doc->state();
        const usagegraph::UsageDrawing drawing{ s.series().columns(), s.series().scale(), s.filter(), s.series().type(),
            m_levels, resourceLimit() };
        return usagegraph::graphShapes(drawing, h, left, right);
    });
}

ResUsageDoc* CResourceUsageView::usageDoc() const
{
    return qobject_cast<ResUsageDoc*>(document());
}

// firstUpdate() comes first because it sets the filter and groups the series without updating the
// views; the two calls after it show the result.
void CResourceUsageView::onInitialUpdate()
{
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(QStringLiteral("Resource Usage - %1").arg(m_session.project));
    if (ResUsageDoc* doc = usageDoc())
        doc->firstUpdate();
    Recompute();
    FillTable();
}

void CResourceUsageView::onUpdate(CView*, int)
{
    Recompute();
    FillTable();
}

bool CResourceUsageView::tableHasFocus() const
{
    return m_table->hasFocus();
}

void CResourceUsageView::Recompute()
{
    const ResUsageDoc* doc = usageDoc();
    if (!doc)
        return;
    // Levels and width change between the two busy calls, and the repaints are requested only once
    // both are settled.
    m_graph->setBusy(true);
    const UsageState& s = doc->state();
    // An empty series keeps the levels the panes had.
    if (const auto levels = usagegraph::levelCount(s.series().columns()))
        m_levels = *levels;
    // The width depends on the scale, the number of resources in the filter and the number of
    // columns, so a new filter alone can change it.
    m_graph->setGraphWidth(
        usagegraph::graphWidth(s.series().scale(), s.filter().resourceIds.size(), s.series().columns().size()));
    m_graph->setBusy(false);
    m_graph->viewport()->update();
    m_axis->update();
    sizeLegend();
    m_legend->update();
}

void CResourceUsageView::sizeLegend()
{
    const ResUsageDoc* doc = usageDoc();
    const int height = m_graph->viewport()->height();
    int right = 0;
    // Finds the right edge of the outermost shape. QRect's right() is the last pixel inside, hence
    // the 1 added.
    if (doc)
        for (const GraphShape& shape : usagegraph::legendShapes(doc->state().filter(), height))
            right = std::max(right, shape.rect.right() + 1);
    // At least as wide as the visible part, with 5 pixels of margin: shapes ending at 200 in a
    // viewport of 130 give a width of 205, which scrolls sideways.
    m_legend->resize(std::max(m_legendScroll->viewport()->width(), right + 5), height);
}

// Builds the whole table anew from the grouped series, without reading the plan again.
void CResourceUsageView::FillTable()
{
    if (const ResUsageDoc* doc = usageDoc())
        m_table->setTable(
            GraphTable::build(GraphTable::Usage, doc->state().series().columns(), doc->state().series().scale()));
}

} // namespace dravik
