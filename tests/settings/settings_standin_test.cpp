// The settings' server work against the stand-in's demo project, through the registered module.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "settings/password_change.h"
#include "settings/privileges_store.h"
#include "settings/project_deletion.h"
#include "settings/template_edit.h"
#include "settings/template_sheet.h"
#include "settings/modify_status_page.h"
#include "settings/warning_settings.h"
#include "settings/warnings_dlg.h"
#include "shell/login_process.h"
#include "tests/shell/shell_fixture.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

namespace dravik {
namespace {

class SettingsOnStandin : public standintest::DemoProjectTest {
protected:
    // The application object is set up first because the tests build widgets, and a QWidget cannot
    // exist without a QApplication. The login comes last, once the base fixture has been set up,
    // so a test body starts as the logged-in administrator of Demo.
    void SetUp() override
    {
        shelltest::app();
        DemoProjectTest::SetUp();
        logInToDemo(Session::kAdministrator);
    }
    QString dvk() const { return QString::fromStdString(m_folder.path().string()); }
    bool logIn(const QString& project, const QString& userId, const QString& password)
    {
        return LoginProcess::run(project, userId, password, false, dvk(), {});
    }
    // Reads the three templates back from the server, where -406 is the answer expected for a read
    // that worked. The check is an EXPECT because an ASSERT returns without a value and so cannot
    // stand in a function that returns one. Index 1 holds the response and index 2 the review, the
    // order in which they are written out as resp.tpt and revw.tpt.
    std::array<QString, 3> stored() const
    {
        std::array<QString, 3> t;
        EXPECT_EQ(
            ombrix()->ReadTemplates(QStringLiteral("Demo"), adminId(), adminPassword(), &t[0], &t[1], &t[2]), -406);
        return t;
    }

