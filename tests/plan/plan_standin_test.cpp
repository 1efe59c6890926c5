// The plan against the stand-in's demo project, through the registered module: the plan loaded as
// the main frame loads it fills the grid, and a save reaches the server and loads back the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <tuple>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/text/holiday_calendar_text.h"
#include "core/model/resource_cost.h"
#include "core/model/work_calendar.h"
#include "core/text/date_helpers.h"
#include "core/prompt.h"
#include "core/server/server_wait_notice.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "plan/plan_clipboard.h"
#include "plan/plan_command_runner.h"
#include "planstore/plan_save.h"
#include "plan/plan_date_edit.h"
#include "plan/plan_grid_model.h"
#include "plan/plan_outline.h"
#include "plan/plan_rows.h"
#include "core/model/schedule_upkeep.h"
#include "plan/proj_mgmt_view.h"
#include "plan/task_sheet_exchange.h"
#include "planstore/plan_save_progress.h"
#include "platform/registry/registry.h"
#include "serverapi/wire/link_settings.h"
#include "planstore/plan_loader.h"
#include "planstore/queued_record_removals.h"
#include "shell/window_context.h"
#include "tests/plan/plan_widget_fixture.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/plan_invariants.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/scripted_wait_notice.h"

namespace {

using dravik::CPlanGridModel;
using dravik::CTaskList;
using dravik::CTaskRecord;
using dravik::g_taskList;
using dravik::openProject;
using dravik::PlanSave;
using dravik::session;

class PlanOnStandin : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        plantest::app();
        DemoProjectTest::SetUp();
        logInToDemo(dravik::Session::kAdministrator);
        load();
    }
    void TearDown() override { dravik::statusTables().clear(); }
    void load()
    {
        dravik::PlanLoader(dravik::openProject()).load();
        ASSERT_EQ(g_taskList.count(), 40) << m_prompt.texts().join('|').toStdString();
    }
    // The project's calendar read into the program's and its resource rates, as a login reads them;
    // none when either could not be read.
    std::optional<QList<dravik::ResourceRateRecord>> calendarAndRates()
    {
        const dravik::Session& s = session();
        if (!dravik::g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password)) {
            ADD_FAILURE() << "the calendar could not be read";
            return std::nullopt;
        }
        return dravik::readResourceRates();
    }
    static const CTaskRecord& Task(int no) { return g_taskList.at(g_taskList.indexOfTaskNo(no)); }
    static CTaskList::TaskEdit edit(int no) { return g_taskList.edit(g_taskList.indexOfTaskNo(no)); }

    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
};

