/*
 * Runs the login dialog against scripted server replies and checks what it lists, what it shows
 * when there is nothing to list, and what a login leaves in the shared session. The dialog's run()
 * blocks until it closes, so a test hands over a callback that is queued beforehand and executes
 * inside the dialog's own event loop. Server results have to be scripted before that, and the
 * session is set up first because the dialog takes its preselected project from it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/server/ombrix7_client.h"
#include "core/server/quorvex2_client.h"
#include "shell/login_dlg.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::CLoginDlg;

class LoginDialog : public shelltest::ShellTest {
protected:
    // The session's project is just the beginning of a name, so that selection by prefix can be
    // told from an exact match, and the role starts at 0 so that a role set by the login shows.
    LoginDialog()
    {
        dravik::Session& s = dravik::session();
        s.project = QStringLiteral("be");
        s.userRole = 0;
        m_hooks.showLoginLine = [this](const QString& line) { m_loginLine = line; };
    }

    // Runs the dialog; while it is open, look runs and then OK is pressed (or the dialog is
    // cancelled when ok is false).
    int runWith(const std::function<void(CLoginDlg&)>& look, bool ok = true)
    {
        CLoginDlg dlg(QString::fromStdString(m_dir.path().string()), m_hooks);
        // Queued before run() because nothing after run() executes until the dialog has closed.
        // Capturing by reference is fine here: dlg and look both outlive the event loop that fires
        // the timer.
        QTimer::singleShot(0, &dlg, [&] {
            m_opened = dlg.isVisible();
            look(dlg);
            if (ok)
                dlg.findChild<QPushButton*>(QStringLiteral("1"))->click();
            // An accepted login has already closed the dialog. If it is still open, because the
            // caller asked for a cancel or the login was refused, it is rejected here; otherwise
            // run() would not return and the test would hang.
            if (dlg.isVisible())
                dlg.reject();
        });
        return dlg.run();
    }

    dravik::LoginProcess::Hooks m_hooks;
    QString m_loginLine;
    bool m_opened = false;
};

TEST_F(LoginDialog, ListsTheUsableProjectsSelectsByPrefixAndLogsIn)
{
    // The names arrive unsorted and must be listed in order. "bench" also begins with "be" but its
    // flags keep it out of the list, so the prefix "be" selects "beta".
    scriptList(dravik::IOmbrix7::kListProjects,
        QList<dravik::ProjectDetailsRecord>{ shelltest::projectRecord(QStringLiteral("gamma")),
            shelltest::projectRecord(QStringLiteral("beta")), shelltest::projectRecord(QStringLiteral("alpha")),
            shelltest::projectRecord(QStringLiteral("bench"), 'a', 'n', 'y') });
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 9);
    QStringList items;
    QString selected;
    QString userId;
    const int result = runWith([&](CLoginDlg& dlg) {
        for (int i = 0; i < dlg.projectCombo()->count(); ++i)
            items << dlg.projectCombo()->itemText(i);
        selected = dlg.projectCombo()->currentText();
        userId = dlg.findChild<QLineEdit*>(QStringLiteral("1031"))->text();
        EXPECT_FALSE(dlg.findChild<QLineEdit*>(QStringLiteral("1031"))->isEnabled());
        EXPECT_FALSE(dlg.findChild<QLineEdit*>(QStringLiteral("1033"))->isEnabled());
    });
    EXPECT_TRUE(m_opened);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(items, QStringList({ QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma") }));
    EXPECT_EQ(selected, QStringLiteral("beta"));
    EXPECT_EQ(userId, QString::fromStdString(m_admin.userId()));
    EXPECT_EQ(dravik::session().project, QStringLiteral("beta"));
    EXPECT_EQ(dravik::session().userRole, 9);
    EXPECT_EQ(dravik::session().password, QString::fromStdString(m_admin.password()));
    EXPECT_TRUE(m_loginLine.startsWith(QStringLiteral("admin logged in : beta")));
}

// One outcome of asking for the projects: the call's result and the text expected in place of the
// list. A result of 0 means the call succeeded but returned no projects.
struct StatusCase {
    const char* name;
    int listResult;
    QString text;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoginDialogStatus : public LoginDialog, public ::testing::WithParamInterface<StatusCase> { };

TEST_P(LoginDialogStatus, ShowsWhyThereIsNoListInPlaceOfIt)
{
    if (GetParam().listResult == 0)
        scriptList(dravik::IOmbrix7::kListProjects, QList<dravik::ProjectDetailsRecord>{});
    else
        m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kListProjects, GetParam().listResult);
    bool comboShown = true;
    QString status;
    runWith(
        [&](CLoginDlg& dlg) {
            // Visibility is read while the dialog is open, since the children of a closed dialog
            // report themselves as not visible.
            comboShown = dlg.projectCombo()->isVisible();
            status = dlg.statusEdit()->isVisible() ? dlg.statusEdit()->text() : QString();
        },
        false);
    EXPECT_FALSE(comboShown);
    EXPECT_EQ(status, GetParam().text);
    EXPECT_TRUE(m_prompt.messages().empty());
}

// -3 and -6 share one text, while -305 has its number put into the message. The last argument
// turns each case name into a test name suffix, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Listings, LoginDialogStatus,
    ::testing::Values(StatusCase{ "NoProjects", 0, CLoginDlg::kNoProjects },
        StatusCase{ "NotQuorvex", -3, QStringLiteral("Not, Quorvex 3.0 server...") },
        StatusCase{ "Silent", -6, QStringLiteral("Not, Quorvex 3.0 server...") },
        StatusCase{ "NotFound", -12, QStringLiteral("Server Not Found...") },
        StatusCase{ "OtherError", -305, QStringLiteral("Server Returned error..(-305)") }),
    [](const auto& info) { return std::string(info.param.name); });

// No timer presses OK here: run() has to log in and return by itself. The automatic login is used
// up by this, so the flag must be off afterwards; s refers to the shared session and therefore
// shows the change.
TEST_F(LoginDialog, AutomaticLoginConfirmsItselfWithoutShowing)
{
    dravik::Session& s = dravik::session();
    s.autoLogin = true;
    s.project = QStringLiteral("P1");
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 16);
    CLoginDlg dlg(QString::fromStdString(m_dir.path().string()), m_hooks);
    EXPECT_EQ(dlg.run(), QDialog::Accepted);
    EXPECT_FALSE(s.autoLogin);
    EXPECT_EQ(s.project, QStringLiteral("P1"));
    EXPECT_EQ(s.userRole, 16);
    for (const auto& call : m_module.methods())
        EXPECT_NE(call.dispid, dravik::IOmbrix7::kListProjects);
}

} // namespace

namespace {

// The scripted answers are used in order: Ok for the notice about the missing project, Yes for the
// request. The server's -309 then produces the third text. With an empty listing the project box
// is hidden, yet its edit text is still what the command reads.
TEST_F(LoginDialog, ForgotPasswordAsksForTheProjectFirstThenRequestsANewOne)
{
    scriptList(dravik::IOmbrix7::kListProjects, QList<dravik::ProjectDetailsRecord>{});
    m_module.returns(Class::Quorvex2, dravik::IQuorvex2::kGenerateNewPassword, -309);
    m_prompt.answer(dravik::PromptAnswer::Ok).answer(dravik::PromptAnswer::Yes);
    runWith(
        [&](CLoginDlg& dlg) {
            dlg.projectCombo()->setEditText(QString());
            dlg.onForgotPassword();
            dlg.projectCombo()->setEditText(QStringLiteral("P1"));
            dlg.onForgotPassword();
        },
        false);
    const QString user = QString::fromStdString(m_admin.userId());
    EXPECT_EQ(m_prompt.texts(),
        QStringList({ QStringLiteral("You have not entered a project name."),
            QStringLiteral("Request for a password for user_id '%1' for project 'P1' on server '127.0.0.1'?").arg(user),
            QStringLiteral("The user_id '%1' does not exist for project 'P1' on server '127.0.0.1'?").arg(user) }));
}

} // namespace
