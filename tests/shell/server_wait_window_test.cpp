// The window that says the program waits for the Quorvex Server: modal for the whole program, so no
// other window takes input while it is up; Cancel asks once to stop the wait, and the window stays
// until the call has ended.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "shell/dialog_buttons.h"
#include "shell/progress_dlg.h"
#include "shell/server_wait_window.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::ServerWaitWindow;

class ServerWaitWindowTest : public shelltest::ShellTest { };

TEST_F(ServerWaitWindowTest, CancelAsksOnceAndTheWindowStaysUntilTheCallHasEnded)
{
    dravik::CProgressDlg progress;
    progress.showNow();
    ServerWaitWindow notice;
    int cancels = 0;
    notice.show([&] { ++cancels; });

    // The shared waiting window, up at once: the call has already waited long enough to be told.
    dravik::CProgressDlg* window = notice.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->form(), dravik::CProgressDlg::Form::Cancellable);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->captionText(), ServerWaitWindow::kText);
    // Below the save's progress, which stays readable.
    EXPECT_GT(window->frameGeometry().top(), progress.frameGeometry().bottom());

    auto* cancel = window->findChild<QPushButton*>(QString::number(dravik::button_id::kCancel));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(cancel->isEnabled());

    notice.hide();
    EXPECT_EQ(notice.window(), nullptr);
}

TEST_F(ServerWaitWindowTest, EscapeCancelsAsCancelDoes)
{
    ServerWaitWindow notice;
    int cancels = 0;
    notice.show([&] { ++cancels; });
    ASSERT_NE(notice.window(), nullptr);
    QTest::keyClick(notice.window(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    notice.hide();
}

} // namespace
