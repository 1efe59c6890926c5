// The import's calls against a pretend server: which calls go out, in which order, and what the
// project holds afterwards, when everything works and when a call fails.
#include <gtest/gtest.h>

#include "core/session.h"
#include "core/model/status_tables.h"
#include "exchange/import_mapping.h"
#include "exchange/plan_import.h"
#include "tests/plan/fake_plan_server.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

namespace dravik {
namespace {

using workbook::Cell;

// Runs the plan import on a sheet of two tasks against a pretend server, then compares the
// server's call log, tasks and links, and the prompts shown, with what is expected. The
// constructor fills the status tables and the session, puts two tasks and one link on the server,
// builds the sheet and maps its headings. A test then changes what it needs, calls Run once and
// looks at m_server and m_prompt. The tests of a failing call set m_server.fail before Run, naming
// the one member that is to give -1.
class PlanImport : public ::testing::Test {
protected:
    PlanImport()
    {
        statusTables().fillDefaults();
        session().project = QStringLiteral("P1");
        session().userRole = Session::kAdministrator;
        // The project holds tasks 1 and 7, the second linked to the first.
        for (const auto& [reportNo, number] : { std::pair{ 100011, "1" }, { 100012, "7" } }) {
            TaskListRecord r;
            r.reportNo = reportNo;
            r.taskNumber = QLatin1String(number);
            r.name = QStringLiteral("old");
            m_server.put(r);
        }
        PredecessorRecord old;
        old.reportNo = 100012;
        old.predecessors[0] = 100011;
        m_server.links.append(old);

        // The 1 in Dig's Predecessors means the sheet's first task, Survey, and not the project's
        // task 1, although that exists too.
        const QList<QList<Cell>> rows{
            { Cell::ofText("Task_Name"), Cell::ofText("Predecessors"), Cell::ofText("Start_Date") },
            { Cell::ofText("Survey"), Cell(), Cell() },
            { Cell::ofText("Dig"), Cell::ofText("1"), Cell() },
        };
        // Sheet cells count from 1, so the headings land in row 1 and Dig's empty start date in
        // row 3, column 3.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                m_sheet.setCell(r + 1, c + 1, rows[r][c]);
        // The headings are read out of the sheet, so its cells have to be filled before this.
        m_mapping.setHeadings(CImportMapping::headings(m_sheet));
        m_mapping.AutoMap();
    }
    ~PlanImport() override { statusTables().clear(); }

    CPlanImport::Next Run() { return CPlanImport::run(m_sheet, m_mapping.pairs(), 999); }

    plantest::FakePlanServer m_server;
    workbook::Sheet m_sheet;
    CImportMapping m_mapping;
    testsupport::ScriptedPrompt m_prompt;
    // Declared after m_prompt because it is built on it; members go in reverse order, so the scope
    // ends while the prompt still exists.
    PromptScope m_scope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(PlanImport, NewTasksFollowTheHighestNumberAndTheOldLinksStay)
{
    EXPECT_EQ(Run(), CPlanImport::Next::Close);
    EXPECT_EQ(m_server.calls,
        std::vector<std::string>({ "ListReports", "ImportXL", "GetPredecessorList", "SetPredecessorList" }));
    EXPECT_TRUE(m_prompt.texts().isEmpty());
    const std::vector<TaskListRecord> tasks = m_server.tasks();
    ASSERT_EQ(tasks.size(), 4u);
    // Numbering goes on from the highest number, 7, not from the count of tasks (which would give
    // 3), and the gap from 2 to 6 stays unused.
    EXPECT_EQ(tasks[2].taskNumber, "8");
    EXPECT_EQ(tasks[3].taskNumber, "9");
    ASSERT_EQ(m_server.links.size(), 2);
    EXPECT_EQ(m_server.links[0].reportNo, 100012);
    EXPECT_EQ(m_server.links[0].predecessors[0], 100011);
    // Dig's predecessor 1 has become Survey's report number; had it been read as the project's
    // task 1, this would be 100011.
    EXPECT_EQ(m_server.links[1].reportNo, tasks[3].reportNo);
    EXPECT_EQ(m_server.links[1].predecessors[0], tasks[2].reportNo);
}

TEST_F(PlanImport, WhenTheOldLinksCantBeReadNoLinksAreSent)
{
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "GetPredecessorList" ? std::optional<int>(-1) : std::nullopt;
    };
    EXPECT_EQ(Run(), CPlanImport::Next::Close);
    EXPECT_TRUE(m_server.callsOf("SetPredecessorList").empty());
    // The import has already gone through when the links are asked for, so its tasks stay: 2 old
    // and 2 new. Only the new link is lost, and the old one is untouched.
    EXPECT_EQ(m_server.tasks().size(), 4u);
    ASSERT_EQ(m_server.links.size(), 1);
    EXPECT_EQ(m_prompt.texts().last(), CPlanImport::kLinksUnreadable);
}

TEST_F(PlanImport, WhenTheTasksCantBeReadNothingIsImported)
{
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "ListReports" ? std::optional<int>(-1) : std::nullopt;
    };
    EXPECT_EQ(Run(), CPlanImport::Next::Close);
    EXPECT_EQ(m_server.calls, std::vector<std::string>{ "ListReports" });
    EXPECT_EQ(m_prompt.texts().last(), CPlanImport::kTasksUnreadable);
}

TEST_F(PlanImport, AFailedImportSendsNoLinks)
{
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "ImportXL" ? std::optional<int>(-1) : std::nullopt;
    };
    EXPECT_EQ(Run(), CPlanImport::Next::Close);
    EXPECT_EQ(m_server.calls, std::vector<std::string>({ "ListReports", "ImportXL" }));
    EXPECT_EQ(m_server.tasks().size(), 2u);
}

TEST_F(PlanImport, AnUnreadableDateAsksNothingOfTheServer)
{
    // Puts text into Dig's Start_Date, the cell the prompt has to name as C3. The date is judged
    // before the first call, and the result is StayOpen, where a failed call gives Close.
    m_sheet.setCell(3, 3, Cell::ofText("when it rains"));
    EXPECT_EQ(Run(), CPlanImport::Next::StayOpen);
    EXPECT_TRUE(m_server.calls.empty());
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts()[0].contains(QLatin1String("C3")));
}

} // namespace
} // namespace dravik