TEST_F(PlanOnStandin, TheDemoPlanFillsTheGrid)
{
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    const CPlanGridModel& m = *view.model();
    auto cell
        = [&m](int row, int column, int role = Qt::DisplayRole) { return m.data(m.index(row - 1, column), role); };
    auto colour = [&](int row, int column, int role) { return cell(row, column, role).value<QBrush>().color(); };

    EXPECT_EQ(m.rowCount(), 65);
    EXPECT_EQ(cell(1, 2).toString(), QStringLiteral("Planning"));
    EXPECT_EQ(cell(3, 2).toString(), QStringLiteral("        Gather requirements"));
    EXPECT_EQ(cell(3, 8).toString(), QStringLiteral("alice"));
    EXPECT_EQ(cell(3, 4).toString(), Task(3).m_strPlannedDays);
    EXPECT_EQ(cell(3, 5).toString(), dravik::FormatDate(Task(3).m_tPlannedStart, 0));
    EXPECT_FALSE(cell(3, 5).toString().isEmpty());
    EXPECT_EQ(cell(9, 7).toString(), QStringLiteral(" 7, 8"));
    EXPECT_EQ(cell(29, 7).toString(), QStringLiteral(" 21, 22, 25, 26"));
    EXPECT_EQ(cell(29, 8).toString(), QStringLiteral("bob"));
    EXPECT_EQ(cell(29, 9).toString(), QStringLiteral("testrig"));
    EXPECT_TRUE(cell(5, 0, Qt::DecorationRole).isValid()); // a milestone
    EXPECT_TRUE(cell(1, 1, Qt::DecorationRole).isValid()); // a summary
    EXPECT_FALSE(cell(41, 2).isValid());

    // Every row's colours by its kind and status.
    const QPalette palette = QGuiApplication::palette();
    for (const CTaskRecord& t : g_taskList) {
        SCOPED_TRACE(t.m_strName.toStdString());
        const int row = t.m_nTaskNo;
        // The grid's font is a little heavy already; summaries take its bold form.
        EXPECT_EQ(cell(row, 3, Qt::FontRole).value<QFont>().weight() == QFont::Bold, t.m_bSummary);
        if (t.m_bSummary) {
            EXPECT_EQ(colour(row, 4, Qt::BackgroundRole), QColor(221, 221, 221));
            EXPECT_EQ(colour(row, 4, Qt::ForegroundRole), palette.color(QPalette::Text));
            continue;
        }
        const QColor text = t.m_nStatus == 0                     ? QColor(255, 0, 0)
            : dravik::statusTables().isClosedStatus(t.m_nStatus) ? QColor(0, 0, 0)
                                                                 : QColor(0, 0x66, 0);
        EXPECT_EQ(colour(row, 2, Qt::ForegroundRole), text);
        EXPECT_EQ(colour(row, 2, Qt::BackgroundRole),
            view.model()->isLate(t) ? QColor(255, 230, 230) : palette.color(QPalette::Base));
    }
    // The demo has done, running and new tasks.
    EXPECT_EQ(Task(3).m_nStatus, 18);
    EXPECT_EQ(Task(40).m_nStatus, 0);
    EXPECT_TRUE(
        std::any_of(g_taskList.begin(), g_taskList.end(), [](const CTaskRecord& t) { return t.m_nStatus == 7; }));
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

TEST_F(PlanOnStandin, ASaveRoundTrip)
{
    // Unchanged, the plan saves without a word.
    EXPECT_EQ(PlanSave(dravik::openProject(), dravik::session()).run(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();

    // Changed, new and deleted tasks.
    edit(3)->m_strName = QStringLiteral("Gather all requirements");
    edit(4)->m_strOwner = QStringLiteral("carol");
    edit(4)->m_assignments = { { QStringLiteral("carol"), 1, 640.0, true } };
    const int removed = Task(39).m_nReportNo;
    g_taskList.removeAt(g_taskList.indexOfTaskNo(39));
    openProject().deletedReports().append(removed);
    edit(40)->m_preds = {};
    edit(40)->m_preds.taskNo[0] = 37;
    CTaskRecord added;
    dravik::CTaskListHelper::InitTaskRecord(added, 41);
    added.m_strName = QStringLiteral("Celebrate");
    added.m_strOwner = QStringLiteral("alice");
    added.m_assignments = { { QStringLiteral("alice"), 1, 0.0, true } };
    added.m_tPlannedStart = Task(40).m_tPlannedEnd;
    added.m_tPlannedEnd = Task(40).m_tPlannedEnd;
    added.m_preds.taskNo[0] = 40;
    g_taskList.append(added);

    EXPECT_EQ(PlanSave(dravik::openProject(), dravik::session()).run(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_GT(Task(41).m_nReportNo, 100050);
    EXPECT_TRUE(openProject().deletedReports().isEmpty());

    // What loads back is what was saved.
    g_taskList.Clear();
    dravik::PlanLoader(dravik::openProject()).load();
    ASSERT_EQ(g_taskList.count(), 40);
    EXPECT_EQ(g_taskList.indexOfTaskNo(39), -1);
    EXPECT_EQ(Task(3).m_strName, QStringLiteral("Gather all requirements"));
    EXPECT_EQ(Task(4).m_strOwner, QStringLiteral("carol"));
    EXPECT_EQ(Task(41).m_strName, QStringLiteral("Celebrate"));
    EXPECT_EQ(Task(41).m_strOwner, QStringLiteral("alice"));
    EXPECT_EQ(CPlanGridModel::predecessorText(Task(41).m_preds), QStringLiteral(" 40"));
    EXPECT_EQ(CPlanGridModel::predecessorText(Task(40).m_preds), QStringLiteral(" 37"));
    EXPECT_EQ(CPlanGridModel::predecessorText(Task(29).m_preds), QStringLiteral(" 21, 22, 25, 26"));

    // Saved again without a change, nothing is left to do.
    EXPECT_EQ(PlanSave(dravik::openProject(), dravik::session()).run(), PlanSave::Outcome::Saved);
}

// A plan whose last links were taken out saves without a word, and loads back without links.
TEST_F(PlanOnStandin, APlanWithoutLinksSavesAndStaysWithoutLinks)
{
    for (int no = 1; no <= 40; ++no)
        edit(no)->m_preds = {};
    EXPECT_EQ(PlanSave(dravik::openProject(), dravik::session()).run(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(predecessorList(QStringLiteral("Demo")), std::vector<ombrix::PredecessorRecord>{});

    g_taskList.Clear();
    load();
    for (const CTaskRecord& t : g_taskList)
        EXPECT_EQ(CPlanGridModel::predecessorText(t.m_preds), QString()) << t.m_strName.toStdString();
}

// Stops the stand-in when the save reaches the given stage, and then runs paused.
class StopServerAt final : public dravik::PlanSaveProgress {
public:
    StopServerAt(testsupport::StandinProcess& standin, QString stage, std::function<void()> paused = {})
        : m_standin(standin)
        , m_stage(std::move(stage))
        , m_paused(std::move(paused))
    {
    }
    void start(int, const QString&, const QString&, const QString&) override { }
    void setStatus(const QString& status) override
    {
        if (status != m_stage)
            return;
        m_standin.pause();
        if (m_paused)
            m_paused();
    }
    void step(int) override { }
    void finish() override { }

private:
    testsupport::StandinProcess& m_standin;
    QString m_stage;
    std::function<void()> m_paused;
};

// A server that stops answering halfway through a save is named as such in the save's message.
TEST_F(PlanOnStandin, AServerThatStopsAnsweringMidSaveIsToldAsNotAnsweringInTime)
{
    registry::Registry::setInt(registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "IoTimeoutMs", 500);
    edit(3)->m_strName = QStringLiteral("Gather all requirements");
    // A link fewer, so that the link list has something to write: task 9 follows 7 only.
    ASSERT_EQ(Task(9).m_preds.taskNo[1], 8);
    edit(9)->m_preds.taskNo[1] = 0;
    StopServerAt stop(*m_standin, QStringLiteral("Saving Predecessor information"));
    PlanSave planSave(dravik::openProject(), dravik::session());
    planSave.setProgress(&stop);
    EXPECT_EQ(planSave.run(), PlanSave::Outcome::Incomplete);
    m_standin->resume();
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    const QString text = m_prompt.messages().front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("The predecessor links could not be saved: The Quorvex Server did not "
                                             "answer in time.")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Check if the server"))) << text.toStdString();
}

// Counts the ticks of a timer on the program's thread: a thread frozen in a server call runs none.
class Heartbeat {
public:
    Heartbeat()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_ticks; });
        m_timer.start(10);
    }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    int m_ticks = 0;
};

// A save that waits for a stopped server keeps the program's thread serving events, tells the wait
// after a second and ends at its Cancel, long before the link's deadline of a minute: what was not
// saved is named and the plan stays modified. Once the server goes on, the next save stores it all.
TEST_F(PlanOnStandin, CancelEndsASaveThatWaitsForAStoppedServerAndTheNextSaveStoresEverything)
{
    edit(3)->m_strName = QStringLiteral("Gather all requirements");
    edit(29)->m_strOwner = QStringLiteral("carol");
    edit(29)->m_assignments = { { QStringLiteral("carol"), 1, 640.0, true } };
    testsupport::ScriptedWaitNotice notice;
    const dravik::ServerWaitNoticeScope noticeScope(notice);
    const Heartbeat heartbeat;
    std::optional<int> ticksWhenPaused;
    std::optional<int> ticksWhenTold;
    notice.onShow = [&] { ticksWhenTold = heartbeat.ticks(); };
    StopServerAt stop(
        *m_standin, QStringLiteral("Saving modified tasks"), [&] { ticksWhenPaused = heartbeat.ticks(); });
    PlanSave planSave(dravik::openProject(), dravik::session());
    planSave.setProgress(&stop);

    EXPECT_EQ(planSave.run(), PlanSave::Outcome::Incomplete);
    m_standin->resume();

    // One Cancel ended the save: the calls after it did not keep the user waiting again. The project's
    // update lock is still let go, which waits once more (and is cancelled too: the same user's next
    // save takes the lock again and lets it go).
    ASSERT_EQ(notice.showings().size(), 2u);
    const auto& showing = notice.showings().front();
    ASSERT_TRUE(ticksWhenPaused && ticksWhenTold);
    EXPECT_GT(*ticksWhenTold, *ticksWhenPaused);
    ASSERT_TRUE(showing.cancelledAt && showing.hiddenAt);
    EXPECT_LT(*showing.hiddenAt - *showing.cancelledAt, std::chrono::seconds(30));
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    const QString text = m_prompt.messages().front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("It stays modified"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Task 3 \"Gather all requirements\": the task could not be saved: The "
                                             "wait for the Quorvex Server was cancelled.")))
        << text.toStdString();

    m_prompt.clear();
    EXPECT_EQ(PlanSave(dravik::openProject(), dravik::session()).run(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(notice.showings().size(), 2u);
    g_taskList.Clear();
    load();
    EXPECT_EQ(Task(3).m_strName, QStringLiteral("Gather all requirements"));
    EXPECT_EQ(Task(29).m_strOwner, QStringLiteral("carol"));
    EXPECT_EQ(m_standin->integrityCheck(), "ok");
}

// A plan load that waits for a stopped server ends at the waiting window's Cancel with the load's
// own message, its list left empty; the next load reads the whole plan.
TEST_F(PlanOnStandin, CancelEndsAPlanLoadThatWaitsForAStoppedServer)
{
    testsupport::ScriptedWaitNotice notice;
    const dravik::ServerWaitNoticeScope noticeScope(notice);
    const Heartbeat heartbeat;
    std::optional<int> ticksWhenTold;
    notice.onShow = [&] { ticksWhenTold = heartbeat.ticks(); };
    m_standin->pause();

    dravik::PlanLoader(dravik::openProject()).load();
    m_standin->resume();

    ASSERT_EQ(notice.showings().size(), 1u);
    const auto& showing = notice.showings().front();
    ASSERT_TRUE(ticksWhenTold);
    EXPECT_GT(*ticksWhenTold, 0);
    ASSERT_TRUE(showing.cancelledAt && showing.hiddenAt);
    EXPECT_LT(*showing.hiddenAt - *showing.cancelledAt, std::chrono::seconds(30));
    EXPECT_TRUE(g_taskList.isEmpty());
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(m_prompt.messages().front().text.startsWith(
        QStringLiteral("Could not get task list from server.\r\nThe wait for the Quorvex Server was cancelled.")))
        << m_prompt.messages().front().text.toStdString();

    m_prompt.clear();
    load();
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

// A task's cost and each of its assignments' amounts, as one text to compare.
std::string costsOf(const CTaskRecord& t)
{
    std::string costs = t.m_strCost.toStdString();
    for (const auto& a : t.m_assignments)
        costs += " " + a.m_strResourceId.toStdString() + "=" + QString::number(a.m_dCost, 'f', 3).toStdString();
    return costs;
}

// A new user who opens a task's sheet and confirms it unchanged must find every cost as it was:
// the demo's stored costs are what the plan's own cost rules give from its rates and calendar.
TEST_F(PlanOnStandin, ConfirmingEachDemoTasksSheetUnchangedKeepsEveryCost)
{
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());
    std::map<int, std::string> stored;
    for (const CTaskRecord& t : g_taskList)
        stored[t.m_nTaskNo] = costsOf(t);
    for (int row = 1; row <= 40; ++row) {
        SCOPED_TRACE(row);
        dravik::CTaskSheetExchange exchange(g_taskList, dravik::g_workCalendar, dravik::openProject());
        const dravik::TaskSheetValues values = exchange.open(row, 2, std::nullopt, false, rates);
        ASSERT_TRUE(exchange.apply(values, rates));
        for (const CTaskRecord& t : g_taskList)
            EXPECT_EQ(costsOf(t), stored[t.m_nTaskNo]) << "task " << t.m_nTaskNo << " " << t.m_strName.toStdString();
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

// Every summary's cost, start and end set against its direct children's, one line per difference.
std::vector<std::string> summaryFaults()
{
    std::vector<std::string> faults;
    for (qsizetype p = 0; p + 1 < g_taskList.count(); ++p) {
        const CTaskRecord& s = g_taskList.at(p);
        if (g_taskList.at(p + 1).m_nLevel <= s.m_nLevel)
            continue;
        double cost = 0.0;
        QDateTime start, end;
        for (qsizetype c = p + 1; c < g_taskList.count() && g_taskList.at(c).m_nLevel > s.m_nLevel; ++c) {
            const CTaskRecord& child = g_taskList.at(c);
            if (child.m_nLevel != s.m_nLevel + 1)
                continue;
            cost += child.m_strCost.toDouble();
            if (!start.isValid() || child.m_tPlannedStart < start)
                start = child.m_tPlannedStart;
            if (!end.isValid() || child.m_tPlannedEnd > end)
                end = child.m_tPlannedEnd;
        }
        const std::string name = std::to_string(s.m_nTaskNo) + " " + s.m_strName.toStdString();
        if (s.m_strCost != QString::number(cost, 'f', 3))
            faults.push_back(name + ": cost " + s.m_strCost.toStdString() + " for " + std::to_string(cost));
        if (s.m_tPlannedStart.date() != start.date() || s.m_tPlannedEnd.date() != end.date())
            faults.push_back(name + ": " + s.m_tPlannedStart.date().toString().toStdString() + " to "
                + s.m_tPlannedEnd.date().toString().toStdString() + " for " + start.date().toString().toStdString()
                + " to " + end.date().toString().toStdString());
    }
    return faults;
}

// Whatever path a change to a task takes, the summaries above show what their children add up to,
// and save so.
TEST_F(PlanOnStandin, EverySummaryAddsUpItsChildrenAfterEachKindOfChange)
{
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());
    ASSERT_EQ(summaryFaults(), std::vector<std::string>{});
    const QString planningCost = Task(1).m_strCost;
    ASSERT_GT(planningCost.toDouble(), 0.0);

    // Each change runs as the plan window runs it.
    const dravik::CPlanCommandRunner run(g_taskList, dravik::g_workCalendar);
    // A sheet confirmed as a user leaves it after looking at the General page: both dates count as
    // changed.
    const auto confirmSheet = [&](int row, const std::function<void(dravik::TaskSheetValues&)>& change) {
        dravik::CTaskSheetExchange exchange(g_taskList, dravik::g_workCalendar, dravik::openProject());
        dravik::TaskSheetValues values = exchange.open(row, 2, std::nullopt, false, rates);
        values.startChanged = values.endChanged = true;
        change(values);
        ASSERT_TRUE(run.run([&] { return exchange.apply(values, rates); }));
    };
    const struct {
        const char* path;
        std::function<void()> run;
    } paths[] = {
        { "every cost shared out again from the resources",
            [&] {
                // Priced for other days, as a task dated again by a changed calendar is.
                {
                    const CTaskList::TaskEdit task = edit(3);
                    for (auto& a : task->m_assignments)
                        a.m_dCost = 1.0;
                    task->m_strCost = QString::number(double(task->m_assignments.size()), 'f', 3);
                }
                dravik::CScheduleUpkeep(g_taskList, dravik::g_workCalendar).rollUpSummaries();
                const QString before = Task(1).m_strCost;
                // The window goes before the deletion below, which its closing would forget.
                dravik::WindowContext context(dravik::openProject());
                dravik::CProjMgmtView view(context);
                view.OnUpdateCostFromResources();
                EXPECT_NE(Task(1).m_strCost, before);
                EXPECT_EQ(Task(1).m_strCost, planningCost);
            } },
        { "the summary's own sheet confirmed twice",
            [&] {
                confirmSheet(1, [](dravik::TaskSheetValues&) {});
                confirmSheet(1, [](dravik::TaskSheetValues& v) { v.name = QStringLiteral("Planning phase"); });
                EXPECT_EQ(Task(1).m_strCost, planningCost);
            } },
        { "a plain task deleted (the last of its summary, its resources taken off first)",
            [&] {
                confirmSheet(5, [](dravik::TaskSheetValues& v) {
                    for (const auto& a : v.assignments)
                        v.changedResources.append(a.m_strResourceId);
                    v.assignments.clear();
                    v.owner.clear();
                    v.sharesChanged = true;
                });
                ASSERT_TRUE(Task(5).m_assignments.empty());
                const QDate before = Task(2).m_tPlannedEnd.date();
                ASSERT_TRUE(run.run([] {
                    return dravik::CPlanRows(g_taskList, dravik::g_workCalendar, dravik::openProject())
                        .deleteRows(5, 5);
                }));
                EXPECT_LT(Task(2).m_tPlannedEnd.date(), before);
            } },
        { "a person's cost spread again over tasks under other summaries",
            [&] {
                // The handover starts with the plan: Alice's day rate is shared with each of her tasks.
                const int row = 39; // the handover, after the deletion above
                ASSERT_EQ(Task(row).m_strOwner, QStringLiteral("alice"));
                const QString before = Task(1).m_strCost;
                ASSERT_TRUE(run.run([&] {
                    return dravik::CPlanDateEdit::commit(g_taskList, dravik::g_workCalendar, dravik::openProject(), row,
                        dravik::CScheduleUpkeep::DateColumn::Start, Task(2).m_tPlannedStart.date(), *rates);
                }));
                EXPECT_NE(Task(1).m_strCost, before);
            } },
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.path);
        path.run();
        EXPECT_EQ(summaryFaults(), std::vector<std::string>{});
    }

    // The server keeps what the plan shows.
    std::map<int, std::string> shown;
    for (const CTaskRecord& t : g_taskList)
        shown[t.m_nTaskNo] = t.m_strCost.toStdString() + " " + t.m_tPlannedStart.date().toString().toStdString() + " "
            + t.m_tPlannedEnd.date().toString().toStdString();
    ASSERT_EQ(PlanSave(dravik::openProject(), dravik::session()).run(), PlanSave::Outcome::Saved);
    g_taskList.Clear();
    dravik::PlanLoader(dravik::openProject()).load();
    ASSERT_EQ(g_taskList.count(), 39);
    for (const CTaskRecord& t : g_taskList)
        EXPECT_EQ(t.m_strCost.toStdString() + " " + t.m_tPlannedStart.date().toString().toStdString() + " "
                + t.m_tPlannedEnd.date().toString().toStdString(),
            shown[t.m_nTaskNo])
            << t.m_strName.toStdString();
    EXPECT_EQ(summaryFaults(), std::vector<std::string>{});
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

// A second record of task 1, as a damaged project holds one: the plan drops it and queues it for
// deletion, however often the plan loads (an administrator's login loads it twice).
TEST_F(PlanOnStandin, ADuplicateRecordIsDeletedOnceAndOneDeletedAlreadyIsNoFailure)
{
    const int duplicate = submitTask(QStringLiteral("Demo"), QStringLiteral("Copy of task 1"));
    ASSERT_EQ(recordDetails(QStringLiteral("Demo"), duplicate)->taskNumber, "1");
    load();
    load();
    EXPECT_EQ(openProject().deletedReports(), QList<int>{ duplicate });
    // Each load names the record the save is to remove; the save itself has nothing to tell.
    const QString told = dravik::QueuedRecordRemovals::kLead
        + QStringLiteral("\nRecord %1, task number \"1\", \"Copy of task 1\": another record holds task 1.")
              .arg(duplicate);
    EXPECT_EQ(m_prompt.texts(), QStringList({ told, told }));
    m_prompt.clear();
    EXPECT_EQ(PlanSave(openProject(), session()).run(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
    int result = 0;
    EXPECT_FALSE(recordDetails(QStringLiteral("Demo"), duplicate, &result));
    EXPECT_EQ(result, -319);

    // Another session deleted the next one before this plan's save got to it.
    const int another = submitTask(QStringLiteral("Demo"), QStringLiteral("Another copy of task 1"));
    load();
    ASSERT_EQ(openProject().deletedReports(), QList<int>{ another });
    m_prompt.clear();
    ASSERT_EQ(ombrix()->DeleteReport(QStringLiteral("Demo"), adminId(), adminPassword(), another), -406);
    EXPECT_EQ(PlanSave(openProject(), session()).run(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
}

// Two program instances on one project, each with its own login and its own copy of the plan; the
// process holds one program state, so each instance's state is put in place while it acts.
class TwoLogins : public PlanOnStandin {
protected:
    struct Instance {
        QString userId, password;
        int role = 0;
        std::vector<CTaskRecord> plan;
        std::optional<dravik::CWorkCalendar> calendar; // as this session last read it
    };

    void SetUp() override
    {
        PlanOnStandin::SetUp();
        addUser(
            QStringLiteral("Demo"), QStringLiteral("zoe"), dravik::Session::kProjectManager, QStringLiteral("zoe-pw"));
        m_admin = { adminId(), adminPassword(), dravik::Session::kAdministrator, {} };
        m_zoe = { QStringLiteral("zoe"), QStringLiteral("zoe-pw"), dravik::Session::kProjectManager, {} };
        leave(m_admin); // loaded already
        enter(m_zoe);
        load();
        leave(m_zoe);
        // Both share the program's calendar until a test gives each one of its own.
        m_admin.calendar.reset();
        m_zoe.calendar.reset();
    }
    void enter(const Instance& i)
    {
        session().userId = i.userId;
        session().password = i.password;
        session().userRole = i.role;
        g_taskList.Clear();
        for (const CTaskRecord& t : i.plan)
            g_taskList.append(t);
        if (i.calendar)
            dravik::g_workCalendar = *i.calendar;
        m_prompt.clear();
    }
    static void leave(Instance& i)
    {
        i.plan.assign(g_taskList.begin(), g_taskList.end());
        i.calendar = dravik::g_workCalendar;
    }
    PlanSave::Outcome save() { return PlanSave(openProject(), session()).run(); }
    // What the server holds, as a fresh load by the administrator reads it.
    CTaskRecord storedTask(int no)
    {
        Instance look = m_admin;
        enter(look);
        load();
        return Task(no);
    }

    Instance m_admin, m_zoe;
};

// What each task of the plan shows, one line each.
std::vector<std::string> shown()
{
    std::vector<std::string> lines;
    for (const CTaskRecord& t : g_taskList)
        lines.push_back(std::to_string(t.m_nTaskNo) + " " + t.m_strName.toStdString() + " " + t.m_strOwner.toStdString()
            + " " + t.m_strCost.toStdString() + " " + t.m_strPlannedDays.toStdString() + " "
            + t.m_tPlannedStart.date().toString(Qt::ISODate).toStdString() + " "
            + t.m_tPlannedEnd.date().toString(Qt::ISODate).toStdString());
    return lines;
}

// One session renames a task, the other moves another one's end as the grid does (its successors
// and summaries follow): neither save asks anything, and both plans, and a fresh load, end up alike.
TEST_F(TwoLogins, ChangesToDifferentTasksAreSavedWithoutAQuestionAndEveryPlanShowsBoth)
{
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());

    enter(m_admin);
    edit(4)->m_strName = QStringLiteral("Review all requirements");
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_admin);

    enter(m_zoe);
    const QDate end = Task(7).m_tPlannedEnd.date().addDays(7);
    ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar).run([&] {
        return dravik::CPlanDateEdit::commit(g_taskList, dravik::g_workCalendar, openProject(), 7,
            dravik::CScheduleUpkeep::DateColumn::End, end, *rates);
    }));
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    // The other session's name is the plan's now.
    EXPECT_EQ(Task(4).m_strName, QStringLiteral("Review all requirements"));
    const std::vector<std::string> zoeShows = shown();
    leave(m_zoe);

    // The administrator saves again without a change: the moved tasks come in, and the windows hear
    // of each one, the summaries above task 7 among them.
    enter(m_admin);
    QSignalSpy changed(&openProject(), &dravik::COpenProject::tasksChanged);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(Task(7).m_tPlannedEnd.date(), end);
    const auto told = [&changed](int taskNo) {
        const qsizetype pos = g_taskList.indexOfTaskNo(taskNo);
        return std::any_of(changed.begin(), changed.end(),
            [pos](const QList<QVariant>& a) { return a.at(0).toInt() <= pos && pos <= a.at(1).toInt(); });
    };
    for (int taskNo : { 7, 6, 1 })
        EXPECT_TRUE(told(taskNo)) << "task " << taskNo;
    EXPECT_FALSE(told(4));
    EXPECT_EQ(summaryFaults(), std::vector<std::string>{});
    EXPECT_EQ(shown(), zoeShows);
    leave(m_admin);

    // What the server holds is what both plans show.
    enter(m_admin);
    load();
    EXPECT_EQ(shown(), zoeShows);
}

// Both sessions rename the same task; the second is asked once, with both names, and each answer
// does what it says, in the server and in both plans.
TEST_F(TwoLogins, TheSameTaskRenamedOnBothSidesIsAskedAboutWithBothNames)
{
    for (const bool writeMine : { false, true }) {
        SCOPED_TRACE(writeMine);
        const QString round = QString::number(writeMine);
        for (Instance* i : { &m_admin, &m_zoe }) {
            enter(*i);
            load();
            leave(*i);
        }
        enter(m_admin);
        edit(4)->m_strName = QStringLiteral("Admin's review ") + round;
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
        leave(m_admin);

        enter(m_zoe);
        edit(4)->m_strName = QStringLiteral("Zoe's review ") + round;
        edit(7)->m_strName = QStringLiteral("Zoe's schedule ") + round;
        m_prompt.answer(writeMine ? dravik::PromptAnswer::Yes : dravik::PromptAnswer::No);
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
        const auto& question = m_prompt.messages()[0];
        EXPECT_EQ(question.buttons, dravik::PromptButtons::YesNo);
        EXPECT_EQ(question.defaultAnswer, dravik::PromptAnswer::No);
        const std::string text = question.text.toStdString();
        EXPECT_THAT(
            text, testing::HasSubstr(QStringLiteral("\n\nTask 4, saved by %1 on ").arg(adminId()).toStdString()));
        EXPECT_THAT(text,
            testing::HasSubstr(QStringLiteral("\n    Yours: \"Zoe's review %1\"\n    Theirs: \"Admin's review %1\"\n\n")
                                   .arg(round)
                                   .toStdString()));
        EXPECT_THAT(text, testing::Not(testing::HasSubstr("Task 7")));
        const QString kept = (writeMine ? QStringLiteral("Zoe's review ") : QStringLiteral("Admin's review ")) + round;
        EXPECT_EQ(Task(4).m_strName, kept);
        leave(m_zoe);
        EXPECT_EQ(storedTask(4).m_strName, kept);
        EXPECT_EQ(storedTask(7).m_strName, QStringLiteral("Zoe's schedule ") + round);

        // The administrator's plan takes what the server holds, without a question.
        enter(m_admin);
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
        EXPECT_EQ(Task(4).m_strName, kept);
        EXPECT_EQ(Task(7).m_strName, QStringLiteral("Zoe's schedule ") + round);
        leave(m_admin);
    }
}

// A save right after loading writes the one record that was changed, and in it only the name.
TEST_F(TwoLogins, ASaveAfterLoadingWritesOnlyTheRecordItChanged)
{
    const std::vector<ombrix::TaskListRecord> before = listReports(QStringLiteral("Demo"));
    enter(m_zoe);
    edit(4)->m_strName = QStringLiteral("Zoe's review");
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    const std::vector<ombrix::TaskListRecord> after = listReports(QStringLiteral("Demo"));
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> rewritten;
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The reserved records take the plan's assignments and links, as every save writes them.
        if (after[i] == before[i] || after[i].recordNumber <= dravik::PlanLoader::kLastReservedRecord)
            continue;
        rewritten.push_back(after[i].taskNumber);
        ombrix::TaskListRecord expected = before[i];
        expected.name = "Zoe's review";
        expected.savedBy = "zoe";
        expected.secondTime = after[i].secondTime;
        EXPECT_TRUE(after[i] == expected) << "task " << after[i].taskNumber << " changed beyond its name";
    }
    EXPECT_EQ(rewritten, std::vector<std::string>{ "4" });
}

// One session renames a task, the other changes its cost: nothing conflicts, so nothing is asked, and
// the task keeps both changes, on the server and in both plans.
TEST_F(TwoLogins, ChangesToDifferentFieldsOfOneTaskAreBothKeptWithoutAQuestion)
{
    enter(m_zoe);
    edit(3)->m_strName = QStringLiteral("Zoe's requirements");
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_zoe);

    enter(m_admin);
    edit(3)->m_strCost = QStringLiteral("99.000");
    edit(4)->m_strName = QStringLiteral("Admin's design");
    EXPECT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(Task(3).m_strName, QStringLiteral("Zoe's requirements"));
    EXPECT_EQ(Task(3).m_strCost, QStringLiteral("99.000"));
    EXPECT_EQ(Task(3).m_strLastSaver, adminId());
    leave(m_admin);

    EXPECT_EQ(storedTask(3).m_strName, QStringLiteral("Zoe's requirements"));
    EXPECT_EQ(storedTask(3).m_strCost, QStringLiteral("99.000"));
    EXPECT_EQ(storedTask(4).m_strName, QStringLiteral("Admin's design"));

    enter(m_zoe);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(Task(3).m_strCost, QStringLiteral("99.000"));
    EXPECT_EQ(Task(4).m_strName, QStringLiteral("Admin's design"));
    leave(m_zoe);
}

// Two project managers share the reminder their user type keeps: one that both set apart is asked
// about once, naming the reminder, and the default keeps the one saved first; one set on one side
// only stays.
TEST_F(TwoLogins, AReminderSetOnBothSidesIsAskedAboutOnceAndTheFirstStaysByDefault)
{
    addUser(QStringLiteral("Demo"), QStringLiteral("yan"), dravik::Session::kProjectManager, QStringLiteral("yan-pw"));
    Instance yan{ QStringLiteral("yan"), QStringLiteral("yan-pw"), dravik::Session::kProjectManager, {}, {} };
    enter(yan);
    load();
    leave(yan);
    const QDateTime zoes(QDate(2027, 3, 8), QTime(9, 0));
    const QDateTime yans(QDate(2027, 3, 9), QTime(15, 0));
    const auto stored = [this](int reportNo) {
        for (const ombrix::TaskListRecord& r : listReports(QStringLiteral("Demo")))
            if (r.recordNumber == reportNo)
                return r.reminderTimes[4];
        return -1;
    };

    enter(m_zoe);
    const int reportNo = Task(4).m_nReportNo;
    edit(4)->m_tReminder = zoes;
    edit(7)->m_tReminder = zoes;
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_zoe);
    ASSERT_EQ(stored(reportNo), int(zoes.toSecsSinceEpoch()));

    enter(yan);
    edit(4)->m_tReminder = yans;
    m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
        testing::HasSubstr("\n    Yours: reminder 09 Mar 2027 15:00\n    Theirs: reminder 08 Mar 2027 09:00\n"));
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(), testing::Not(testing::HasSubstr("Task 7")));
    EXPECT_EQ(Task(4).m_tReminder, zoes);
    EXPECT_EQ(Task(7).m_tReminder, zoes);
    leave(yan);
    EXPECT_EQ(stored(reportNo), int(zoes.toSecsSinceEpoch()));
    EXPECT_EQ(stored(Task(7).m_nReportNo), int(zoes.toSecsSinceEpoch()));
}

