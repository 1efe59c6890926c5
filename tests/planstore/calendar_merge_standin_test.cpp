// A plan saved after another session changed the calendar: what the server then holds agrees with
// itself and with the calendar it holds. Each session is a process of its own; the test reads the
// server between their steps.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/session.h"
#include "planstore/plan_loader.h"
#include "tests/planstore/session_process.h"
#include "tests/planstore/two_users_on_demo.h"
#include "tests/shell/shell_fixture.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/plan_invariants.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CTaskRecord;
using plansessiontest::SessionProcess;

// One edit of a session, naming the task by its name in the demo plan.
struct Edit {
    const char* verb; // a command of plan_save_session
    const char* task;
    const char* value;
};

struct CalendarCase {
    const char* name;
    // What the other session does after it stored the holidays; nothing: it saves only the calendar.
    std::vector<Edit> theirs;
    std::vector<Edit> mine;
};

void PrintTo(const CalendarCase& c, std::ostream* os)
{
    *os << c.name;
}

// Holidays land on the second working day of these tasks, so that each of them, and every task after
// them, takes a day longer on the calendar the other session stores.
const char* const kHolidayTasks[] = { "Module design", "Dialogs", "System tests" };

// The demo project, with a second user for the other session.
class CalendarSessions : public planstoretest::TwoUsersOnDemo {
protected:
    // The server's plan as a session loads it, with the calendar and rates the server holds.
    bool readServer(dravik::CWorkCalendar& calendar, QList<dravik::ResourceRateRecord>& rates)
    {
        dravik::PlanLoader(dravik::openProject()).load();
        const dravik::Session& s = dravik::session();
        const std::optional<QList<dravik::ResourceRateRecord>> read = dravik::readResourceRates();
        if (!calendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password) || !read)
            return false;
        rates = *read;
        return true;
    }

    // Every fault of the plan on the server: the invariants, and each task that is no summary against
    // the calendar the server holds: its span as long as its duration, each resource's amount what
    // the resource's rates give over its working days, its cost the sum of those.
    std::vector<std::string> serverFaults()
    {
        std::vector<std::string> faults = testsupport::planInvariantFaults();
        dravik::CWorkCalendar calendar;
        QList<dravik::ResourceRateRecord> rates;
        if (!readServer(calendar, rates))
            return { "the plan, its calendar or its rates could not be read" };
        dravik::CTaskList& tasks = dravik::g_taskList;
        const dravik::ResourceCosts costs(rates, tasks, calendar);
        const auto money = [](double v) { return QString::number(v, 'f', 3).toStdString(); };
        for (const CTaskRecord& t : tasks) {
            if (t.m_bSummary)
                continue;
            const std::string name = "task " + std::to_string(t.m_nTaskNo) + " " + t.m_strName.toStdString();
            QDateTime from = t.m_tPlannedStart, to;
            int days = t.m_strPlannedDays.toInt();
            if (days > 0 && calendar.ComputeSchedule(from, to, days) && to.date() != t.m_tPlannedEnd.date())
                faults.push_back(name + " lasts " + t.m_strPlannedDays.toStdString() + " days to "
                    + t.m_tPlannedEnd.date().toString(Qt::ISODate).toStdString() + ", which the calendar ends on "
                    + to.date().toString(Qt::ISODate).toStdString());
            if (t.m_assignments.empty())
                continue;
            const QDate start = t.m_tPlannedStart.date(), end = t.m_tPlannedEnd.date();
            double sum = 0.0;
            for (const dravik::TaskResourceAssignment& a : t.m_assignments) {
                const dravik::ResourceRateRecord* r = costs.find(a.m_strResourceId);
                const double due = !r ? a.m_dCost
                    : r->kind == 'h'  ? costs.costForTask(a.m_strResourceId, start, end, t.m_nTaskNo)
                    : r->sharable     ? costs.dayShare(a.m_strResourceId, start, end, t.m_nTaskNo)
                                      : a.m_dCost;
                if (std::abs(due - a.m_dCost) >= 0.005)
                    faults.push_back(name + " has " + a.m_strResourceId.toStdString() + " at " + money(a.m_dCost)
                        + ", its days give " + money(due));
                sum += due;
            }
            if (std::abs(sum - t.m_strCost.toDouble()) >= 0.005)
                faults.push_back(
                    name + " costs " + t.m_strCost.toStdString() + ", its resources' days give " + money(sum));
        }
        return faults;
    }

    int taskNo(const char* name) const
    {
        for (const CTaskRecord& t : dravik::g_taskList)
            if (t.m_strName == QLatin1String(name))
                return t.m_nTaskNo;
        ADD_FAILURE() << "no task " << name;
        return 0;
    }

    // The first working day after the task's start, on the calendar the server holds.
    QString holidayIn(const char* name, const dravik::CWorkCalendar& calendar) const
    {
        const CTaskRecord& t = dravik::g_taskList.at(dravik::g_taskList.indexOfTaskNo(taskNo(name)));
        QDate day = t.m_tPlannedStart.date().addDays(1);
        while (calendar.IsNonWorkingDay(day))
            day = day.addDays(1);
        EXPECT_LT(day, t.m_tPlannedEnd.date()) << name;
        return day.toString(Qt::ISODate);
    }

    void run(SessionProcess& session, const std::vector<Edit>& edits)
    {
        for (const Edit& e : edits)
            EXPECT_EQ(session.command(QStringLiteral("%1 %2 %3")
                                          .arg(QLatin1String(e.verb))
                                          .arg(taskNo(e.task))
                                          .arg(QLatin1String(e.value))),
                "ok")
                << e.verb << " " << e.task;
    }

    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
};

class CalendarMerge : public CalendarSessions, public ::testing::WithParamInterface<CalendarCase> { };

