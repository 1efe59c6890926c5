#pragma once

#include "shell/document_template.h"
#include "shell/frame_commands.h"

#include <span>

namespace dravik {

class COpenProject;
class Session;

class CResourceView;

// The resource list window's frame: always maximised, captioned "Resources". While it is active it
// shows the resource toolbar and the "Resources" menu and offers the list's commands.
class CResourceFrame : public CChildFrame {
    Q_OBJECT
public:
    // The window of that project's resources.
    CResourceFrame(COpenProject& project, const Session& session, QWidget* parent = nullptr);

    void onActivate(bool active) override;
    WindowCommands windowCommands() override;
    // The list's items in the frame's menus, carried out by windowCommands(); the program registers
    // them with the list's template.
    static std::span<const FrameCommandEntry> menuItems();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CResourceView* resourceView() const;

    COpenProject& m_project;
    const Session& m_session;
};

} // namespace dravik