TEST_F(TwoLogins, WritingOverTheirsWritesAndTheWriterIsNotAskedAboutItsOwnSave)
{
    enter(m_zoe);
    edit(3)->m_strName = QStringLiteral("Zoe's requirements");
    edit(3)->m_strOwner = QStringLiteral("carol");
    edit(3)->m_assignments = { { QStringLiteral("carol"), 1, 0.0, true } };
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    leave(m_zoe);

    enter(m_admin);
    edit(3)->m_strName = QStringLiteral("Admin's requirements");
    m_prompt.answer(dravik::PromptAnswer::Yes);
    EXPECT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.unusedAnswers(), 0u);
    // Saved again, and again with a new owner: its own writes are no one else's change.
    for (const char* owner : { "", "bob" }) {
        m_prompt.clear();
        edit(3)->m_strName = QStringLiteral("Admin's final") + QString::fromLatin1(owner);
        if (*owner)
            edit(3)->m_strOwner = QString::fromLatin1(owner);
        EXPECT_EQ(save(), PlanSave::Outcome::Saved);
        EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    }
    leave(m_admin);
    const CTaskRecord stored = storedTask(3);
    EXPECT_EQ(stored.m_strName, QStringLiteral("Admin's finalbob"));
    EXPECT_EQ(stored.m_strOwner, QStringLiteral("bob"));

    // Zoe's plan is the stale one now: her save names the administrator, and keeps what is there.
    enter(m_zoe);
    edit(3)->m_strName = QStringLiteral("Zoe's again");
    m_prompt.answer(dravik::PromptAnswer::No);
    EXPECT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(m_prompt.messages()[0].text.contains(QStringLiteral("saved by ") + adminId()))
        << m_prompt.messages()[0].text.toStdString();
    EXPECT_EQ(Task(3).m_strName, QStringLiteral("Admin's finalbob"));
    leave(m_zoe);
    EXPECT_EQ(storedTask(3).m_strName, stored.m_strName);
}

} // namespace

