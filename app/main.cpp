/*
 * Brings the desktop program up, runs its event loop and takes it down in a fixed order. The
 * prompt, the server wait window and the desktop services are put in place before the application
 * object, whose InitInstance decides whether the loop runs at all. ExitInstance and the lock
 * clean-up follow in both cases.
 */
#include <QApplication>

#include "core/files/desktop_actions.h"
#include "core/prompt.h"
#include "core/server/server_wait_notice.h"
#include "core/server/update_lock_clean_up.h"
#include "shell/desktop_services.h"
#include "shell/message_box_prompt.h"
#include "shell/proj_mgmt_app.h"
#include "shell/program_pictures.h"
#include "shell/server_wait_window.h"

#include "app/window_families.h"
#include "platform/memory/freed_memory.h"
#include "platform/time/local_zone.h"

int main(int argc, char* argv[])
{
    platform::keepFreedMemoryBounded();
    dravik::loadLocalZoneOnce();
    QApplication qtApp(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvex - Tembrel"));
    QApplication::setWindowIcon(dravik::ProgramPictures::programIcon());

    dravik::MessageBoxPrompt messageBoxes;
    dravik::PromptScope promptScope(messageBoxes);
    dravik::ServerWaitWindow serverWait;
    dravik::ServerWaitNoticeScope serverWaitScope(serverWait);
    dravik::DesktopServices desktop;
    dravik::setDesktopActions(&desktop);

    dravik::CProjMgmtApp app;
    dravik::registerWindowFamilies(app);
    QStringList words = QCoreApplication::arguments();
    words.removeFirst();
    // Stays the exit code when InitInstance returns false, since the event loop is then not
    // entered.
    int code = dravik::CProjMgmtApp::kStartUpFailed;
    if (app.InitInstance(words))
        code = QApplication::exec();
    app.ExitInstance();
    // A lock still being given back gets a moment more; what is left then goes at this user's next start,
    // as does a lock request still watched for.
    dravik::UpdateLockCleanUp::waitFor(dravik::UpdateLockCleanUp::Which::Releases, std::chrono::seconds(5));
    dravik::UpdateLockCleanUp::stopAll();
    // The services object is a local of main, so its pointer is withdrawn before it goes.
    dravik::setDesktopActions(nullptr);
    return code;
}
