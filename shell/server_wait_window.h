#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

#include "core/server/server_wait_notice.h"

namespace dravik {

// The small window that says the program waits for the Quorvex Server, with Cancel. It comes up over
// the active window, modal for the whole program, so the other windows take no input while it is up.
// Cancel, Escape and the title bar's close button stop the wait; the window stays until the call has
// ended (within moments), so no window takes input in between.
class ServerWaitWindow final : public ServerWaitNotice {
public:
    static const QString kText; // "Waiting for the Quorvex Server..."

    ServerWaitWindow();
    ~ServerWaitWindow() override;
    ServerWaitWindow(const ServerWaitWindow&) = delete;
    ServerWaitWindow& operator=(const ServerWaitWindow&) = delete;

    void show(const std::function<void()>& cancel) override;
    void hide() override;

    // The window while it is up, else nullptr.
    QDialog* window() const { return m_dialog.data(); }

private:
    QPointer<QDialog> m_dialog;
    std::function<void()> m_cancel;
    bool m_up = false;
};

} // namespace dravik
