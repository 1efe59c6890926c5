#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace dravik {

// The window of work the user waits on and may cancel (a print, an export): it comes up only once the
// work outlasts a moment, and it is redrawn, with the program's other windows, a few tens of times a
// second by the clock however fast the work steps; between two redraws the work goes on without a
// look at the event queue. Escape and the title bar's close button cancel as Cancel does.
class CTimedProgressWindow {
public:
    static constexpr qint64 kPaintIntervalMs = 40;
    static constexpr int kShowAfterMs = 500;

    CTimedProgressWindow(QWidget* parent, const QString& title, const QString& label = QString());
    ~CTimedProgressWindow();
    CTimedProgressWindow(const CTimedProgressWindow&) = delete;
    CTimedProgressWindow& operator=(const CTimedProgressWindow&) = delete;

    // The work has reached position of maximum. When a redraw is due the window shows it, with the
    // label made then (the label stays as it was when none is given), and the program's events are
    // handled. False once the user cancelled.
    bool step(int position, int maximum, const std::function<QString()>& label = {});
    bool wasCanceled() const;
    // The work is over: the window goes and never comes back, whatever steps or the clock would do,
    // so nothing of it can come up over what the work's end shows, a failure message among them.
    void hide();

    // The window itself: there from the start, shown when the work lasts.
    QProgressDialog* dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    qint64 m_lastPaint = -1;
    bool m_hidden = false;
    bool m_canceledBeforeHidden = false;
};

} // namespace dravik
