#pragma once

#include <QApplication>
#include <QList>
#include <QString>

#include <memory>
#include <string>

#include "core/prompt.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/standin_process.h"
#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_dir.h"

class QAction;
class QMenu;

namespace dravik {
class CMainFrame;
}

namespace apptest {

// The one QApplication of the test program, on the offscreen platform.
QApplication& app();

// The program as a user runs it: every window family registered, the main frame signed in through
// the registered module to the stand-in's demo project with the administrator account, and the
// project's first window opened. adminAs ("Demo:3") has the stand-in answer that account with
// another user type.
class Program {
public:
    explicit Program(const std::string& adminAs = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    dravik::CMainFrame& frame() const { return *m_frame; }
    // The frame's menus: its own lines and every window family's rows.
    const dravik::FrameCommands& commands() const { return m_app.commands(); }
    // The application the families were registered with, for what the program hands them.
    dravik::CProjMgmtApp& application() { return m_app; }
    // Chooses a command as the menu would: the frame's enabling first, then the action's trigger.
    // False when the command is disabled.
    bool choose(int commandId);
    // Lets posted calls and the windows they open run.
    static void settle();
    // The visible menus of the menu bar.
    QList<QMenu*> visibleMenus() const;
    const testsupport::StandinProcess& standin() const { return m_standin; }
    // The stand-in, to stop and go on with.
    testsupport::StandinProcess& standin() { return m_standin; }

    testsupport::ScriptedPrompt prompt;

private:
    testsupport::TempAdminAccount m_admin;
    testsupport::StandinProcess m_standin;
    testsupport::TempDir m_work;
    dravik::PromptScope m_scope;
    dravik::CProjMgmtApp m_app;
    dravik::CMainFrame* m_frame = nullptr;
    testsupport::ProgramStateGuard m_programState;
};

// The visible items of a menu, separators left out.
QList<QAction*> visibleItems(const QMenu& menu);

// The mnemonic letter of a menu text, upper case; a null character when it has none. "&&" is a
// literal ampersand.
QChar mnemonicOf(const QString& text);

} // namespace apptest
