#pragma once

#include "shell/document_template.h"

#include <QList>

class QSplitter;

namespace dravik {

class Session;

class CCostGraphDoc;

namespace graphs {
class CGraphScrollPane;
class CGraphSidePane;
class CGraphTableView;
} // namespace graphs

// The cost graph window's content: the cost axis and the graph side by side on top, the cost table
// below them.
class CCostGraphView : public CView {
    Q_OBJECT
public:
    // Titled with that session's project.
    explicit CCostGraphView(const Session& session, QWidget* parent = nullptr);

    CCostGraphDoc* costDoc() const;
    graphs::CGraphSidePane* axisPane() const { return m_axis; }
    graphs::CGraphScrollPane* graphPane() const { return m_graph; }
    graphs::CGraphTableView* tablePane() const { return m_table; }
    double scaleMaximum() const { return m_maximum; }

    void onInitialUpdate() override;
    void onUpdate(CView* sender, int hint) override;

private:
    void Recompute();
    void FillTable(bool first);

    const Session& m_session;
    QSplitter* m_outer = nullptr;
    graphs::CGraphSidePane* m_axis = nullptr;
    graphs::CGraphScrollPane* m_graph = nullptr;
    graphs::CGraphTableView* m_table = nullptr;
    QList<double> m_totals;
    double m_maximum = 0.0;
};

} // namespace dravik
