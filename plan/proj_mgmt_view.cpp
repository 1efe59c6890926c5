#include "plan/proj_mgmt_view.h"

#include "core/prompt.h"
#include "core/model/resource_cost.h"
#include "core/model/resource_record.h"
#include "core/model/open_project.h"
#include "core/model/plan_read_rule.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "plan/picture_right_delegate.h"
#include "plan/plan_calendar_dating.h"
#include "plan/plan_commands.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_grid_model.h"
#include "plan/plan_date_edit.h"
#include "plan/plan_edit_rule.h"
#include "plan/plan_outline.h"
#include "plan/plan_rows.h"
#include "plan/plan_window_events.h"
#include "plan/schedule_guard.h"
#include "core/model/schedule_upkeep.h"
#include "plan/task_sheet_trigger.h"
#include "shell/command_ids.h"
#include "shell/plan_save_progress_dialog.h"
#include "shell/print_loop.h"
#include "shell/resource_chooser.h"
#include "shell/view_hints.h"
#include "planstore/plan_loader.h"
#include "planstore/version_cost_agreement.h"
#include "shell/wait_cursor.h"
#include "shell/window_context.h"
#include "shell/window_services.h"
#include "widgets/grid_date_delegate.h"
#include "widgets/grid_view.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

namespace dravik {

const QString CProjMgmtView::kCaption = QStringLiteral("Plan Tasks");
const QString CProjMgmtView::kSaveQuestion
    = QStringLiteral("The plan has been modified\n\nDo you want to save the changes ?");

namespace {

// What a text of the grid would take at most, found from the advances of its characters without
// shaping it, for the column fitting to skip the texts that cannot be the widest. Kerning draws a
// text of the grid's Latin characters within a pixel or two of its characters side by side, which
// the slack allows; a text with any other character is always measured.
class CharWidthSum {
public:
    explicit CharWidthSum(const QFontMetrics& metrics)
        : m_metrics(metrics)
    {
        m_advances.fill(-1);
    }

    int of(const QString& text)
    {
        int sum = 2 + int(text.size() / 8);
        for (const QChar c : text) {
            if (c.unicode() >= m_advances.size())
                return INT_MAX / 2; // measured whatever the widest so far
            int& advance = m_advances[c.unicode()];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(c);
            sum += advance;
        }
        return sum;
    }

private:
    const QFontMetrics& m_metrics;
    std::array<int, 256> m_advances;
};

// The grid's font: "MS Sans Serif", 8 point, a little heavier than normal. Where the face is missing,
// a family with only a book and a bold weight would draw that weight bold and summaries would no
// longer stand out, so the nearest weight below is asked for.
QFont gridFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setWeight(QFont::Medium);
    return font;
}

TaskColours mainFrameColours(const WindowServices* frame)
{
    TaskColours colours;
    if (frame) {
        const DisplaySettings display = frame->displaySettings();
        colours.newTask = display.newTask;
        colours.openTask = display.openTask;
        colours.closedTask = display.closedTask;
    }
    return colours;
}

} // namespace

