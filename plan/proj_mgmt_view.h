#pragma once

#include "core/text/resource_text.h"
#include "plan/longest_text_scan.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_clipboard.h"
#include "planstore/plan_save.h"
#include "plan/plan_links.h"
#include "shell/plan_version_dialogs.h"
#include "shell/document_template.h"
#include "shell/grid_printout.h"

#include <QList>

#include <array>
#include <vector>

namespace dravik {

class CGridView;
class COpenProject;
class CTaskList;
class CWorkCalendar;
class WindowContext;

class CPlanGridModel;

// The plan window's view: the outline grid of the plan held in the program's task list, filled when
// the window opens and whenever the plan is refilled, and the save of the plan to the server.
class CProjMgmtView : public CView {
    Q_OBJECT
public:
    // A grid row's height in twips.
    static constexpr int kRowHeightTwips = 310;
    // The caption of the plan window.
    static const QString kCaption;
    static const QString kSaveQuestion;

    // The grid of the plan of the context's project.
    explicit CProjMgmtView(WindowContext& context, PlanLinks links = {});
    ~CProjMgmtView() override;

    void onInitialUpdate() override;
    void onActivateView(bool active) override;
    void onUpdate(CView* sender, int hint) override;

    // Runs one of the commands below that may change the plan, as every such command runs: through
    // the plan's command runner.
    void run(void (CProjMgmtView::*command)());

    // Sets the grid up and fills it; false when the plan holds no task.
    bool InitPlanGrid();
    // Rewrites the grid from the task list, keeping the column widths.
    void FillPlanGrid();
    // Saves the plan to the server behind the progress dialog; a saved plan is no longer modified.
    PlanSave::Outcome CommitPlan();
    // The question when a modified plan closes; false keeps the window.
    bool QuerySavePlan();
    // Every task's end recomputed from its start and duration on the working calendar, successors and
    // summaries after them, and each task moved priced on its new days; the plan is then modified. Runs on its command
    // and whenever the working calendar changes while the plan window is open.
    void recomputeDates();
    // Every resource's cost shared out again from the rates stored on the server.
    void OnUpdateCostFromResources();
    // The resources chosen in the resource windows' dialog taken out of every task.
    void OnDeleteResourceFromProject();
    static const QString kNoRatesMessage;
    // The outline and row commands, on the grid's selected rows.
    void OnIndent();
    void OnOutdent();
    void OnCollapse();
    void OnExpand();
    // A click on the picture of a summary row: Expand when it shows the collapsed picture, else
    // Collapse.
    void OnPictureClick();
    void OnInsertTask();
    void OnDeleteTask();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    const CPlanClipboard& clipboard() const { return m_clipboard; }
    // The grid as it prints: every row under the titles with the widths on screen, collapsed rows
    // left out, summaries bold.
    GridPrintSource printSource();
    // File > Print and File > Print Preview of the grid, in portrait.
    void OnFilePrint();
    void OnFilePrintPreview();
    // The first and last selected grid rows (1 is the first row under the titles).
    std::pair<int, int> selectedRows() const;
    // The row commands act on the current row; without one they are disabled.
    bool hasCurrentRow() const;
    // Forgets the deletions not yet saved.
    void ClearDeletedReports();
    // File > Save As Version and File > Open: the plan on the server saved as a version, or replaced
    // by one and then loaded again in place of the plan held here.
    void OnSaveAsVersion();
    void OnOpenVersion();

    CGridView* grid() const { return m_grid; }
    CPlanGridModel* model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpDateEditing();
    // What the version commands need of this window.
    PlanSaveAccess saveAccess();
    // The sub-tree of the single selected task shown (Expand) or hidden (Collapse).
    void showSubtree(bool shown);
    // Hides the rows under collapsed summaries and shows every other row.
    void showCollapsedRows();
    // Makes a grid row (1 is the first under the titles) current and the only one selected.
    void setCurrentRow(int gridRow, int column);
    void showContextMenu(const QPoint& at);
    // Titles and status names whole, the list columns widened; the room left over goes to the task names.
    void fitColumns();
    // The list columns widened to the texts of these rows; how many pixels they grew.
    int widenListColumns(const std::vector<int>& rows);
    // The rows the grid shows from its top down, hidden ones left out.
    std::vector<int> rowsInView() const;
    // Every row the grid shows when scrolled, hidden ones left out: a printout shows them all.
    std::vector<int> shownRows() const;
    // Opens the task list after the plan window, when View > Task List asked for it.
    void handOverToTaskList();

    WindowContext& m_context;
    COpenProject& m_project;
    // The project's task list and working calendar.
    CTaskList& m_tasks;
    CWorkCalendar& m_calendar;
    // Each command prices the days it touched with the project's rates.
    const CPlanCommandRunner m_runner{ m_tasks, m_calendar, [this] { return &resourceRates(); } };
    PlanLinks m_links;
    CGridView* m_grid;
    CPlanGridModel* m_model;
    // The project's rates, read again first when they are stale.
    const QList<ResourceRateRecord>& resourceRates();
    QList<ResourceRateRecord> m_resourceRates;
    // The rates are read again when the window is next activated.
    bool m_resourceRatesStale = true;
    CPlanClipboard m_clipboard{ m_project };
    int m_rowBeforeRefill = 0;
    int m_columnBeforeRefill = -1;
    bool m_bPreviewing = false;
    // The predecessors', resources', owners' and costs' columns: each row seen measured once per change.
    std::array<LongestTextScan, 4> m_listScans;
};

} // namespace dravik
