/*
 * Turns the cost graph window's commands into calls on its CCostGraphDoc and reads that document's
 * scale and type back for the menus. The frame keeps no copy of either: it looks the document up
 * at each call, so without one the commands do nothing and the menus get Daily and Bar.
 */
#include "graphs/cost_graph_frame.h"

#include "graphs/cost_graph_doc.h"
#include "graphs/graph_commands.h"
#include "shell/command_ids.h"
#include "shell/window_services.h"

#include <QShowEvent>

namespace dravik {

using graphs::GraphType;
using graphs::Scale;

CCostGraphFrame::CCostGraphFrame(QWidget* parent)
    : CChildFrame(parent)
{
}

void CCostGraphFrame::showEvent(QShowEvent* event)
{
    CChildFrame::showEvent(event);
    // Checked at each show, after the base class has handled it, so a window shown again at normal
    // size is maximised again.
    if (!isMaximized())
        showMaximized();
}

void CCostGraphFrame::onActivate(bool active)
{
    // The buttons are filled in on activation only. With no window services or no such toolbar
    // that step is skipped, but the base class is still told of the change.
    if (active)
        if (WindowServices* frame = frameServices())
            if (QToolBar* bar = frame->toolBar(bar::kCostGraphs))
                graphs::fillGraphToolBar(*frame, *bar, graphcmd::kToggleType, true);
    CChildFrame::onActivate(active);
}

Scale CCostGraphFrame::menuScale() const
{
    const auto* doc = qobject_cast<CCostGraphDoc*>(document());
    return doc ? doc->state().scale() : Scale::Daily;
}

GraphType CCostGraphFrame::menuType() const
{
    const auto* doc = qobject_cast<CCostGraphDoc*>(document());
    return doc ? doc->state().type() : GraphType::Bar;
}

WindowCommands CCostGraphFrame::windowCommands()
{
    // Wraps an action so that the document is looked up when the command runs, not when the table
    // is built. The handlers hold this frame's pointer and must not outlive it.
    const auto on = [this](auto action) {
        return [this, action] {
            if (auto* doc = qobject_cast<CCostGraphDoc*>(document()))
                action(*doc);
        };
    };
    const auto scale = [on](Scale s) { return on([s](CCostGraphDoc& d) { d.onScale(s); }); };
    return {
        { cmd::kRefresh, QStringLiteral("Re&fresh"), {}, on([](CCostGraphDoc& d) { d.OnRefresh(); }) },
        { graphcmd::kToggleScale, QStringLiteral("Scale"), {}, on([](CCostGraphDoc& d) { d.OnToggleScale(); }) },
        { graphcmd::kScaleDaily, QStringLiteral("&Daily"), {}, scale(Scale::Daily) },
        { graphcmd::kScaleWeekly, QStringLiteral("&Weekly"), {}, scale(Scale::Weekly) },
        { graphcmd::kScaleMonthly, QStringLiteral("&Monthly"), {}, scale(Scale::Monthly) },
        { graphcmd::kScaleYearly, QStringLiteral("&Yearly"), {}, scale(Scale::Yearly) },
        { graphcmd::kToggleType, QStringLiteral("Type"), {}, on([](CCostGraphDoc& d) { d.onToggleType(); }) },
        { graphcmd::kLineGraph, QStringLiteral("&Line Graph"), {},
            on([](CCostGraphDoc& d) { d.onType(GraphType::Line); }) },
        { graphcmd::kBarGraph, QStringLiteral("&Bar Graph"), {},
            on([](CCostGraphDoc& d) { d.onType(GraphType::Bar); }) },
    };
}

} // namespace dravik
