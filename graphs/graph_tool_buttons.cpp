/*
 * Puts Refresh and two menu buttons at the front of a graph window's toolbar. The menus' entries
 * are command actions obtained from the frame. Nothing about the current scale or type is stored
 * here: each time a menu opens, the active window is asked through GraphMenuState and the matching
 * entry is ticked.
 */
#include "graphs/graph_tool_buttons.h"

#include "graphs/graph_commands.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/window_services.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace dravik::graphs {

namespace {

GraphMenuState* activeMenuState(const WindowServices& frame)
{
    // Null when no window is active or the active one is not a GraphMenuState; callers must check.
    return dynamic_cast<GraphMenuState*>(frame.activeChildFrame());
}

QToolButton* menuButton(WindowServices& frame, QToolBar& bar, int id, const QString& text, const QString& tip,
    const QList<std::pair<int, const char*>>& items, bool clickToggles, std::function<int(GraphMenuState&)> current)
{
    auto* menu = new QMenu(text, &bar);
    for (const auto& [itemId, itemText] : items) {
        QAction* action = frame.windowCommandAction(itemId, QString::fromLatin1(itemText));
        action->setCheckable(true);
        menu->addAction(action);
    }
    // The ticks are worked out on opening, after the command update, so they follow whichever
    // window is active then. The frame is captured by reference and must outlive the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, current = std::move(current), &frame] {
        frame.updateCommandUi();
        GraphMenuState* state = activeMenuState(frame);
        const int checked = state ? current(*state) : 0;
        // Relies on each action carrying its command id as data. Without a graph window the id
        // sought is 0, meant to match no entry.
        for (QAction* action : menu->actions())
            action->setChecked(action->data().toInt() == checked);
    });
    auto* button = new QToolButton(&bar);
    // fillGraphToolBar finds the button again by this name, so the two must agree.
    button->setObjectName(QString::number(id));
    if (clickToggles) {
        QAction* toggle = frame.windowCommandAction(id, text);
        toggle->setToolTip(tip);
        button->setDefaultAction(toggle);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    } else {
        button->setText(text);
        button->setToolTip(tip);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    button->setMenu(menu);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar.addWidget(button);
    return button;
}

int scaleCommand(Scale scale)
{
    switch (scale) {
    case Scale::Daily:
        return graphcmd::kScaleDaily;
    case Scale::Weekly:
        return graphcmd::kScaleWeekly;
    case Scale::Monthly:
        return graphcmd::kScaleMonthly;
    case Scale::Yearly:
        break;
    }
    return graphcmd::kScaleYearly;
}

} // namespace

bool fillGraphToolBar(WindowServices& frame, QToolBar& bar, int typeButtonId, bool clickToggles)
{
    // The Scale button's presence marks a filled bar, so a repeated call adds nothing.
    if (bar.findChild<QToolButton*>(QString::number(graphcmd::kToggleScale)))
        return false;
    QAction* refresh = frame.windowCommandAction(cmd::kRefresh, QStringLiteral("Re&fresh"));
    refresh->setToolTip(QStringLiteral("Refresh the screen with recent data"));
    // Null on an empty bar, in which case the insert calls append instead.
    QAction* first = bar.actions().value(0);
    bar.insertAction(first, refresh);
    bar.insertSeparator(first);
    const auto place = [&bar, first](QToolButton* button) {
        // addWidget put it last; move it in front of what the bar held before.
        QAction* added = bar.actions().constLast();
        // Each insertion goes directly before the same old first action, so items keep the order
        // of the calls: Refresh, separator, Scale, Type, separator, then the former contents.
        bar.removeAction(added);
        bar.insertAction(first, added);
        Q_UNUSED(button);
    };
    place(menuButton(frame, bar, graphcmd::kToggleScale, QStringLiteral("Scale"),
        QStringLiteral("Toggles between different scales"),
        { { graphcmd::kScaleDaily, "&Daily" }, { graphcmd::kScaleWeekly, "&Weekly" },
            { graphcmd::kScaleMonthly, "&Monthly" }, { graphcmd::kScaleYearly, "&Yearly" } },
        clickToggles, [](GraphMenuState& s) { return scaleCommand(s.menuScale()); }));
    place(
        menuButton(frame, bar, typeButtonId, QStringLiteral("Type"), QStringLiteral("Choose the type of graph to view"),
            { { graphcmd::kLineGraph, "&Line Graph" }, { graphcmd::kBarGraph, "&Bar Graph" } }, clickToggles,
            [](GraphMenuState& s) {
                return s.menuType() == GraphType::Line ? graphcmd::kLineGraph : graphcmd::kBarGraph;
            }));
    // An empty bar had nothing to set apart, so it gets no trailing separator.
    if (first)
        bar.insertSeparator(first);
    return true;
}

} // namespace dravik::graphs
