// Every command that changes a task's days, resources, existence or level, on the stand-in's demo
// project laid out so that its build phase runs across the year's turn: after each, every task's cost
// is what the cost update gives the plan (each person's day shared among the tasks he works on that
// day), every summary adds up its children, each task's cost is its assignment lines', the server's
// records, read back, say the same, and no task whose days met no change was written.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_store.h"
#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/holiday_calendar_text.h"
#include "core/text/resource_text.h"
#include "plan/general_page_rules.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_date_edit.h"
#include "plan/plan_clipboard.h"
#include "plan/plan_outline.h"
#include "plan/plan_rows.h"
#include "plan/proj_mgmt_view.h"
#include "plan/task_sheet_exchange.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "planstore/version_cost_agreement.h"
#include "shell/window_context.h"
#include "tests/plan/plan_widget_fixture.h"
#include "tests/planstore/session_process.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/plan_invariants.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CTaskList;
using dravik::CTaskRecord;
using dravik::g_taskList;
using dravik::g_workCalendar;
using dravik::openProject;
using dravik::PlanSave;
using dravik::session;

// The demo's tasks by number (its rows).
constexpr int kDataLayer = 20; // dave, after the design review
constexpr int kBuildScripts = 28; // erin, beside the test plan
constexpr int kTestPreparation = 31; // the summary of the test plan and the test data
constexpr int kTestPlan = 32; // erin, 24 to 28 December
constexpr int kServices = 21; // bob, after the data layer
constexpr int kReports = 22; // dave, after the data layer
constexpr int kTestData = 33; // dave, beside the data layer

QDate day(int year, int month, int d)
{
    return QDate(year, month, d);
}

// Every task whose cost is not what the cost update gives the plan, and every summary whose cost is not
// its children's sum, one line each.
std::vector<std::string> costFaults(const QList<dravik::ResourceRateRecord>& rates)
{
    return testsupport::costRuleFaults(g_taskList, g_workCalendar, rates);
}

// The demo project laid out as on 16 December 2026: the data layer starts on 24 December, the day
// after the people's raise, and the reports follow it into January.
class PricingPaths : public standintest::DemoProjectTest {
public:
    using StandinTest::addUser;
    using StandinTest::adminId;
    using StandinTest::adminPassword;

