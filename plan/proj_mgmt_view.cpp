#include "plan/proj_mgmt_view.h"

#include "core/prompt.h"
#include "core/resource_record.h"
#include "core/open_project.h"
#include "core/session.h"
#include "plan/commit_progress_dialog.h"
#include "plan/plan_commands.h"
#include "plan/plan_grid_delegate.h"
#include "plan/plan_grid_model.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/wait_cursor.h"
#include "widgets/grid_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMetaObject>
#include <QTableView>
#include <QVBoxLayout>

namespace dravik {

bool g_bResourceRatesStale = true;

const QString CProjMgmtView::kCaption = QStringLiteral("Plan Tasks");
const QString CProjMgmtView::kSaveQuestion
    = QStringLiteral("The plan has been modified\n\nDo you want to save the changes ?");

namespace {

// The grid's font: "MS Sans Serif", 8 point, a little heavier than normal. Where the face is missing,
// a family with only a book and a bold weight would draw that weight bold and summaries would no
// longer stand out, so the nearest weight below is asked for.
QFont GridFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setWeight(QFont::Medium);
    return font;
}

TaskColours MainFrameColours()
{
    TaskColours colours;
    if (const CMainFrame* frame = mainFrame()) {
        colours.newTask = frame->m_crNewTask;
        colours.openTask = frame->m_crOpenTask;
        colours.closedTask = frame->m_crClosedTask;
    }
    return colours;
}

} // namespace

CProjMgmtView::CProjMgmtView()
    : m_grid(new CGridView(this))
    , m_model(new CPlanGridModel(taskModel(), this))
{
    g_bResourceRatesStale = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new CPlanGridDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setObjectName(QStringLiteral("planGrid"));
}

CProjMgmtView::~CProjMgmtView()
{
    // Deletions that were not saved are forgotten with the window.
    ClearDeletedReports();
    HandOverToTaskList();
}

void CProjMgmtView::onInitialUpdate()
{
    WaitCursor wait;
    InitPlanGrid();
}

bool CProjMgmtView::InitPlanGrid()
{
    const QFont font = GridFont();
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(font);
    m_model->SetFont(font);
    m_model->SetColours(MainFrameColours());
    m_grid->SetRowHeightTwips(kRowHeightTwips);
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(kCaption);
    m_grid->show();

    m_grid->setUpdatesEnabled(false);
    m_model->Fill();
    m_grid->SetColumnWidthsTwips(
        QList<int>(std::begin(CPlanGridModel::kColumnTwips), std::end(CPlanGridModel::kColumnTwips)));
    m_grid->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    m_grid->setUpdatesEnabled(true);
    return !g_taskList.IsEmpty();
}

void CProjMgmtView::FillPlanGrid()
{
    const QList<int> widths = m_grid->ColumnWidths();
    m_grid->setUpdatesEnabled(false);
    m_model->SetColours(MainFrameColours());
    m_model->Fill();
    m_grid->RestoreColumnWidths(widths);
    m_grid->setUpdatesEnabled(true);
}

void CProjMgmtView::onActivateView(bool active)
{
    if (!active)
        return;
    if (CMainFrame* frame = mainFrame())
        frame->ShowViewToolBar(bar::kPlan);
    if (g_bResourceRatesStale) {
        m_resourceRates = LoadResourceRates();
        g_bResourceRatesStale = false;
    }
}

void CProjMgmtView::onUpdate(CView* sender, int hint)
{
    Q_UNUSED(sender);
    // The other windows over the plan follow the open project by themselves.
    if (hint == plancmd::kRefillPlanGrid)
        FillPlanGrid();
}

CPlanCommit::Outcome CProjMgmtView::CommitPlan()
{
    WaitCursor wait;
    CommitProgressDialog progress;
    CPlanCommit commit;
    commit.SetProgress(&progress);
    const CPlanCommit::Outcome outcome = commit.Run();
    if (outcome == CPlanCommit::Outcome::Saved && document())
        document()->setModifiedFlag(false);
    return outcome;
}

bool CProjMgmtView::QuerySavePlan()
{
    switch (prompt().message(QString(), kSaveQuestion, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes:
        // A plan that was not saved completely keeps its window, so nothing is lost.
        if (CommitPlan() != CPlanCommit::Outcome::Saved)
            return false;
        g_taskList.Clear();
        HandOverToTaskList();
        return true;
    case PromptAnswer::No:
        g_taskList.Clear();
        return true;
    default:
        return false;
    }
}

void CProjMgmtView::ClearDeletedReports()
{
    openProject().deletedReports().clear();
}

void CProjMgmtView::HandOverToTaskList()
{
    CMainFrame* frame = mainFrame();
    if (!frame || !frame->m_bOpenTaskListAfterPlan)
        return;
    frame->m_bOpenTaskListAfterPlan = false;
    // After the plan window has gone.
    QMetaObject::invokeMethod(
        frame,
        [frame] {
            CProjMgmtApp& app = frame->app();
            app.m_nViewKind = kViewNone;
            CDocTemplate* list = app.docTemplate(kViewTaskList);
            if (!list)
                return;
            WaitCursor wait;
            if (CView* view = list->findView()) {
                if (CChildFrame* child = view->parentFrame())
                    frame->mdiArea()->setActiveSubWindow(child);
                return;
            }
            list->openDocument(frame->mdiArea(), kViewTaskList);
        },
        Qt::QueuedConnection);
}

} // namespace dravik