// The predecessors of a task, by task number, in slot order.
std::vector<int> predecessorsOf(const CTaskRecord& task)
{
    std::vector<int> numbers;
    for (int n : task.m_preds.taskNo)
        if (n > 0)
            numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<std::string> resourcesOf(const CTaskRecord& task)
{
    std::vector<std::string> ids;
    for (const dravik::TaskResourceAssignment& a : task.m_assignments)
        ids.push_back(a.m_strResourceId.toStdString() + " " + std::to_string(a.m_nUnits));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Each session adds and removes links and resources of its own tasks: every change of both stays,
// nothing is asked, and both plans and a fresh load show the same.
TEST_F(TwoLogins, LinksAndResourcesOfBothSessionsStay)
{
    const auto with = [](std::vector<std::string> ids, const std::string& id) {
        ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const std::vector<std::string> resources13 = with(resourcesOf(Task(13)), "erin 2");
    const std::vector<std::string> resources16 = with(resourcesOf(Task(16)), "alice 1");
    enter(m_admin);
    dravik::TaskPredecessors preds = Task(8).m_preds;
    preds.taskNo[1] = 4;
    edit(8)->m_preds = preds;
    edit(13)->m_assignments.push_back({ QStringLiteral("erin"), 2, 100.0, false });
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_admin);

    enter(m_zoe);
    preds = Task(26).m_preds;
    preds.taskNo[1] = 20;
    edit(26)->m_preds = preds;
    edit(14)->m_preds = dravik::TaskPredecessors{};
    edit(16)->m_assignments.push_back({ QStringLiteral("alice"), 1, 50.0, false });
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    // The other session's link and resource are the plan's now.
    EXPECT_EQ(predecessorsOf(Task(8)), (std::vector<int>{ 4, 5 }));
    EXPECT_EQ(resourcesOf(Task(13)), resources13);
    leave(m_zoe);

    // A second save of the first plan takes the other's in and loses nothing.
    enter(m_admin);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "the plan after its save" : "a fresh load");
        EXPECT_EQ(predecessorsOf(Task(8)), (std::vector<int>{ 4, 5 }));
        EXPECT_EQ(predecessorsOf(Task(26)), (std::vector<int>{ 20, 24 }));
        EXPECT_EQ(predecessorsOf(Task(14)), std::vector<int>{});
        EXPECT_EQ(predecessorsOf(Task(13)), std::vector<int>{ 12 });
        EXPECT_EQ(resourcesOf(Task(13)), resources13);
        EXPECT_EQ(resourcesOf(Task(16)), resources16);
        load();
    }
    leave(m_admin);
}

