#include <gtest/gtest.h>

#include <chrono>

#include "core/model/assignment_record.h"
#include "core/model/open_project.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_read_aside.h"
#include "serverapi/wire/result_codes.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/silent_server.h"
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

// Signed in to the stand-in's demo project through the registered module.
class PlanLoadFromStandIn : public ::testing::Test {
protected:
    PlanLoadFromStandIn()
    {
        dravik::Session& s = dravik::session();
        s.serverHost = QStringLiteral("127.0.0.1");
        s.serverPort = m_standin.port();
        s.userId = QString::fromStdString(m_admin.userId());
        s.password = QString::fromStdString(m_admin.password());
        s.project = QStringLiteral("Demo");
    }
    void SetUp() override
    {
        dravik::Session& s = dravik::session();
        int role = 0;
        ASSERT_TRUE(dravik::CServerCall().Login(s.project, s.userId, s.password, role)) << role;
        s.userRole = role;
    }

    QApplication& m_app = shelltest::app();
    BuildRegistry m_registry;
    testsupport::TempAdminAccount m_admin;
    testsupport::StandinProcess m_standin{ testsupport::StandinProcess::Options{ true } };
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_scope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

// The whole road through the registered module to the stand-in and its demo project.
TEST_F(PlanLoadFromStandIn, TheDemoProjectLoadsAsAPlan)
{
    dravik::PlanLoader(dravik::openProject()).load();

    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join(QLatin1Char('\n')).toStdString();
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
        if (t.m_bSummary) {
            EXPECT_TRUE(t.m_strOwner.isEmpty());
        }
    }
    EXPECT_TRUE(anyLinks);
    EXPECT_TRUE(anyAssignments);
    EXPECT_TRUE(dravik::openProject().deletedReports().isEmpty());
}

// What a load reads beside the task list is what the ordinary reads give.
TEST_F(PlanLoadFromStandIn, TheLinksAndAssignmentsReadAsideAreThoseOfTheOrdinaryReads)
{
    dravik::PlanReadAside::Result aside = dravik::PlanReadAside(dravik::session()).take();
    QList<dravik::PredecessorRecord> links;
    int count = 0;
    ASSERT_TRUE(dravik::CServerCall().GetPredecessorList(links, count));
    int result = 0;
    const QList<dravik::AssignmentEntry> assignments = dravik::GetResourceAssignments(&result);
    ASSERT_EQ(result, ombrix::kServerOk);
    ASSERT_FALSE(links.isEmpty());
    ASSERT_FALSE(assignments.isEmpty());
    EXPECT_EQ(aside.links, links);
    EXPECT_EQ(aside.assignments, assignments);
    EXPECT_TRUE(m_prompt.messages().empty());
}

// A read aside of a server that never answers ends as soon as the load lets it go, not at the
// module's deadline (a minute), and tells the user nothing.
TEST_F(PlanLoadFromStandIn, AReadAsideEndsAsSoonAsTheLoadLetsItGo)
{
    testsupport::SilentServer silent;
    dravik::session().serverPort = silent.port();
    const auto start = std::chrono::steady_clock::now();
    {
        const dravik::PlanReadAside aside(dravik::session());
        ASSERT_GT(silent.takeRequest(1), 0U) << "the read reached the server";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_TRUE(m_prompt.messages().empty());
}

} // namespace
