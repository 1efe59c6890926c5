#include "shell/splash_dlg.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/program_pictures.h"

namespace dravik {

CSplashDlg::CSplashDlg(QWidget* parent, int showMs)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_nShowMs(showMs)
{
    setObjectName(QString::number(kDialogId));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("107"));
    picture->setPixmap(ProgramPictures::splash(QSize(440, 330)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
}

int CSplashDlg::exec()
{
    // QDialog::exec ends its loop only on a close that comes while the loop runs. Events handled
    // while the splash is being shown (a loaded machine, a window system that asks for them) may
    // run out its time before then, and that close would be lost with the loop waiting for good. So
    // the loop here ends on the dialog's end, and is not entered when that end has come already.
    setResult(0);
    const bool wasModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    setAttribute(Qt::WA_ShowModal, wasModal);
    return result();
}

void CSplashDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(m_nShowMs, this, &QDialog::reject);
}

} // namespace dravik