// Merged with another session's, a task's links would be more than a record holds: the save keeps
// what fits (the server's first), names the task and the link it could not keep, and is no success;
// the plan shows what the server holds, and its next save has nothing left to tell.
TEST_F(TwoLogins, MergedLinksBeyondATasksSlotsAreNamedAndTheSaveIsNoSuccess)
{
    const auto addLinks = [](std::initializer_list<int> numbers) {
        dravik::TaskPredecessors preds = Task(29).m_preds;
        int slot = static_cast<int>(predecessorsOf(Task(29)).size());
        for (int n : numbers) {
            preds.taskNo[static_cast<std::size_t>(slot)] = n;
            preds.setName(slot++, Task(n).m_strName);
        }
        edit(29)->m_preds = preds;
    };
    ASSERT_EQ(predecessorsOf(Task(29)), (std::vector<int>{ 21, 22, 25, 26 }));
    enter(m_admin);
    addLinks({ 20, 24 });
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_admin);

    enter(m_zoe);
    addLinks({ 28 });
    EXPECT_EQ(save(), PlanSave::Outcome::Incomplete);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
        testing::HasSubstr("\n\nTask 29 \"Integrate modules\": the link from task 28 \"Build scripts\" was not kept"));
    const std::vector<int> kept{ 20, 21, 22, 24, 25, 26 };
    EXPECT_EQ(predecessorsOf(Task(29)), kept);
    m_prompt.clear();
    EXPECT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_zoe);
    EXPECT_EQ(predecessorsOf(storedTask(29)), kept);
}

// A task one session inserted, with its link and resource, survives another session's save, and that
// session's plan shows it afterwards, as a fresh load does.
TEST_F(TwoLogins, AnotherSessionsNewTaskKeepsItsLinkAndResourceAndAppearsInTheStalePlan)
{
    enter(m_admin);
    CTaskRecord added = Task(40);
    added.m_nReportNo = -1;
    added.m_nTaskNo = added.m_nRow = 41;
    added.m_nLevel = 0;
    added.m_strName = QStringLiteral("Celebrate");
    added.m_strOwner = QStringLiteral("erin");
    added.m_preds = dravik::TaskPredecessors{};
    added.m_preds.taskNo[0] = 40;
    added.m_assignments = { { QStringLiteral("erin"), 1, 10.0, true } };
    added.m_bMilestone = false;
    added.m_nServerPrint = 0;
    added.m_baseFields = {};
    added.m_basePredReports = {};
    added.m_baseAssignments.clear();
    g_taskList.append(added);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_admin);

    enter(m_zoe);
    edit(3)->m_strName = QStringLiteral("Zoe's requirements");
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "the plan after its save" : "a fresh load");
        ASSERT_EQ(g_taskList.count(), 41);
        EXPECT_EQ(Task(41).m_strName, QStringLiteral("Celebrate"));
        EXPECT_EQ(predecessorsOf(Task(41)), std::vector<int>{ 40 });
        EXPECT_EQ(resourcesOf(Task(41)), std::vector<std::string>{ "erin 1" });
        EXPECT_EQ(Task(3).m_strName, QStringLiteral("Zoe's requirements"));
        dravik::PlanLoader(openProject()).load();
    }
    leave(m_zoe);
}

// A delete on one side against a change on the other, both ways round: the later save asks, by
// default keeps what the server holds, and then shows it.
TEST_F(TwoLogins, ADeleteAgainstAChangeIsAskedAndTheServersVersionStaysByDefault)
{
    const auto deleteLastTask = [] {
        edit(40)->m_strOwner.clear();
        edit(40)->m_assignments.clear();
        ASSERT_TRUE(dravik::CPlanRows(g_taskList, dravik::g_workCalendar, openProject()).deleteRows(40, 40));
        ASSERT_EQ(g_taskList.indexOfTaskNo(40), -1);
    };

    // Renamed there, deleted here.
    enter(m_admin);
    edit(40)->m_strName = QStringLiteral("Admin's handover");
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    leave(m_admin);
    enter(m_zoe);
    deleteLastTask();
    m_prompt.clear();
    m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, dravik::PromptAnswer::No);
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
        testing::HasSubstr(QStringLiteral("\n\nTask 40, saved by %1 on ").arg(adminId()).toStdString()));
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
        testing::HasSubstr("\n    Yours: deleted\n    Theirs: \"Admin's handover\"\n\n"));
    ASSERT_EQ(g_taskList.count(), 40);
    EXPECT_EQ(Task(40).m_strName, QStringLiteral("Admin's handover"));
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
    leave(m_zoe);
    EXPECT_EQ(storedTask(40).m_strName, QStringLiteral("Admin's handover"));

    // Deleted there, renamed here.
    enter(m_admin);
    load();
    deleteLastTask();
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_admin);
    enter(m_zoe);
    edit(40)->m_strName = QStringLiteral("Zoe's handover");
    m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
        testing::ContainsRegex(
            QStringLiteral("\n\nTask 40, deleted by %1 on [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{5}\n    "
                           "Yours: \"Zoe's handover\"\n    Theirs: deleted\n\n")
                .arg(adminId())
                .toStdString()));
    EXPECT_EQ(g_taskList.count(), 39);
    EXPECT_EQ(g_taskList.indexOfTaskNo(40), -1);
    leave(m_zoe);
    enter(m_admin);
    dravik::PlanLoader(openProject()).load();
    EXPECT_EQ(g_taskList.count(), 39);
}

// The records the edits below touch, by report number, so that a check finds them wherever they stand.
struct EditedRecords {
    int r33 = 0, r36 = 0, r37 = 0, r40 = 0;
};

const CTaskRecord* byReport(int reportNo)
{
    const auto it = std::find_if(
        g_taskList.begin(), g_taskList.end(), [reportNo](const CTaskRecord& t) { return t.m_nReportNo == reportNo; });
    return it == g_taskList.end() ? nullptr : &*it;
}

// One kind of edit, made by one session to task 37 ("Acceptance tests") or around it: what it does,
// the task a question about it names (none for an edit nobody is asked about), and what a plan shows
// of it, to tell whether the edit is in a plan.
struct EditKind {
    const char* name;
    std::function<void(const QString& who, const QList<dravik::ResourceRateRecord>& rates)> apply;
    int named;
    std::function<std::string(const QString& who, const EditedRecords& records)> held;
};

// What a plan shows of one part of a record, in a few words.
std::string ofTask(int reportNo, const std::function<std::string(const CTaskRecord&)>& part)
{
    const CTaskRecord* task = byReport(reportNo);
    return task ? part(*task) : "no such task";
}

void moveDate(
    int taskNo, dravik::CScheduleUpkeep::DateColumn column, int days, const QList<dravik::ResourceRateRecord>& rates)
{
    const CTaskRecord& task = g_taskList.at(g_taskList.indexOfTaskNo(taskNo));
    const QDate date = (column == dravik::CScheduleUpkeep::DateColumn::End ? task.m_tPlannedEnd : task.m_tPlannedStart)
                           .date()
                           .addDays(days);
    ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar).run([&] {
        return dravik::CPlanDateEdit::commit(
            g_taskList, dravik::g_workCalendar, openProject(), taskNo, column, date, rates);
    }));
}

