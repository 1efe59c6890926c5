/*
 * Holds the daily cost series and the display state of the cost graph. m_source computes the days
 * from the project; the result goes into m_state, and the views are then told to redraw. Scale and
 * type changes touch only the state and do not compute the costs again.
 */
#include "graphs/cost_graph_doc.h"

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "graphs/daily_cost_series.h"
#include "shell/wait_cursor.h"

namespace dravik {

// The source keeps a reference to the project, which must outlive the document.
CCostGraphDoc::CCostGraphDoc(COpenProject& project)
    : m_project(project)
    , m_source([&project] { return graphs::BuildDailyCostSeries(project); })
{
}

bool CCostGraphDoc::onNewDocument()
{
    // An empty project still opens, with no days set; only unreadable rates make the call fail.
    if (m_project.taskList().isEmpty()) {
        showMessage(QStringLiteral("There are no tasks in the project"), PromptIcon::Information);
        return true;
    }
    WaitCursor wait;
    const std::optional<QList<CostDayNode>> days = m_source();
    if (!days) {
        showMessage(graphs::unreadRatesText(), PromptIcon::Warning);
        return false;
    }
    m_state.setDays(*days);
    return true;
}

void CCostGraphDoc::UpdateGraphViews()
{
    updateAllViews(nullptr);
}

void CCostGraphDoc::OnRefresh()
{
    WaitCursor wait;
    // The graph keeps what it showed when the rates can't be read again.
    const std::optional<QList<CostDayNode>> days = m_source();
    if (!days) {
        showMessage(graphs::unreadRatesText(), PromptIcon::Warning);
        return;
    }
    m_state.setDays(*days);
    UpdateGraphViews();
}

void CCostGraphDoc::onScale(graphs::Scale scale)
{
    WaitCursor wait;
    m_state.setScale(scale);
    UpdateGraphViews();
}

void CCostGraphDoc::OnToggleScale()
{
    onScale(graphs::nextScale(m_state.scale()));
}

void CCostGraphDoc::onType(graphs::GraphType type)
{
    m_state.setType(type);
    UpdateGraphViews();
}

void CCostGraphDoc::onToggleType()
{
    // Any type other than Line goes back to Line.
    onType(m_state.type() == graphs::GraphType::Line ? graphs::GraphType::Bar : graphs::GraphType::Line);
}

} // namespace dravik