CProjMgmtView::CProjMgmtView(WindowContext& context, PlanLinks links)
    : m_context(context)
    , m_project(context.project())
    , m_tasks(m_project.taskList())
    , m_calendar(m_project.workCalendar())
    , m_links(std::move(links))
    , m_grid(new CGridView(this))
    , m_model(new CPlanGridModel(context.taskModel(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->setModel(m_model);
    // The row number keeps the left edge; the milestone and summary pictures stand at the right.
    m_grid->setItemDelegate(new CPictureRightDelegate({ CPlanGridModel::kNumber, CPlanGridModel::kPicture }, m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setObjectName(QStringLiteral("planGrid"));
    setUpDateEditing();
    // A click on a summary's picture collapses or expands it.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == CPlanGridModel::kPicture)
            OnPictureClick();
    });
    CTaskSheetTrigger::install(m_grid, m_context, [this] { return m_resourceRates; });
    connect(&m_project, &COpenProject::datesFromCalendarWanted, this, [this] { run(&CProjMgmtView::recomputeDates); });
    // A calendar the plan could not be dated by is refused before it is stored.
    m_project.setCalendarCheck(
        [this](const CWorkCalendar& calendar) { return ScheduleGuard::calendarRefusal(m_tasks, calendar); });
    // After a resource save the plan prices its tasks with the new rates once it is next activated.
    connect(&m_project, &COpenProject::resourcesSaved, this, [this] { m_resourceRatesStale = true; });
    // The Insert and Delete keys run their commands, for those who may change the plan.
    const auto key = [this](QKeySequence sequence, void (CProjMgmtView::*command)()) {
        auto* shortcut = new QShortcut(sequence, m_grid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, command] {
            if (planEditable(m_context.session(), m_project))
                run(command);
        });
    };
    key(QKeySequence(Qt::Key_Insert), &CProjMgmtView::OnInsertTask);
    key(QKeySequence(Qt::Key_Delete), &CProjMgmtView::OnDeleteTask);
    // Every refill of the grid (a row inserted, removed or pasted, the plan loaded again) keeps the
    // user on the row he was on and the sub-tasks he collapsed hidden.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = m_grid->currentIndex();
        m_rowBeforeRefill = current.isValid() ? current.row() + 1 : 0;
        m_columnBeforeRefill = current.column();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        showCollapsedRows();
        if (m_rowBeforeRefill > 0)
            setCurrentRow(m_rowBeforeRefill, m_columnBeforeRefill);
    });
    // Any change of the grid's texts has the list columns measured again at the next fit.
    const auto remeasure = [this] {
        for (LongestTextScan& scan : m_listScans)
            scan.reset();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, remeasure);
    connect(m_model, &QAbstractItemModel::dataChanged, this, remeasure);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, remeasure);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, remeasure);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, remeasure);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, remeasure);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &CProjMgmtView::showContextMenu);
    // A line down with the last row in view adds an empty row for a new task.
    QScrollBar* rows = m_grid->verticalScrollBar();
    // Rows coming into view widen the list columns their texts would not fit.
    connect(rows, &QAbstractSlider::valueChanged, this, [this] {
        if (m_model->rowCount() > 0 && !m_bPreviewing)
            widenListColumns(rowsInView());
    });
    connect(rows, &QAbstractSlider::actionTriggered, this, [this, rows](int action) {
        if (action == QAbstractSlider::SliderSingleStepAdd && rows->value() >= rows->maximum()) {
            m_model->appendRow();
            m_grid->scrollToBottom();
        }
    });
}

void CProjMgmtView::setUpDateEditing()
{
    auto* dates = new CGridDateDelegate(m_grid);
    m_grid->setItemDelegateForColumn(CPlanGridModel::kStart, dates);
    m_grid->setItemDelegateForColumn(CPlanGridModel::kEnd, dates);
    m_model->setEditable([this] { return planEditable(m_context.session(), m_project); });
    m_model->setDateCommitter([this](int row, int column, const QDate& date) {
        const auto which
            = column == CPlanGridModel::kStart ? CScheduleUpkeep::DateColumn::Start : CScheduleUpkeep::DateColumn::End;
        return m_runner.run(
            [&] { return CPlanDateEdit::commit(m_tasks, m_calendar, m_project, row, which, date, m_resourceRates); });
    });
    // A click on a date cell opens the editor over it (disabled on a summary, whose dates come from
    // its sub-tasks); a double click in the editor commits it, as leaving the cell does.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const bool oneRow = m_grid->selectionModel()->selectedRows().size() <= 1;
        if (oneRow && (index.column() == CPlanGridModel::kStart || index.column() == CPlanGridModel::kEnd))
            m_grid->edit(index);
    });
    connect(dates, &CGridDateDelegate::editorDoubleClicked, m_grid, &CGridView::commitOpenEditor);
}

