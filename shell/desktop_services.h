#pragma once

#include "core/files/desktop_actions.h"

namespace dravik {

// The desktop as the GUI reaches it: files and links open with the user's associated programs, and
// "Open with..." lets the user pick a program file. The desktop's opener is listened to until it
// ends, so a failure it reports late takes the same path as one it reports at once.
class DesktopServices : public DesktopActions {
public:
    void openFile(const QString& file, const QObject* context, Opened answered) override;
    void openUrl(const QUrl& url, const QObject* context, Opened answered) override;
    std::optional<QString> chooseProgram(const QString& caption) override;
};

} // namespace dravik
