/*
 * Keeps the chart model in step with the open project and the toolbar. A rebuild reads the
 * toolbar's boxes into m_filter, computes the extent, builds the nodes and redraws the views.
 * Changes to the plan only set m_stale; an active window then rebuilds through a queued call, an
 * inactive one when onActivated runs. m_fillingBoxes marks the times when this code fills the
 * boxes itself, so that their change signals are not taken for a user's choice.
 */
#include "gantt/gantt_doc.h"

#include "core/files/program_settings.h"
#include "core/model/open_project.h"
#include "core/model/resource_record.h"
#include "core/prompt.h"
#include "shell/toolbar_choices.h"
#include "shell/wait_cursor.h"
#include "shell/window_context.h"
#include "shell/window_services.h"

#include <QComboBox>
#include <QMdiArea>
#include <QSettings>
#include <QTimer>

namespace dravik {

namespace {

const QString kAllMembers = QStringLiteral("All Team Members");

// A missing box and a box without a selection both give an empty text.
QString selectedText(const QComboBox* box)
{
    return box && box->currentIndex() >= 0 ? box->currentText() : QString();
}

} // namespace

// The project is held by reference and must outlive the document. The clock and the resource
// source get defaults here that their setters can replace.
CGanttDoc::CGanttDoc(COpenProject& project)
    : m_project(project)
    , m_resources([] { return GetResourceList(); })
    , m_today([] { return QDate::currentDate(); })
{
    connect(&project, &COpenProject::planReloaded, this, &CGanttDoc::markStale);
    connect(&project, &COpenProject::tasksInserted, this, &CGanttDoc::markStale);
    connect(&project, &COpenProject::tasksRemoved, this, &CGanttDoc::markStale);
    connect(&project, &COpenProject::tasksChanged, this, &CGanttDoc::markStale);
    // Non-working days are drawn from the calendar: a redraw is enough.
    connect(&project, &COpenProject::calendarChanged, this, [this] { updateAllViews(nullptr); });
}

CGanttDoc::~CGanttDoc()
{
    QSettings settings = ProgramSettings::open();
    // onNewDocument reads this value back, so the next chart opens at the scale last used.
    settings.setValue(QStringLiteral("Gantt/Gantt"), m_filter.scale);
}

bool CGanttDoc::onNewDocument()
{
    QSettings settings = ProgramSettings::open();
    int scale = settings.value(QStringLiteral("Gantt/Gantt"), gantt::kScaleDays).toInt();
    // A stored value that is none of the three scales falls back to days.
    if (scale != gantt::kScaleWeeks && scale != gantt::kScaleMonths)
        scale = gantt::kScaleDays;
    m_filter.scale = scale;
    if (WindowContext* c = context()) {
        CToolBarChoices& choices = c->choices();
        m_fillingBoxes = true;
        if (QComboBox* box = choices.ganttScaleBox()) {
            const int found = box->findText(scale == gantt::kScaleWeeks ? QStringLiteral("Weeks")
                    : scale == gantt::kScaleMonths                      ? QStringLiteral("Months")
                                                                        : QStringLiteral("Days"));
            if (found >= 0)
                box->setCurrentIndex(found);
        }
        // Connected after the scale box is set. Each call of onNewDocument would add one more
        // connection, so it is to be called once per document.
        connect(&choices, &CToolBarChoices::changed, this, [this](CToolBarChoices::Box which) {
            if (m_fillingBoxes)
                return;
            if (which == CToolBarChoices::Box::GanttScale)
                OnScaleChange();
            else if (which == CToolBarChoices::Box::GanttResource || which == CToolBarChoices::Box::TaskFilter)
                onFilterChange();
        });
        m_fillingBoxes = false;
    }
    refillMemberBox();
    EnsureTasksLoaded();
    m_model.computeExtent(m_project.taskList(), m_filter.scale, m_today());
    // Only the extent is known so far. The flag stays set so that the first activation builds the
    // nodes.
    m_stale = true;
    return true;
}

void CGanttDoc::markStale()
{
    m_stale = true;
    // Edits come in bursts (a paste, a reload): one rebuild after the burst.
    if (!isActive() || m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // Runs once control returns to the event loop: fifty changes in one go lead to one rebuild.
    // The conditions are tested again because the chart may have been rebuilt or the window left
    // meanwhile. With this as context, the call is dropped if the document is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        if (m_stale && isActive())
            RebuildChart();
    });
}

bool CGanttDoc::isActive() const
{
    for (CView* view : views()) {
        CChildFrame* frame = view->parentFrame();
        if (frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame)
            return true;
    }
    return false;
}

