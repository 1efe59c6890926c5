#pragma once

#include "graphs/cost_graph_geometry.h"
#include "graphs/graph_columns.h"

class QToolBar;

namespace dravik {

class WindowServices;

namespace graphs {

// What the Scale and Type menus tick: the window that is active when a menu opens answers.
class GraphMenuState {
public:
    virtual ~GraphMenuState() = default;
    virtual Scale menuScale() const = 0;
    virtual GraphType menuType() const = 0;
};

// Puts Refresh, the Scale button and the Type button on a graph window's toolbar, once. Their menus
// are the Scale (Daily, Weekly, Monthly, Yearly) and Type (Line Graph, Bar Graph) menus, the current
// item ticked. clickToggles: a click on the buttons themselves runs their toggle commands (the cost
// window); else a click opens the menu (the usage window). Returns false when the bar was filled.
bool fillGraphToolBar(WindowServices& frame, QToolBar& bar, int typeButtonId, bool clickToggles);

} // namespace graphs
} // namespace dravik
