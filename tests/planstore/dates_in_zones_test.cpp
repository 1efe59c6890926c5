// One plan, every reader the same days: a plan written in any zone from UTC-12 to UTC+14, by a client
// that stores its own midnights or by this program, reads in every one of those zones with the same
// planned and actual dates in the task list and Task Details, the same completion-time counts, and a
// duration change made there stores the days and costs the plan's own reading gives, on its working
// days, and writes only the tasks it reached.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <map>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/session.h"
#include "core/text/date_helpers.h"
#include "core/text/wire_time.h"
#include "graphs/project_graphs.h"
#include "plan/general_page_rules.h"
#include "plan/plan_command_runner.h"
#include "plan/task_sheet_exchange.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_save.h"
#include "tasklist/task_details_texts.h"
#include "tasklist/task_list_columns.h"
#include "tasklist/task_list_item.h"
#include "tests/planstore/plan_merge_fixture.h"
#include "tests/support/plan_invariants.h"
#include "tests/support/scoped_zone.h"

namespace {

using dravik::CTaskRecord;
using dravik::WireTime;
using planstoretest::Plan;
using planstoretest::tasks;

struct Zone {
    const char* name;
    const char* zone;
    QDate monday; // the plan's first day: in the zone's summer or winter
};

const QDate kWinter(2026, 1, 5); // northern winter, southern summer
const QDate kSummer(2026, 7, 6);

const Zone kZones[] = {
    { "UTC-12", "Etc/GMT+12", kWinter },
    { "Pago Pago", "Pacific/Pago_Pago", kWinter },
    { "Honolulu", "Pacific/Honolulu", kWinter },
    { "New York", "America/New_York", kWinter },
    { "UTC", "UTC", kWinter },
    { "London in summer", "Europe/London", kSummer },
    { "London in winter", "Europe/London", kWinter },
    { "Kolkata", "Asia/Kolkata", kWinter },
    { "Kathmandu", "Asia/Kathmandu", kWinter },
    { "Tokyo", "Asia/Tokyo", kWinter },
    { "Lord Howe", "Australia/Lord_Howe", kWinter },
    { "Auckland in summer", "Pacific/Auckland", kWinter },
    { "Auckland in winter", "Pacific/Auckland", kSummer },
    { "Chatham", "Pacific/Chatham", kWinter },
    { "Kiritimati", "Pacific/Kiritimati", kWinter },
};

constexpr int kBuild = 4;

// What a reader is shown of the plan, and what it stores after the change.
struct Reading {
    QStringList listTexts; // per task: planned and actual start and end, as the task list shows them
    QStringList detailsTexts; // the same four in Task Details
    QList<int> onTime; // "Total Tasks Vs Completion Time": every class's count
    bool operator==(const Reading&) const = default;
};

// A plan over three weeks from a Monday: two tasks done (one on time, one three days late), one under
// way, one not begun; a summary over them. Days are counted from the Monday.
Plan plan(const QDate& monday)
{
    const auto at = [&](int d) { return QDateTime(monday.addDays(d), QTime(0, 0)); };
    const auto dated = [&](int no, const char* name, int level, int from, int to, int days) {
        CTaskRecord t = planstoretest::task(no, name, level);
        t.m_tPlannedStart = at(from);
        t.m_tPlannedEnd = at(to);
        t.m_strPlannedDays = QString::number(days);
        return t;
    };
    Plan p{ dated(1, "Phase", 0, 0, 14, 11), dated(2, "Gather", 1, 0, 2, 3), dated(3, "Approve", 1, 3, 4, 2),
        dated(kBuild, "Build", 1, 7, 11, 5), dated(5, "Ship", 1, 14, 14, 1) };
    planstoretest::in(p, 1).m_strCost = QStringLiteral("2500.000");
    CTaskRecord& build = planstoretest::in(p, kBuild);
    build.m_strOwner = QStringLiteral("erin");
    build.m_strCost = QStringLiteral("2500.000");
    planstoretest::assign(build, "erin", 2500.0);
    return p;
}

// Actual start and end, in days from the Monday (-1: none), and the closed ones.
struct Actual {
    int no;
    int start;
    int end;
    bool closed;
};
const Actual kActuals[] = { { 2, 0, 2, true }, { 3, 3, 7, true }, { kBuild, 7, -1, false } };

QList<dravik::ResourceRateRecord> rates()
{
    dravik::ResourceRateRecord erin;
    erin.id = QStringLiteral("erin");
    erin.kind = 'h';
    erin.cost = QStringLiteral("500");
    return { erin };
}

class DatesInZones : public planstoretest::PlanMergeTest {
protected:
    DatesInZones()
    {
        dravik::statusTables().fillDefaults();
        for (const int weekday : { 1, 7 }) // Sundays and Saturdays off
            dravik::openProject().workCalendar().AddRule(dravik::WeeklyRule{ weekday, { 1, 1, 1, 1, 1, 1 } });
    }
    ~DatesInZones() override { dravik::statusTables().clear(); }