void CProjMgmtView::OnPictureClick()
{
    // Only a click that left the user on the picture column alone: a drag across columns is a
    // selection, not a click on the picture (and one across rows is refused by the commands).
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || current.column() != CPlanGridModel::kPicture)
        return;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedIndexes())
        if (index.column() != CPlanGridModel::kPicture)
            return;
    const CTaskRecord* task = m_model->taskAtRow(current.row() + 1);
    if (!task || !task->m_bSummary)
        return;
    if (m_model->isCollapsed(current.row() + 1))
        OnExpand();
    else
        OnCollapse();
}

void CProjMgmtView::showContextMenu(const QPoint& at)
{
    WindowServices* frame = frameServices();
    const QModelIndex index = m_grid->indexAt(at);
    if (!frame || !index.isValid())
        return;
    QItemSelectionModel* selection = m_grid->selectionModel();
    const bool rowSelected = selection->isRowSelected(index.row(), QModelIndex());
    if (!rowSelected)
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    QMenu menu(this);
    // The menu names the commands in its own words, which differ from the menu bar's: its items
    // stand for the frame's commands and follow their enabling.
    QList<std::pair<QAction*, QAction*>> items;
    const auto add = [&](int id, const QString& text) {
        QAction* command = frame->windowCommandAction(id, text);
        items.append(std::pair(menu.addAction(text, command, &QAction::trigger), command));
    };
    if (index.column() == CPlanGridModel::kNumber) {
        if (!rowSelected)
            selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        add(plancmd::kCutTask, QStringLiteral("Cut Task"));
        add(plancmd::kCopyTask, QStringLiteral("Copy Task"));
        add(plancmd::kPasteTask, QStringLiteral("Paste Task"));
        menu.addSeparator();
    }
    add(plancmd::kIndent, QStringLiteral("Indent"));
    add(plancmd::kOutdent, QStringLiteral("Outdent "));
    menu.addSeparator();
    add(plancmd::kExpand, QStringLiteral("Expand "));
    add(plancmd::kCollapse, QStringLiteral("Collapse "));
    menu.addSeparator();
    add(plancmd::kInsertTask, QStringLiteral("Insert Task"));
    add(plancmd::kDeleteTask, QStringLiteral("Delete Task"));
    frame->updateCommandUi();
    for (const auto& [item, command] : items)
        item->setEnabled(command->isEnabled());
    menu.exec(m_grid->viewport()->mapToGlobal(at));
}

CProjMgmtView::~CProjMgmtView()
{
    m_project.setCalendarCheck({});
    // Deletions that were not saved are forgotten with the window.
    ClearDeletedReports();
    handOverToTaskList();
}

void CProjMgmtView::onInitialUpdate()
{
    WaitCursor wait;
    InitPlanGrid();
}

bool CProjMgmtView::InitPlanGrid()
{
    const QFont font = gridFont();
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(font);
    m_model->setFont(font);
    m_model->SetColours(mainFrameColours(frameServices()));
    for (LongestTextScan& scan : m_listScans)
        scan.reset(); // measured in the grid's font
    m_grid->setRowHeightTwips(kRowHeightTwips);
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(kCaption);
    m_grid->show();

    m_grid->setUpdatesEnabled(false);
    m_model->fill();
    m_grid->setColumnWidthsTwips(
        QList<int>(std::begin(CPlanGridModel::kColumnTwips), std::end(CPlanGridModel::kColumnTwips)));
    fitColumns();
    // Once the window has its final size, the room left over goes to the task names.
    QTimer::singleShot(0, this, &CProjMgmtView::fitColumns);
    m_grid->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    m_grid->setUpdatesEnabled(true);
    return !m_tasks.isEmpty();
}

void CProjMgmtView::run(void (CProjMgmtView::*command)())
{
    m_runner.run([this, command] { (this->*command)(); });
}

std::pair<int, int> CProjMgmtView::selectedRows() const
{
    const QModelIndex current = m_grid->currentIndex();
    int first = current.isValid() ? current.row() + 1 : 1, last = first;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedIndexes()) {
        first = std::min(first, index.row() + 1);
        last = std::max(last, index.row() + 1);
    }
    return { first, last };
}

