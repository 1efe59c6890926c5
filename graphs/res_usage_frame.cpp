/*
 * Connects the usage window to the main frame's toolbar and menus. Activation fills the toolbar
 * and then has the document refill the resource combo, while commands look up the document at the
 * moment they run and pass the choice on to it. Refresh depends on where the focus is: in the
 * table it only refills the rows, elsewhere it reads the series again.
 */
#include "graphs/res_usage_frame.h"

#include "graphs/graph_commands.h"
#include "graphs/res_usage_doc.h"
#include "graphs/res_usage_view.h"
#include "shell/command_ids.h"
#include "shell/toolbar_choices.h"
#include "shell/window_services.h"

#include <QAction>
#include <QComboBox>
#include <QShowEvent>
#include <QToolBar>

namespace dravik {

using graphs::GraphType;
using graphs::Scale;

CResusgFrame::CResusgFrame(QWidget* parent)
    : CChildFrame(parent)
{
}

// The base class handles the event first; the check avoids asking for a maximised state the window
// already has.
void CResusgFrame::showEvent(QShowEvent* event)
{
    CChildFrame::showEvent(event);
    if (!isMaximized())
        showMaximized();
}

// Only gaining the focus touches the toolbar and combo, but the base class is told of both
// changes. The spare action is added only when fillGraphToolBar returns true.
void CResusgFrame::onActivate(bool active)
{
    if (active) {
        if (WindowServices* frame = frameServices())
            if (QToolBar* bar = frame->toolBar(bar::kUsage))
                if (graphs::fillGraphToolBar(*frame, *bar, graphcmd::kUsageType, false))
                    bar->addAction(frame->windowCommandAction(graphcmd::kUsageSpare, QStringLiteral("Usage")));
        if (auto* doc = qobject_cast<ResUsageDoc*>(document()))
            doc->refillCombo();
    }
    CChildFrame::onActivate(active);
}

void CResusgFrame::updateCommandUI(CToolBarChoices& choices)
{
    if (choices.usageChoiceBox())
        choices.usageChoiceBox()->setEnabled(true);
}

// Without a usage document the menus fall back to daily, and to bar in menuType().
Scale CResusgFrame::menuScale() const
{
    const auto* doc = qobject_cast<ResUsageDoc*>(document());
    return doc ? doc->state().series().scale() : Scale::Daily;
}

GraphType CResusgFrame::menuType() const
{
    const auto* doc = qobject_cast<ResUsageDoc*>(document());
    return doc ? doc->state().series().type() : GraphType::Bar;
}

WindowCommands CResusgFrame::windowCommands()
{
    // Wraps an action on the document into a command that does nothing when there is none. The
    // wrappers are captured by value because the commands outlive this call.
    const auto on = [this](auto action) {
        return [this, action] {
            if (auto* doc = qobject_cast<ResUsageDoc*>(document()))
                action(*doc);
        };
    };
    const auto scale = [on](Scale s) { return on([s](ResUsageDoc& d) { d.onScale(s); }); };
    const auto refresh = [this] {
        auto* doc = qobject_cast<ResUsageDoc*>(document());
        auto* view = qobject_cast<CResourceUsageView*>(this->view());
        // In the table, Refresh refills it from the series as they are; elsewhere the series are
        // built again.
        if (view && view->tableHasFocus())
            view->FillTable();
        else if (doc)
            doc->OnRefresh();
    };
    // Evaluated on each call rather than once here, so the answer follows the document's current
    // state.
    const auto lineAllowed = [this] {
        const auto* doc = qobject_cast<ResUsageDoc*>(document());
        return doc && doc->state().lineGraphEnabled();
    };
    // Only the line graph carries a condition. The spare entry has neither text nor action.
    return {
        { cmd::kRefresh, QStringLiteral("Re&fresh"), {}, refresh },
        { graphcmd::kScaleDaily, QStringLiteral("&Daily"), {}, scale(Scale::Daily) },
        { graphcmd::kScaleWeekly, QStringLiteral("&Weekly"), {}, scale(Scale::Weekly) },
        { graphcmd::kScaleMonthly, QStringLiteral("&Monthly"), {}, scale(Scale::Monthly) },
        { graphcmd::kScaleYearly, QStringLiteral("&Yearly"), {}, scale(Scale::Yearly) },
        { graphcmd::kLineGraph, QStringLiteral("&Line Graph"), lineAllowed,
            on([](ResUsageDoc& d) { d.onType(GraphType::Line); }) },
        { graphcmd::kBarGraph, QStringLiteral("&Bar Graph"), {}, on([](ResUsageDoc& d) { d.onType(GraphType::Bar); }) },
        { graphcmd::kUsageSpare, QString(), {}, {} },
    };
}

} // namespace dravik