const EditKind kEditKinds[] = {
    { "Rename",
        [](const QString& who, const auto&) {
            g_taskList.edit(g_taskList.indexOfTaskNo(37))->m_strName = QStringLiteral("Acceptance by ") + who;
        },
        37,
        [](const QString&, const EditedRecords& r) {
            return ofTask(r.r37, [](const CTaskRecord& t) { return t.m_strName.toStdString(); });
        } },
    { "LongerDuration",
        [](const QString&, const auto& rates) { moveDate(37, dravik::CScheduleUpkeep::DateColumn::End, 3, rates); }, 37,
        [](const QString&, const EditedRecords& r) {
            return ofTask(r.r37, [](const CTaskRecord& t) { return t.m_strPlannedDays.toStdString(); });
        } },
    { "LaterStart",
        [](const QString&, const auto& rates) { moveDate(37, dravik::CScheduleUpkeep::DateColumn::Start, 2, rates); },
        37,
        // The start as typed, on the first working day of the calendar the server holds: a start on a
        // day another session made a holiday moves to the next working day, as any start would.
        [](const QString&, const EditedRecords& r) {
            return ofTask(r.r37, [](const CTaskRecord& t) {
                const dravik::Session& s = session();
                dravik::CWorkCalendar calendar;
                if (!calendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password))
                    return std::string("calendar not read");
                QDate day = t.m_tPlannedStart.date();
                while (calendar.IsNonWorkingDay(day))
                    day = day.addDays(1);
                return day.toString(Qt::ISODate).toStdString();
            });
        } },
    { "Link",
        [](const QString&, const auto&) {
            const CTaskList::TaskEdit task = g_taskList.edit(g_taskList.indexOfTaskNo(37));
            task->m_preds.taskNo[1] = 33;
            task->m_preds.setName(1, QStringLiteral("Test data"));
        },
        37,
        [](const QString&, const EditedRecords& r) {
            return ofTask(r.r37, [&r](const CTaskRecord& t) {
                const auto reports = dravik::CTaskListHelper(g_taskList).GetPredecessorReportNumbers(t.m_preds);
                return std::string(
                    std::find(reports.begin(), reports.end(), r.r33) != reports.end() ? "after 33" : "not after 33");
            });
        } },
    { "Insert",
        [](const QString& who, const auto&) {
            CTaskRecord added = g_taskList.at(g_taskList.count() - 1);
            added.m_nReportNo = -1;
            added.m_nTaskNo = added.m_nRow = added.m_nTaskNo + 1;
            added.m_nLevel = 0;
            added.m_bMilestone = false;
            added.m_strName = QStringLiteral("Added by ") + who;
            added.m_strOwner.clear();
            added.m_assignments.clear();
            added.m_preds = dravik::TaskPredecessors{};
            added.m_nServerPrint = 0;
            added.m_baseFields = {};
            added.m_basePredReports = {};
            added.m_baseAssignments.clear();
            g_taskList.append(added);
        },
        0,
        [](const QString& who, const EditedRecords&) {
            return std::string(
                std::any_of(g_taskList.begin(), g_taskList.end(),
                    [&who](const CTaskRecord& t) { return t.m_strName == QStringLiteral("Added by ") + who; })
                    ? "added"
                    : "not added");
        } },
    { "Delete",
        [](const QString&, const auto&) {
            g_taskList.edit(g_taskList.indexOfTaskNo(40))->m_strOwner.clear();
            g_taskList.edit(g_taskList.indexOfTaskNo(40))->m_assignments.clear();
            ASSERT_TRUE(dravik::CPlanRows(g_taskList, dravik::g_workCalendar, openProject()).deleteRows(40, 40));
        },
        40, [](const QString&, const EditedRecords& r) { return std::string(byReport(r.r40) ? "kept" : "deleted"); } },
    { "Assignment",
        [](const QString& who, const auto& rates) {
            const qsizetype pos = g_taskList.indexOfTaskNo(37);
            ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar, [&rates] {
                return &rates;
            }).run([&] {
                g_taskList.edit(pos)->m_assignments.push_back(
                    { who == QLatin1String("admin") ? QStringLiteral("erin") : QStringLiteral("dave"), 1, 0.0, false });
                return true;
            }));
        },
        37,
        [](const QString& who, const EditedRecords& r) {
            return ofTask(r.r37, [&who](const CTaskRecord& t) {
                const QString id = who == QLatin1String("admin") ? QStringLiteral("erin") : QStringLiteral("dave");
                return std::string(std::any_of(t.m_assignments.begin(), t.m_assignments.end(),
                                       [&id](const auto& a) { return a.m_strResourceId == id; })
                        ? "assigned"
                        : "not assigned");
            });
        } },
    // Task 37 goes under task 36, which becomes a summary: its links and resources go.
    { "Indent",
        [](const QString&, const auto& rates) {
            testsupport::ScriptedPrompt yes;
            yes.answer(dravik::PromptAnswer::Yes);
            const dravik::PromptScope scope(yes);
            ASSERT_TRUE(dravik::CPlanOutline(g_taskList, dravik::g_workCalendar, rates, openProject()).indent(37, 37));
            ASSERT_TRUE(g_taskList.at(g_taskList.indexOfTaskNo(36)).m_bSummary);
        },
        37,
        [](const QString&, const EditedRecords& r) {
            qsizetype pos = g_taskList.count() - 1;
            while (pos >= 0 && g_taskList.at(pos).m_nReportNo != r.r37)
                --pos;
            qsizetype parent = pos - 1;
            while (pos >= 0 && parent >= 0 && g_taskList.at(parent).m_nLevel >= g_taskList.at(pos).m_nLevel)
                --parent;
            return std::string(
                pos >= 0 && parent >= 0 && g_taskList.at(parent).m_nReportNo == r.r36 ? "under 36" : "not under 36");
        } },
    // Task 37 leaves its summary.
    { "Outdent",
        [](const QString&, const auto& rates) {
            testsupport::ScriptedPrompt yes;
            yes.answer(dravik::PromptAnswer::Yes);
            const dravik::PromptScope scope(yes);
            const int level = g_taskList.at(g_taskList.indexOfTaskNo(37)).m_nLevel;
            ASSERT_TRUE(dravik::CPlanOutline(g_taskList, dravik::g_workCalendar, rates, openProject()).outdent(37, 37));
            ASSERT_EQ(g_taskList.at(g_taskList.indexOfTaskNo(37)).m_nLevel, level - 1);
        },
        37,
        [](const QString&, const EditedRecords& r) {
            return ofTask(r.r37, [](const CTaskRecord& t) { return "level " + std::to_string(t.m_nLevel); });
        } },
    // A holiday on a working day within task 37, stored in the calendar as the calendar window stores
    // it (merged with what the server holds), and the plan's dates recomputed as the plan window does
    // on hearing of it.
    { "Holiday",
        [](const QString& who, const auto&) {
            const CTaskRecord& task = g_taskList.at(g_taskList.indexOfTaskNo(37));
            QDate day = task.m_tPlannedStart.date();
            for (int skip = who == QLatin1String("admin") ? 1 : 2;
                 skip > 0 || dravik::g_workCalendar.IsNonWorkingDay(day);)
                if (day = day.addDays(1); !dravik::g_workCalendar.IsNonWorkingDay(day))
                    --skip;
            const std::optional<dravik::ReservedTexts> stored = dravik::ReservedRecordIo::read(100001);
            ASSERT_TRUE(stored.has_value());
            dravik::HolidayLists lists = dravik::HolidayCalendarText::read(stored->rep).lists;
            lists.dated.append({ day.day(), day.month(), day.year(), QStringLiteral("Holiday of ") + who });
            ASSERT_EQ(dravik::ReservedRecordIo::write(100001, dravik::HolidayCalendarText::write(lists), QString(),
                          QString(), dravik::ReservedRecordIo::kRep),
                std::optional<int>(dravik::kServerOk));
            const dravik::Session& s = session();
            ASSERT_TRUE(
                dravik::g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
            ASSERT_TRUE(dravik::g_workCalendar.IsNonWorkingDay(day));
            ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar).run([] {
                dravik::CScheduleUpkeep(g_taskList, dravik::g_workCalendar).recomputeDatesFromCalendar();
                return true;
            }));
        },
        0,
        [](const QString& who, const EditedRecords&) {
            const std::optional<dravik::ReservedTexts> stored = dravik::ReservedRecordIo::read(100001);
            if (!stored)
                return std::string("calendar not read");
            const dravik::HolidayLists lists = dravik::HolidayCalendarText::read(stored->rep).lists;
            return std::string(std::any_of(lists.dated.begin(), lists.dated.end(),
                                   [&who](const auto& h) { return h.comment == QStringLiteral("Holiday of ") + who; })
                    ? "holiday"
                    : "no holiday");
        } },
};

// What a plan shows of every task: its fields, links and resources.
std::vector<std::string> picture()
{
    std::vector<std::string> lines = shown();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CTaskRecord& t = g_taskList.at(qsizetype(i));
        lines[i] += " level " + std::to_string(t.m_nLevel) + " after";
        for (int n : predecessorsOf(t))
            lines[i] += " " + std::to_string(n);
        lines[i] += " with";
        for (const std::string& r : resourcesOf(t))
            lines[i] += " " + r;
    }
    return lines;
}

// What the server's schedule must never show after any save: a task starting before a predecessor
// ends, a summary not covering its children or holding what only a plain task holds, a task whose
// cost is not its resources' amounts.
std::vector<std::string> scheduleFaults()
{
    std::vector<std::string> faults = summaryFaults();
    for (const CTaskRecord& t : g_taskList) {
        const std::string name = std::to_string(t.m_nTaskNo) + " " + t.m_strName.toStdString();
        for (int n : predecessorsOf(t)) {
            const qsizetype p = g_taskList.indexOfTaskNo(n);
            if (p >= 0 && g_taskList.at(p).m_tPlannedEnd.date() >= t.m_tPlannedStart.date())
                faults.push_back(name + " starts before task " + std::to_string(n) + " ends");
        }
        if (t.m_bSummary && (!t.m_assignments.empty() || !predecessorsOf(t).empty() || !t.m_strOwner.isEmpty()))
            faults.push_back(name + ": a summary with an owner, links or resources");
        if (t.m_bSummary || t.m_assignments.empty())
            continue;
        double amounts = 0.0;
        for (const dravik::TaskResourceAssignment& a : t.m_assignments)
            amounts += a.m_dCost;
        if (std::abs(amounts - t.m_strCost.toDouble()) > 0.01)
            faults.push_back(name + ": cost " + t.m_strCost.toStdString() + " for amounts " + std::to_string(amounts));
    }
    return faults;
}

// The lines of a plan's picture that the server's lacks ("plan: ...") and the other way round.
std::vector<std::string> differences(const std::vector<std::string>& plan, const std::vector<std::string>& server)
{
    std::vector<std::string> lines;
    for (const std::string& line : plan)
        if (std::find(server.begin(), server.end(), line) == server.end())
            lines.push_back("plan: " + line);
    for (const std::string& line : server)
        if (std::find(plan.begin(), plan.end(), line) == plan.end())
            lines.push_back("server: " + line);
    return lines;
}

class EditAgainstEdit : public TwoLogins,
                        public testing::WithParamInterface<std::tuple<std::size_t, std::size_t, bool>> { };

// Whether the question names a task in one of its lines.
bool namesTask(const QString& question, int taskNo)
{
    return taskNo > 0 && question.contains(QRegularExpression(QStringLiteral("(^|\\n)Task %1[ ,\\n]").arg(taskNo)));
}

// The administrator saves one kind of edit, then zoe, who loaded before, saves another (or the same)
// and keeps the server's version where asked, or her own; then the administrator saves again. Every question
// names only true conflicts, each side's edit is on the server or named in the question, the
// server's schedule agrees with itself, and both plans show what a fresh load of the server shows.
TEST_P(EditAgainstEdit, BothSessionsEndWithTheServersPlanAndTheScheduleHolds)
{
    const EditKind& first = kEditKinds[std::get<0>(GetParam())];
    const EditKind& second = kEditKinds[std::get<1>(GetParam())];
    const bool writeMine = std::get<2>(GetParam());
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());
    m_admin.calendar = m_zoe.calendar = dravik::g_workCalendar;
    const EditedRecords records{ Task(33).m_nReportNo, Task(36).m_nReportNo, Task(37).m_nReportNo,
        Task(40).m_nReportNo };
    const QString admin = QStringLiteral("admin");
    const QString zoe = QStringLiteral("zoe");

    enter(m_admin);
    first.apply(admin, *rates);
    const std::string adminMade = first.held(admin, records);
    m_prompt.clear();
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_admin);

    enter(m_zoe);
    second.apply(zoe, *rates);
    const std::string zoeMade = second.held(zoe, records);
    m_prompt.clear();
    m_prompt.answer(writeMine ? dravik::PromptAnswer::Yes : dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    const QString question = m_prompt.texts().join('|');
    const std::vector<std::string> zoeShows = picture();
    leave(m_zoe);

    enter(m_admin);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    const std::vector<std::string> adminShows = picture();
    dravik::PlanLoader(openProject()).load();
    const std::vector<std::string> server = picture();
    EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
    EXPECT_EQ(differences(adminShows, server), std::vector<std::string>{});
    EXPECT_EQ(differences(zoeShows, server), std::vector<std::string>{});
    // Nothing is lost without a line in the question.
    const std::string adminHeld = first.held(admin, records);
    const std::string zoeHeld = second.held(zoe, records);
    EXPECT_TRUE(adminHeld == adminMade || namesTask(question, first.named))
        << "the administrator's edit: " << adminMade << ", the server: " << adminHeld << "\n"
        << question.toStdString();
    EXPECT_TRUE(zoeHeld == zoeMade || namesTask(question, second.named))
        << "zoe's edit: " << zoeMade << ", the server: " << zoeHeld << "\n"
        << question.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditAgainstEdit,
    testing::Combine(testing::Range<std::size_t>(0, std::size(kEditKinds)),
        testing::Range<std::size_t>(0, std::size(kEditKinds)), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<std::size_t, std::size_t, bool>>& info) {
        return std::string(kEditKinds[std::get<0>(info.param)].name) + "Then" + kEditKinds[std::get<1>(info.param)].name
            + (std::get<2>(info.param) ? "AnsweredYes" : "");
    });

