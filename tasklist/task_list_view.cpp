/*
 * Shows the tasks as a list and carries out the commands on its selected row: report, status
 * change, details and reminder. A refresh reads options and column widths, fills the first rows
 * and lets a zero-interval timer add the rest, while the wanted selection waits until its row
 * exists. Task changes come back through the model's tasksChanged signal and lead to a refill,
 * except during the view's own reload, which fills once at its end. Rows are rebuilt by each fill,
 * so the focus is carried across by task id and never by row number.
 */
#include "tasklist/task_list_view.h"

#include "core/model/open_project.h"
#include "core/model/plan_read_rule.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/task_model.h"
#include "core/files/text_store.h"
#include "shell/command_ids.h"
#include "planstore/plan_loader.h"
#include "shell/save_file_dialog.h"
#include "shell/task_tracking.h"
#include "shell/wait_cursor.h"
#include "shell/window_context.h"
#include "shell/window_services.h"
#include "tasklist/column_widths_file.h"
#include "tasklist/list_view_ex.h"
#include "tasklist/my_tasks_page.h"
#include "tasklist/reminder.h"
#include "tasklist/reminder_dlg.h"
#include "tasklist/task_details_dlg.h"
#include "tasklist/task_list_commands.h"
#include "tasklist/task_list_model.h"
#include "tasklist/task_list_rules.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace dravik {

namespace {

// The widths the file keeps were measured in a face with characters about this wide; on screen they
// grow with the list's font, and go back to the file in the same units.
constexpr double kDesignCharWidth = 5.0;
// The width of the picture at a row's left edge, where a double click means the attachments.
constexpr int kIconAreaWidth = 14;
// The rows a fill makes before the list is first shown (more than a screen holds), and in each
// step after it: a step is over within a few hundredths of a second, so the list keeps answering.
constexpr int kFirstRows = 300;
constexpr int kRowsPerStep = 4000;

} // namespace

const QString CTaskListView::kCaption = QStringLiteral("Task List");

CTaskListView::CTaskListView(
    COpenProject& project, CTaskModel& tasks, const Session& session, std::shared_ptr<TaskTracking> tracking)
    : m_project(project)
    , m_session(session)
    , m_list(new CListViewEx(this))
    , m_model(new CTaskListModel(tasks, this))
    , m_now([] { return QDateTime::currentDateTime(); })
    , m_tracking(std::move(tracking))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_list->setModel(m_model);
    // With an interval of zero the timer fires each time the event loop comes round, so input and
    // painting get their turn between two filling steps.
    m_filler.setInterval(0);
    connect(&m_filler, &QTimer::timeout, this, &CTaskListView::fillMoreRows);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(this);

    m_askHtmlPath = [this](const QString& proposed) {
        return SaveFileDialog::ask(
            this, QStringLiteral("Save As"), proposed, QStringLiteral("HTML Document (*.htm)"), QStringLiteral(".htm"));
    };
    // Returns false on cancel and then leaves reminder untouched; OnSetReminder relies on that
    // result to stop.
    m_askReminder = [this](CTaskListItem& row, QDateTime& reminder) {
        CReminderDlg dialog(ReminderChoice::initial(row.m_tReminder, m_now()), row.m_strTaskId.toInt(), this);
        dialog.setClock(m_now);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        reminder = dialog.choice().time();
        return true;
    };
    m_showDetails = [this](const CTaskListItem& row) {
        const WindowContext* c = context();
        ShowTaskDetails(row, c ? c->dialogParent() : nullptr);
    };

    // A tree view's header takes no clicks of its own accord; the list sorts on them.
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        WaitCursor wait;
        m_model->OnColumnClick(column);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Built anew for each request, so the enabled states match the selection at that moment.
        QMenu* menu = buildContextMenu();
        menu->exec(m_list->viewport()->mapToGlobal(pos));
        delete menu;
    });
    // The signal carries an index but no position, so the cursor is mapped into the viewport for
    // onDoubleClick to tell the picture from the rest of the row.
    connect(m_list, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { onDoubleClick(index, m_list->viewport()->mapFromGlobal(QCursor::pos())); });
    // A change of the tasks anywhere (a reload, a new reminder, a status) shows at once.
    connect(m_model, &CTaskListModel::tasksChanged, this, [this] {
        // OnRefresh fills the list itself after the load; without this test the signals sent
        // during the load would each refill it as well.
        if (!m_bReloading)
            RefreshList();
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (WindowServices* frame = frameServices())
            frame->updateCommandUi();
    });
}

