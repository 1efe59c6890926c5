// Options > Import from Xl: the plan window's own closing comes first; Cancel there ends it.
#include <gtest/gtest.h>

#include "core/model/open_project.h"
#include "core/session.h"
#include "exchange/exchange_rights.h"
#include "exchange/import_command.h"
#include "shell/document_template.h"

#include "exchange_fixture.h"
#include "tests/support/program_state_guard.h"

#include <QMdiArea>

namespace dravik {
namespace {

// The trace of the hooks and the save question, in call order; shared by the tests, so the fixture
// clears it.
QStringList g_calls;
// True plays the user pressing Cancel in the save question.
bool g_keepOpen = false;

// A plan document that asks its save question by leaving a trace.
class AskingDocument : public CDocument {
public:
    // The trace is left before answering, so a refused close shows up as well.
    bool saveModified() override
    {
        g_calls.append(QStringLiteral("save?"));
        return !g_keepOpen;
    }
};

// Replaces each step of the command with a hook that leaves a trace, except the closing, which
// runs the real closeFirstWindow on a real plan window.
class ImportCommand : public ::testing::Test {
protected:
    ImportCommand()
    {
        g_calls.clear();
        m_hooks.chooseWorkbook = [] {
            g_calls.append(QStringLiteral("choose"));
            return QStringLiteral("/tmp/plan.xlsx");
        };
        m_hooks.runDialog = [](const QString& path) { g_calls.append(QStringLiteral("dialog ") + path); };
        m_hooks.openPlan = [] { g_calls.append(QStringLiteral("open plan")); };
        m_hooks.closePlanWindow = [this] { return CImportCommand::closeFirstWindow(plan.get()); };
        // Opens a plan window, so that there is one for the command to close.
        plan->openDocument(&m_area, 1);
    }

    // First of the members, since the MDI area below is a widget and needs the application to
    // exist.
    QApplication& m_app = exchangetest::app();
    QMdiArea m_area;
    std::unique_ptr<CDocTemplate> plan = CDocTemplate::create<AskingDocument, CChildFrame, CView>(129);
    CImportCommand::Hooks m_hooks;
};

TEST_F(ImportCommand, ThePlanWindowClosesBeforeAWorkbookIsAskedFor)
{
    g_keepOpen = false;
    CImportCommand::run(m_hooks);
    EXPECT_EQ(g_calls, QStringList({ "save?", "choose", "dialog /tmp/plan.xlsx", "open plan" }));
    EXPECT_EQ(plan->findView(), nullptr);
}

TEST_F(ImportCommand, CancelInThePlansSaveQuestionEndsTheCommand)
{
    g_keepOpen = true;
    CImportCommand::run(m_hooks);
    EXPECT_EQ(g_calls, QStringList{ "save?" });
    // The refused close must leave the window itself standing, not just stop the later steps.
    EXPECT_NE(plan->findView(), nullptr);
}

TEST_F(ImportCommand, WithoutAPlanWindowOrAWorkbook)
{
    // No template means nothing to close, which counts as success: the command goes on to choose a
    // workbook.
    m_hooks.closePlanWindow = [] { return CImportCommand::closeFirstWindow(nullptr); };
    CImportCommand::run(m_hooks);
    EXPECT_EQ(g_calls, QStringList({ "choose", "dialog /tmp/plan.xlsx", "open plan" }));
    g_calls.clear();
    g_keepOpen = false;
    // An empty path stands for a cancelled file choice. This hook leaves no trace, so "save?" is
    // the only entry, and neither the dialog nor the plan opening follows.
    m_hooks.chooseWorkbook = [] { return QString(); };
    m_hooks.closePlanWindow = [this] { return CImportCommand::closeFirstWindow(plan.get()); };
    CImportCommand::run(m_hooks);
    EXPECT_EQ(g_calls, QStringList{ "save?" });
}

TEST(ExchangeRights, LeadersImportOnlyWithTheRightToModifyThePlan)
{
    testsupport::ProgramStateGuard programState;
    struct Case {
        const char* project;
        int role;
        bool planRight;
        bool exportPlan, importPlan;
    };
    // The two leader rows differ only in the plan right, which decides the import but not the
    // export. Role 1 gets neither even with that right, and without a project an administrator may
    // export but not import.
    const Case cases[] = {
        { "P1", Session::kAdministrator, false, true, true },
        { "P1", Session::kProjectManager, false, true, true },
        { "P1", Session::kProjectLeader, true, true, true },
        { "P1", Session::kProjectLeader, false, true, false },
        { "P1", 1, true, false, false },
        { "", Session::kAdministrator, true, true, false },
    };
    for (const Case& c : cases) {
        // Each case sets project, role and right anew, so none depends on the one before.
        session().project = QLatin1String(c.project);
        session().userRole = c.role;
        openProject().setUserRight(0, c.planRight);
        EXPECT_EQ(ExchangeRights::mayExportPlan(dravik::session()), c.exportPlan) << c.role << c.project;
        EXPECT_EQ(ExchangeRights::mayImportPlan(dravik::session(), dravik::openProject()), c.importPlan)
            << c.role << c.project;
    }
}

} // namespace
} // namespace dravik
