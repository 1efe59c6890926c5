// A command that makes several server calls is one wait for the user: with the server stopped, one
// waiting window comes up, and its Cancel ends the command and the calls after it; a dialog the command
// opens is the user's own, whose presses call the server afresh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/server/server_wait_notice.h"
#include "plan/plan_commands.h"
#include "projectinfo/phases_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/server_wait_window.h"
#include "tests/app/program_fixture.h"
#include "tests/support/scripted_wait_notice.h"

namespace {

namespace cmd = dravik::cmd;

TEST(CommandWaits, OpeningTheResourcesWindowWithTheServerStoppedAsksOnce)
{
    apptest::Program program;
    // The program's own waiting window, its Cancel clicked as soon as it is up.
    dravik::ServerWaitWindow waiting;
    const dravik::ServerWaitNoticeScope noticeScope(waiting);
    int shown = 0;
    int cancels = 0;
    QTimer watch;
    QPointer<dravik::CProgressDlg> seen;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        dravik::CProgressDlg* window = waiting.window();
        if (!window || window == seen || !window->isVisible())
            return;
        seen = window;
        ++shown;
        EXPECT_EQ(window->captionText(), dravik::ServerWaitWindow::kText);
        if (window->cancelButton()->isEnabled()) {
            ++cancels;
            window->cancelButton()->click();
        }
    });
    watch.start(10);
    program.prompt.clear();
    program.standin().pause();
    program.choose(cmd::kViewResourceList);
    apptest::Program::settle();
    program.standin().resume();
    watch.stop();

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(waiting.window(), nullptr);
    // The window opened and said what it could not read.
    EXPECT_TRUE(program.prompt.texts().join(u'|').contains(QStringLiteral("resource list")))
        << program.prompt.texts().join(u'|').toStdString();
}

TEST(CommandWaits, OpeningAProjectWithTheServerStoppedAsksOnce)
{
    apptest::Program program;
    ASSERT_TRUE(program.frame().closeProjectWindows());
    apptest::Program::settle();
    testsupport::ScriptedWaitNotice notice;
    const dravik::ServerWaitNoticeScope noticeScope(notice);
    program.standin().pause();
    // As the sign-in at start-up hands the project to the main frame.
    program.frame().OnOpenProjectViews();
    apptest::Program::settle();
    program.standin().resume();

    EXPECT_EQ(notice.showings().size(), 1u);
}

// A dialog that a command opens is the user's own: a Cancel given inside it ends that press, and the
// next press calls the server afresh once it answers again.
TEST(CommandWaits, APressInADialogAfterACancelThereCallsTheServerAfresh)
{
    apptest::Program program;
    testsupport::ScriptedWaitNotice notice;
    const dravik::ServerWaitNoticeScope noticeScope(notice);
    program.prompt.clear();
    bool pressed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        dravik::CPhasesDlg* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* phases = qobject_cast<dravik::CPhasesDlg*>(w); phases && phases->isVisible())
                dialog = phases;
        if (!dialog || pressed)
            return;
        pressed = true;
        QPushButton* save = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Save"))
                save = button;
        if (!save) {
            ADD_FAILURE() << "the dialog has no Save";
            dialog->reject();
            return;
        }
        program.standin().pause();
        save->click();
        program.standin().resume();
        save->click();
        dialog->reject();
    });
    watch.start(20);
    ASSERT_TRUE(program.choose(dravik::plancmd::kProjectPhases));
    watch.stop();

    ASSERT_TRUE(pressed);
    EXPECT_EQ(notice.showings().size(), 1u);
    EXPECT_EQ(program.prompt.texts().join(u'|').toStdString(),
        QStringList({ dravik::CPhasesDlg::kNotSaved, dravik::CPhasesDlg::kSaved }).join(u'|').toStdString());
}

} // namespace