void CProjMgmtView::OnIndent()
{
    const auto [first, last] = selectedRows();
    m_grid->commitOpenEditor();
    CPlanOutline(m_tasks, m_calendar, m_resourceRates, m_project).indent(first, last);
}

void CProjMgmtView::OnOutdent()
{
    const auto [first, last] = selectedRows();
    m_grid->commitOpenEditor();
    CPlanOutline(m_tasks, m_calendar, m_resourceRates, m_project).outdent(first, last);
}

void CProjMgmtView::OnCollapse()
{
    showSubtree(false);
}

void CProjMgmtView::OnExpand()
{
    showSubtree(true);
}

void CProjMgmtView::showSubtree(bool shown)
{
    const auto [first, last] = selectedRows();
    const qsizetype pos = m_tasks.indexOfRow(first);
    if (first != last || pos < 0)
        return;
    const int level = m_tasks.at(pos).m_nLevel;
    if (pos + 1 >= m_tasks.count() || m_tasks.at(pos + 1).m_nLevel <= level)
        return;
    m_model->setCollapsed(first, !shown);
    showCollapsedRows();
    // The user goes on from the summary's name, off the picture he may have clicked.
    m_grid->selectionModel()->setCurrentIndex(
        m_model->index(first - 1, CPlanGridModel::kName), QItemSelectionModel::ClearAndSelect);
}

void CProjMgmtView::showCollapsedRows()
{
    // A row is hidden under any collapsed summary above it, so an inner summary keeps its own state
    // while an outer one hides it.
    std::vector<bool> hidden(size_t(m_model->rowCount()), false);
    int hidingLevel = INT_MAX;
    for (const CTaskRecord& task : m_tasks) {
        if (task.m_nLevel > hidingLevel) {
            if (task.m_nRow >= 1 && task.m_nRow <= int(hidden.size()))
                hidden[size_t(task.m_nRow - 1)] = true;
            continue;
        }
        hidingLevel = m_model->isCollapsed(task) ? task.m_nLevel : INT_MAX;
    }
    for (int row = 0; row < int(hidden.size()); ++row)
        if (m_grid->isRowHidden(row) != hidden[size_t(row)])
            m_grid->setRowHidden(row, hidden[size_t(row)]);
}

void CProjMgmtView::setCurrentRow(int gridRow, int column)
{
    if (m_model->rowCount() == 0)
        return;
    const int row = std::clamp(gridRow, 1, m_model->rowCount()) - 1;
    const QModelIndex index = m_model->index(row, column < 0 ? int(CPlanGridModel::kName) : column);
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_grid->scrollTo(index);
}

bool CProjMgmtView::hasCurrentRow() const
{
    return m_grid->currentIndex().isValid();
}

void CProjMgmtView::OnInsertTask()
{
    if (!hasCurrentRow())
        return;
    const int row = selectedRows().first;
    const int column = m_grid->currentIndex().column();
    WaitCursor wait;
    m_grid->commitOpenEditor();
    if (CPlanRows(m_tasks, m_calendar, m_project).insertRow(row))
        setCurrentRow(row, column);
}

void CProjMgmtView::OnDeleteTask()
{
    if (!hasCurrentRow())
        return;
    const auto [first, last] = selectedRows();
    const int column = m_grid->currentIndex().column();
    WaitCursor wait;
    m_grid->commitOpenEditor();
    PlanSaveProgressDialog progress;
    if (CPlanRows(m_tasks, m_calendar, m_project).deleteRows(first, last, &progress))
        setCurrentRow(first, column);
}

void CProjMgmtView::OnEditCut()
{
    if (!hasCurrentRow())
        return;
    const auto [first, last] = selectedRows();
    const int column = m_grid->currentIndex().column();
    WaitCursor wait;
    m_grid->commitOpenEditor();
    if (m_clipboard.cut(m_tasks, m_calendar, first, last))
        setCurrentRow(first, column);
}

void CProjMgmtView::OnEditCopy()
{
    const auto [first, last] = selectedRows();
    m_clipboard.copy(m_tasks, first, last);
}

