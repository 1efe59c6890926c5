#include "shell/server_wait_window.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <utility>

#include "shell/message_box_prompt.h"
#include "shell/progress_dlg.h"

namespace dravik {

namespace {

// The window the notice comes up over: the modal dialog in front, else a dialog of the program that
// is up (the progress of a save), else the active window.
QWidget* anchorWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<QDialog*>(w))
            return w;
    }
    return QApplication::activeWindow();
}

} // namespace

const QString ServerWaitWindow::kText = serverWaitText();

ServerWaitWindow::ServerWaitWindow() = default;

ServerWaitWindow::~ServerWaitWindow()
{
    hide();
}

void ServerWaitWindow::show(const std::function<void()>& cancel)
{
    hide();
    m_cancel = cancel;
    QWidget* over = anchorWindow();
    auto* dialog = new CProgressDlg(over, CProgressDlg::Form::Cancellable);
    dialog->setWindowTitle(MessageBoxPrompt::kDefaultCaption);
    dialog->m_strCaption = waitingForText();
    dialog->setUnmeasured();
    QObject::connect(dialog, &CProgressDlg::canceled, dialog, [this] {
        if (m_cancel)
            m_cancel();
    });
    // Over a dialog (a save's progress), just below it, so that both stay readable; over the main
    // window, centred on it as any dialog is.
    if (qobject_cast<QDialog*>(over) && over->isVisible()) {
        dialog->adjustSize();
        const QRect above = over->frameGeometry();
        QPoint at(above.center().x() - dialog->width() / 2, above.bottom() + 8);
        if (const QScreen* screen = over->screen()) {
            const QRect room = screen->availableGeometry();
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - dialog->width())));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - dialog->height())));
        }
        dialog->setPlace(at);
    }
    m_dialog = dialog;
    m_up = true;
    // A command that waits shows the busy cursor; over this window the pointer must show that
    // Cancel can be pressed.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The call has waited long enough to be told: the window comes up now.
    dialog->showNow();
}

void ServerWaitWindow::hide()
{
    m_cancel = nullptr;
    if (!std::exchange(m_up, false))
        return;
    QApplication::restoreOverrideCursor();
    delete m_dialog.data();
}

} // namespace dravik
