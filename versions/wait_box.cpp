#include "versions/wait_box.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace dravik {

const QString CWaitBox::kCaption = QStringLiteral("Please Wait");
const QString CWaitBox::kText = QStringLiteral("Please Wait while the operation is performed...");

CWaitBox::CWaitBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("294"));
    setWindowTitle(kCaption);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kText, this));
}

CWaitBox::~CWaitBox()
{
    hide();
}

void CWaitBox::show()
{
    if (!m_cursor) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_cursor = true;
    }
    QDialog::show();
    raise();
    // The call that follows blocks the event loop: the box must be on the screen before it starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void CWaitBox::hide()
{
    QDialog::hide();
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
}

} // namespace dravik
