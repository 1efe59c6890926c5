#include "shell/splash_dlg.h"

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

void CSplashDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(m_nShowMs, this, &QDialog::reject);
}

} // namespace dravik
