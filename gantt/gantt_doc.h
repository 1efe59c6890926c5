#pragma once

#include "core/server/record_read.h"
#include "core/text/resource_text.h"
#include "gantt/gantt_chart_model.h"
#include "shell/document_template.h"

#include <QDate>
#include <QList>

#include <functional>

class QComboBox;

namespace dravik {

class COpenProject;
class CTaskList;
class CWorkCalendar;

// The Gantt window's document: the chart model of the open plan for the scale, member and category
// chosen on the Gantt toolbar. It follows the open project: a change of the plan marks the chart out
// of date, and the chart is rebuilt at once while its window is active, else when it next becomes
// active. It writes nothing to the server.
class CGanttDoc : public CDocument {
    Q_OBJECT
public:
    // The chart of that project's plan.
    explicit CGanttDoc(COpenProject& project);
    ~CGanttDoc() override;

    bool onNewDocument() override;

    const gantt::GanttChartModel& model() const { return m_model; }
    // The project whose plan the chart shows.
    const COpenProject& project() const { return m_project; }
    // The list the chart is built from: the texts of its nodes are read there.
    const CTaskList& taskList() const;
    // The calendar whose non-working days the chart shades.
    const CWorkCalendar& workCalendar() const;
    gantt::GanttFilter filter() const { return m_filter; }
    bool isStale() const { return m_stale; }
    // How often the nodes were built since the document opened.
    int buildCount() const { return m_builds; }

    // The choices of the toolbar's boxes: a new scale lays the chart out again, a new member or
    // category only chooses other nodes.
    void OnScaleChange();
    void onFilterChange();
    // Extent and nodes anew from the plan and the toolbar, then every pane redrawn.
    void RebuildChart();
    // Refresh (F5 or the toolbar): loads the plan when none is loaded, then rebuilds.
    void OnRefresh();
    // The window became active: the member box is filled again and an out-of-date chart rebuilt.
    void onActivated();

    // Where the team members come from (the server's resource list unless a test gives its own).
    using ResourceSource = std::function<RecordRead<QList<CResourceRecord>>()>;
    void setResourceSource(ResourceSource source) { m_resources = std::move(source); }
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }
    // The choices used when there is no main frame with its toolbar (tests, a bare window).
    void setFilter(const gantt::GanttFilter& filter);
    QDate today() const { return m_today(); }

private:
    void markStale();
    bool isActive() const;
    void refillMemberBox();
    // Reads the toolbar's three boxes into the filter; false when one has no selection.
    bool readToolBar();
    void EnsureTasksLoaded();
    void buildNodes();

    COpenProject& m_project;
    gantt::GanttChartModel m_model;
    gantt::GanttFilter m_filter;
    bool m_stale = true;
    bool m_rebuildQueued = false;
    bool m_fillingBoxes = false;
    int m_builds = 0;
    ResourceSource m_resources;
    // The last read of the resource list failed and the user was told: the next failure says nothing.
    bool m_resourcesUnread = false;
    std::function<QDate()> m_today;
};

} // namespace dravik
