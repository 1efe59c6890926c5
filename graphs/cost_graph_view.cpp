/*
 * Shows the cost document in three panes: axis, graph and table. Both kinds of update go through
 * Recompute, which derives the totals, the scale maximum and the graph's width from the document's
 * columns, and then through FillTable. The axis and graph panes fetch their shapes through
 * callbacks that read those members, so the members must be current before a repaint is asked for.
 */
#include "graphs/cost_graph_view.h"

#include "core/session.h"
#include "graphs/cost_graph_doc.h"
#include "graphs/cost_graph_geometry.h"
#include "graphs/graph_panes.h"
#include "graphs/graph_table.h"
#include "graphs/graph_table_model.h"
#include "graphs/graph_view_panes.h"

namespace dravik {

using namespace graphs;

CCostGraphView::CCostGraphView(const Session& session, QWidget* parent)
    : CView(parent)
    , m_session(session)
{
    const GraphViewPanes panes = layOutGraphView(this);
    m_outer = panes.outer;
    m_axis = panes.axis;
    m_graph = panes.graph;
    m_table = panes.table;
    // Both callbacks read the view's members at the time of the call, so they are set once and
    // follow later changes of scale or type.
    m_axis->setShapes([this](int w, int h) { return costgraph::axisShapes(m_maximum, w, h); });
    m_graph->setShapes([this](int h, int left, int right) {
        const CCostGraphDoc* doc = costDoc();
        if (!doc)
            return QList<GraphShape>();
        const GraphSeriesState& s = doc->state();
        return costgraph::graphShapes(s.columns(), m_totals, s.scale(), s.type(), m_maximum, h, left, right);
    });
}

CCostGraphDoc* CCostGraphView::costDoc() const
{
    return qobject_cast<CCostGraphDoc*>(document());
}

void CCostGraphView::onInitialUpdate()
{
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(QStringLiteral("Cost Graph - %1").arg(m_session.project));
    Recompute();
    FillTable(true);
}

void CCostGraphView::onUpdate(CView*, int)
{
    Recompute();
    FillTable(false);
}

void CCostGraphView::Recompute()
{
    const CCostGraphDoc* doc = costDoc();
    if (!doc)
        return;
    // Totals, maximum and width change together between the two setBusy calls, and the repaints
    // are requested only after that.
    m_graph->setBusy(true);
    m_totals = costgraph::columnTotals(doc->state().columns());
    // An empty series keeps the scale the axis had.
    if (const auto maximum = costgraph::scaleMaximum(m_totals))
        m_maximum = *maximum;
    m_graph->setGraphWidth(costgraph::graphWidth(doc->state().columns().size()));
    m_graph->setBusy(false);
    // A scroll area paints on its viewport, so it is the viewport that has to be updated.
    m_graph->viewport()->update();
    m_axis->update();
}

void CCostGraphView::FillTable(bool first)
{
    if (const CCostGraphDoc* doc = costDoc())
        m_table->setTable(GraphTable::build(GraphTable::Cost, doc->state().columns(), doc->state().scale(), first));
}

} // namespace dravik
