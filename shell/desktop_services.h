#pragma once

#include "core/desktop_actions.h"

namespace dravik {

// The desktop as the GUI reaches it: files and links open with the user's associated programs, and
// "Open with..." lets the user pick a program file.
class DesktopServices : public DesktopActions {
public:
    bool openFile(const QString& file) override;
    bool openUrl(const QUrl& url) override;
    std::optional<QString> chooseProgram(const QString& caption) override;
};

} // namespace dravik