GridPrintSource CProjMgmtView::printSource()
{
    GridPrintSource source = GridPrintSource::fromView(*m_grid);
    // The grid fits its lists to the rows seen so far; paper shows every row, so the texts of rows
    // nobody scrolled to are measured too, once the printout's window is up.
    source.wholeColumnWidths = [this] {
        widenListColumns(shownRows());
        return GridPrintSource::columnWidthsOf(*m_grid);
    };
    const CPlanGridModel* model = m_model;
    source.isBold = [model](int row) {
        const CTaskRecord* task = model->taskAtRow(row + 1);
        return task && task->m_bSummary;
    };
    source.keepsIndent = [](int column) { return column == CPlanGridModel::kName; };
    return source;
}

void CProjMgmtView::OnFilePrint()
{
    if (PlanReadRule::refuses(m_project, PlanReadRule::kPrinted))
        return;
    m_grid->commitOpenEditor();
    CGridPrintJob job(printSource(), m_context.session().project);
    filePrint(this, job, m_context.session().project + QStringLiteral("-plan.pdf"));
}

void CProjMgmtView::OnFilePrintPreview()
{
    if (PlanReadRule::refuses(m_project, PlanReadRule::kPrinted))
        return;
    m_grid->commitOpenEditor();
    CGridPrintJob job(printSource(), m_context.session().project);
    // The side bar steps aside while the preview is open and the window grows behind it; the columns
    // the user sees come back as they were.
    const QList<int> widths = m_grid->columnWidths();
    m_bPreviewing = true;
    filePrintPreview(this, job, frameServices());
    m_bPreviewing = false;
    m_grid->restoreColumnWidths(widths);
}

void CProjMgmtView::OnEditPaste()
{
    if (!hasCurrentRow())
        return;
    const auto [first, last] = selectedRows();
    const int current = m_grid->currentIndex().row() + 1;
    const int column = m_grid->currentIndex().column();
    WaitCursor wait;
    m_grid->commitOpenEditor();
    if (m_clipboard.paste(m_tasks, current, current == first ? last : first))
        setCurrentRow(current, column);
}

const QString CProjMgmtView::kNoRatesMessage
    = QStringLiteral("Either you have not added any resources or you have not associated cost with the resources, "
                     "please check your resource list save it and try again");

void CProjMgmtView::OnUpdateCostFromResources()
{
    m_grid->commitOpenEditor();
    const std::optional<QList<ResourceRateRecord>> rates = readResourceRates();
    if (!rates || rates->isEmpty()) {
        prompt().message(QString(), kNoRatesMessage, PromptButtons::Ok, PromptIcon::Information);
        return;
    }
    WaitCursor wait;
    PlanSaveProgressDialog progress;
    const int count = int(m_tasks.count());
    progress.start(count + 2, QStringLiteral("Updating Plan"), QStringLiteral("Please wait while your plan is Updated"),
        QStringLiteral("Updating Plan (1/%1)").arg(count));
    CScheduleUpkeep upkeep(m_tasks, m_calendar);
    upkeep.updateCostFromResources(ResourceCosts(*rates, m_tasks, m_calendar), [&progress](int done, int of) {
        progress.showCount(QStringLiteral("Updating Plan (%1/%2)").arg(done).arg(of));
        progress.step(1);
    });
    // A summary's cost is its children's: a plan saved after the update must not hold the old sum.
    upkeep.rollUpSummaries();
    progress.finish();
    m_project.setPlanModified(true);
}

void CProjMgmtView::OnDeleteResourceFromProject()
{
    m_grid->commitOpenEditor();
    if (!m_links.resources)
        return;
    const std::optional<QStringList> ids = m_links.resources->chooseResourcesToDelete();
    if (!ids || ids->isEmpty())
        return;
    PlanSaveProgressDialog progress;
    const int count = int(m_tasks.count());
    progress.start(count, QStringLiteral("Updating Plan"), QStringLiteral("Please wait while your plan is updated"),
        QStringLiteral("Updating plan"));
    const bool changed
        = CScheduleUpkeep(m_tasks, m_calendar).deleteResources(*ids, [&progress](int, int) { progress.step(1); });
    progress.finish();
    if (changed)
        m_project.setPlanModified(true);
}

