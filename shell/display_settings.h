#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace dravik {

// What the windows paint tasks with: the three task colours and the task-list font. Kept in the
// profile by the main frame; the Preferences change it, and the windows are told to repaint.
struct DisplaySettings {
    QColor newTask = QColor(255, 0, 0);
    QColor openTask = QColor(0, 0x66, 0);
    QColor closedTask = QColor(0, 0, 0);
    QString typeFace;
    QFont font;
    int fontWeight = 300;
};

} // namespace dravik
