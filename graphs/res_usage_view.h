#pragma once

#include "shell/document_template.h"

class QScrollArea;
class QSplitter;

namespace dravik {

class Session;

class ResUsageDoc;

namespace graphs {
class CGraphScrollPane;
class CGraphSidePane;
class CGraphTableView;
} // namespace graphs

// The resource usage window's content: the load axis, the graph and the legend side by side on top,
// the usage table below them.
class CResourceUsageView : public CView {
    Q_OBJECT
public:
    // Titled with that session's project.
    explicit CResourceUsageView(const Session& session, QWidget* parent = nullptr);

    ResUsageDoc* usageDoc() const;
    graphs::CGraphSidePane* axisPane() const { return m_axis; }
    graphs::CGraphScrollPane* graphPane() const { return m_graph; }
    graphs::CGraphSidePane* legendPane() const { return m_legend; }
    graphs::CGraphTableView* tablePane() const { return m_table; }
    int levelCount() const { return m_levels; }

    void onInitialUpdate() override;
    void onUpdate(CView* sender, int hint) override;
    // Refresh while the table has the focus refills the table from the series as they are.
    bool tableHasFocus() const;
    void FillTable();

private:
    void Recompute();
    void sizeLegend();

    const Session& m_session;
    QSplitter* m_outer = nullptr;
    graphs::CGraphSidePane* m_axis = nullptr;
    graphs::CGraphScrollPane* m_graph = nullptr;
    QScrollArea* m_legendScroll = nullptr;
    graphs::CGraphSidePane* m_legend = nullptr;
    graphs::CGraphTableView* m_table = nullptr;
    int m_levels = 0;
};

} // namespace dravik
