#include <gtest/gtest.h>

#include "core/model/open_project.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "planstore/plan_loader.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/standin_process.h"

namespace {

// Points the registry at the build tree's, where the build registered the module, for one test.
class BuildRegistry {
public:
    BuildRegistry()
        : m_previous(qgetenv("DRAVIK_REGISTRY"))
        , m_had(qEnvironmentVariableIsSet("DRAVIK_REGISTRY"))
    {
        qputenv("DRAVIK_REGISTRY", DRAVIK_TEST_BUILD_REGISTRY);
    }
    ~BuildRegistry()
    {
        if (m_had)
            qputenv("DRAVIK_REGISTRY", m_previous);
        else
            qunsetenv("DRAVIK_REGISTRY");
    }

private:
    QByteArray m_previous;
    bool m_had;
};

// The whole road through the registered module to the stand-in and its demo project.
TEST(PlanLoadFromStandIn, TheDemoProjectLoadsAsAPlan)
{
    shelltest::app();
    BuildRegistry registry;
    testsupport::TempAdminAccount admin;
    testsupport::StandinProcess standin(testsupport::StandinProcess::Options{ true });
    testsupport::ScriptedPrompt prompt;
    dravik::PromptScope scope(prompt);
    testsupport::ProgramStateGuard programState;
    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = standin.port();
    s.userId = QString::fromStdString(admin.userId());
    s.password = QString::fromStdString(admin.password());
    s.project = QStringLiteral("Demo");
    int role = 0;
    ASSERT_TRUE(dravik::CServerCall().Login(s.project, s.userId, s.password, role)) << role;
    s.userRole = role;

    dravik::PlanLoader(dravik::openProject()).load();

    EXPECT_TRUE(prompt.messages().empty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(dravik::g_taskList.count(), 10);
    int previous = 0;
    bool anyLinks = false;
    bool anyAssignments = false;
    for (const dravik::CTaskRecord& t : dravik::g_taskList) {
        EXPECT_GT(t.m_nReportNo, dravik::PlanLoader::kLastReservedRecord);
        EXPECT_GT(t.m_nTaskNo, previous);
        previous = t.m_nTaskNo;
        EXPECT_GE(t.m_nLevel, 0);
        anyLinks = anyLinks || t.m_preds.taskNo[0] != 0;
        anyAssignments = anyAssignments || !t.m_assignments.empty();
        if (t.m_bSummary)
            EXPECT_TRUE(t.m_strOwner.isEmpty());
    }
    EXPECT_TRUE(anyLinks);
    EXPECT_TRUE(anyAssignments);
    EXPECT_TRUE(dravik::openProject().deletedReports().isEmpty());
}

} // namespace