// The list is a child widget, deleted only by the base class's destructor, so its header can still
// be measured here.
CTaskListView::~CTaskListView()
{
    SaveColumnWidths();
}

// The view and the model each hold a clock: the view's serves the reminder dialog and the HTML
// page, the model's the late rule. Both must be set together or they would disagree about the
// time.
void CTaskListView::setClock(std::function<QDateTime()> now)
{
    m_now = now;
    m_model->setClock(std::move(now));
}

void CTaskListView::onInitialUpdate()
{
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(kCaption);
    LoadColumnWidths();
    // Tasks already loaded are shown without reading the plan again, selecting the row with the id
    // text "-1" if there is one. An empty list triggers a load.
    if (!m_project.taskList().isEmpty())
        FillList(QStringLiteral("-1"));
    else
        OnRefresh();
}

// Empty without a frame, which SaveColumnWidths takes as a reason not to write.
QString CTaskListView::widthsPath() const
{
    const WindowServices* frame = frameServices();
    if (!frame)
        return QString();
    return frame->dvkFolder() + QLatin1Char('/') + ColumnWidthsFile::kFileName;
}

// Only stores the options and widths: the columns change with the next fill, so this must run
// before FillList.
void CTaskListView::LoadColumnWidths()
{
    TaskListViewOptions options{};
    if (const WindowServices* frame = frameServices())
        options = frame->viewOptions().shown;
    else
        options = { true, true, true, true, true, false, false, false, true, false, true, false, true, false };
    // CTaskListModel::fill forces the same two columns. Both must agree, or the widths loaded here
    // would land on the wrong columns.
    options[0] = options[1] = true;
    m_model->setViewOptions(options);
    m_widths = ColumnWidthsFile::load(widthsPath(), TaskListColumns::shownKinds(options));
}

void CTaskListView::SaveColumnWidths() const
{
    const QString path = widthsPath();
    // No kinds means the list was never filled, so there are no widths worth keeping.
    if (path.isEmpty() || m_model->kinds().isEmpty())
        return;
    QList<int> widths;
    // Divides out the factor that applyColumnWidths multiplies in. At a scale of 1.4 a stored 60
    // is shown as 84 pixels and saved as 60 again.
    for (int column = 0; column < m_model->kinds().size(); ++column)
        widths.append(qRound(m_list->header()->sectionSize(column) / widthScale()));
    QString error;
    if (!ColumnWidthsFile::save(path, m_model->kinds(), widths, &error))
        TextStore::tellWriteFailure(path, error);
}

double CTaskListView::widthScale() const
{
    // An average character width of 7 gives 1.4; a width of 4 would give 0.8 and is raised to 1,
    // so columns never get narrower than their stored width.
    return qMax(1.0, QFontMetrics(m_list->font()).averageCharWidth() / kDesignCharWidth);
}

// Needs the model's columns and the list's final font, so it runs after both are set. Columns
// beyond the end of m_widths keep the size they have.
void CTaskListView::applyColumnWidths()
{
    for (int column = 0; column < m_model->kinds().size() && column < m_widths.size(); ++column)
        m_list->header()->resizeSection(column, qRound(m_widths[column] * widthScale()));
}

void CTaskListView::FillList(const QString& selectId)
{
    // The font comes before the widths, because widthScale measures it.
    if (const WindowServices* frame = frameServices()) {
        const DisplaySettings display = frame->displaySettings();
        m_list->setColours({ display.newTask, display.openTask, display.closedTask });
        m_list->setFont(display.font);
    }
    m_list->setUpdatesEnabled(false);
    m_model->fill(kFirstRows);
    applyColumnWidths();
    // Remembered before the first try, because selectRowOf clears it on success. Set afterwards,
    // it would make the next filling step select the row again, over what the user has picked
    // since.
    m_selectWhenFilled = selectId;
    selectRowOf(selectId);
    m_list->setUpdatesEnabled(true);
    // A refill can come while the timer still runs for the previous one, so a complete list has to
    // stop it explicitly.
    if (m_model->filled())
        m_filler.stop();
    else
        m_filler.start();
}