// Both sessions lengthen one task by different amounts, which moves its successors in each plan by
// the schedule: the question names that task only, and after either answer every successor follows
// the duration kept, on the server and in the plan.
TEST_F(TwoLogins, ADurationChangedOnBothSidesIsTheOnlyLineAndTheSuccessorsFollowTheAnswer)
{
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());
    m_admin.calendar = m_zoe.calendar = dravik::g_workCalendar;
    const struct {
        int taskNo;
        dravik::PromptAnswer answer;
    } cases[] = { { 20, dravik::PromptAnswer::No }, { 24, dravik::PromptAnswer::Yes } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taskNo);
        enter(m_admin);
        moveDate(c.taskNo, dravik::CScheduleUpkeep::DateColumn::End, 7, *rates);
        const QDate adminEnd = Task(c.taskNo).m_tPlannedEnd.date();
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        leave(m_admin);

        enter(m_zoe);
        moveDate(c.taskNo, dravik::CScheduleUpkeep::DateColumn::End, 3, *rates);
        const QDate zoeEnd = Task(c.taskNo).m_tPlannedEnd.date();
        m_prompt.answer(c.answer);
        ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
        ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
        const QString question = m_prompt.messages()[0].text;
        EXPECT_EQ(question.count(QStringLiteral("\nTask ")), 1) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("\nTask %1 ").arg(c.taskNo))) << question.toStdString();
        const std::vector<std::string> zoeShows = picture();
        leave(m_zoe);

        enter(m_admin);
        load();
        EXPECT_EQ(Task(c.taskNo).m_tPlannedEnd.date(), c.answer == dravik::PromptAnswer::Yes ? zoeEnd : adminEnd);
        // The cost stored is the task's price on the dates stored.
        const std::string ofTask = "task " + std::to_string(c.taskNo) + " ";
        for (const std::string& fault : testsupport::costRuleFaults(g_taskList, dravik::g_workCalendar, *rates))
            EXPECT_NE(fault.rfind(ofTask, 0), 0u) << fault;
        load();
        EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
        const dravik::CScheduleUpkeep upkeep(g_taskList, dravik::g_workCalendar);
        for (qsizetype pos = 0; pos < g_taskList.count(); ++pos) {
            if (const CTaskRecord& t = g_taskList.at(pos); !t.m_bSummary && !predecessorsOf(t).empty()) {
                EXPECT_TRUE(upkeep.followsPredecessors(pos)) << t.m_nTaskNo;
            }
        }
        EXPECT_EQ(differences(zoeShows, picture()), std::vector<std::string>{});
        leave(m_admin);
        enter(m_zoe);
        load();
        leave(m_zoe);
    }
}

// A task one session deleted, whose dates (and with them its resource's amount) the other session's
// schedule moved without anyone touching the task, stays deleted without a question, whichever
// session saves first.
TEST_F(TwoLogins, ATaskMovedOnlyByTheScheduleStaysDeletedWithoutAQuestion)
{
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());
    m_admin.calendar = m_zoe.calendar = dravik::g_workCalendar;
    // Lengthening the first task moves the second, its successor with a resource.
    const struct {
        bool deleteFirst;
        int lengthened, deleted;
    } cases[] = { { true, 20, 22 }, { false, 23, 24 } }; // the second after the first's renumbering
    int tasks = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        const int reportNo = Task(c.deleted).m_nReportNo;
        const auto deleteTask = [&] {
            edit(c.deleted)->m_strOwner.clear();
            edit(c.deleted)->m_assignments.clear();
            ASSERT_TRUE(
                dravik::CPlanRows(g_taskList, dravik::g_workCalendar, openProject()).deleteRows(c.deleted, c.deleted));
        };
        const auto lengthen = [&] {
            const QDate start = Task(c.deleted).m_tPlannedStart.date();
            moveDate(c.lengthened, dravik::CScheduleUpkeep::DateColumn::End, 3, *rates);
            ASSERT_NE(Task(c.deleted).m_tPlannedStart.date(), start);
        };
        enter(m_admin);
        c.deleteFirst ? deleteTask() : lengthen();
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        leave(m_admin);

        enter(m_zoe);
        c.deleteFirst ? lengthen() : deleteTask();
        ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
        EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
        const std::vector<std::string> zoeShows = picture();
        leave(m_zoe);

        enter(m_admin);
        dravik::PlanLoader(openProject()).load();
        EXPECT_EQ(g_taskList.count(), --tasks);
        EXPECT_FALSE(std::any_of(g_taskList.begin(), g_taskList.end(),
            [reportNo](const CTaskRecord& t) { return t.m_nReportNo == reportNo; }));
        EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
        EXPECT_EQ(differences(zoeShows, picture()), std::vector<std::string>{});
        leave(m_admin);
        enter(m_zoe);
        dravik::PlanLoader(openProject()).load();
        leave(m_zoe);
    }
}
// A third login beside the two, loaded at the same time as they were.
class ThreeLogins : public TwoLogins {
protected:
    void SetUp() override
    {
        TwoLogins::SetUp();
        addUser(
            QStringLiteral("Demo"), QStringLiteral("yan"), dravik::Session::kProjectManager, QStringLiteral("yan-pw"));
        m_yan = { QStringLiteral("yan"), QStringLiteral("yan-pw"), dravik::Session::kProjectManager, {} };
        enter(m_yan);
        load();
        leave(m_yan);
        m_yan.calendar.reset();
    }

    Instance m_yan;
};

// Three sessions, loaded together, each change something of their own (names, a duration, a new
// task, resources and links of one task) and two of them the same task's name; they save in turn. The last is asked
// once, about that name only; the server keeps every other change and agrees with itself, and each plan, saved once
// more, shows what it holds.
TEST_F(ThreeLogins, SavingInTurnKeepsEveryChangeAndAsksOnceAboutTheOneConflict)
{
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());
    const QString days13 = QString::number(Task(13).m_strPlannedDays.toInt() + 3);
    const auto assign = [&](int taskNo, const QString& resource) {
        const qsizetype pos = g_taskList.indexOfTaskNo(taskNo);
        ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar, [&] { return &*rates; }).run([&] {
            g_taskList.edit(pos)->m_assignments.push_back({ resource, 1, 0.0, false });
            return true;
        }));
    };
    const auto link = [](int taskNo, int predecessor) {
        dravik::TaskPredecessors preds = Task(taskNo).m_preds;
        const int slot = static_cast<int>(predecessorsOf(Task(taskNo)).size());
        preds.taskNo[static_cast<std::size_t>(slot)] = predecessor;
        preds.setName(slot, Task(predecessor).m_strName);
        edit(taskNo)->m_preds = preds;
    };

    enter(m_admin);
    edit(3)->m_strName = QStringLiteral("Admin's requirements");
    moveDate(13, dravik::CScheduleUpkeep::DateColumn::End, 3, *rates);
    ASSERT_EQ(Task(13).m_strPlannedDays.trimmed(), days13);
    kEditKinds[4].apply(QStringLiteral("admin"), *rates); // a new task at the end
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_admin);

    enter(m_zoe);
    edit(40)->m_strName = QStringLiteral("Zoe's handover");
    assign(16, QStringLiteral("erin"));
    link(26, 21);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_zoe);

    enter(m_yan);
    edit(3)->m_strName = QStringLiteral("Yan's requirements");
    assign(16, QStringLiteral("dave"));
    link(26, 20);
    m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    const QString question = m_prompt.messages()[0].text;
    EXPECT_TRUE(question.contains(QStringLiteral("\n    Yours: \"Yan's requirements\"\n    Theirs: \"Admin's "
                                                 "requirements\"\n")))
        << question.toStdString();
    for (int other : { 13, 16, 26, 40, 41 })
        EXPECT_FALSE(namesTask(question, other)) << other << "\n" << question.toStdString();
    const std::vector<std::string> yanShows = picture();
    leave(m_yan);

    std::vector<std::vector<std::string>> shows{ yanShows };
    for (Instance* i : { &m_admin, &m_zoe }) {
        enter(*i);
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
        shows.push_back(picture());
        leave(*i);
    }

    enter(m_admin);
    dravik::PlanLoader(openProject()).load();
    EXPECT_EQ(Task(3).m_strName, QStringLiteral("Admin's requirements"));
    EXPECT_EQ(Task(13).m_strPlannedDays.trimmed(), days13);
    EXPECT_EQ(Task(40).m_strName, QStringLiteral("Zoe's handover"));
    EXPECT_THAT(resourcesOf(Task(16)), testing::IsSupersetOf({ "erin 1", "dave 1" }));
    EXPECT_EQ(predecessorsOf(Task(26)), (std::vector<int>{ 20, 21, 24 }));
    ASSERT_EQ(g_taskList.count(), 41);
    EXPECT_EQ(Task(41).m_strName, QStringLiteral("Added by admin"));
    EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
    const std::vector<std::string> server = picture();
    for (const std::vector<std::string>& plan : shows)
        EXPECT_EQ(differences(plan, server), std::vector<std::string>{});
}

// One session puts task 37 under task 36, which makes 36 a summary; the other changes task 36's
// duration, links and resources. Whichever saves second is asked about task 36 (the indent named on
// its side, the duration on the other's), and the answer keeps one side's version whole: the
// server's by default, the saving session's at Yes; the server's schedule agrees with itself and
// both plans show it.
class OutlineAgainstChange : public TwoLogins, public testing::WithParamInterface<std::tuple<bool, bool>> { };

