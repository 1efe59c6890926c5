// The benchmark plans are seeded as the program schedules a plan: a plan opened fresh from the seed
// has nothing for the program's own schedule to move, so one rename saves one task record.
#include "bench/plan_seed.h"
#include "bench/plan_shape.h"
#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/model/work_calendar.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text/wire_time.h"
#include "plan/general_page_rules.h"
#include "plan/plan_clipboard.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_rows.h"
#include "planstore/plan_save.h"
#include "core/model/schedule_upkeep.h"
#include "plan/task_sheet_exchange.h"
#include "plan/task_sheet_values.h"
#include "planstore/plan_loader.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/plan_invariants.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using benchseed::ShapeKind;
using dravik::CTaskList;
using dravik::CTaskRecord;

// The row picks below derive from this size: kTasks / 2 is row 5000, and the rename test takes row
// 5003.
constexpr int kTasks = 10000;
// The same name goes into the seeded database, the session and the record listing, so all three
// must keep using this constant.
const QString kProject = QStringLiteral("Seeded");

// Holds the values of a task that rescheduling or costing could change. The defaulted comparison
// covers every field, so a field added here is checked without further code.
struct Snapshot {
    QDateTime start, end;
    QString days, cost;
    std::vector<dravik::TaskResourceAssignment> assignments;
    bool operator==(const Snapshot&) const = default;
};

// Copies the tasks in list order. Vector equality compares by position, so a changed order shows
// up as a difference just as a changed date does.
std::vector<Snapshot> snapshot(const CTaskList& tasks)
{
    std::vector<Snapshot> all;
    all.reserve(size_t(tasks.count()));
    for (const CTaskRecord& t : tasks)
        all.push_back({ t.m_tPlannedStart, t.m_tPlannedEnd, t.m_strPlannedDays, t.m_strCost, t.m_assignments });
    return all;
}

class SeededShape : public testing::TestWithParam<ShapeKind> { };

TEST_P(SeededShape, EveryTaskFollowsItsPredecessorsOnWorkingDaysAndTheProgramMovesNothing)
{
    CTaskList tasks;
    benchseed::schedulePlan(benchseed::shapePlan(GetParam(), kTasks), GetParam(), tasks);
    ASSERT_EQ(tasks.count(), kTasks);
    dravik::CWorkCalendar calendar;
    calendar.loadFromText(benchseed::calendarText());
    const dravik::CTaskListHelper helper(tasks);
    // links counts the tasks whose start was really compared. Without it, a plan with no usable
    // predecessors would pass with broken at 0.
    int broken = 0, offDays = 0, links = 0;
    for (const CTaskRecord& t : tasks) {
        ASSERT_TRUE(dravik::WireTime::fits(t.m_tPlannedEnd)) << t.m_nTaskNo;
        // The condition adds 0 or 1, so a task counts once even when both its start and its end
        // fall on non-working days.
        offDays
            += calendar.IsNonWorkingDay(t.m_tPlannedStart.date()) || calendar.IsNonWorkingDay(t.m_tPlannedEnd.date());
        // latest is read only after the helper returned true; summaries and tasks without a
        // predecessor end are left out of the start check.
        QDateTime latest;
        if (t.m_bSummary || !helper.GetLatestPredecessorEnd(t.m_preds, latest))
            continue;
        ++links;
        // The expected start is the day after the latest predecessor end, moved forward to a
        // working day. If Saturday and Sunday are off, an end on Friday gives Saturday and then
        // Monday. addDays keeps the time of day, so the comparison covers that too.
        QDateTime next = latest.addDays(1);
        calendar.SkipNonWorkingDays(next, 1);
        broken += t.m_tPlannedStart != next;
    }
    EXPECT_GT(links, kTasks / 2);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(offDays, 0);

    // What a calendar change and the cost update do to the whole plan leaves it as seeded.
    const std::vector<Snapshot> seeded = snapshot(tasks);
    // The upkeep works on the task list itself, which is why the copy to compare with is taken
    // before this point.
    dravik::CScheduleUpkeep upkeep(tasks, calendar);
    upkeep.recomputeDatesFromCalendar();
    upkeep.rollUpSummaries();
    EXPECT_FALSE(upkeep.unscheduled());
    EXPECT_TRUE(snapshot(tasks) == seeded);
}

// The returned name becomes part of the test's name, so googletest needs it to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothShapes, SeededShape, testing::Values(ShapeKind::Chain, ShapeKind::Outline),
    [](const auto& info) { return std::string(benchseed::shapeName(info.param)); });

// The plan seeded into the stand-in's database before it starts, as the benchmarks seed theirs.
// A fresh session of the administrator on the seeded project, with the default status names.
void logInAsAdministrator(std::uint16_t port, const QString& userId, const QString& password)
{
    // Session and open project are reached through global accessors and outlive a single test, so
    // both are reset before the new values go in.
    dravik::Session::reset();
    dravik::openProject().reset();
    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = port;
    s.project = kProject;
    s.userId = userId;
    s.password = password;
    s.userRole = dravik::Session::kAdministrator;
    dravik::statusTables().fillDefaults();
}

