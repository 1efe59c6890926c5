#include "shell/timed_progress_window.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace dravik {

CTimedProgressWindow::CTimedProgressWindow(QWidget* parent, const QString& title, const QString& label)
    : m_dialog(std::make_unique<QProgressDialog>(parent))
{
    m_dialog->setWindowTitle(title);
    m_dialog->setLabelText(label);
    m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    QObject::connect(m_dialog.get(), &QDialog::rejected, m_dialog.get(), &QProgressDialog::cancel);
    m_clock.start();
}

CTimedProgressWindow::~CTimedProgressWindow() = default;

bool CTimedProgressWindow::step(int position, int maximum, const std::function<QString()>& label)
{
    if (m_hidden)
        return !wasCanceled();
    const qint64 now = m_clock.elapsed();
    if (m_lastPaint < 0 || now - m_lastPaint >= kPaintIntervalMs) {
        m_lastPaint = now;
        if (m_dialog->maximum() != maximum)
            m_dialog->setRange(0, maximum);
        if (label)
            m_dialog->setLabelText(label());
        m_dialog->setValue(position);
        if (!m_dialog->isVisible() && now >= kShowAfterMs)
            m_dialog->show();
        // The program's windows are redrawn and Cancel is heard while the work goes on.
        QCoreApplication::processEvents();
    }
    return !m_dialog->wasCanceled();
}

bool CTimedProgressWindow::wasCanceled() const
{
    return m_canceledBeforeHidden || m_dialog->wasCanceled();
}

void CTimedProgressWindow::hide()
{
    // The dialog's own timer, started by its first value to show it once the work outlasts a moment,
    // would bring it up later over whatever came after the work; only a reset stops it, and a reset
    // forgets Cancel, which is kept here.
    m_canceledBeforeHidden = wasCanceled();
    m_hidden = true;
    m_dialog->reset();
    m_dialog->hide();
}

} // namespace dravik
