/*
 * Joins the task grid and the chart pane into one window and keeps them in step with the Gantt
 * document. The chart's scroll bars lead: the grid follows vertically and the time header
 * horizontally. Updates from the document refresh the colours, the grid's rows and the chart's
 * extent. Building the chart on activation may be put off until the window has been painted once;
 * two flags, m_painted and m_activationWaits, carry that state between activation, the event
 * filter and the print commands.
 */
#include "gantt/gantt_view.h"

#include "core/files/program_settings.h"
#include "core/model/open_project.h"
#include "core/model/plan_read_rule.h"
#include "core/model/task_list.h"
#include "core/model/task_model.h"
#include "gantt/gantt_chart_pane.h"
#include "gantt/gantt_chart_painter.h"
#include "gantt/gantt_details_dlg.h"
#include "gantt/gantt_doc.h"
#include "gantt/gantt_grid_model.h"
#include "gantt/gantt_headers.h"
#include "gantt/gantt_node.h"
#include "gantt/gantt_print_job.h"
#include "gantt/gantt_task_details.h"
#include "core/session.h"
#include "core/model/work_calendar.h"
#include "shell/print_loop.h"
#include "shell/wait_cursor.h"
#include "shell/window_services.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace dravik {

namespace {

// Stacks a header on its body without a gap; only the body has a stretch factor, so it takes the
// spare height.
QWidget* column(QWidget* header, QWidget* body, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(body, 1);
    return column;
}

// The ID column is narrow: a milestone's "12(M)" runs past its edge rather than end in dots.
class CIdColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option first, then the elide mode is replaced for this column
    // alone; the other columns keep the grid's ElideRight.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideNone;
    }
};

} // namespace

// Builds the widgets and their connections only. The document is not known here, so the panes get
// their model in onInitialUpdate().
CGanttView::CGanttView(CTaskModel& tasks, const Session& session, QWidget* parent)
    : CView(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("Gantt Chart"));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);

    m_columnHeader = new CGanttColumnHeader;
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("ganttGrid"));
    m_gridModel = new CGanttGridModel(tasks, this);
    m_grid->setModel(m_gridModel);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // Rows are fixed at the chart's row height, so each grid row stays level with its bar.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(gantt::kRowHeight);
    m_grid->verticalHeader()->setMinimumSectionSize(gantt::kRowHeight);
    // Scrolling by pixel gives the grid's bar the same unit as the chart's, which lets the value
    // be passed on unchanged. By item, the value would count rows.
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Hidden, but still moved by the chart's bar through the connection below.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideRight);
    for (int c = 0; c < CGanttGridModel::ColumnCount; ++c)
        m_grid->setColumnWidth(c, gantt::kGridColumnWidths[static_cast<std::size_t>(c)]);
    // The view does not take ownership of a delegate, so the grid is also made its parent.
    m_grid->setItemDelegateForColumn(CGanttGridModel::IdColumn, new CIdColumnDelegate(m_grid));
    // Wheel and paint events arrive at the viewport, not at the scroll area itself, so the filters
    // are installed there.
    m_grid->viewport()->installEventFilter(this);

    m_timeHeader = new CGanttTimeHeader;
    m_chart = new CGanttChartPane;
    m_chart->setObjectName(QStringLiteral("ganttChart"));
    m_chart->setFrameShape(QFrame::NoFrame);
    m_chart->viewport()->installEventFilter(this);

    m_splitter->addWidget(column(m_columnHeader, m_grid, m_splitter));
    m_splitter->addWidget(column(m_timeHeader, m_chart, m_splitter));
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 471, 800 });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // The grid and the chart share the chart's vertical scroll bar; the headers follow their panes.
    connect(
        m_chart->verticalScrollBar(), &QScrollBar::valueChanged, m_grid->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_chart->horizontalScrollBar(), &QScrollBar::valueChanged, m_timeHeader, &CGanttTimeHeader::setOffset);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_columnHeader, &CGanttColumnHeader::setOffset);
    connect(m_chart, &CGanttChartPane::barClicked, this, &CGanttView::ShowTaskDetails);
    // The document is looked up at each request, since none is attached while the constructor
    // runs.
    connect(m_chart, &CGanttChartPane::refreshRequested, this, [this] {
        if (CGanttDoc* doc = ganttDoc())
            doc->OnRefresh();
    });
}

CGanttDoc* CGanttView::ganttDoc() const
{
    return qobject_cast<CGanttDoc*>(document());
}

// Gives the panes pointers into the document: its model, its calendar and its clock. They stay in
// use after this call, so the document must live as long as the panes use them.
void CGanttView::onInitialUpdate()
{
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(QStringLiteral("Gantt Chart"));
    if (CGanttDoc* doc = ganttDoc()) {
        m_chart->setClock([doc] { return doc->today(); });
        m_chart->setModel(&doc->model(), &doc->workCalendar());
        m_timeHeader->setModel(&doc->model());
    }
    m_scrollToToday = true;
}