class SeededOnStandin : public standintest::StandinTest, public testing::WithParamInterface<ShapeKind> {
protected:
    // Besides filling in the options this writes the database file. It needs m_dir, so it can run
    // only once the fixture's members are constructed, not from the base constructor.
    testsupport::StandinProcess::Options standinOptions() const override
    {
        testsupport::StandinProcess::Options o;
        o.database = m_dir.file("seeded.sqlite");
        benchseed::writePlan(o.database, { kProject.toStdString(), m_admin.userId(), kTasks, 9, GetParam() });
        return o;
    }

    void logIn() { logInAsAdministrator(m_standin->port(), adminId(), adminPassword()); }

    testsupport::TempDir m_dir;
    testsupport::ScriptedPrompt m_prompt;
    // Declared after m_prompt because it is built from it: the prompt exists before the scope
    // starts and is still there when the scope ends.
    dravik::PromptScope m_scope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

TEST_P(SeededOnStandin, OneRenameInItsSheetThenSaveWritesOneTaskRecord)
{
    logIn();
    dravik::PlanLoader(dravik::openProject()).load();
    CTaskList& tasks = dravik::openProject().taskList();
    ASSERT_EQ(tasks.count(), kTasks);
    const dravik::Session& s = dravik::session();
    // Loads the global calendar, which the sheet exchange and the page rules below both work with.
    ASSERT_TRUE(dravik::g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
    const auto rates = dravik::readResourceRates();
    ASSERT_TRUE(rates.has_value());
    // Listed before the edit, so that differences from the later listing come from what happens in
    // between.
    const std::vector<ombrix::TaskListRecord> before = listReports(kProject);

    // A task in the middle of the plan, not a summary, with successors.
    const int row = kTasks / 2 + 3;
    // Rows and list positions are different numbers, so indexOfRow translates row 5003 first. The
    // assertion stops the test if a changed shape puts a summary there.
    ASSERT_FALSE(tasks.at(tasks.indexOfRow(row)).m_bSummary);
    dravik::CTaskSheetExchange exchange(tasks, dravik::g_workCalendar, dravik::openProject());
    // The edit is made on a separate set of values and reaches the plan only through apply, after
    // the page rules have agreed to leave the page.
    dravik::TaskSheetValues values = exchange.open(row, 2, std::nullopt, false, rates);
    values.name = QStringLiteral("Renamed");
    ASSERT_TRUE(dravik::CGeneralPageRules(values, dravik::g_workCalendar).leave());
    ASSERT_TRUE(exchange.apply(values, rates));
    ASSERT_EQ(dravik::PlanSave(dravik::openProject(), s).run(), dravik::PlanSave::Outcome::Saved);
    // Neither the rename nor the save may show a message; if one does, its text is printed with
    // the failure.
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();

    const std::vector<ombrix::TaskListRecord> after = listReports(kProject);
    // Equal sizes are required because the loop below pairs old and new records by index.
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> rewritten;
    // Records numbered up to kLastReservedRecord are passed over even when they changed; each
    // other changed record is noted as its task number and name.
    for (size_t i = 0; i < after.size(); ++i)
        if (!(after[i] == before[i]) && after[i].recordNumber > dravik::PlanLoader::kLastReservedRecord)
            rewritten.push_back(after[i].taskNumber + " " + after[i].name);
    // Comparing the whole list checks both count and content: it must be exactly "5003 Renamed",
    // so a second rewritten task fails the test.
    EXPECT_EQ(rewritten, std::vector<std::string>{ std::to_string(row) + " Renamed" });
}

INSTANTIATE_TEST_SUITE_P(BothShapes, SeededOnStandin, testing::Values(ShapeKind::Chain, ShapeKind::Outline),
    [](const auto& info) { return std::string(benchseed::shapeName(info.param)); });

// A command on the seeded outline plan, as the plan window runs it.
struct SeededCommand {
    // Serves as the test name suffix as well as the printed parameter, so it must be unique and
    // free of spaces.
    const char* name;
    // Returns nothing because the commands use ASSERT macros, which need a void function. The test
    // body learns of a failure through HasFatalFailure.
    std::function<void(CTaskList& tasks, const dravik::CPlanCommandRunner& run,
        const QList<dravik::ResourceRateRecord>&, testsupport::ScriptedPrompt& prompt)>
        command;
};

// googletest finds this overload by argument type and prints the name; otherwise it would fall
// back to dumping the object's bytes.
void PrintTo(const SeededCommand& c, std::ostream* os)
{
    *os << c.name;
}

// The first task at or after the middle of the plan that is a summary, or that is none.
int middleRow(const CTaskList& tasks, bool summary)
{
    // The search begins at the position of row 5000 and runs to the end of the list. A task that
    // is no summary must also have assignments, so that the command has a cost to work on. The
    // result is a row number, not a position.
    for (qsizetype pos = tasks.indexOfRow(kTasks / 2); pos < tasks.count(); ++pos)
        if (tasks.at(pos).m_bSummary == summary && (summary || !tasks.at(pos).m_assignments.empty()))
            return tasks.at(pos).m_nRow;
    // Reached when no task from the middle onwards matches.
    return 0;
}

// The parameter here is the command, so the shape is fixed to the outline, which has the summaries
// that the delete command looks for.
class SeededCommands : public standintest::StandinTest, public testing::WithParamInterface<SeededCommand> {
protected:
    testsupport::StandinProcess::Options standinOptions() const override
    {
        testsupport::StandinProcess::Options o;
        o.database = m_dir.file("seeded.sqlite");
        benchseed::writePlan(o.database, { kProject.toStdString(), m_admin.userId(), kTasks, 9, ShapeKind::Outline });
        return o;
    }

    testsupport::TempDir m_dir;
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_scope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

// After each command every stored cost is the cost rule's, the summaries add up, each task's cost is its
// assignment lines', and no task whose days met no change is written.
TEST_P(SeededCommands, PriceWhatTheyTouchedByTheRuleAndNothingElse)
{
    logInAsAdministrator(m_standin->port(), adminId(), adminPassword());
    const dravik::Session& s = dravik::session();
    dravik::PlanLoader(dravik::openProject()).load();
    CTaskList& tasks = dravik::openProject().taskList();
    ASSERT_EQ(tasks.count(), kTasks);
    ASSERT_TRUE(dravik::g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
    const std::optional<QList<dravik::ResourceRateRecord>> rates = dravik::readResourceRates();
    ASSERT_TRUE(rates.has_value());
    // Checks the plan before the command runs, so a fault found afterwards can be put down to the
    // command.
    ASSERT_EQ(testsupport::costRuleFaults(tasks, dravik::g_workCalendar, *rates), std::vector<std::string>{})
        << "the seeded plan";
    // Taken before the command and compared after the save, to find records that were rewritten
    // though nothing about them changed.
    const testsupport::StoredPlan before = testsupport::storedPlan();

    // The runner gets the rates through a callback that returns a pointer into the local optional,
    // so rates must outlive run.
    const dravik::CPlanCommandRunner run(tasks, dravik::g_workCalendar, [&rates] { return &*rates; });
    GetParam().command(tasks, run, *rates, m_prompt);
    // A failed ASSERT inside the command leaves only the lambda, so without this check the test
    // would go on to save a half-done plan.
    if (HasFatalFailure())
        return;
    // This looks at the plan in memory; the checks after the save look at what came out of saving
    // it.
    EXPECT_EQ(testsupport::costRuleFaults(tasks, dravik::g_workCalendar, *rates), std::vector<std::string>{});
    ASSERT_EQ(dravik::PlanSave(dravik::openProject(), s).run(), dravik::PlanSave::Outcome::Saved)
        << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::untouchedRewrites(before, testsupport::storedPlan()), std::vector<std::string>{});
    // An answer queued by a command must have been used. For the summary delete this proves that
    // the confirmation was really asked.
    EXPECT_EQ(m_prompt.unusedAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Commands, SeededCommands,
    testing::Values(SeededCommand{ "Cut",
                        [](CTaskList& tasks, const dravik::CPlanCommandRunner& run, const auto&, auto&) {
                            dravik::CPlanClipboard clipboard(dravik::openProject());
                            const int row = middleRow(tasks, false);
                            ASSERT_TRUE(
                                run.run([&] { return clipboard.cut(tasks, dravik::g_workCalendar, row, row); }));
                        } },
        SeededCommand{ "DeleteOfASummaryWithItsSubTree",
            [](CTaskList& tasks, const dravik::CPlanCommandRunner& run, const auto&, auto& prompt) {
                // Queued before the run, since the question comes up while the rows are being
                // deleted.
                prompt.answer(dravik::PromptAnswer::Yes);
                const int row = middleRow(tasks, true);
                ASSERT_TRUE(run.run([&] {
                    return dravik::CPlanRows(tasks, dravik::g_workCalendar, dravik::openProject()).deleteRows(row, row);
                }));
            } },
        SeededCommand{ "TheSheetsDuration",
            [](CTaskList& tasks, const dravik::CPlanCommandRunner& run, const auto& rates, auto&) {
                const int row = middleRow(tasks, false);
                dravik::CTaskSheetExchange exchange(tasks, dravik::g_workCalendar, dravik::openProject());
                // Wraps the plain list again because open and apply are given the rates as an
                // optional.
                const std::optional<QList<dravik::ResourceRateRecord>> readable = rates;
                dravik::TaskSheetValues values = exchange.open(row, 2, std::nullopt, false, readable);
                dravik::CGeneralPageRules rules(values, dravik::g_workCalendar);
                // The duration goes in as text, as if typed, three above the present one: 5
                // becomes "8". The rules change values itself, which is how the new duration
                // reaches apply.
                rules.durationTyped(QString::number(values.duration.toInt() + 3));
                ASSERT_TRUE(rules.leave());
                ASSERT_TRUE(run.run([&] { return exchange.apply(values, readable); }));
            } }),
    [](const testing::TestParamInfo<SeededCommand>& info) { return std::string(info.param.name); });

} // namespace