void CProjMgmtView::recomputeDates()
{
    if (m_tasks.isEmpty())
        return;
    WaitCursor wait;
    m_grid->commitOpenEditor();
    PlanCalendarDating::date(m_tasks, m_calendar, m_project, resourceRates());
}

void CProjMgmtView::fitColumns()
{
    // Every title whole, and the status column as wide as its longest name in bold (summaries).
    QFont bold = m_grid->font();
    bold.setBold(true);
    const QFontMetrics titles(m_grid->horizontalHeader()->font()), cells(bold);
    for (int column = 0; column < CPlanGridModel::kColumnCount; ++column) {
        int wanted = titles.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString().trimmed()) + 12;
        if (column == CPlanGridModel::kStatus)
            for (const TaskStatusRow& row : statusTables().taskStatuses())
                wanted = qMax(wanted, cells.horizontalAdvance(row.name) + 12);
        if (m_grid->columnWidth(column) < wanted)
            m_grid->setColumnWidth(column, wanted);
    }
    int used = 0;
    for (int column = 0; column < CPlanGridModel::kColumnCount; ++column)
        used += m_grid->columnWidth(column);
    // What the window has left over goes to the task names.
    const int room = m_grid->viewport()->width() - used - widenListColumns(rowsInView());
    if (room > 0)
        m_grid->setColumnWidth(CPlanGridModel::kName, m_grid->columnWidth(CPlanGridModel::kName) + room);
}

std::vector<int> CProjMgmtView::rowsInView() const
{
    std::vector<int> rows;
    const int count = m_model->rowCount();
    const int height = m_grid->viewport()->height();
    int row = std::max(0, m_grid->rowAt(0));
    for (int shown = 0; row < count && shown < height; ++row) {
        if (m_grid->isRowHidden(row))
            continue;
        rows.push_back(row);
        shown += m_grid->rowHeight(row);
    }
    return rows;
}

std::vector<int> CProjMgmtView::shownRows() const
{
    std::vector<int> rows;
    const int count = m_model->rowCount();
    rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row)
        if (!m_grid->isRowHidden(row))
            rows.push_back(row);
    return rows;
}

int CProjMgmtView::widenListColumns(const std::vector<int>& rows)
{
    // The lists that would be cut (predecessors, resources, owners) and the costs (bold on a summary,
    // whose cost adds up its sub-tasks') are widened to their longest text among the rows seen, none
    // wider than a quarter of the window, even where that makes the grid scroll sideways.
    QFont bold = m_grid->font();
    bold.setBold(true);
    const QFontMetrics plain(m_grid->font()), cells(bold);
    CharWidthSum plainChars(plain), boldChars(cells);
    const int widest = m_grid->viewport()->width() / 4;
    const int lists[]
        = { CPlanGridModel::kPredecessors, CPlanGridModel::kResources, CPlanGridModel::kOwner, CPlanGridModel::kCost };
    int widened = 0;
    for (size_t list = 0; list < m_listScans.size(); ++list) {
        // Runs at every resize and scroll: each row is measured once until the grid's texts change.
        const int column = lists[list];
        const QFontMetrics& text = column == CPlanGridModel::kCost ? cells : plain;
        const int wanted = m_listScans[list].widest(
            rows, widest, [&](int row) { return m_model->index(row, column).data().toString(); },
            [&](const QString& t) { return text.horizontalAdvance(t) + 12; },
            [&](const QString& t) { return (column == CPlanGridModel::kCost ? boldChars : plainChars).of(t) + 12; });
        const int more = wanted - m_grid->columnWidth(column);
        if (more > 0) {
            m_grid->setColumnWidth(column, m_grid->columnWidth(column) + more);
            widened += more;
        }
    }
    return widened;
}