// Brings both halves up to date with the model. Without a Gantt document nothing changes.
void CGanttView::onUpdate(CView*, int)
{
    CGanttDoc* doc = ganttDoc();
    if (!doc)
        return;
    QSettings settings = ProgramSettings::open();
    m_chart->setPalette(gantt::GanttPalette::fromSettings(settings));
    if (WindowServices* frame = frameServices()) {
        const DisplaySettings display = frame->displaySettings();
        m_gridModel->setTaskColours(display.newTask, display.openTask, display.closedTask);
    }

    const gantt::GanttChartModel& model = doc->model();
    // The grid shows tasks by their position in the task list, so the nodes are turned into list
    // positions in chart order. The row count is taken from the chart's height, which makes both
    // halves equally tall.
    QList<int> rows;
    rows.reserve(qsizetype(model.nodes().size()));
    for (const gantt::GanttNode& node : model.nodes())
        rows.append(int(node.listPos));
    m_gridModel->setRows(rows, model.height() / gantt::kRowHeight);
    m_chart->updateExtent();
    m_timeHeader->update();
    // The connection only reports changes of the chart's value. The grid is set by hand here,
    // after its rows and the chart's extent are renewed, in case its own bar has moved away.
    m_grid->verticalScrollBar()->setValue(m_chart->verticalScrollBar()->value());

    // The Days scale opens on today's column when the chart shows today.
    if (m_scrollToToday && model.scale() == gantt::kScaleDays) {
        const int x = gantt::dayColumn(model, doc->today());
        // A negative column means today is outside the chart. The flag then stays set, as it does
        // in the other scales, and a later update can still do the scroll; once done, it leaves
        // the user's position alone.
        if (x >= 0) {
            m_chart->horizontalScrollBar()->setValue(x);
            m_scrollToToday = false;
        }
    }
}

void CGanttView::buildWaitingChart()
{
    // The flag is cleared before the build, so when a print command and the queued call both come
    // here, only the first one builds.
    if (std::exchange(m_activationWaits, false))
        if (CGanttDoc* doc = ganttDoc())
            doc->onActivated();
}

void CGanttView::onActivateView(bool active)
{
    if (!active)
        return;
    // A window on screen but not painted yet shows itself first; one that is not on screen will not
    // be painted, and its chart is built now.
    if (!m_painted && isVisible()) {
        // The event filter picks this up at the first paint.
        m_activationWaits = true;
        return;
    }
    if (CGanttDoc* doc = ganttDoc())
        doc->onActivated();
}

namespace {

// Reads the palette from the settings anew for each job, so a print uses the colours saved at that
// moment.
CGanttPrintJob printJobOf(const CGanttDoc& doc, const QString& project)
{
    QSettings settings = ProgramSettings::open();
    return CGanttPrintJob(doc.model(), doc.taskList(), doc.workCalendar(), gantt::GanttPalette::fromSettings(settings),
        project, doc.today());
}

} // namespace

void CGanttView::OnFilePrint()
{
    // A command that comes between the window's first paint and the chart's build prints the chart
    // the window is about to show.
    buildWaitingChart();
    if (CGanttDoc* doc = ganttDoc()) {
        if (PlanReadRule::refuses(doc->project(), PlanReadRule::kPrinted))
            return;
        CGanttPrintJob job = printJobOf(*doc, m_session.project);
        filePrint(this, job, m_session.project + QStringLiteral("-gantt.pdf"));
    }
}

void CGanttView::OnFilePrintPreview()
{
    // Must come before the job is made, for the same reason as in OnFilePrint().
    buildWaitingChart();
    if (CGanttDoc* doc = ganttDoc()) {
        if (PlanReadRule::refuses(doc->project(), PlanReadRule::kPrinted))
            return;
        CGanttPrintJob job = printJobOf(*doc, m_session.project);
        filePrintPreview(this, job, frameServices());
    }
}

// Checks two indexes: the node's place in the chart, then the place in the task list that the node
// holds. If either is out of range, no dialog opens.
void CGanttView::ShowTaskDetails(int node)
{
    CGanttDoc* doc = ganttDoc();
    if (!doc || node < 0 || node >= int(doc->model().nodes().size()))
        return;
    const gantt::GanttNode& shown = doc->model().nodes()[size_t(node)];
    const CTaskList& list = doc->taskList();
    if (shown.listPos < 0 || shown.listPos >= list.count())
        return;
    CGanttTaskDetailsDlg dlg(gantt::GanttTaskDetails::fromNode(shown, list.at(shown.listPos), doc->today()), this);
    dlg.exec();
}

bool CGanttView::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the viewport handles its paint event, so a direct build would delay
    // that very paint. The queued call runs once control is back in the event loop, and is dropped
    // if the view is destroyed first. m_painted is set even when nothing waits, so later
    // activations build at once.
    if (watched == m_chart->viewport() && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        if (m_activationWaits)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const WaitCursor wait;
                    buildWaitingChart();
                },
                Qt::QueuedConnection);
    }
    // The wheel over the grid scrolls the chart, which takes the grid with it.
    if (watched == m_grid->viewport() && event->type() == QEvent::Wheel) {
        // The chart's bar moves and its valueChanged moves the grid. Returning true keeps the grid
        // from handling the same wheel step a second time.
        QCoreApplication::sendEvent(m_chart->verticalScrollBar(), event);
        return true;
    }
    return CView::eventFilter(watched, event);
}

} // namespace dravik
