#pragma once

#include "shell/print_progress.h"

#include <QElapsedTimer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace dravik {

// The window a print shows while it draws its pages: the page reached and Cancel. It is brought up
// only when the print outlasts a moment, and it is redrawn, with the program's other windows, a few
// tens of times a second by the clock however fast the pages go; between two redraws the pages are
// drawn without a look at the event queue.
class CPrintProgressDlg final : public PrintProgress {
public:
    static constexpr qint64 kPaintIntervalMs = 40;
    static constexpr int kShowAfterMs = 500;

    explicit CPrintProgressDlg(QWidget* parent);
    ~CPrintProgressDlg() override;

    bool Step(int page, int pages) override;

    // The window itself, for the program's tests.
    QProgressDialog* dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    qint64 m_lastPaint = -1;
};

} // namespace dravik