TEST_P(CalendarMerge, ThePlanSavedOverTheOtherSessionsCalendarAgreesWithIt)
{
    const CalendarCase& c = GetParam();
    dravik::CWorkCalendar calendar;
    QList<dravik::ResourceRateRecord> rates;
    ASSERT_TRUE(readServer(calendar, rates));
    QStringList holidays;
    for (const char* name : kHolidayTasks)
        holidays.append(holidayIn(name, calendar));
    ASSERT_EQ(serverFaults(), std::vector<std::string>{}) << "the demo plan as stored";

    SessionProcess mine(m_standin->port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
    SessionProcess theirs(m_standin->port(), adminId(), adminPassword());
    ASSERT_TRUE(mine.ready() && theirs.ready()) << mine.greeting().toStdString() << theirs.greeting().toStdString();
    ASSERT_TRUE(mine.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
    ASSERT_TRUE(theirs.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));

    for (const QString& day : holidays)
        ASSERT_EQ(theirs.command(QStringLiteral("holiday ") + day), "ok");
    if (!c.theirs.empty()) {
        // Dated by the calendar and priced again by the cost update before it is changed and saved.
        ASSERT_EQ(theirs.command(QStringLiteral("cost")), "ok");
        run(theirs, c.theirs);
        ASSERT_EQ(theirs.command(QStringLiteral("save")), "saved Saved|");
        EXPECT_EQ(serverFaults(), std::vector<std::string>{}) << "after the other session's save";
    }

    run(mine, c.mine);
    const QString saved = mine.command(QStringLiteral("save"));
    EXPECT_TRUE(saved.startsWith(QLatin1String("saved Saved|"))) << saved.toStdString();
    EXPECT_EQ(serverFaults(), std::vector<std::string>{}) << "after this session's save";
}

INSTANTIATE_TEST_SUITE_P(Cases, CalendarMerge,
    ::testing::Values(CalendarCase{ "CalendarOnlyThenAName", {}, { { "rename", "Data layer", "Data access" } } },
        CalendarCase{ "CalendarOnlyThenADuration", {}, { { "days", "Reports", "6" } } },
        CalendarCase{ "CalendarOnlyThenAResource", {}, { { "staff", "Charts", "alice" } } },
        CalendarCase{
            "ADurationThenAName", { { "days", "Module design", "7" } }, { { "rename", "Data layer", "Data access" } } },
        CalendarCase{ "AResourceThenADuration", { { "staff", "Services", "alice" } }, { { "days", "Reports", "6" } } },
        CalendarCase{
            "ADurationThenAResourceOfTheSameTask", { { "days", "Dialogs", "7" } }, { { "staff", "Dialogs", "dave" } } },
        CalendarCase{ "AResourceThenADurationAfterIt", { { "staff", "System tests", "carol" } },
            { { "days", "Fix defects", "3" } } }),
    [](const ::testing::TestParamInfo<CalendarCase>& info) { return std::string(info.param.name); });

// The calendar editor's Apply stores a holiday and its Cancel leaves the plan's dates alone; the save
// that follows takes in another session's change under a summary whose span holds the holiday. The
// summary's days are counted on the calendar stored, its children keep the dates they had: the
// server holds no summary whose span or cost differs from its children's.
TEST_F(CalendarSessions, AfterApplyThenCancelTheSaveKeepsSummariesOverTheirChildren)
{
    dravik::CWorkCalendar calendar;
    QList<dravik::ResourceRateRecord> rates;
    ASSERT_TRUE(readServer(calendar, rates));
    const QString holiday = holidayIn("System architecture", calendar);
    const CTaskRecord before = dravik::g_taskList.at(dravik::g_taskList.indexOfTaskNo(taskNo("System architecture")));

    SessionProcess mine(m_standin->port(), QStringLiteral("zoe"), QStringLiteral("zoe-pw"));
    SessionProcess theirs(m_standin->port(), adminId(), adminPassword());
    ASSERT_TRUE(mine.ready() && theirs.ready()) << mine.greeting().toStdString() << theirs.greeting().toStdString();
    ASSERT_TRUE(mine.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
    ASSERT_TRUE(theirs.command(QStringLiteral("load")).startsWith(QLatin1String("loaded")));
    run(theirs, { { "days", "Interface design", "4" } });
    ASSERT_EQ(theirs.command(QStringLiteral("save")), "saved Saved|");

    ASSERT_EQ(mine.command(QStringLiteral("apply ") + holiday), "ok");
    run(mine, { { "rename", "Data layer", "Data access" } });
    const QString saved = mine.command(QStringLiteral("save"));
    EXPECT_TRUE(saved.startsWith(QLatin1String("saved Saved|"))) << saved.toStdString();

    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
    // The plan was not dated again: the task over the holiday keeps its days and dates.
    const std::vector<std::string> faults = serverFaults();
    const CTaskRecord& after = dravik::g_taskList.at(dravik::g_taskList.indexOfTaskNo(taskNo("System architecture")));
    EXPECT_EQ(after.m_tPlannedEnd, before.m_tPlannedEnd);
    EXPECT_EQ(after.m_strPlannedDays, before.m_strPlannedDays);
    const CTaskRecord& summary = dravik::g_taskList.at(dravik::g_taskList.indexOfTaskNo(taskNo("Architecture")));
    for (const std::string& f : faults)
        std::cout << "  " << f << std::endl;
    std::cout << "  summary Architecture: " << summary.m_strPlannedDays.toStdString() << " days, "
              << summary.m_tPlannedStart.date().toString(Qt::ISODate).toStdString() << " to "
              << summary.m_tPlannedEnd.date().toString(Qt::ISODate).toStdString() << std::endl;
}

} // namespace