    testsupport::TempDir m_folder;
    // Must stay above the scope below: members are built in the order they are declared, and the
    // scope takes a reference to this prompt. They are destroyed in reverse order, so the scope
    // ends first.
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
};

TEST_F(SettingsOnStandin, AnAdministratorSetsAMembersPassword)
{
    addUser(QStringLiteral("Demo"), QStringLiteral("zoe"), 3, QStringLiteral("first"));
    const auto result = PasswordChange::changeUser(QStringLiteral("zoe"), QStringLiteral("second"), "second");
    EXPECT_TRUE(result.changed) << m_prompt.texts().join('|').toStdString();
    // Login answers with a number below zero when it refuses, so both checks are needed: the new
    // password gets in and the old one no longer does.
    EXPECT_GE(ombrix()->Login(QStringLiteral("Demo"), QStringLiteral("zoe"), QStringLiteral("second"), "a"), 0);
    EXPECT_LT(ombrix()->Login(QStringLiteral("Demo"), QStringLiteral("zoe"), QStringLiteral("first"), "a"), 0);
}

TEST_F(SettingsOnStandin, TheServerRefusesTheAdministratorsOwnPasswordAndTheSettingStays)
{
    EXPECT_FALSE(PasswordChange::changeOwn(dravik::session(), QStringLiteral("another")));
    EXPECT_EQ(m_prompt.texts(), QStringList{ PasswordChange::kNotChanged });
    // After the refusal both places that hold this password, the built-in administrator and the
    // session, must still match the server's.
    EXPECT_EQ(Session::builtInAdministrator().password, adminPassword());
    EXPECT_EQ(session().password, adminPassword());
}

TEST_F(SettingsOnStandin, PrivilegesAreReadBackAfterTheNextLogin)
{
    // The braces start all rights as false. Setting two that are not neighbours would show up
    // rights stored under a shifted index.
    UserRights wanted{};
    wanted[0] = true;
    wanted[5] = true;
    ASSERT_EQ(PrivilegesStore::write(wanted), PrivilegesStore::Outcome::Saved)
        << m_prompt.texts().join('|').toStdString();
    // Done before the new login, so that the comparison below is with the rights that login brings
    // and not with any left from the write.
    openProject().reset();
    ASSERT_TRUE(logIn(QStringLiteral("Demo"), adminId(), adminPassword()));
    EXPECT_EQ(openProject().userRights(), wanted);
}

TEST_F(SettingsOnStandin, WarningsAreReadBackAsSet)
{
    const WarningSettings set{ true, 12, false, 1, true };
    ASSERT_EQ(WarningSettingsStore::write(set), WarningSettingsStore::Outcome::Set);
    EXPECT_EQ(WarningSettingsStore::read(), set);

    CWarningsDlg dlg;
    // The dialog does its own load, so its settings are compared with what was written to the
    // server, not with a value handed to it here.
    dlg.load();
    EXPECT_EQ(dlg.settings(), set);
    EXPECT_FALSE(dlg.inactiveDaysEdit()->isEnabled());
}

TEST_F(SettingsOnStandin, UnchangedTemplatesSurviveThreeApplies)
{
    // The trailing blanks, the tab and the line end are characters that trimming or a line-end
    // conversion would change, which is what makes this text a useful probe.
    ASSERT_EQ(
        ombrix()->WriteTemplate(QStringLiteral("Demo"), adminId(), adminPassword(), QStringLiteral("Report info : "),
            QStringLiteral("Response info :\t\r\nline"), QStringLiteral("Review info : ")),
        -406);
    // Taken from the server after the write, so the final comparison is between two reads.
    const auto before = stored();
    // Each round starts from what the round before it stored, so a blank or line end gained or
    // lost per apply would add up.
    for (int round = 0; round < 3; ++round) {
        const auto read = TemplateEdit::read(dravik::session());
        ASSERT_TRUE(read);
        CTemplatePps sheet(QStringLiteral("Templates"));
        // Just the response passes through the sheet. The value read is kept in *read and handed
        // to write() together with the page's text.
        sheet.page().m_strText = read->response;
        sheet.show();
        sheet.okButton()->click();
        ASSERT_TRUE(TemplateEdit::write(*read, sheet.page().m_strText, dvk(), dravik::session()));
    }
    EXPECT_EQ(stored(), before);
    // The working copies are what a login writes for these templates.
    QDir(dvk()).mkpath(QStringLiteral("login"));
    // The folder has to exist before this call; it is separate from dvk() so that the login's
    // files do not overwrite the ones the applies left there.
    LoginProcess::writeTemplateFiles(QDir(dvk()).filePath(QStringLiteral("login")), before[1], before[2]);
    for (const char* name : { "resp.tpt", "revw.tpt" }) {
        // Opened without the Text flag, so the comparison is byte for byte and a differing line
        // end counts as a difference.
        QFile viaApply(QDir(dvk()).filePath(QLatin1String(name)));
        QFile viaLogin(QDir(dvk()).filePath(QStringLiteral("login/") + QLatin1String(name)));
        ASSERT_TRUE(viaApply.open(QIODevice::ReadOnly)) << name;
        ASSERT_TRUE(viaLogin.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(viaApply.readAll(), viaLogin.readAll()) << name;
    }
}

TEST_F(SettingsOnStandin, DeletingTheLoggedInPlanLeavesTheSession)
{
    createProject(QStringLiteral("Gone"));
    // 198 blanks put the 'b' at index 198. The project carrying this text is created on the
    // server, yet the deletion list read below leaves it out.
    const QString otherProgram = QString(198, u' ') + u'b';
    ASSERT_EQ(ombrix()->CreateProject(
                  adminId(), adminPassword(), "Other", "Other", "-", "3.0", "-", "Ongoing", "01/02/2024", otherProgram),
        -406);
    const auto rows = ProjectDeletion::read();
    ASSERT_TRUE(rows);
    QStringList ids;
    for (const auto& row : *rows)
        ids << row.projectId;
    EXPECT_TRUE(ids.contains(QStringLiteral("Gone")));
    EXPECT_TRUE(ids.contains(QStringLiteral("Demo")));
    EXPECT_FALSE(ids.contains(QStringLiteral("Other")));

    // The session is pointed at the project by hand, without a login, to set up the case where the
    // project being deleted is the one in use.
    session().project = QStringLiteral("Gone");
    int closed = 0;
    // The answer is scripted before remove() is called, since the call does not return to the test
    // until the deletion is over.
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(ProjectDeletion::remove(QStringLiteral("Gone"), dravik::openProject(), dravik::session(), [&closed] {
        ++closed;
    })) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(session().project.isEmpty());
    // The callback must run exactly once for the deletion of the session's project.
    EXPECT_EQ(closed, 1);
    const auto left = ProjectDeletion::read();
    ASSERT_TRUE(left);
    QStringList after;
    for (const auto& row : *left)
        after << row.projectId;
    EXPECT_FALSE(after.contains(QStringLiteral("Gone")));
}

} // namespace
} // namespace dravik
