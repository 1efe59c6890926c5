#pragma once

#include <QPixmap>

namespace dravik {

// The six 16-pixel pictures of the task list's rows, drawn once by the program: 0 blank, 1 a red disc
// (a reminder), 2 a blue disc (a reminder with seconds), 3 the attachment sign, 4 and 5 the
// attachment sign in red and in blue.
class TaskListPictures {
public:
    static constexpr int kCount = 6;
    static constexpr int kSize = 16;
    static const QPixmap& picture(int index);
};

} // namespace dravik