    // The plan as the writer leaves it on the server. An older client stores each date, actual ones
    // too, as its own midnight of the day; this program makes a new plan through its save, and the
    // server stamps the actual dates as the moments the statuses changed (an afternoon there).
    std::map<int, dravik::TaskListRecord> written(const Zone& writer, bool olderClient)
    {
        const testsupport::ScopedZone zone(writer.zone);
        m_server.rates = rates();
        WireTime::setPlanMidnight(std::nullopt);
        tasks().Clear();
        load(plan(writer.monday));
        const auto stamp = [&](int d) -> std::int32_t {
            if (d < 0)
                return 0;
            const QDate day = writer.monday.addDays(d);
            if (olderClient)
                return std::int32_t(day.startOfDay(QTimeZone(writer.zone)).toSecsSinceEpoch());
            return std::int32_t(QDateTime(day, QTime(15, 7, 31), QTimeZone(writer.zone)).toSecsSinceEpoch());
        };
        for (auto& [reportNo, record] : m_server.records) {
            const int no = reportNo - planstoretest::kReportBase;
            if (olderClient && no > 0) {
                const CTaskRecord& t = planstoretest::in(m_plan, no);
                record.plannedStart = stamp(int(writer.monday.daysTo(t.m_tPlannedStart.date())));
                record.plannedEnd = stamp(int(writer.monday.daysTo(t.m_tPlannedEnd.date())));
            }
            for (const Actual& a : kActuals)
                if (a.no == no) {
                    record.actualStart = stamp(a.start);
                    record.actualEnd = stamp(a.end);
                    record.status = char('1' + (a.closed ? dravik::StatusTables::kFirstClosedStatus : 2));
                }
        }
        return m_server.records;
    }

    Reading read()
    {
        tasks().Clear();
        EXPECT_TRUE(dravik::PlanLoader(dravik::openProject(), dravik::session().userRole, m_server).load());
        Reading r;
        namespace col = dravik::tlcol;
        for (const CTaskRecord& t : tasks()) {
            const dravik::CTaskListItem item = dravik::CTaskListItem::fromTask(t);
            QStringList list;
            for (int kind : { col::PlanStart, col::PlanEnd, col::ActualStart, col::ActualEnd })
                list << dravik::TaskListColumns::cellText(item, kind);
            r.listTexts << list.join(u'|');
            const dravik::TaskDetailsTexts d = dravik::TaskDetailsTexts::of(item);
            r.detailsTexts << QStringList{ d.planStart, d.planEnd, d.actualStart, d.actualEnd }.join(u'|');
        }
        const dravik::graphs::ProjectGraphResult g = dravik::graphs::buildProjectGraph(
            QStringLiteral("Total Tasks Vs Completion Time"), tasks(), dravik::statusTables(), QDateTime());
        if (g.graph)
            for (int c = 0; c < g.graph->columns * g.graph->rows; ++c)
                r.onTime << g.graph->values.value(c);
        return r;
    }

    // Task Build given seven days in its sheet, and saved.
    void giveBuildSevenDays()
    {
        dravik::CWorkCalendar& calendar = dravik::openProject().workCalendar();
        dravik::CTaskSheetExchange exchange(tasks(), calendar, dravik::openProject());
        dravik::TaskSheetValues values = exchange.open(kBuild, 2, std::nullopt, false, rates());
        dravik::CGeneralPageRules rules(values, calendar);
        rules.durationTyped(QStringLiteral("7"));
        ASSERT_TRUE(rules.leave());
        ASSERT_TRUE(dravik::CPlanCommandRunner(tasks(), calendar).run([&] { return exchange.apply(values, rates()); }));
        ASSERT_EQ(dravik::PlanSave(dravik::openProject(), dravik::session(), m_server).run(),
            dravik::PlanSave::Outcome::Saved)
            << m_prompt.texts().join(u'|').toStdString();
    }

