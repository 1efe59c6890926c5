/*
 * Ties the Gantt window to the shell: activation puts Refresh on the toolbar, and windowCommands
 * supplies the handlers for refresh and printing. The handlers look up the document and view when
 * they run, not when the table is built, and do nothing if the type does not fit.
 */
#include "gantt/gantt_child_frame.h"

#include "core/files/program_settings.h"
#include "core/model/plan_read_rule.h"
#include "gantt/gantt_doc.h"
#include "gantt/gantt_view.h"
#include "shell/command_ids.h"
#include "shell/toolbar_choices.h"
#include "shell/window_services.h"

#include <QAction>
#include <QComboBox>
#include <QSettings>
#include <QShowEvent>
#include <QToolBar>

namespace dravik {

CGanttChildFrame::CGanttChildFrame(QWidget* parent)
    : CChildFrame(parent)
{
}

CGanttChildFrame::~CGanttChildFrame()
{
    // Written when the frame is destroyed, so of several frames the one closed last decides the
    // stored value.
    QSettings settings = ProgramSettings::open();
    settings.setValue(QStringLiteral("Settings/Last View"), 4);
}

void CGanttChildFrame::showEvent(QShowEvent* event)
{
    CChildFrame::showEvent(event);
    // Applies at each show, not just the first; the test avoids asking again for a state the
    // window already has.
    if (!isMaximized())
        showMaximized();
}

void CGanttChildFrame::onActivate(bool active)
{
    if (active) {
        if (WindowServices* frame = frameServices()) {
            QToolBar* bar = frame->toolBar(bar::kGantt);
            QAction* refresh = frame->windowCommandAction(cmd::kRefresh, QStringLiteral("Re&fresh"));
            // Activation happens many times, and the test for contains keeps the action from being
            // inserted again. On an empty toolbar value(0) is null, and insertAction then appends.
            if (bar && refresh && !bar->actions().contains(refresh)) {
                refresh->setToolTip(QStringLiteral("Refresh the screen with recent data"));
                bar->insertAction(bar->actions().value(0), refresh);
            }
        }
    }
    CChildFrame::onActivate(active);
}

WindowCommands CGanttChildFrame::windowCommands()
{
    // The handlers capture this frame, so they must not be called after it is destroyed.
    const auto refresh = [this] {
        if (auto* doc = qobject_cast<CGanttDoc*>(document()))
            doc->OnRefresh();
    };
    // Wraps a member function of the view as a plain callback, so both print commands share the
    // same lookup and cast.
    const auto viewCommand = [this](void (CGanttView::*command)()) {
        return std::function<void()>([this, command] {
            if (auto* gantt = qobject_cast<CGanttView*>(view()))
                (gantt->*command)();
        });
    };
    // A chart of a plan the last load could not read is not printed.
    const auto planRead = [this] {
        // Without a Gantt document the answer is no, and PlanReadRule is not asked.
        const auto* doc = qobject_cast<CGanttDoc*>(document());
        return doc && PlanReadRule::isRead(doc->project());
    };
    // The chart is never saved.
    return {
        { cmd::kRefresh, QStringLiteral("Re&fresh"), {}, refresh },
        { cmd::kFileSave, QString(), {}, {} },
        { cmd::kFileSaveAs, QString(), {}, {} },
        { cmd::kFilePrint, QString(), planRead, viewCommand(&CGanttView::OnFilePrint) },
        { cmd::kFilePrintPreview, QString(), planRead, viewCommand(&CGanttView::OnFilePrintPreview) },
    };
}

void CGanttChildFrame::updateCommandUI(CToolBarChoices& choices)
{
    // A box the toolbar does not have is null and is skipped.
    for (QComboBox* box : { choices.ganttScaleBox(), choices.ganttResourceBox(), choices.taskFilterBox() })
        if (box)
            box->setEnabled(true);
}

} // namespace dravik
