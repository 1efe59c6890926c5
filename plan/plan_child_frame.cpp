#include "plan/plan_child_frame.h"

#include "plan/plan_commands.h"
#include "plan/plan_rights.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QShowEvent>
#include <QToolBar>

namespace dravik {

namespace {

// The plan toolbar's commands; their handlers come with the outline and row commands, so they stay
// disabled until then.
void FillPlanToolBar(QToolBar& bar)
{
    if (!bar.actions().isEmpty())
        return;
    const std::pair<int, const char*> commands[] = {
        { plancmd::kIndent, "Indent Tasks" },
        { plancmd::kOutdent, "Outdent Tasks" },
        { plancmd::kExpand, "Expand Summary Tasks" },
        { plancmd::kCollapse, "Collapse Summary Tasks" },
        { 0, nullptr },
        { plancmd::kInsertTask, "Insert Tasks" },
        { plancmd::kDeleteTask, "Delete Tasks" },
    };
    for (const auto& [id, text] : commands) {
        if (id == 0) {
            bar.addSeparator();
            continue;
        }
        QAction* action = bar.addAction(QString::fromLatin1(text));
        action->setObjectName(QString::number(id));
        action->setData(id);
        action->setEnabled(false);
    }
}

} // namespace

CPlanChildFrame::CPlanChildFrame(QWidget* parent)
    : CChildFrame(parent)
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
        if (CMainFrame* frame = mainFrame())
            if (QToolBar* bar = frame->toolBar(bar::kPlan))
                FillPlanToolBar(*bar);
    }
    CChildFrame::onActivate(active);
}

void CPlanChildFrame::updateCommandUI(CMainFrame& frame)
{
    if (QAction* save = frame.commandAction(cmd::kFileSave)) {
        save->setEnabled(MayChangePlan());
        connect(save, &QAction::triggered, this, &CPlanChildFrame::OnFileSave, Qt::UniqueConnection);
    }
    if (QAction* commit = frame.commandAction(plancmd::kCommit))
        connect(commit, &QAction::triggered, this, &CPlanChildFrame::OnCommit, Qt::UniqueConnection);
    if (frame.m_cbGanttScale)
        frame.m_cbGanttScale->setEnabled(false);
}

bool CPlanChildFrame::IsActive() const
{
    const CMainFrame* frame = mainFrame();
    return frame && frame->activeChildFrame() == this;
}

void CPlanChildFrame::OnFileSave()
{
    if (!IsActive())
        return;
    if (auto* plan = qobject_cast<CProjMgmtView*>(view()))
        plan->CommitPlan();
}

void CPlanChildFrame::OnCommit()
{
    OnFileSave();
}

} // namespace dravik
