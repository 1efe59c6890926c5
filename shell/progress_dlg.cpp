#include "shell/progress_dlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>

namespace dravik {

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent)
    , m_progress(new QProgressBar(this))
    , m_caption(new QLabel(QStringLiteral("Please wait while Tembrel saves your plan"), this))
    , m_step(new QLabel(this))
{
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_progress->setObjectName(QStringLiteral("1174"));
    m_caption->setObjectName(QStringLiteral("1061"));
    m_step->setObjectName(QStringLiteral("1175"));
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
}

void CProgressDlg::setRange(int lower, int upper)
{
    m_progress->setRange(lower, upper);
    m_progress->setValue(lower);
    flush();
}

void CProgressDlg::setStep(int step)
{
    m_nStep = step;
}

void CProgressDlg::setPos(int pos)
{
    m_progress->setValue(pos);
    flush();
}

int CProgressDlg::pos() const
{
    return m_progress->value();
}

void CProgressDlg::stepIt()
{
    int next = m_progress->value() + m_nStep;
    if (next > m_progress->maximum())
        next = m_progress->minimum() + (next - m_progress->maximum() - 1);
    m_progress->setValue(next);
    flush();
}

void CProgressDlg::showNow()
{
    adjustSize();
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    show();
    raise();
    flush();
}

void CProgressDlg::updateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_strCaption = m_caption->text();
        m_strStep = m_step->text();
        return;
    }
    m_caption->setText(m_strCaption);
    m_step->setText(m_strStep);
    flush();
}

QString CProgressDlg::captionText() const
{
    return m_caption->text();
}

QString CProgressDlg::stepText() const
{
    return m_step->text();
}

void CProgressDlg::flush()
{
    if (!isVisible())
        return;
    repaint();
    // The work runs on this thread: let the window system show what was painted, but leave the
    // user's input queued so nothing else starts in the middle of the operation.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace dravik
