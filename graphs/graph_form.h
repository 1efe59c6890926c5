#pragma once

#include "graphs/project_graphs.h"
#include "shell/document_template.h"

#include <QDateTime>

#include <functional>
#include <memory>

class QChart;
class QChartView;
class QComboBox;

namespace dravik {

class COpenProject;
class PlanWindow;
class Session;

// The project graphs window's content: one chart of the graph chosen in the graphs toolbar's combo.
// Rows of a graph are the chart's categories, its columns the named series; the task-status graph is
// a flat pie, the others bars.
class CGraphForm : public CView {
    Q_OBJECT
public:
    // The graphs of that project's plan.
    CGraphForm(COpenProject& project, const Session& session, std::shared_ptr<const PlanWindow> planWindow = {},
        QWidget* parent = nullptr);

    QChartView* chartView() const { return m_chartView; }

    void onInitialUpdate() override;
    void onActivateView(bool active) override;

    // Builds and shows the graph named in the combo; another text does nothing.
    void BuildGraph();
    void BuildGraph(const QString& name);
    // Moves a graph into the chart.
    void ShowGraphData(const CGraphData& graph);
    // The chart without any series (after a failure).
    void showEmptyChart();

    // The combo the form reads (the main frame's unless a test gives its own) and the clock.
    void setCombo(QComboBox* combo);
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // What builds a graph by its name (the five builders over the plan unless a test gives its own).
    void setBuilder(std::function<graphs::ProjectGraphResult(const QString&)> build) { m_build = std::move(build); }
    // Whether a plan window is open, in which case activation keeps the chart as it is.
    void setPlanOpenCheck(std::function<bool()> check) { m_planOpen = std::move(check); }

private:
    const Session& m_session;
    QChartView* m_chartView = nullptr;
    QComboBox* m_combo = nullptr;
    std::function<QDateTime()> m_now;
    std::function<bool()> m_planOpen;
    std::function<graphs::ProjectGraphResult(const QString&)> m_build;
};

} // namespace dravik
