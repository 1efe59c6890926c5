#pragma once

#include "shell/document_template.h"

class QSplitter;
class QTableView;

namespace dravik {

class CGanttChartPane;
class CGanttColumnHeader;
class CGanttDoc;
class CGanttGridModel;
class CGanttTimeHeader;
class CTaskModel;
class Session;

// The Gantt window's content: the task grid with its column header on the left, the chart with its
// time-scale header on the right, a divider between them that can be dragged. The grid scrolls
// vertically with the chart, the time-scale header horizontally with it.
class CGanttView : public CView {
    Q_OBJECT
public:
    // Over the task model every window's grid reads; the session names the printed chart.
    CGanttView(CTaskModel& tasks, const Session& session, QWidget* parent = nullptr);

    CGanttDoc* ganttDoc() const;
    CGanttChartPane* chartPane() const { return m_chart; }
    QTableView* taskGrid() const { return m_grid; }
    CGanttGridModel* gridModel() const { return m_gridModel; }
    CGanttTimeHeader* timeHeader() const { return m_timeHeader; }
    QSplitter* splitter() const { return m_splitter; }

    void onInitialUpdate() override;
    void onUpdate(CView* sender, int hint) override;
    void onActivateView(bool active) override;

    // Opens the details of a node of the chart (a click on its bar).
    void ShowTaskDetails(int node);
    // File > Print (with the chart's own page of the dialog) and File > Print Preview (the whole span,
    // every column) of the chart as it stands.
    void OnFilePrint();
    void OnFilePrintPreview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the chart the window's first paint is waiting for, if it is.
    void buildWaitingChart();

    const Session& m_session;
    QSplitter* m_splitter = nullptr;
    CGanttColumnHeader* m_columnHeader = nullptr;
    QTableView* m_grid = nullptr;
    CGanttGridModel* m_gridModel = nullptr;
    CGanttTimeHeader* m_timeHeader = nullptr;
    CGanttChartPane* m_chart = nullptr;
    bool m_scrollToToday = true;
    // The window is first painted empty and the chart built after it: a large plan's chart takes a
    // while, and the user sees its window meanwhile.
    bool m_painted = false;
    bool m_activationWaits = false;
};

} // namespace dravik
