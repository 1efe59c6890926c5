#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

namespace dravik {

// The shared "please wait" window of long operations that run on the user-interface thread. The
// caller shows it modeless, sets its texts and range, steps it and closes it. Since the work holds
// the thread, every change repaints the window at once instead of waiting for the event loop.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 269;
    static constexpr int kProgressId = 1174;
    static constexpr int kCaptionId = 1061;
    static constexpr int kStepId = 1175;

    explicit CProgressDlg(QWidget* parent = nullptr);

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
    // true: reads the texts back (they are labels, so nothing changes); false: shows the members.
    void updateData(bool saveAndValidate = false);

    QProgressBar* progressBar() const { return m_progress; }
    QString captionText() const;
    QString stepText() const;

private:
    // Paints the window now and lets the windowing system catch up, without taking user input.
    void flush();

    QProgressBar* m_progress;
    QLabel* m_caption;
    QLabel* m_step;
    int m_nStep = 1;
};

} // namespace dravik