bool CTaskListView::filling() const
{
    return !m_model->filled();
}

// One timer step. With 10000 tasks the list grows from 300 rows to 4300, 8300 and 10000, and the
// third step stops the timer. Once the wanted row is found, m_selectWhenFilled is empty and the
// call below does nothing.
void CTaskListView::fillMoreRows()
{
    if (!m_model->fillMore(kRowsPerStep))
        m_filler.stop();
    selectRowOf(m_selectWhenFilled);
}

// Selects the task's row if it exists. If it does not, the wish is kept while rows are still to
// come and dropped once the list is complete, so a task that has gone is not looked for again.
void CTaskListView::selectRowOf(const QString& taskId)
{
    if (taskId.isEmpty())
        return;
    const int row = m_model->rowOfTaskId(taskId);
    if (row < 0) {
        if (m_model->filled())
            m_selectWhenFilled.clear();
        return;
    }
    m_selectWhenFilled.clear();
    const QModelIndex index = m_model->index(row, 0);
    // Sets the current row along with the selection, since focusedTaskId reads the current row at
    // the next refresh.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index, QAbstractItemView::EnsureVisible);
}

QString CTaskListView::focusedTaskId() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? m_model->item(current.row()).m_strTaskId : QString();
}

// Refills from the tasks already in memory, without reading the plan. The focused id is read
// before FillList starts, because the model's reset inside it clears the current index.
void CTaskListView::RefreshList()
{
    WaitCursor wait;
    LoadColumnWidths();
    FillList(focusedTaskId());
}

// Reads the plan again and then refills. The focused id is taken before the load, and m_bReloading
// covers just the load, so later changes of the tasks refill the list again.
void CTaskListView::OnRefresh()
{
    WaitCursor wait;
    LoadColumnWidths();
    const QString focused = focusedTaskId();
    m_bReloading = true;
    if (WindowServices* frame = frameServices())
        frame->LoadProjectPlan();
    else
        PlanLoader(m_project).load();
    m_bReloading = false;
    FillList(focused);
}

// Gives -1 both for no selection and for several selected rows, so the commands built on it act on
// exactly one task.
int CTaskListView::selectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

bool CTaskListView::mayModifySelectedTaskStatus() const
{
    const int row = selectedRow();
    const Session& s = m_session;
    return row >= 0 && TaskListRules::mayModifyTaskStatus(s.userRole, s.userId, m_model->item(row).m_strOwner);
}

bool CTaskListView::maySetSelectedReminder() const
{
    const int row = selectedRow();
    const Session& s = m_session;
    return row >= 0 && TaskListRules::maySetReminder(s.project, s.userRole, s.userId, m_model->item(row).m_strOwner);
}

// The caller owns the returned menu and deletes it after use; the view as parent is only a
// fallback. Without a frame the status command stays disabled.
QMenu* CTaskListView::buildContextMenu()
{
    auto* menu = new QMenu(this);
    QAction* details = menu->addAction(QStringLiteral("Task &Details"), this, &CTaskListView::OnTaskDetails);
    details->setEnabled(selectedRow() >= 0);
    QAction* modify = menu->addAction(QStringLiteral("Modify &Task Status"), this, &CTaskListView::OnModifyTaskStatus);
    // The same command, and so the same rule, as the menu bar's.
    bool modifyEnabled = false;
    if (CChildFrame* frame = parentFrame())
        for (const WindowCommand& command : frame->windowCommands())
            if (command.id == cmd::kModifyStatus)
                modifyEnabled = command.enabled();
    modify->setEnabled(modifyEnabled);
    QAction* reminder = menu->addAction(QStringLiteral("Set Remin&der..."), this, &CTaskListView::OnSetReminder);
    reminder->setEnabled(maySetSelectedReminder());
    return menu;
}

