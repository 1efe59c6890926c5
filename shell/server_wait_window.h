#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "core/server/server_wait_notice.h"
#include "shell/progress_dlg.h"

namespace dravik {

// Says that the program waits for the Quorvex Server, with Cancel: the shared waiting window
// (CProgressDlg's cancellable form), brought up as soon as the call has waited long enough to be told,
// over the active window and modal for the whole program, so the other windows take no input while it
// is up. Its Cancel stops the wait; the window stays until the call has ended (within moments).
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
    CProgressDlg* window() const { return m_dialog.data(); }

private:
    QPointer<CProgressDlg> m_dialog;
    std::function<void()> m_cancel;
    bool m_up = false;
};

} // namespace dravik
