#include "plan/plan_child_frame.h"

#include "core/model/plan_read_rule.h"
#include "core/session.h"
#include "plan/plan_commands.h"
#include "plan/plan_edit_rule.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/plan_report_writer.h"
#include "shell/project_phases_dialog.h"
#include "shell/toolbar_choices.h"
#include "shell/window_context.h"
#include "shell/window_services.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QShowEvent>
#include <QToolBar>

namespace dravik {

namespace {

// The plan toolbar carries the outline and row commands, in this order.
void fillPlanToolBar(WindowServices& frame, QToolBar& bar)
{
    if (!bar.actions().isEmpty())
        return;
    // Each button carries its short text and the command's whole text as its tip.
    struct Button {
        int id;
        const char* text;
        const char* tip;
    };
    const Button commands[] = {
        { plancmd::kIndent, "Indent", "Indent Tasks" },
        { plancmd::kOutdent, "Outdent", "Outdent Tasks" },
        { plancmd::kExpand, "Expand", "Expand Summary Tasks" },
        { plancmd::kCollapse, "Collapse", "Collapse Summary Tasks" },
        { 0, nullptr, nullptr },
        { plancmd::kInsertTask, "Insert Task", "Insert Tasks" },
        { plancmd::kDeleteTask, "Delete Task", "Delete Tasks" },
    };
    for (const Button& button : commands) {
        if (button.id == 0) {
            bar.addSeparator();
            continue;
        }
        QAction* action = frame.windowCommandAction(button.id, QString::fromLatin1(button.tip));
        action->setIconText(QString::fromLatin1(button.text));
        action->setToolTip(QString::fromLatin1(button.tip));
        bar.addAction(action);
    }
}

using R = FrameRule;
constexpr FrameRoute kWindow = FrameRoute::Window;

// The plan window's items in the frame's menus: place, text and rule. windowCommands() carries them
// out, with the commands the window offers only on its toolbar and its own menu.
constexpr FrameCommandEntry kMenuItems[] = {
    { 1030, cmd::kSaveResourcesHtml, "&File/Save as &HTML", "Project &Resources...", R::Always, kWindow },
    { 1040, cmd::kSaveSummaryHtml, "&File/Save as &HTML", "Project &Summary...", R::Always, kWindow },
    { 1050, cmd::kSavePlanHtml, "&File/Save as &HTML", "Project &Plan...", R::Always, kWindow },
    { 1120, plancmd::kProjectPhases, "&File", "Project Phas&es...", R::Always, kWindow },
    { 2040, plancmd::kUpdateDatesFromCalendar, "&Edit", "Update Project &Dates from Calendar", R::Always, kWindow },
    { 2050, plancmd::kUpdateCostFromResources, "&Edit", "Update Project C&ost from Resources", R::Always, kWindow },
    { 2060, plancmd::kDeleteResourceFromProject, "&Edit", "Delete a &resource from project", R::Always, kWindow },
};

} // namespace

CPlanChildFrame::CPlanChildFrame(PlanLinks links, QWidget* parent)
    : CChildFrame(parent)
    , m_links(std::move(links))
{
}

void CPlanChildFrame::showEvent(QShowEvent* event)
{
    CChildFrame::showEvent(event);
    if (!isMaximized())
        showMaximized();
}

void CPlanChildFrame::onActivate(bool active)
{
    if (active) {
        if (WindowServices* frame = frameServices())
            if (QToolBar* bar = frame->toolBar(bar::kPlan))
                fillPlanToolBar(*frame, *bar);
    }
    CChildFrame::onActivate(active);
}

std::span<const FrameCommandEntry> CPlanChildFrame::menuItems()
{
    return kMenuItems;
}

WindowCommands CPlanChildFrame::windowCommands()
{
    const auto viewCommand = [this](void (CProjMgmtView::*command)()) {
        return std::function<void()>([this, command] {
            if (auto* plan = qobject_cast<CProjMgmtView*>(view()))
                (plan->*command)();
        });
    };
    // A command that may change the plan runs through the plan's command runner.
    const auto planCommand = [this](void (CProjMgmtView::*command)()) {
        return std::function<void()>([this, command] {
            if (auto* plan = qobject_cast<CProjMgmtView*>(view()))
                plan->run(command);
        });
    };
    const auto mayChangePlan = [this] {
        const WindowContext* c = context();
        return c && c->mayChangePlan();
    };
    // What edits or saves the plan waits until the plan has been read.
    const auto mayEditPlan = [this] {
        const WindowContext* c = context();
        return c && planEditable(c->session(), c->project());
    };
    // Copying changes nothing: managers, leaders and administrators may copy whatever the plan rights.
    const auto mayCopyTasks = [this] {
        const WindowContext* c = context();
        if (!c)
            return false;
        const int role = c->session().userRole;
        return !c->session().project.isEmpty()
            && (role == Session::kAdministrator || role == Session::kProjectManager || role == Session::kProjectLeader);
    };
    const auto mayPaste = [this, mayEditPlan] {
        auto* plan = qobject_cast<CProjMgmtView*>(view());
        return plan && plan->clipboard().isFilled() && mayEditPlan();
    };
    // The row commands act on the plan grid's current row: without one they stay disabled.
    const auto onRow = [this](std::function<bool()> rule) {
        return std::function<bool()>([this, rule] {
            auto* plan = qobject_cast<CProjMgmtView*>(view());
            return plan && plan->hasCurrentRow() && (!rule || rule());
        });
    };
    const auto save = [this] {
        if (auto* plan = qobject_cast<CProjMgmtView*>(view()))
            plan->CommitPlan();
    };
    // What writes the plan somewhere, printed or saved as a version, waits until the plan has been read.
    const auto planRead = [this] {
        const WindowContext* c = context();
        return c && PlanReadRule::isRead(c->project());
    };
    // The HTML reports are written by the data-exchange commands, which refuse one made from a plan
    // that was not read.
    const auto report = [this](int id) {
        const auto mayWrite = [this, id] { return m_links.reports && m_links.reports->mayWrite(id); };
        return WindowCommand{ id, QString(), mayWrite, [this, id] {
                                 if (m_links.reports)
                                     m_links.reports->write(id, [this] {
                                         if (auto* plan = qobject_cast<CProjMgmtView*>(view()))
                                             plan->CommitPlan();
                                     });
                             } };
    };
    std::function<void()> phases;
    if (m_links.phases)
        phases = [phases = m_links.phases] { phases->open(); };
    const auto mayUseVersions
        = [this, mayChangePlan, planRead] { return mayChangePlan() && planRead() && m_links.versions; };
    return {
        report(cmd::kSaveResourcesHtml),
        report(cmd::kSaveSummaryHtml),
        report(cmd::kSavePlanHtml),
        { cmd::kFileSave, QString(), mayEditPlan, save },
        { cmd::kCommit, QStringLiteral("&Commit"), mayEditPlan, save },
        { plancmd::kUpdateDatesFromCalendar, QString(), mayEditPlan, planCommand(&CProjMgmtView::recomputeDates) },
        { plancmd::kUpdateCostFromResources, QString(), mayEditPlan,
            planCommand(&CProjMgmtView::OnUpdateCostFromResources) },
        // Its dialog of the project's resources comes with the resource windows.
        { plancmd::kDeleteResourceFromProject, QString(),
            [this, mayEditPlan] { return mayEditPlan() && m_links.resources; },
            planCommand(&CProjMgmtView::OnDeleteResourceFromProject) },
        { cmd::kFileOpen, QStringLiteral("&Open Version..."), mayUseVersions,
            viewCommand(&CProjMgmtView::OnOpenVersion) },
        // Its dialog lives with the project information.
        { plancmd::kProjectPhases, QString(), mayChangePlan, phases },
        { cmd::kFileSaveAs, QString(), mayUseVersions, viewCommand(&CProjMgmtView::OnSaveAsVersion) },
        { cmd::kFilePrint, QString(), planRead, viewCommand(&CProjMgmtView::OnFilePrint) },
        { cmd::kFilePrintPreview, QString(), planRead, viewCommand(&CProjMgmtView::OnFilePrintPreview) },
        { plancmd::kIndent, QString(), onRow(mayEditPlan), planCommand(&CProjMgmtView::OnIndent) },
        { plancmd::kOutdent, QString(), onRow(mayEditPlan), planCommand(&CProjMgmtView::OnOutdent) },
        { plancmd::kExpand, QString(), onRow(nullptr), viewCommand(&CProjMgmtView::OnExpand) },
        { plancmd::kCollapse, QString(), onRow(nullptr), viewCommand(&CProjMgmtView::OnCollapse) },
        { plancmd::kInsertTask, QString(), onRow(mayEditPlan), planCommand(&CProjMgmtView::OnInsertTask) },
        { cmd::kEditCut, QString(), onRow(mayEditPlan), planCommand(&CProjMgmtView::OnEditCut) },
        { plancmd::kCutTask, QString(), onRow(mayEditPlan), planCommand(&CProjMgmtView::OnEditCut) },
        { cmd::kEditCopy, QString(), onRow(mayCopyTasks), viewCommand(&CProjMgmtView::OnEditCopy) },
        { plancmd::kCopyTask, QString(), onRow(mayCopyTasks), viewCommand(&CProjMgmtView::OnEditCopy) },
        { cmd::kEditPaste, QString(), onRow(mayPaste), planCommand(&CProjMgmtView::OnEditPaste) },
        { plancmd::kPasteTask, QString(), onRow(mayPaste), planCommand(&CProjMgmtView::OnEditPaste) },
        { plancmd::kDeleteTask, QString(), onRow(mayEditPlan), planCommand(&CProjMgmtView::OnDeleteTask) },
    };
}

void CPlanChildFrame::updateCommandUI(CToolBarChoices& choices)
{
    if (choices.ganttScaleBox())
        choices.ganttScaleBox()->setEnabled(false);
}

} // namespace dravik
