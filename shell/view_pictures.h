#pragma once

#include <QIcon>
#include <QString>

namespace dravik {

// The pictures of the side bar's buttons and of the toolbars' view commands, drawn once by the
// program itself: a small pictogram per kind of window.
class ViewPictures {
public:
    // "task", "tasklist", "resource", "gantt", "calendar", "graph", "costgraph", "resusage", "login",
    // "about", "preferences";
    // an empty icon for any other name.
    static QIcon icon(const QString& name);
};

} // namespace dravik
