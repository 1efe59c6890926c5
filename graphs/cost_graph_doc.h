#pragma once

#include "core/model/cost_series.h"
#include "graphs/graph_series_state.h"
#include "shell/document_template.h"

#include <functional>
#include <optional>

namespace dravik {

class COpenProject;

// The cost graph window's document: the plan's cost by day and, regrouped, by week, month or year,
// and whether it shows as bars or a line. Every command updates the panes.
class CCostGraphDoc : public CDocument {
    Q_OBJECT
public:
    // The costs of that project's plan.
    explicit CCostGraphDoc(COpenProject& project);

    bool onNewDocument() override;

    const graphs::GraphSeriesState& state() const { return m_state; }

    void OnRefresh();
    void onScale(graphs::Scale scale);
    void OnToggleScale();
    void onType(graphs::GraphType type);
    void onToggleType();

    // Where the day series comes from (the plan and the server's rates unless a test gives its own).
    // The series, or nullopt when it could not be priced.
    using SeriesSource = std::function<std::optional<QList<CostDayNode>>()>;
    void setSeriesSource(SeriesSource source) { m_source = std::move(source); }

private:
    void UpdateGraphViews();

    COpenProject& m_project;
    graphs::GraphSeriesState m_state;
    SeriesSource m_source;
};

} // namespace dravik