void CProjMgmtView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    if (m_model->rowCount() > 0 && !m_bPreviewing)
        fitColumns();
}

void CProjMgmtView::FillPlanGrid()
{
    const QList<int> widths = m_grid->columnWidths();
    m_grid->setUpdatesEnabled(false);
    m_model->SetColours(mainFrameColours(frameServices()));
    m_model->fill();
    m_grid->restoreColumnWidths(widths);
    m_grid->setUpdatesEnabled(true);
}

void CProjMgmtView::onActivateView(bool active)
{
    if (!active)
        return;
    if (WindowServices* frame = frameServices())
        frame->showViewToolBar(bar::kPlan);
    resourceRates();
}

const QList<ResourceRateRecord>& CProjMgmtView::resourceRates()
{
    if (m_resourceRatesStale) {
        m_resourceRates = LoadResourceRates();
        m_resourceRatesStale = false;
    }
    return m_resourceRates;
}

void CProjMgmtView::onUpdate(CView* sender, int hint)
{
    Q_UNUSED(sender);
    // The other windows over the plan follow the open project by themselves, and so does the grid
    // over the task model when an edit moves successors: only new display settings repaint it here.
    if (hint == hint::kDisplaySettingsChanged)
        FillPlanGrid();
}

PlanSave::Outcome CProjMgmtView::CommitPlan()
{
    if (PlanReadRule::refuses(m_project, PlanReadRule::kSaved))
        return PlanSave::Outcome::Refused;
    WaitCursor wait;
    PlanSaveProgressDialog progress;
    PlanSave planSave(m_project, m_context.session());
    planSave.setProgress(&progress);
    planSave.setRiskLogStep(m_links.riskLogStep.get());
    const PlanSave::Outcome outcome = planSave.run();
    if (outcome == PlanSave::Outcome::Saved && document())
        document()->setModifiedFlag(false);
    return outcome;
}

bool CProjMgmtView::QuerySavePlan()
{
    switch (prompt().message(QString(), kSaveQuestion, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes:
        // A plan that was not saved completely keeps its window, so nothing is lost.
        if (CommitPlan() != PlanSave::Outcome::Saved)
            return false;
        m_tasks.Clear();
        handOverToTaskList();
        return true;
    case PromptAnswer::No:
        m_tasks.Clear();
        return true;
    default:
        return false;
    }
}

void CProjMgmtView::ClearDeletedReports()
{
    m_project.deletedReports().clear();
    m_project.deletedTasks().clear();
}

PlanSaveAccess CProjMgmtView::saveAccess()
{
    PlanSaveAccess access;
    access.isModified = [this] { return document() && document()->isModified(); };
    access.commit = [this] { return CommitPlan() == PlanSave::Outcome::Saved; };
    access.saveQuestion = kSaveQuestion;
    return access;
}

void CProjMgmtView::OnSaveAsVersion()
{
    if (!m_context.mayChangePlan())
        return;
    if (m_links.versions)
        m_links.versions->saveAsVersion(saveAccess());
}

void CProjMgmtView::OnOpenVersion()
{
    if (!m_context.mayChangePlan() || !m_links.versions || !m_links.versions->openVersion(saveAccess()))
        return;
    WaitCursor wait;
    // The server's plan is now the version's: deletions queued against the old one must not reach it.
    ClearDeletedReports();
    m_grid->setUpdatesEnabled(false);
    const bool read = PlanLoader(m_project).load();
    InitPlanGrid();
    m_grid->setUpdatesEnabled(true);
    if (document())
        document()->setModifiedFlag(false);
    // The server brought back the version's tasks but kept today's assignments: the tasks whose cost
    // no longer adds up their amounts are priced again and saved, so that the two agree on the server.
    if (!read)
        return;
    if (!m_runner.run([&] { return !VersionCostAgreement::mend(m_tasks).empty(); }))
        return;
    m_project.setPlanModified(true);
    CommitPlan();
}

void CProjMgmtView::handOverToTaskList()
{
    if (m_links.events)
        emit m_links.events->planWindowGone();
}

} // namespace dravik
