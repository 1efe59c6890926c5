#pragma once

#include "core/model/cost_series.h"
#include "core/server/record_read.h"
#include "core/text/resource_text.h"
#include "graphs/usage_state.h"
#include "shell/document_template.h"

#include <functional>
#include <optional>

class QComboBox;

namespace dravik {

class COpenProject;

// The resource usage window's document: how many tasks each resource carries by day, week, month or
// year, for the resource or group chosen in the usage toolbar's combo.
class ResUsageDoc : public CDocument {
    Q_OBJECT
public:
    // The usage of that project's resources.
    explicit ResUsageDoc(COpenProject& project);

    bool onNewDocument() override;

    const graphs::UsageState& state() const { return m_state; }

    // The graph pane's first update: the combo's choice, if any, becomes the filter; the daily scale.
    void firstUpdate();
    void OnRefresh();
    void onScale(graphs::Scale scale);
    void onType(graphs::GraphType type);
    // The combo's selection changed (by the user).
    void OnResourceSelChange();
    // The window got the focus: the combo gets the groups and a fresh resource list, keeping its
    // choice where it can; the graph is not redrawn.
    void refillCombo();

    // Where the series and the resources come from (the plan and the server unless a test gives its own).
    // The series, or nullopt when it could not be priced.
    using SeriesSource = std::function<std::optional<QList<CostDayNode>>()>;
    void setSeriesSource(SeriesSource source) { m_source = std::move(source); }
    using ResourceSource = std::function<RecordRead<QList<CResourceRecord>>()>;
    void setResourceSource(ResourceSource source) { m_resources = std::move(source); }
    // The combo the document reads (the main frame's unless a test gives its own).
    void setCombo(QComboBox* combo);
    QComboBox* combo() const;

private:
    void UpdateGraphViews();
    // Says once, until a read succeeds, that the resource list could not be read.
    void tellUnread(const QString& reason);

    COpenProject& m_project;
    graphs::UsageState m_state;
    bool m_viewsReady = false;
    bool m_fillingCombo = false;
    QComboBox* m_combo = nullptr;
    SeriesSource m_source;
    ResourceSource m_resources;
    // The last read of the resource list failed and the user was told: the next failure says nothing.
    bool m_resourcesUnread = false;
};

} // namespace dravik
