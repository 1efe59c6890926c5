/*
 * Checks that a login replaces the open project completely or leaves it untouched. The fixture
 * fills the shared session, task list, project information, calendar and rights with a project
 * "old"; each run then logs in to another one with scripted server replies. The order matters: the
 * server's answer is judged first, then the documents are asked to close, and the old data may be
 * dropped only after both have agreed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "core/model/open_project.h"
#include "core/server/ombrix7_client.h"
#include "core/model/project_info_record.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "shell/login_process.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::LoginProcess;

class LoginRun : public shelltest::ShellTest {
protected:
    LoginRun()
    {
        // The open project "old": a task, a deleted report, its information, rights and a holiday.
        dravik::Session& s = dravik::session();
        s.project = QStringLiteral("old");
        s.userRole = 9;
        dravik::openProject().deletedReports() = { 100020 };
        dravik::openProject().setUserRights(dravik::UserRights{ true, true, true, true, true, true, true, true });
        dravik::CTaskRecord t;
        t.m_nReportNo = 100020;
        dravik::g_taskList.append(t);
        dravik::g_projectInfo.name = QStringLiteral("Old project");
        dravik::g_workCalendar.AddRule(dravik::YearlyDate{ 1, 1 });

        // Plays the part of the windows and their save question: it counts how often it is asked,
        // and returning false means the user cancelled.
        m_hooks.closeDocuments = [this] {
            ++m_closes;
            return m_allowClose;
        };
        m_hooks.showLoginLine = [this](const QString& line) { m_loginLine = line; };
        m_hooks.resetAfterLogin = [this] { ++m_resets; };
    }

    bool run(const QString& project = QStringLiteral("new"))
    {
        return LoginProcess::run(project, QStringLiteral("admin"), QStringLiteral("pw"), false,
            QString::fromStdString(m_dir.path().string()), m_hooks);
    }

    // A file that cannot be opened reads as "<missing>", which keeps a template that was never
    // written apart from one written empty.
    QString fileText(const char* name) const
    {
        QFile f(QString::fromStdString(m_dir.file(name).string()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QStringLiteral("<missing>");
    }

    // Looks for the values the constructor stored, so it has to be called after a run that failed;
    // a partly replaced project fails at the store that changed.
    void expectOldProjectKept() const
    {
        const dravik::Session& s = dravik::session();
        EXPECT_EQ(s.project, QStringLiteral("old"));
        EXPECT_EQ(s.userRole, 9);
        EXPECT_EQ(dravik::g_taskList.count(), 1);
        EXPECT_EQ(dravik::openProject().deletedReports(), QList<int>{ 100020 });
        EXPECT_EQ(dravik::g_projectInfo.name, QStringLiteral("Old project"));
        EXPECT_TRUE(dravik::g_workCalendar.IsYearlyHoliday(1, 1));
    }

    LoginProcess::Hooks m_hooks;
    bool m_allowClose = true;
    int m_closes = 0;
    int m_resets = 0;
    QString m_loginLine;
};

TEST_F(LoginRun, LoggingInToAnotherProjectForgetsEverythingOfTheOldOne)
{
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 9);
    scriptReservedText(100001, "", "nnnnnnnn");
    // The lambda fills the strings the call hands back by reference. Although the result is -406,
    // these texts are used: resp.tpt receives "response" and revw.tpt is written empty. Compare
    // -305 in the failed read below, where fixed texts take their place.
    m_module.on(Class::Ombrix7, dravik::IOmbrix7::kReadTemplates, { -406, [](std::vector<com::Variant>& args) {
                                                                       *args[3].refBstr() = "report";
                                                                       *args[4].refBstr() = "response";
                                                                       *args[5].refBstr() = "";
                                                                   } });
    ASSERT_TRUE(run());

    const dravik::Session& s = dravik::session();
    EXPECT_EQ(m_closes, 1);
    EXPECT_EQ(m_resets, 1);
    EXPECT_EQ(s.project, QStringLiteral("new"));
    EXPECT_EQ(s.userId, QStringLiteral("admin"));
    EXPECT_EQ(s.password, QStringLiteral("pw"));
    EXPECT_EQ(s.userRole, 9);
    EXPECT_TRUE(dravik::g_taskList.isEmpty());
    EXPECT_TRUE(dravik::openProject().deletedReports().isEmpty());
    // Comparing with a default record covers all that its equality covers, not just the name the
    // fixture had set.
    EXPECT_EQ(dravik::g_projectInfo, dravik::CProjectInfo());
    EXPECT_FALSE(dravik::g_workCalendar.IsYearlyHoliday(1, 1));
    // The old project had all eight rights; none of them may carry over.
    EXPECT_EQ(dravik::openProject().userRights(), (std::array<bool, 8>{}));
    EXPECT_EQ(m_loginLine, QStringLiteral("admin logged in : new ( Server : 127.0.0.1 ) Status : Project Manager"));
    EXPECT_EQ(fileText("resp.tpt"), QStringLiteral("response"));
    EXPECT_EQ(fileText("revw.tpt"), QString());
    EXPECT_EQ(dravik::statusTables().statusName(17), QStringLiteral("Obsolete"));
    EXPECT_TRUE(dravik::statusTables().isClosedStatus(17));
    // toInt() gives 0 for an absent key too, so this holds whether 0 was stored or nothing was.
    EXPECT_EQ(QSettings().value(QStringLiteral("Settings/Password")).toInt(), 0);
}

TEST_F(LoginRun, CancellingThePlanSaveQuestionKeepsTheOldProject)
{
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 9);
    // The server accepts the login here, so the refusal comes from the close hook alone. Role and
    // project must still be the old ones, which means the session may not be updated as soon as
    // the server answers.
    m_allowClose = false;
    EXPECT_FALSE(run());
    EXPECT_EQ(m_closes, 1);
    expectOldProjectKept();
}

TEST_F(LoginRun, AnUnservedUserTypeIsRefusedBeforeAnythingCloses)
{
    // A positive result is a role, but being positive is not enough: 5 is none of the roles
    // served, and it must be turned down before the user is troubled with a save question.
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 5);
    EXPECT_FALSE(run());
    EXPECT_EQ(m_prompt.texts(), QStringList{ LoginProcess::kNotAuthorised });
    EXPECT_EQ(m_closes, 0);
    expectOldProjectKept();
}

TEST_F(LoginRun, ARefusedLoginShowsTheServersTextAndChangesNothing)
{
    // A negative result is an error code, not a role; it leads to one message and the documents
    // are not asked to close.
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, -305);
    EXPECT_FALSE(run());
    EXPECT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_closes, 0);
    expectOldProjectKept();
}

TEST_F(LoginRun, FailedTemplateReadWritesTheFixedTexts)
{
    // Unreadable templates do not fail the login. Both files are still written, with built-in
    // texts, so no template of an earlier project stays behind.
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 3);
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kReadTemplates, -305);
    ASSERT_TRUE(run());
    EXPECT_EQ(fileText("resp.tpt"), QStringLiteral("Response info :\t"));
    EXPECT_EQ(fileText("revw.tpt"), QStringLiteral("Review info : "));
    EXPECT_TRUE(m_loginLine.endsWith(QStringLiteral("Status : Team Member")));
}

// With an empty project name there is nothing to load, so the login succeeds on the role alone: no
// template file appears and no report details are requested.
TEST_F(LoginRun, AnAdministratorWithoutAProjectGetsTheLoginLineButNoProjectReads)
{
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kLogin, 16);
    ASSERT_TRUE(run(QString()));
    EXPECT_TRUE(m_loginLine.endsWith(QStringLiteral("Status : Administrator")));
    EXPECT_EQ(fileText("resp.tpt"), QStringLiteral("<missing>"));
    for (const auto& call : m_module.methods())
        EXPECT_NE(call.dispid, dravik::IOmbrix7::kReadReportDetails);
}

// Role 1 and the role 3 used above both read as "Team Member".
TEST(LoginLine, RoleNames)
{
    EXPECT_EQ(LoginProcess::roleName(9), QStringLiteral("Project Manager"));
    EXPECT_EQ(LoginProcess::roleName(8), QStringLiteral("Project Leader"));
    EXPECT_EQ(LoginProcess::roleName(16), QStringLiteral("Administrator"));
    EXPECT_EQ(LoginProcess::roleName(1), QStringLiteral("Team Member"));
}

} // namespace
