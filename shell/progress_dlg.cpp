#include "shell/progress_dlg.h"

#include "shell/dialog_buttons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

namespace dravik {

namespace {

// How long the window may take to be mapped before the work goes on without it.
constexpr qint64 kExposeWaitMs = 500;

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CProgressDlg::Clock& progressClock()
{
    static CProgressDlg::Clock clock = monotonicMs;
    return clock;
}

} // namespace

CProgressDlg::CProgressDlg(QWidget* parent, Form form)
    : QDialog(parent)
    , m_form(form)
    , m_progress(new QProgressBar(this))
    , m_caption(new QLabel(QStringLiteral("Please wait while Tembrel saves your plan"), this))
    , m_step(new QLabel(this))
{
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_progress->setObjectName(QStringLiteral("1174"));
    m_caption->setObjectName(QStringLiteral("1061"));
    m_step->setObjectName(QStringLiteral("1175"));
    // A step may name a task or a file.
    m_caption->setTextFormat(Qt::PlainText);
    m_step->setTextFormat(Qt::PlainText);
    m_progress->setTextVisible(false);
    m_progress->setRange(1, 100);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_caption, 0, 0);
    layout->addWidget(icon, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(m_progress, 1, 0);
    layout->addWidget(m_step, 2, 0, 1, 2);
    setMinimumWidth(360);

    if (m_form == Form::Cancellable) {
        setWindowModality(Qt::ApplicationModal);
        ButtonRow row;
        row.accept.clear();
        auto* buttons = new DialogButtons(this, row);
        m_cancel = buttons->cancelButton();
        layout->addWidget(buttons, 3, 0, 1, 2, Qt::AlignHCenter);
        m_started = progressClock()();
        m_due.setSingleShot(true);
        m_due.setTimerType(Qt::PreciseTimer);
        connect(&m_due, &QTimer::timeout, this, &CProgressDlg::comeUpWhenDue);
        m_due.start(int(m_showAfter));
    }
}

void CProgressDlg::setShowAfter(qint64 ms)
{
    m_showAfter = ms;
    if (m_form == Form::Cancellable && !m_bOver && !isVisible())
        m_due.start(int(std::max<qint64>(0, m_showAfter - (progressClock()() - m_started))));
}

void CProgressDlg::setUnmeasured()
{
    m_progress->setRange(0, 0);
    m_nPos = 0;
}

void CProgressDlg::comeUpWhenDue()
{
    if (m_bOver || isVisible())
        return;
    const qint64 waited = progressClock()() - m_started;
    if (waited < m_showAfter) {
        m_due.start(int(m_showAfter - waited));
        return;
    }
    flush(true);
}

void CProgressDlg::setClock(Clock clock)
{
    progressClock() = clock ? std::move(clock) : Clock(monotonicMs);
}

void CProgressDlg::setRange(int lower, int upper)
{
    m_progress->setRange(lower, upper);
    m_nPos = lower;
    flush(true);
}

void CProgressDlg::setStep(int step)
{
    m_nStep = step;
}

void CProgressDlg::setPos(int pos)
{
    // Outside the range the position stays, as a progress bar keeps it.
    if (pos < m_progress->minimum() || pos > m_progress->maximum())
        return;
    m_nPos = pos;
    flush(true);
}

int CProgressDlg::pos() const
{
    return m_nPos;
}

void CProgressDlg::stepIt()
{
    int next = m_nPos + m_nStep;
    if (next > m_progress->maximum())
        next = m_progress->minimum() + (next - m_progress->maximum() - 1);
    m_nPos = next;
    flush(m_nPos == m_progress->maximum());
}

void CProgressDlg::showNow()
{
    appear();
    // The window system maps a window in its own time, and a paint before that is lost. The work
    // may hold the thread for long stretches without a step, so wait here, briefly, until the window
    // can be painted, rather than leave it blank until the next paint falls due.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    flush(true);
}

void CProgressDlg::updateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_strCaption = m_caption->text();
        m_strStep = m_step->text();
        return;
    }
    flush(!m_bTextsShown || m_caption->text() != m_strCaption);
}

void CProgressDlg::updateStage()
{
    flush(true);
}

bool CProgressDlg::step(int position, int maximum, const std::function<QString()>& stepText)
{
    if (m_bOver)
        return !m_bCanceled;
    if (m_progress->minimum() != 0 || m_progress->maximum() != maximum)
        m_progress->setRange(0, maximum);
    m_nPos = position;
    flush(false, stepText);
    return !m_bCanceled;
}

void CProgressDlg::setVisible(bool visible)
{
    if (m_form == Form::Cancellable && !visible) {
        m_bOver = true;
        m_due.stop();
    }
    if (visible && m_bOver)
        return;
    QDialog::setVisible(visible);
}

void CProgressDlg::reject()
{
    if (m_form == Form::Modeless) {
        QDialog::reject();
        return;
    }
    // The window stays, Cancel greyed, until the work has heard it and ended.
    if (m_bCanceled)
        return;
    m_bCanceled = true;
    m_cancel->setEnabled(false);
    emit canceled();
}

QString CProgressDlg::captionText() const
{
    return m_caption->text();
}

QString CProgressDlg::stepText() const
{
    return m_step->text();
}

void CProgressDlg::flush(bool now, const std::function<QString()>& stepText)
{
    const bool cancellable = m_form == Form::Cancellable;
    // The cancellable form is stepped before it comes up: its steps still handle the program's events.
    if (cancellable ? m_bOver : !isVisible())
        return;
    const qint64 time = progressClock()();
    if (!now && m_bPainted && time - m_lastPaint < kPaintIntervalMs)
        return;
    m_bPainted = true;
    m_lastPaint = time;
    if (stepText)
        m_strStep = stepText();
    if (m_progress->value() != m_nPos) {
        // The bar would paint itself on its own; the whole window is painted just below.
        m_progress->setUpdatesEnabled(false);
        m_progress->setValue(m_nPos);
        m_progress->setUpdatesEnabled(true);
    }
    takeTexts();
    if (cancellable && !isVisible() && time - m_started >= m_showAfter)
        appear();
    if (isVisible())
        repaint();
    // The work runs on this thread: let the window system show what was painted. A save leaves the
    // user's input queued so nothing else starts in the middle of the operation; the cancellable form
    // is modal, and its Cancel must be heard.
    QApplication::processEvents(cancellable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void CProgressDlg::takeTexts()
{
    if (m_caption->text() != m_strCaption)
        m_caption->setText(m_strCaption);
    // A print has no first line, only its page: no empty line above the bar then.
    if (m_form == Form::Cancellable)
        m_caption->setHidden(m_strCaption.isEmpty());
    if (m_step->text() != m_strStep)
        m_step->setText(m_strStep);
    m_bTextsShown = true;
}

void CProgressDlg::appear()
{
    // The cancellable form comes up with its use's texts, never the save's first line for a moment.
    if (m_form == Form::Cancellable)
        takeTexts();
    adjustSize();
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (m_place)
        move(*m_place);
    else if (area.isValid())
        move(area.center() - rect().center());
    show();
    raise();
}

} // namespace dravik
