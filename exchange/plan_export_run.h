#pragma once

#include "shell/progress_dlg.h"

#include <QString>

class QWidget;

namespace dravik {

class CTaskList;

// Export to Excel as the user waits on it: the sheet made from the plan here, a few tens of times a
// second letting the program's windows redraw, then written on a thread of its own while the window
// answers. Its progress shows, with Cancel, once the export outlasts a moment; a cancelled export
// leaves no file behind, and an earlier file as it was.
class CPlanExportRun {
public:
    CPlanExportRun(QWidget* parent, QString path);
    ~CPlanExportRun();

    enum class Outcome {
        Written,
        Failed,
        Cancelled
    };
    // error holds the reason of a failure.
    Outcome run(const CTaskList& tasks, QString* error);

    // The window itself, for the program's tests: there from the start, shown when the export lasts.
    CProgressDlg* dialog() { return &m_window; }

private:
    QString m_path;
    CProgressDlg m_window;
};

} // namespace dravik