void CGanttDoc::refillMemberBox()
{
    WindowContext* c = context();
    QComboBox* box = c ? c->choices().ganttResourceBox() : nullptr;
    if (!box)
        return;
    const RecordRead<QList<CResourceRecord>> resources = m_resources();
    if (!resources) {
        // No list of members is offered as the project's when none was read: the box keeps what the
        // last read gave, or all members alone, and the user hears why once.
        if (!m_resourcesUnread)
            showMessage(QStringLiteral("The resource list could not be read from the Quorvex Server:\n%1\n\n"
                                       "The chart offers its team members to choose from once it has been read.")
                            .arg(resources.reason()),
                PromptIcon::Warning);
        m_resourcesUnread = true;
        // Only a box never filled gets the single entry; otherwise the earlier list and the user's
        // selection stay.
        if (box->count() == 0) {
            m_fillingBoxes = true;
            box->addItem(kAllMembers);
            box->setCurrentIndex(0);
            m_fillingBoxes = false;
        }
        return;
    }
    // Cleared on success, so a later failure is reported again.
    m_resourcesUnread = false;
    // Has to be taken before clear, which drops the selection.
    const QString remembered = selectedText(box);
    m_fillingBoxes = true;
    box->clear();
    box->addItem(kAllMembers);
    for (const CResourceRecord& r : resources.value())
        if (r.type == QLatin1String("Project Manager") || r.type == QLatin1String("Project Leader")
            || r.type == QLatin1String("Team Member"))
            box->addItem(r.id);
    int chosen = 0;
    if (!remembered.isEmpty()) {
        // Starts at 1 to pass over the entry for all members. The first id that begins with the
        // remembered text is taken, ignoring case; without a match entry 0 is chosen.
        for (int i = 1; i < box->count(); ++i)
            if (box->itemText(i).startsWith(remembered, Qt::CaseInsensitive)) {
                chosen = i;
                break;
            }
    }
    box->setCurrentIndex(chosen);
    m_fillingBoxes = false;
}

bool CGanttDoc::readToolBar()
{
    WindowContext* c = context();
    if (!c || !c->services())
        return true; // no toolbar: the chart keeps its own choices
    const CToolBarChoices& choices = c->choices();
    const QComboBox* boxes[] = { choices.ganttScaleBox(), choices.ganttResourceBox(), choices.taskFilterBox() };
    // All boxes are tested before m_filter is touched, so a false result leaves the filter as it
    // was.
    for (const QComboBox* box : boxes)
        if (!box || box->currentIndex() < 0)
            return false;
    // A text that gives 0 is no known scale, and the current scale is kept.
    if (const int scale = gantt::scaleFromText(selectedText(choices.ganttScaleBox())))
        m_filter.scale = scale;
    const QString member = selectedText(choices.ganttResourceBox());
    // The filter stands for all members with an empty text, not with the box's label.
    m_filter.member = member == kAllMembers ? QString() : member;
    m_filter.category = gantt::categoryFromText(selectedText(choices.taskFilterBox()));
    return true;
}

void CGanttDoc::EnsureTasksLoaded()
{
    // Loads only when the list is empty; tasks already in memory are not read again.
    if (!m_project.taskList().isEmpty())
        return;
    if (WindowServices* frame = frameServices()) {
        WaitCursor wait;
        frame->LoadProjectPlan();
    }
}

const CTaskList& CGanttDoc::taskList() const
{
    return m_project.taskList();
}

const CWorkCalendar& CGanttDoc::workCalendar() const
{
    return m_project.workCalendar();
}

void CGanttDoc::buildNodes()
{
    m_model.buildNodes(m_project.taskList(), m_filter, m_today());
    // The one place where the flag is cleared, so each path that brings the chart up to date must
    // pass through here.
    m_stale = false;
    ++m_builds;
}

void CGanttDoc::OnScaleChange()
{
    // If the boxes cannot be read, the old chart stays and m_stale is not cleared, so a later
    // activation tries again.
    if (!readToolBar())
        return;
    m_model.computeExtent(m_project.taskList(), m_filter.scale, m_today());
    buildNodes();
    updateAllViews(nullptr);
}

void CGanttDoc::onFilterChange()
{
    if (!readToolBar())
        return;
    buildNodes();
    updateAllViews(nullptr);
}

void CGanttDoc::RebuildChart()
{
    // A full rebuild is the same work as a change of scale, including reading all three boxes.
    OnScaleChange();
}

void CGanttDoc::OnRefresh()
{
    EnsureTasksLoaded();
    // If the load has queued a rebuild through markStale, this one clears the flag and the queued
    // call finds nothing to do.
    RebuildChart();
}

void CGanttDoc::onActivated()
{
    // The member box comes first because the rebuild reads its selection.
    refillMemberBox();
    if (m_stale)
        RebuildChart();
}

void CGanttDoc::setFilter(const gantt::GanttFilter& filter)
{
    // Stores the choices without rebuilding. Where a toolbar exists, the next successful
    // readToolBar replaces them.
    m_filter = filter;
}

} // namespace dravik
