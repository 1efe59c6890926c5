#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace dravik {

// The shared "please wait" window of long operations that run on the user-interface thread. Since the
// work holds the thread, the window paints itself instead of waiting for the event loop; it does so at
// most a few tens of times a second, by the clock, however many steps the work takes.
//
// It comes in two forms. The modeless one is what a save shows: the caller shows it, sets its texts and
// range, steps it and closes it; it is painted at once for what a user must see (the window appearing,
// a new stage: a range, a position or a first line set, and the bar reaching its end), and the user's
// input stays queued while it is up. The cancellable one is every window in which the user waits with
// Cancel: a print or an export, a workbook being read, a server call that keeps the program waiting.
// It is modal for the whole program unless its use says otherwise, and comes up only once the work
// outlasts its delay: at a step of work that holds the thread, or from the event loop of work that
// waits in one. Cancel, Escape and the title bar's close button ask the work once to stop (canceled())
// and grey Cancel; the window stays until the work has ended and hides it, so that no other window
// takes input in between. Once hidden it is over and never comes back up.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 269;
    static constexpr int kProgressId = 1174;
    static constexpr int kCaptionId = 1061;
    static constexpr int kStepId = 1175;
    // The shortest time between two paints a step asks for: faster than the eye follows a bar.
    static constexpr qint64 kPaintIntervalMs = 40;
    // How long the work of the cancellable form runs before its window comes up, unless its use
    // sets another delay: work this short needs no window, and anything longer has one up before
    // the user wonders whether the command was taken.
    static constexpr qint64 kShowAfterMs = 150;

    enum class Form {
        Modeless,
        Cancellable
    };

    // Milliseconds on a monotonic clock; tests put a clock of their own in place to count paints.
    using Clock = std::function<qint64()>;
    // An empty clock puts the monotonic one back.
    static void setClock(Clock clock);

    // The cancellable form's wait before it comes up starts here.
    explicit CProgressDlg(QWidget* parent = nullptr, Form form = Form::Modeless);

    Form form() const { return m_form; }
    // The cancellable form's wait before it comes up, counted from its making; showNow() brings it up
    // at once.
    void setShowAfter(qint64 ms);
    // The work has no measure of its progress: the bar only shows that it goes on.
    void setUnmeasured();
    // Where the window's top left corner goes when it comes up, instead of centred over its parent.
    void setPlace(QPoint topLeft) { m_place = topLeft; }

    // The first line and the step line; updateData(false) moves them into the window.
    QString m_strCaption;
    QString m_strStep;

    void setRange(int lower, int upper);
    void setStep(int step);
    void setPos(int pos);
    int pos() const;
    // Advances by one step; the bar wraps to its lower end past the upper one, as progress bars do.
    void stepIt();

    // Centres the window over the screen (or its parent), shows it and paints it at once.
    void showNow();
    // true: reads the texts back (they are labels, so nothing changes); false: shows the members,
    // painted at once when the first line changed, else with the next paint that is due.
    void updateData(bool saveAndValidate = false);
    // Shows the members and paints them at once: the step line names a new stage of the work.
    void updateStage();

    // The cancellable form's step: the work has reached position of maximum. When a paint is due the
    // window shows it, with the step line made then by stepText (it stays as it was when none is
    // given), comes up if the work has outlasted kShowAfterMs, and the program's events are handled.
    // False once the user cancelled.
    bool step(int position, int maximum, const std::function<QString()>& stepText = {});
    bool wasCanceled() const { return m_bCanceled; }

    // The cancellable form refuses to come back once hidden, whatever steps would do, so that nothing
    // of it can come up over what the work's end shows, a failure message among them.
    void setVisible(bool visible) override;
    // Cancel, Escape and the close button: in the cancellable form the work is asked, once, to stop.
    void reject() override;

    QProgressBar* progressBar() const { return m_progress; }
    // The cancellable form's Cancel, else nullptr.
    QPushButton* cancelButton() const { return m_cancel; }
    QString captionText() const;
    QString stepText() const;

signals:
    // The user asked the cancellable form's work to stop.
    void canceled();

private:
    // Paints now when asked to or when the last paint is old enough; a change left unpainted is
    // shown by the next paint, since every paint shows the members as they stand.
    void flush(bool now, const std::function<QString()>& stepText = {});
    // Moves the members' texts into the window.
    void takeTexts();
    // Centres the window over its parent, else over the screen (or puts it in its place), and shows it.
    void appear();
    // The cancellable form's clock, for work that waits in an event loop: the window comes up when due.
    void comeUpWhenDue();

    Form m_form;
    QProgressBar* m_progress;
    QLabel* m_caption;
    QLabel* m_step;
    QPushButton* m_cancel = nullptr;
    QTimer m_due;
    std::optional<QPoint> m_place;
    int m_nStep = 1;
    // The position the work has reached; the bar catches up with it at each paint, so that the
    // bar does not repaint itself on every step.
    int m_nPos = 1;
    bool m_bTextsShown = false;
    bool m_bPainted = false;
    qint64 m_lastPaint = 0;
    qint64 m_started = 0;
    qint64 m_showAfter = kShowAfterMs;
    bool m_bCanceled = false;
    bool m_bOver = false;
};

} // namespace dravik