void CTaskListView::onDoubleClick(const QModelIndex& index, const QPoint& pos)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // A copy, because the windows opened below may lead to a refill that would destroy the row.
    const CTaskListItem item = m_model->item(row);
    // The row's picture sits at the left of its first column: a double click there opens the attachments.
    const QRect cell = index.isValid() ? m_list->visualRect(m_model->index(index.row(), 0)) : QRect();
    // The first cell's rectangle moves with horizontal scrolling, so the limit does too. With the
    // cell at 0, x = 13 means the attachments and x = 14 the report. On the picture area a task
    // without attachments opens nothing.
    if (index.isValid() && index.row() == row && pos.x() < cell.left() + kIconAreaWidth) {
        if (item.m_bHasAttachments && m_tracking)
            m_tracking->showAttachments(item.m_nReportNo, item.m_strTaskId);
        return;
    }
    OpenTaskReport(item);
}

TaskReportSubject CTaskListView::subjectOf(const CTaskListItem& row) const
{
    TaskReportSubject subject;
    subject.reportNo = row.m_nReportNo;
    subject.taskId = row.m_strTaskId;
    subject.name = row.m_strName;
    subject.owner = row.m_strOwner;
    subject.statusName = row.m_strStatus;
    subject.hasAttachments = row.m_bHasAttachments != 0;
    // The tracking window may outlive this view; the context lives as long as the program.
    subject.showDetails = [c = context(), row] { ShowTaskDetails(row, c ? c->dialogParent() : nullptr); };
    return subject;
}

// Reads the texts from the server first; if that fails, no window opens. The inner block ends the
// wait cursor before the report window appears.
void CTaskListView::OpenTaskReport(const CTaskListItem& item)
{
    QString report;
    QString response;
    QString verification;
    int result = 0;
    {
        WaitCursor wait;
        if (!CServerCall().ReadReportDetails(item.m_nReportNo, report, response, verification, result))
            return;
    }
    if (m_tracking)
        m_tracking->openTaskReport(subjectOf(item), { response, verification });
}

void CTaskListView::OnModifyTaskStatus()
{
    const int row = selectedRow();
    // The right is checked again here, so a call that did not pass through an enabled menu entry
    // is refused too.
    if (row >= 0 && mayModifySelectedTaskStatus() && m_tracking)
        m_tracking->openStatusChange(subjectOf(m_model->item(row)));
}

void CTaskListView::OnTaskDetails()
{
    const int row = selectedRow();
    if (row >= 0 && m_showDetails)
        m_showDetails(m_model->item(row));
}

void CTaskListView::OnSetReminder()
{
    const int row = selectedRow();
    if (row < 0 || !maySetSelectedReminder())
        return;
    // A copy: the rows are rebuilt as soon as the task list takes the new reminder.
    CTaskListItem item = m_model->item(row);
    QDateTime reminder;
    if (!m_askReminder || !m_askReminder(item, reminder))
        return;
    bool changedTasks = false;
    WaitCursor wait;
    // When shared tasks changed, the model's signal has already led to a refill with the new
    // reminder, so nothing is left to do here.
    if (!applyReminder(item, reminder, m_session.userRole, changedTasks, m_project.taskList()) || changedTasks)
        return;
    // No task shares it (the task is not on the server yet): only the row shows it.
    m_model->item(row).m_tReminder = item.m_tReminder;
    // Covers the whole row, because the picture in its first column depends on the reminder as
    // well.
    emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
}

bool CTaskListView::mayWriteMyTasks() const
{
    return PlanReadRule::isRead(m_project);
}

void CTaskListView::OnSaveMyTasksHtml()
{
    // An unread plan is refused before the user is asked for a file name.
    if (!m_askHtmlPath || PlanReadRule::refuses(m_project, PlanReadRule::kSavedAsHtml))
        return;
    const QString path = m_askHtmlPath(MyTasksPage::proposedName(m_session.project));
    if (path.isEmpty())
        return;
    WaitCursor wait;
    MyTasksPage::save(path, m_now(), m_session, m_project);
}

bool CTaskListView::eventFilter(QObject* watched, QEvent* event)
{
    // F5 refreshes once per key press, the key's release is swallowed with it.
    if (watched == m_list && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F5) {
            if (event->type() == QEvent::KeyPress)
                OnRefresh();
            // Returning true keeps F5 from the list itself; other keys go on to the base class.
            return true;
        }
    }
    return CView::eventFilter(watched, event);
}

} // namespace dravik
