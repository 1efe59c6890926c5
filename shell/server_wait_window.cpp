#include "shell/server_wait_window.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

#include "shell/dialog_buttons.h"
#include "shell/message_box_prompt.h"

namespace dravik {

namespace {

// The notice's dialog. Its reject (Cancel, Escape, the close button) asks to stop the wait instead of
// closing: the dialog goes when the call has ended.
class WaitDialog final : public QDialog {
public:
    WaitDialog(QWidget* parent, std::function<void()> onCancel)
        : QDialog(parent)
        , m_onCancel(std::move(onCancel))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(ServerWaitWindow::kText, this));
        ButtonRow row;
        row.accept.clear();
        auto* buttons = new DialogButtons(this, row);
        m_cancel = buttons->cancelButton();
        layout->addWidget(buttons, 0, Qt::AlignHCenter);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        setMinimumWidth(fontMetrics().horizontalAdvance(ServerWaitWindow::kText) * 3 / 2);
    }

    void reject() override
    {
        m_cancel->setEnabled(false);
        if (m_onCancel)
            std::exchange(m_onCancel, nullptr)();
    }

private:
    std::function<void()> m_onCancel;
    QPushButton* m_cancel = nullptr;
};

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

const QString ServerWaitWindow::kText = QStringLiteral("Waiting for the Quorvex Server...");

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
    auto* dialog = new WaitDialog(over, [this] {
        if (m_cancel)
            m_cancel();
    });
    dialog->setWindowTitle(MessageBoxPrompt::kDefaultCaption);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->adjustSize();
    // Over a dialog (a save's progress), just below it, so that both stay readable; over the main
    // window, centred on it as any dialog is.
    if (qobject_cast<QDialog*>(over) && over->isVisible()) {
        const QRect above = over->frameGeometry();
        QPoint at(above.center().x() - dialog->width() / 2, above.bottom() + 8);
        if (const QScreen* screen = over->screen()) {
            const QRect room = screen->availableGeometry();
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - dialog->width())));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - dialog->height())));
        }
        dialog->move(at);
    }
    m_dialog = dialog;
    m_up = true;
    // A command that waits shows the busy cursor; over this window the pointer must show that
    // Cancel can be pressed.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog->show();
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
