#pragma once

#include "core/text/resource_text.h"
#include "graphs/graph_series_state.h"
#include "graphs/resource_filter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik::graphs {

// What the resource usage document holds beside the series: the project's resources, the text
// chosen in the usage toolbar's combo and the filter built from it at every scale command.
class UsageState {
public:
    GraphSeriesState& series() { return m_series; }
    const GraphSeriesState& series() const { return m_series; }

    void setResources(QList<CResourceRecord> resources) { m_resources = std::move(resources); }
    const QList<CResourceRecord>& resources() const { return m_resources; }

    // A scale command: the series regrouped (not for daily), the filter built anew.
    void runScale(Scale scale);
    // Refresh: a new day series in the scale and filter that were showing.
    void refresh(QList<CostDayNode> days);
    // A choice in the combo: a group switches the graph to bars; the caller refreshes.
    void selectFilterText(const QString& text);
    void setFilterText(const QString& text) { m_filterText = text; }

    const QString& filterText() const { return m_filterText; }
    const ResourceFilter& filter() const { return m_filter; }
    // A line shows the usage of one resource only.
    bool lineGraphEnabled() const { return !m_filterText.isEmpty() && !isResourceGroupText(m_filterText); }

private:
    GraphSeriesState m_series;
    QList<CResourceRecord> m_resources;
    QString m_filterText;
    ResourceFilter m_filter;
};

// The items of the usage toolbar's combo (the six groups, then the resource ids) and the one to
// select after a refill: the first item that begins with the remembered text, without regard to
// case; else the first resource; -1 when there is none.
struct UsageChoices {
    QStringList items;
    int selected = -1;
};
UsageChoices makeUsageChoices(const QStringList& resourceIds, const QString& remembered);

} // namespace dravik::graphs
