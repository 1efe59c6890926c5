#include "shell/print_progress_dlg.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace dravik {

CPrintProgressDlg::CPrintProgressDlg(QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(parent))
{
    m_dialog->setWindowTitle(QStringLiteral("Printing"));
    m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    // Escape and the title bar's close button cancel as Cancel does.
    QObject::connect(m_dialog.get(), &QDialog::rejected, m_dialog.get(), &QProgressDialog::cancel);
    m_clock.start();
}

CPrintProgressDlg::~CPrintProgressDlg() = default;

bool CPrintProgressDlg::Step(int page, int pages)
{
    const qint64 now = m_clock.elapsed();
    if (m_lastPaint < 0 || now - m_lastPaint >= kPaintIntervalMs) {
        m_lastPaint = now;
        if (m_dialog->maximum() != pages)
            m_dialog->setRange(0, pages);
        m_dialog->setLabelText(QStringLiteral("Printing page %1 of %2").arg(page).arg(pages));
        m_dialog->setValue(page - 1);
        if (!m_dialog->isVisible() && now >= kShowAfterMs)
            m_dialog->show();
        // The program's windows are redrawn and Cancel is heard while the pages are drawn.
        QCoreApplication::processEvents();
    }
    return !m_dialog->wasCanceled();
}

} // namespace dravik
