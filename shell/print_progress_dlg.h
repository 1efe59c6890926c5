#pragma once

#include "shell/print_progress.h"
#include "shell/progress_dlg.h"

class QWidget;

namespace dravik {

// The window a print shows while it draws its pages: the page reached and Cancel, brought up only when
// the print outlasts a moment and redrawn by the clock, not by the page.
class CPrintProgressDlg final : public PrintProgress {
public:
    explicit CPrintProgressDlg(QWidget* parent);

    bool step(int page, int pages) override;

    // The window itself, for the program's tests.
    CProgressDlg* dialog() { return &m_window; }

private:
    CProgressDlg m_window;
};

} // namespace dravik