    void SetUp() override
    {
        plantest::app();
        DemoProjectTest::SetUp();
        logInToDemo(dravik::Session::kAdministrator);
        load();
        ASSERT_EQ(g_taskList.count(), 40);
        const dravik::Session& s = session();
        ASSERT_TRUE(g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
        const std::optional<QList<dravik::ResourceRateRecord>> read = dravik::readResourceRates();
        ASSERT_TRUE(read.has_value());
        rates = *read;
        ASSERT_EQ(task(kDataLayer).m_tPlannedStart.date(), day(2026, 12, 24));
        ASSERT_EQ(costFaults(rates), std::vector<std::string>{}) << "the demo plan as stored";
    }
    void TearDown() override { dravik::statusTables().clear(); }

    testsupport::StandinProcess::Options standinOptions() const override
    {
        testsupport::StandinProcess::Options o = DemoProjectTest::standinOptions();
        o.demoDay = "2026-12-16";
        return o;
    }

    void load()
    {
        g_taskList.Clear();
        dravik::PlanLoader(openProject()).load();
        ASSERT_FALSE(g_taskList.isEmpty()) << m_prompt.texts().join('|').toStdString();
    }
    PlanSave::Outcome save() { return PlanSave(openProject(), session()).run(); }
    static const CTaskRecord& task(int no) { return g_taskList.at(g_taskList.indexOfTaskNo(no)); }

    // The task's sheet opened, changed and confirmed, as the plan window runs it.
    void confirmSheet(int no, const std::function<void(dravik::TaskSheetValues&)>& change)
    {
        dravik::CTaskSheetExchange exchange(g_taskList, g_workCalendar, openProject());
        const std::optional<QList<dravik::ResourceRateRecord>> readable = rates;
        dravik::TaskSheetValues values = exchange.open(no, 2, std::nullopt, false, readable);
        change(values);
        ASSERT_TRUE(m_run.run([&] { return exchange.apply(values, readable); }));
    }
    void typeDuration(int no, const char* days)
    {
        confirmSheet(no, [&](dravik::TaskSheetValues& v) {
            dravik::CGeneralPageRules rules(v, g_workCalendar);
            rules.durationTyped(QString::fromLatin1(days));
            ASSERT_TRUE(rules.leave());
        });
    }
    void editDate(int no, dravik::CScheduleUpkeep::DateColumn column, const QDate& date)
    {
        ASSERT_TRUE(m_run.run([&] {
            return dravik::CPlanDateEdit::commit(g_taskList, g_workCalendar, openProject(), no, column, date, rates);
        }));
    }
    dravik::CPlanOutline outline() { return dravik::CPlanOutline(g_taskList, g_workCalendar, rates, openProject()); }
    // The rows cut as the plan window cuts them, priced at the command's end with the project's rates.
    void cut(int row)
    {
        ASSERT_TRUE(m_runRated.run([&] { return m_clipboard.cut(g_taskList, g_workCalendar, row, row); }));
    }
    dravik::CPlanRows rows() { return dravik::CPlanRows(g_taskList, g_workCalendar, openProject()); }

    // Another login of the program on the same project: its user, and the plan it holds.
    struct Login {
        QString userId, password;
        int role = 0;
        std::vector<CTaskRecord> plan;
    };
    void enter(const Login& login)
    {
        session().userId = login.userId;
        session().password = login.password;
        session().userRole = login.role;
        g_taskList.Clear();
        for (const CTaskRecord& t : login.plan)
            g_taskList.append(t);
    }
    static void leave(Login& login) { login.plan.assign(g_taskList.begin(), g_taskList.end()); }
    // The administrator, in front, and zoe, a project manager added for a second session.
    std::pair<Login, Login> administratorAndZoe()
    {
        addUser(
            QStringLiteral("Demo"), QStringLiteral("zoe"), dravik::Session::kProjectManager, QStringLiteral("zoe-pw"));
        return { Login{ adminId(), adminPassword(), dravik::Session::kAdministrator, {} },
            Login{ QStringLiteral("zoe"), QStringLiteral("zoe-pw"), dravik::Session::kProjectManager, {} } };
    }
    // zoe loads the plan; the administrator then makes edit and saves; zoe's session, holding the plan
    // she loaded before that save, is in front again.
    void afterAnEarlierSaveOfTheAdministrators(const std::function<void()>& edit)
    {
        auto [admin, zoe] = administratorAndZoe();
        leave(admin);
        enter(zoe);
        load();
        leave(zoe);
        enter(admin);
        edit();
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        enter(zoe);
    }
    // zoe renames the test data while the administrator cuts it, and the administrator's save asks;
    // the check that follows saves as the administrator again and reads the server.
    void cutWhileAnotherSessionRenames(dravik::PromptAnswer answer)
    {
        auto [admin, zoe] = administratorAndZoe();
        leave(admin);
        enter(zoe);
        load();
        confirmSheet(kTestData, [](dravik::TaskSheetValues& v) { v.name = QStringLiteral("Test data set"); });
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        enter(admin);
        cut(kTestData);
        EXPECT_EQ(task(kDataLayer).m_strCost, QStringLiteral("1575.000"));
        m_prompt.answer(answer);
        ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
        if (answer == dravik::PromptAnswer::No) {
            EXPECT_EQ(task(kDataLayer).m_strCost, QStringLiteral("1260.000"));
        }
        load();
    }

    QList<dravik::ResourceRateRecord> rates;
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
    const dravik::CPlanCommandRunner m_run{ g_taskList, g_workCalendar };
    // The plan window's runner, which prices what a command touched with the project's rates.
    const dravik::CPlanCommandRunner m_runRated{ g_taskList, g_workCalendar, [this] { return &rates; } };
    dravik::CPlanClipboard m_clipboard{ openProject() };
};

struct PathCase {
    const char* name;
    std::function<void(PricingPaths&)> command;
    // Days the command made working or not, which touch every task on them.
    QList<QDate> daysTurned = {};
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class PricingPath : public PricingPaths, public testing::WithParamInterface<PathCase> { };

TEST_P(PricingPath, EveryStoredCostIsTheCostRulesAndEverySummaryAddsUpItsChildren)
{
    const testsupport::StoredPlan before = testsupport::storedPlan();
    ASSERT_FALSE(before.records.isEmpty());
    GetParam().command(*this);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(costFaults(rates), std::vector<std::string>{}) << "the plan after the command";
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    load();
    EXPECT_EQ(costFaults(rates), std::vector<std::string>{}) << "the server's records";
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::untouchedRewrites(before, testsupport::storedPlan(), GetParam().daysTurned),
        std::vector<std::string>{});
    EXPECT_EQ(m_prompt.unusedAnswers(), 0u);
}

using Column = dravik::CScheduleUpkeep::DateColumn;

INSTANTIATE_TEST_SUITE_P(Commands, PricingPath,
    testing::Values(PathCase{ "TheSheetsDuration",
                        [](PricingPaths& t) {
                            // Seven days from Christmas Eve: dave's days on 29 and 30 December are shared with the
                            // test data, the rest are his alone; the reports follow into January on their own.
                            t.typeDuration(kDataLayer, "7");
                            const CTaskRecord& dataLayer = PricingPaths::task(kDataLayer);
                            EXPECT_EQ(dataLayer.m_tPlannedEnd.date(), day(2027, 1, 5));
                            EXPECT_EQ(dataLayer.m_strCost, QStringLiteral("1890.000"));
                            const CTaskRecord& reports = PricingPaths::task(kReports);
                            EXPECT_EQ(reports.m_tPlannedStart.date(), day(2027, 1, 6));
                            EXPECT_EQ(reports.m_tPlannedEnd.date(), day(2027, 1, 11));
                            EXPECT_EQ(reports.m_strCost, QStringLiteral("1260.000"));
                        } },
        PathCase{ "ARename",
            [](PricingPaths& t) {
                t.confirmSheet(kTestPlan, [](dravik::TaskSheetValues& v) { v.name = QStringLiteral("Test plan v2"); });
            } },
        PathCase{ "Cut",
            [](PricingPaths& t) {
                // erin's days of the test plan go back to the build scripts, hers alone now.
                t.cut(kTestPlan);
                EXPECT_EQ(PricingPaths::task(kBuildScripts).m_strCost, QStringLiteral("560.000"));
            } },
        PathCase{ "CutThenPaste",
            [](PricingPaths& t) {
                t.cut(kTestPlan);
                ASSERT_TRUE(t.m_runRated.run([&] { return t.m_clipboard.paste(g_taskList, 24, 24); }));
            } },
        PathCase{ "DeleteOfASummaryWithItsSubTree",
            [](PricingPaths& t) {
                t.m_prompt.answer(dravik::PromptAnswer::Yes);
                ASSERT_TRUE(t.m_runRated.run([&] { return t.rows().deleteRows(kTestPreparation, kTestPreparation); }));
                EXPECT_EQ(PricingPaths::task(kDataLayer).m_strCost, QStringLiteral("1575.000"));
                EXPECT_EQ(PricingPaths::task(kBuildScripts).m_strCost, QStringLiteral("560.000"));
            } },
        PathCase{ "DeleteOfATaskWithoutResources",
            [](PricingPaths& t) {
                // The task's people taken off on its sheet first, then the row deleted.
                t.confirmSheet(kTestPlan, [](dravik::TaskSheetValues& v) {
                    v.changedResources = QStringList{ QStringLiteral("erin") };
                    v.assignments.clear();
                    v.owner.clear();
                    v.cost = QStringLiteral("0.000");
                });
                EXPECT_EQ(PricingPaths::task(kTestPlan).m_strCost, QStringLiteral("0.000"));
                ASSERT_TRUE(t.m_runRated.run([&] { return t.rows().deleteRows(kTestPlan, kTestPlan); }));
            } },
        PathCase{ "InsertThenATaskOnTheNewRow",
            [](PricingPaths& t) {
                ASSERT_TRUE(t.m_runRated.run([&] { return t.rows().insertRow(kTestPlan); }));
                t.confirmSheet(kTestPlan, [](dravik::TaskSheetValues& v) {
                    v.name = QStringLiteral("Review the test plan");
                    v.duration = QStringLiteral("2");
                    v.start = day(2026, 12, 24);
                    v.end = day(2026, 12, 28);
                    v.startChanged = v.endChanged = true;
                    v.owner = QStringLiteral("erin");
                    v.assignments = { { QStringLiteral("erin"), 1, 0.0, true } };
                    v.changedResources = QStringList{ QStringLiteral("erin") };
                });
                EXPECT_FALSE(PricingPaths::task(kTestPlan).m_assignments.empty());
            } },
        PathCase{ "OutdentOfASummarysOnlyFirstChild",
            [](PricingPaths& t) {
                // The test plan leaves the test preparation, which is left a plain task without resources,
                // and becomes the summary of the test data.
                t.m_prompt.answer(dravik::PromptAnswer::Yes);
                ASSERT_TRUE(t.m_run.run([&] { return t.outline().outdent(kTestPlan, kTestPlan); }));
                ASSERT_FALSE(PricingPaths::task(kTestPreparation).m_bSummary);
                EXPECT_EQ(PricingPaths::task(kTestPreparation).m_strCost, QStringLiteral("0.000"));
            } },
        PathCase{ "AnotherSessionsCutTakenInTheMerge",
            [](PricingPaths& t) {
                t.afterAnEarlierSaveOfTheAdministrators([&] { t.cut(kTestPlan); });
                t.typeDuration(kTestData, "3");
            } },
        PathCase{ "AMergeAnswerBringsBackATaskThisSessionCut",
            [](PricingPaths& t) { t.cutWhileAnotherSessionRenames(dravik::PromptAnswer::No); } },
        PathCase{ "AMergeAnswerKeepsATaskThisSessionCutOut",
            [](PricingPaths& t) { t.cutWhileAnotherSessionRenames(dravik::PromptAnswer::Yes); } },
        PathCase{ "TheSheetsDurationOfNineDays", [](PricingPaths& t) { t.typeDuration(kDataLayer, "9"); } },
        PathCase{ "TheSheetsDurationShorter", [](PricingPaths& t) { t.typeDuration(kDataLayer, "3"); } },
        PathCase{ "ALinkOnTheSheet",
            [](PricingPaths& t) {
                // The test data after the reports: dave leaves the days he shared in December.
                t.confirmSheet(kTestData, [](dravik::TaskSheetValues& v) {
                    v.preds.taskNo[1] = kReports;
                    v.preds.setName(1, PricingPaths::task(kReports).m_strName);
                });
                EXPECT_GT(PricingPaths::task(kTestData).m_tPlannedStart.date(), day(2027, 1, 1));
            } },
        PathCase{ "TheGridsEnd", [](PricingPaths& t) { t.editDate(kDataLayer, Column::End, day(2027, 1, 7)); } },
        PathCase{ "TheGridsStart", [](PricingPaths& t) { t.editDate(kTestData, Column::Start, day(2026, 12, 31)); } },
        PathCase{ "Indent",
            [](PricingPaths& t) {
                // The services under the data layer, which becomes their summary and gives up dave.
                t.m_prompt.answer(dravik::PromptAnswer::Yes);
                ASSERT_TRUE(t.m_run.run([&] { return t.outline().indent(kServices, kServices); }));
                ASSERT_TRUE(PricingPaths::task(kDataLayer).m_bSummary);
            } },
        PathCase{ "Outdent",
            [](PricingPaths& t) {
                // The services over the reports, which they become the summary of: bob is given up.
                t.m_prompt.answer(dravik::PromptAnswer::Yes);
                ASSERT_TRUE(t.m_run.run([&] { return t.outline().outdent(kServices, kServices); }));
                ASSERT_TRUE(PricingPaths::task(kServices).m_bSummary);
            } },
        PathCase{ "TheCalendar",
            [](PricingPaths& t) {
                // A day off on 30 December stored, and the plan dated by it, as the calendar editor's
                // Ok has it.
                const QDate before = PricingPaths::task(kReports).m_tPlannedStart.date();
                QString read;
                const auto loaded = dravik::CalendarStore::load(read, session());
                dravik::HolidayLists lists = dravik::HolidayCalendarText::read(read).lists;
                lists.dated.append(dravik::DateHoliday{ 30, 12, 2026, QStringLiteral("day off") });
                ASSERT_EQ(dravik::CalendarStore::save(
                              read, dravik::HolidayCalendarText::write(lists), loaded, openProject(), session()),
                    dravik::CalendarStore::SaveOutcome::Saved);
                ASSERT_TRUE(g_workCalendar.IsNonWorkingDay(day(2026, 12, 30)));
                dravik::WindowContext context(openProject());
                dravik::CProjMgmtView view(context);
                view.recomputeDates();
                EXPECT_GT(PricingPaths::task(kReports).m_tPlannedStart.date(), before);
                (void)t;
            },
            { day(2026, 12, 30) } },
        PathCase{ "AnotherSessionsSave",
            [](PricingPaths& t) {
                // zoe loaded the plan before the administrator made the data layer longer and saved;
                // her own save takes that in beside the test data she made longer meanwhile.
                t.afterAnEarlierSaveOfTheAdministrators([&] { t.typeDuration(kDataLayer, "7"); });
                t.typeDuration(kTestData, "5");
                // The check that follows saves again, as zoe, and reads the server.
            } },
        PathCase{ "AnOpenedVersion",
            [](PricingPaths& t) {
                int result = 0;
                ASSERT_TRUE(
                    dravik::CServerCall().CreateVersion(QStringLiteral("before"), QStringLiteral("Before"), result));
                ASSERT_TRUE(dravik::CServerCall().SaveVersion(QStringLiteral("before"), result));
                t.typeDuration(kDataLayer, "7");
                ASSERT_EQ(t.save(), PlanSave::Outcome::Saved);
                ASSERT_TRUE(dravik::CServerCall().RetrieveVersion(QStringLiteral("before"), result));
                // The plan window's reading of the opened version.
                openProject().deletedReports().clear();
                t.load();
                t.m_run.run([&] { return !dravik::VersionCostAgreement::mend(g_taskList).empty(); });
                EXPECT_EQ(PricingPaths::task(kDataLayer).m_tPlannedEnd.date(), day(2026, 12, 31));
            } }),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// alice's rate raised from 400 to 500 a day, which prices nothing, and the handover given two days: it
// is priced on them at the new rate, and her other tasks, months away, keep what they cost.
TEST_F(PricingPaths, AnEditPricesOnlyTheTasksMeetingTheDaysItTouched)
{
    constexpr int kHandover = 40;
    const testsupport::StoredPlan before = testsupport::storedPlan();
    for (dravik::ResourceRateRecord& r : rates)
        if (r.id == QLatin1String("alice"))
            r.cost = QStringLiteral("500");
    std::vector<std::pair<int, QString>> others;
    for (const CTaskRecord& t : g_taskList)
        if (t.m_nTaskNo != kHandover && t.m_strOwner == QLatin1String("alice"))
            others.emplace_back(t.m_nTaskNo, t.m_strCost);
    ASSERT_GE(others.size(), 4u);
    typeDuration(kHandover, "2");
    EXPECT_EQ(task(kHandover).m_strCost, QStringLiteral("1000.000"));
    for (const auto& [no, cost] : others)
        EXPECT_EQ(task(no).m_strCost, cost) << "task " << no;
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(testsupport::untouchedRewrites(before, testsupport::storedPlan()), std::vector<std::string>{});
}

// The session driver of the tests that run two programs at once gives a duration as the task sheet
// does: after alice's rate was raised to 500 on the server, the handover given two days through the
// driver and saved leaves on the server what the task sheet's own edit makes of the plan, and nothing
// else is written: alice's other tasks, months away, keep what they cost.
TEST_F(PricingPaths, TheSessionDriversDurationWritesWhatTheTaskSheetsEditMakes)
{
    constexpr int kHandover = 40;
    const std::optional<dravik::ReservedTexts> texts = dravik::ReservedRecordIo::read(dravik::kResourceRecord);
    ASSERT_TRUE(texts.has_value());
    QList<dravik::CResourceRecord> resources = dravik::ParseResourceText(texts->rep);
    for (dravik::CResourceRecord& r : resources)
        if (r.id == QLatin1String("alice"))
            r.cost = QStringLiteral("500");
    ASSERT_EQ(dravik::ReservedRecordIo::write(dravik::kResourceRecord, dravik::formatResourceText(resources),
                  texts->res, texts->ver, dravik::ReservedRecordIo::kRep),
        dravik::kServerOk);
    const std::optional<QList<dravik::ResourceRateRecord>> raised = dravik::readResourceRates();
    ASSERT_TRUE(raised.has_value());
    rates = *raised;
    const testsupport::StoredPlan before = testsupport::storedPlan();

    // What the task sheet makes of the plan, in this program; not saved.
    typeDuration(kHandover, "2");
    ASSERT_EQ(task(kHandover).m_strCost, QStringLiteral("1000.000"));
    std::vector<std::string> bySheet;
    for (const CTaskRecord& t : g_taskList)
        bySheet.push_back(std::to_string(t.m_nTaskNo) + " " + t.m_strCost.toStdString() + " "
            + t.m_tPlannedStart.date().toString(Qt::ISODate).toStdString() + " "
            + t.m_tPlannedEnd.date().toString(Qt::ISODate).toStdString());
    load();

    plansessiontest::SessionProcess driver(m_standin->port(), adminId(), adminPassword());
    ASSERT_TRUE(driver.ready()) << driver.greeting().toStdString();
    ASSERT_TRUE(driver.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
    ASSERT_EQ(driver.command(QStringLiteral("days %1 2").arg(kHandover)), "ok");
    ASSERT_EQ(driver.command(QStringLiteral("save")), "saved Saved|");

    load();
    std::vector<std::string> stored;
    for (const CTaskRecord& t : g_taskList)
        stored.push_back(std::to_string(t.m_nTaskNo) + " " + t.m_strCost.toStdString() + " "
            + t.m_tPlannedStart.date().toString(Qt::ISODate).toStdString() + " "
            + t.m_tPlannedEnd.date().toString(Qt::ISODate).toStdString());
    EXPECT_EQ(stored, bySheet);
    EXPECT_EQ(task(3).m_strCost, QStringLiteral("1200.000"));
    EXPECT_EQ(task(5).m_strCost, QStringLiteral("400.000"));
    EXPECT_EQ(testsupport::untouchedRewrites(before, testsupport::storedPlan()), std::vector<std::string>{});
}

// A version saved before 28 December became a day off, opened afterwards: it shows the costs it was
// saved with (its days were priced on the calendar of its day), its assignment lines agree with them
// once saved, and nothing is priced again until the user changes something.
TEST_F(PricingPaths, AnOpenedVersionKeepsTheCostsItWasSavedWith)
{
    int result = 0;
    ASSERT_TRUE(dravik::CServerCall().CreateVersion(QStringLiteral("before"), QStringLiteral("Before"), result));
    ASSERT_TRUE(dravik::CServerCall().SaveVersion(QStringLiteral("before"), result));
    const testsupport::StoredPlan version = testsupport::storedPlan();
    QString read;
    const auto loaded = dravik::CalendarStore::load(read, session());
    dravik::HolidayLists lists = dravik::HolidayCalendarText::read(read).lists;
    lists.dated.append(dravik::DateHoliday{ 28, 12, 2026, QStringLiteral("day off") });
    ASSERT_EQ(
        dravik::CalendarStore::save(read, dravik::HolidayCalendarText::write(lists), loaded, openProject(), session()),
        dravik::CalendarStore::SaveOutcome::Saved);
    {
        dravik::WindowContext context(openProject());
        dravik::CProjMgmtView view(context);
        view.recomputeDates();
    }
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);

    ASSERT_TRUE(dravik::CServerCall().RetrieveVersion(QStringLiteral("before"), result));
    openProject().deletedReports().clear();
    load();
    m_run.run([&] { return !dravik::VersionCostAgreement::mend(g_taskList).empty(); });
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    load();
    const testsupport::StoredPlan opened = testsupport::storedPlan();
    for (const dravik::TaskListRecord& r : version.records) {
        const auto now = std::find_if(opened.records.begin(), opened.records.end(),
            [&r](const dravik::TaskListRecord& o) { return o.reportNo == r.reportNo; });
        ASSERT_NE(now, opened.records.end());
        EXPECT_EQ(now->cost.toStdString(), r.cost.toStdString())
            << "report " << r.reportNo << " " << r.name.toStdString();
    }
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
}

} // namespace