TEST_P(OutlineAgainstChange, TheLaterSaveAsksAndEitherAnswerKeepsOneWholeVersion)
{
    const auto [indentFirst, yes] = GetParam();
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());
    m_admin.calendar = m_zoe.calendar = dravik::g_workCalendar;
    const int level37 = Task(37).m_nLevel;
    QString days36;
    const auto indent = [&] { kEditKinds[7].apply(QStringLiteral("admin"), *rates); };
    const auto change = [&] {
        moveDate(36, dravik::CScheduleUpkeep::DateColumn::End, 3, *rates);
        dravik::TaskPredecessors preds = Task(36).m_preds;
        preds.taskNo[1] = 33;
        preds.setName(1, Task(33).m_strName);
        edit(36)->m_preds = preds;
        const qsizetype pos = g_taskList.indexOfTaskNo(36);
        ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar, [&] { return &*rates; }).run([&] {
            g_taskList.edit(pos)->m_assignments.push_back({ QStringLiteral("erin"), 1, 0.0, false });
            return true;
        }));
        days36 = Task(36).m_strPlannedDays;
    };

    // The administrator saves first, zoe (loaded before) second.
    enter(m_admin);
    indentFirst ? indent() : change();
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    // The tasks after task 36 as the server holds them after the first save.
    std::vector<std::string> after36;
    for (int no = 37; no <= 40; ++no)
        after36.push_back(shown()[static_cast<std::size_t>(no - 1)]);
    leave(m_admin);

    enter(m_zoe);
    indentFirst ? change() : indent();
    m_prompt.answer(yes ? dravik::PromptAnswer::Yes : dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    const std::string question = m_prompt.messages()[0].text.toStdString();
    const std::string summaryWords = "now a summary task, without predecessors and resources";
    EXPECT_THAT(question, testing::HasSubstr("\n\nTask 36 \"Fix defects\", saved by "));
    EXPECT_THAT(question,
        testing::ContainsRegex(indentFirst ? "\n    Yours: duration [^\n]*predecessors changed, resources changed\n    "
                                             "Theirs: [^\n]*"
                    + summaryWords + "\n"
                                           : "\n    Yours: [^\n]*" + summaryWords
                    + "\n    Theirs: [^\n]*predecessors changed, resources changed\n"));
    // Yes would move task 37 too: the question says so.
    const std::string moved
        = "\n    moved under it by the other session: task 37 \"" + Task(37).m_strName.toStdString() + "\"";
    if (indentFirst)
        EXPECT_THAT(question, testing::HasSubstr(moved));
    else
        EXPECT_THAT(question, testing::Not(testing::HasSubstr("moved under it")));
    const std::vector<std::string> zoeShows = picture();
    leave(m_zoe);

    enter(m_admin);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    const std::vector<std::string> adminShows = picture();
    load();
    EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
    EXPECT_EQ(differences(adminShows, picture()), std::vector<std::string>{});
    EXPECT_EQ(differences(zoeShows, picture()), std::vector<std::string>{});
    // The changed task as the one side has it, or the indent as the other.
    if (indentFirst == yes) {
        EXPECT_FALSE(Task(36).m_bSummary);
        EXPECT_EQ(Task(37).m_nLevel, level37);
        EXPECT_EQ(Task(36).m_strPlannedDays, days36);
        EXPECT_EQ(predecessorsOf(Task(36)), (std::vector<int>{ 33, 35 }));
        EXPECT_THAT(resourcesOf(Task(36)), testing::Contains("erin 1"));
    } else {
        EXPECT_TRUE(Task(36).m_bSummary);
        EXPECT_EQ(Task(37).m_nLevel, level37 + 1);
        // Dates only the discarded duration gave the tasks after it went with it.
        if (indentFirst) {
            for (int no = 37; no <= 40; ++no)
                EXPECT_EQ(shown()[static_cast<std::size_t>(no - 1)], after36[static_cast<std::size_t>(no - 37)]);
        }
        EXPECT_EQ(predecessorsOf(Task(36)), std::vector<int>{});
        EXPECT_EQ(resourcesOf(Task(36)), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, OutlineAgainstChange, testing::Combine(testing::Bool(), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<bool, bool>>& info) {
        return std::string(std::get<0>(info.param) ? "IndentSavedFirst" : "ChangeSavedFirst")
            + (std::get<1>(info.param) ? "AnsweredYes" : "AnsweredNo");
    });

// One session puts task 37 under task 36 (which becomes a summary), the other, loaded before, moves
// task 37 out of its summary. The later save asks once, with both places; No keeps the server's
// outline, Yes this session's, with task 36 a plain task again as this session holds it.
class BothMoveOneTask : public TwoLogins, public testing::WithParamInterface<bool> { };

TEST_P(BothMoveOneTask, TheLaterSaveAsksWithBothPlacesAndEitherAnswerKeepsOneOutline)
{
    const bool yes = GetParam();
    const auto rates = calendarAndRates();
    ASSERT_TRUE(rates.has_value());
    m_admin.calendar = m_zoe.calendar = dravik::g_workCalendar;
    const int level37 = Task(37).m_nLevel;
    const CTaskRecord task36 = Task(36);

    enter(m_admin);
    kEditKinds[7].apply(QStringLiteral("admin"), *rates); // indent
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_admin);

    enter(m_zoe);
    kEditKinds[8].apply(QStringLiteral("zoe"), *rates); // outdent
    m_prompt.answer(yes ? dravik::PromptAnswer::Yes : dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    const std::string question = m_prompt.messages()[0].text.toStdString();
    EXPECT_THAT(question, testing::HasSubstr("\n\nTask 37 \"Acceptance tests\", saved by "));
    EXPECT_THAT(question,
        testing::HasSubstr(
            "\n    Yours: now under task 30 \"Testing\"\n    Theirs: now under task 36 \"Fix defects\"\n"));
    const std::vector<std::string> zoeShows = picture();
    leave(m_zoe);

    enter(m_admin);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    const std::vector<std::string> adminShows = picture();
    load();
    EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
    EXPECT_EQ(differences(adminShows, picture()), std::vector<std::string>{});
    EXPECT_EQ(differences(zoeShows, picture()), std::vector<std::string>{});
    EXPECT_EQ(Task(37).m_nLevel, yes ? level37 - 1 : level37 + 1);
    EXPECT_EQ(Task(36).m_bSummary, !yes);
    if (yes) {
        EXPECT_EQ(Task(36).m_strOwner, task36.m_strOwner);
        EXPECT_EQ(predecessorsOf(Task(36)), predecessorsOf(task36));
        EXPECT_EQ(resourcesOf(Task(36)), resourcesOf(task36));
        EXPECT_EQ(Task(36).m_strPlannedDays, task36.m_strPlannedDays);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, BothMoveOneTask, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Yes" : "No"); });

// The administrator cuts summary task 2 "Requirements" with its three sub-tasks and pastes them at the
// end of the plan; zoe, loaded before, renamed sub-task 4, or the summary itself. Her save asks about
// that task, naming who deleted it and when and what went with it: its summary (Yes brings sub-task 4
// back under task 1 "Planning") or its sub-tasks (Yes brings the summary back as a task of its own).
// No leaves it deleted. Either way every summary on the server spans and adds up its own children,
// every task costs what its resources do, and zoe's plan is what the server holds.
struct MovedSummaryCase {
    int renamed; // in zoe's plan
    const char* heading; // the question's line for it, up to who deleted it
    const char* rest; // the question's lines for it after its heading
    bool yes;
};

class SummaryMovedElsewhere : public TwoLogins, public testing::WithParamInterface<MovedSummaryCase> { };

TEST_P(SummaryMovedElsewhere, ATaskChangedHereComesBackWhereTheOutlineHoldsOrGoes)
{
    const MovedSummaryCase& c = GetParam();
    enter(m_admin);
    dravik::CPlanClipboard clipboard(openProject());
    ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar).run([&] {
        if (!clipboard.cut(g_taskList, dravik::g_workCalendar, 2, 2))
            return false;
        const int end = g_taskList.at(g_taskList.count() - 1).m_nTaskNo + 1;
        return clipboard.paste(g_taskList, end, end);
    }));
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
    leave(m_admin);

    enter(m_zoe);
    const int renamedNo = Task(c.renamed).m_nReportNo;
    edit(c.renamed)->m_strName = QStringLiteral("Renamed by zoe");
    m_prompt.answer(c.yes ? dravik::PromptAnswer::Yes : dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved) << m_prompt.texts().join('|').toStdString();
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
        testing::HasSubstr(
            QStringLiteral("\n\n%1, deleted by %2 on ").arg(QLatin1String(c.heading), adminId()).toStdString()));
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(), testing::HasSubstr(c.rest));
    const std::vector<std::string> zoeShows = picture();
    leave(m_zoe);

    enter(m_admin);
    dravik::PlanLoader(openProject()).load();
    EXPECT_EQ(differences(zoeShows, picture()), std::vector<std::string>{});
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
    const auto at = std::find_if(
        g_taskList.begin(), g_taskList.end(), [&](const CTaskRecord& t) { return t.m_nReportNo == renamedNo; });
    ASSERT_EQ(at != g_taskList.end(), c.yes);
    if (c.yes) {
        EXPECT_EQ(at->m_strName, QStringLiteral("Renamed by zoe"));
        EXPECT_EQ(at->m_nLevel, 1);
        EXPECT_EQ(at->m_nTaskNo, 2);
        EXPECT_FALSE(at->m_bSummary);
        EXPECT_TRUE(Task(1).m_bSummary);
    }
}

std::vector<MovedSummaryCase> movedSummaryCases()
{
    const char* subTask
        = "\n    Yours: \"Renamed by zoe\"\n    Theirs: deleted\n    its summary task 2 \"Requirements\" is "
          "deleted too: Yes brings it back under task 1 \"Planning\"\n\n";
    const char* summary
        = "\n    Yours: \"Renamed by zoe\"\n    Theirs: deleted\n    its sub-tasks are deleted too: Yes "
          "brings it back as a task of its own\n\n";
    return { { 4, "Task 4", subTask, false }, { 4, "Task 4", subTask, true }, { 2, "Task 2", summary, false },
        { 2, "Task 2", summary, true } };
}

INSTANTIATE_TEST_SUITE_P(Renamed, SummaryMovedElsewhere, testing::ValuesIn(movedSummaryCases()),
    [](const testing::TestParamInfo<MovedSummaryCase>& info) {
        return std::string(info.param.renamed == 4 ? "SubTask" : "Summary") + (info.param.yes ? "Yes" : "No");
    });