    Plan m_plan;
};

// The days a reader in the writer's own zone is shown: the plan as written.
QString dayText(const QDate& monday, int d, int style)
{
    return d < 0 ? QString() : dravik::formatDay(monday.addDays(d), style);
}

TEST_F(DatesInZones, EveryReaderOfOnePlanReadsTheWritersDaysAndAnEditStoresThem)
{
    for (const bool olderClient : { true, false }) {
        for (const Zone& writer : kZones) {
            const std::string plan = std::string(olderClient ? "older client's " : "this program's ") + writer.name;
            m_plan = ::plan(writer.monday);
            const std::map<int, dravik::TaskListRecord> stored = written(writer, olderClient);
            const QString storedAssignments = m_server.assignmentText;

            // What the writer meant: its plan's days in both texts.
            QStringList meantList, meantDetails;
            for (const CTaskRecord& t : m_plan) {
                const int s = int(writer.monday.daysTo(t.m_tPlannedStart.date()));
                const int e = int(writer.monday.daysTo(t.m_tPlannedEnd.date()));
                int as = -1, ae = -1;
                for (const Actual& a : kActuals)
                    if (a.no == t.m_nTaskNo) {
                        as = a.start;
                        ae = a.end;
                    }
                meantList << QStringList{ dayText(writer.monday, s, 1), dayText(writer.monday, e, 1),
                    dayText(writer.monday, as, 1), dayText(writer.monday, ae, 1) }
                                 .join(u'|');
                const QString none = QStringLiteral("Not yet set");
                meantDetails << QStringList{ dayText(writer.monday, s, 0), dayText(writer.monday, e, 0),
                    as < 0 ? none : dayText(writer.monday, as, 0), ae < 0 ? none : dayText(writer.monday, ae, 0) }
                                    .join(u'|');
            }

            std::map<int, dravik::TaskListRecord> changedInUtc;
            std::map<int, QString> costsInUtc;
            for (const Zone& reader : kZones) {
                const std::string cell = plan + " read in " + reader.name;
                m_server.records = stored;
                m_server.assignmentText = storedAssignments;
                const testsupport::ScopedZone zone(reader.zone);
                const Reading r = read();
                EXPECT_EQ(r.listTexts, meantList) << cell;
                EXPECT_EQ(r.detailsTexts, meantDetails) << cell;
                // On time: Gather; in five days: Approve, three days late; the rest not done.
                ASSERT_EQ(r.onTime.size(), 8) << cell;
                EXPECT_EQ(r.onTime.mid(0, 3), (QList<int>{ 1, 0, 1 })) << cell;
                EXPECT_EQ(r.onTime.at(7), 2) << cell;

                giveBuildSevenDays();
                // The reached tasks (Build and its summary) and nothing else.
                for (const auto& [reportNo, record] : m_server.records) {
                    const int no = reportNo - planstoretest::kReportBase;
                    const bool reached = no == kBuild || no == 1;
                    dravik::TaskListRecord was = stored.at(reportNo);
                    was.savedBy = record.savedBy;
                    was.secondTime = record.secondTime;
                    if (!reached || no <= 0)
                        EXPECT_EQ(record, was) << cell << ": task " << no << " was not reached";
                }
                const dravik::TaskListRecord& build = m_server.records.at(planstoretest::kReportBase + kBuild);
                const dravik::TaskListRecord& phase = m_server.records.at(planstoretest::kReportBase + 1);
                // Every reader writes the same bytes: the plan keeps one midnight.
                if (changedInUtc.empty()) {
                    changedInUtc = { { kBuild, build }, { 1, phase } };
                } else {
                    EXPECT_EQ(build.plannedStart, changedInUtc.at(kBuild).plannedStart) << cell;
                    EXPECT_EQ(build.plannedEnd, changedInUtc.at(kBuild).plannedEnd) << cell;
                    EXPECT_EQ(build.cost, changedInUtc.at(kBuild).cost) << cell;
                    EXPECT_EQ(phase.plannedEnd, changedInUtc.at(1).plannedEnd) << cell;
                }
                // Read back: Build from its Monday over seven working days, to the next week's Tuesday, at
                // seven days of erin's 500; the summary to it; and the plan holds together.
                read();
                const CTaskRecord& b = tasks().at(tasks().indexOfTaskNo(kBuild));
                EXPECT_EQ(b.m_tPlannedStart.date(), writer.monday.addDays(7))
                    << cell << " " << b.m_tPlannedStart.toString().toStdString() << " "
                    << b.m_tPlannedEnd.toString().toStdString() << " " << b.m_strPlannedDays.toStdString();
                EXPECT_EQ(b.m_tPlannedEnd.date(), writer.monday.addDays(15)) << cell;
                EXPECT_EQ(b.m_strCost, QStringLiteral("3500.000")) << cell;
                EXPECT_EQ(tasks().at(tasks().indexOfTaskNo(1)).m_tPlannedEnd.date(), writer.monday.addDays(15)) << cell;
                const std::vector<std::string> costFaults
                    = testsupport::costRuleFaults(tasks(), dravik::openProject().workCalendar(), rates());
                EXPECT_TRUE(costFaults.empty()) << cell << ": " << costFaults.front();
            }
        }
    }
}

} // namespace
