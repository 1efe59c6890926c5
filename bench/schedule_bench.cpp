// Schedule upkeep as the plan grows: moving the head of a chain of tasks re-dates every successor
// (a 1,000- and a 2,000-task chain show the growth), beside a baseline walk that only rewrites the same
// dates; recosting 1,000 tasks that share ten people over a year, beside summing their amounts; and
// updating the cost of a plan whose every task shares one machine over the same two weeks.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_rows.h"
#include "core/model/cost_days.h"
#include "core/model/schedule_upkeep.h"

#include <QDate>
#include <QString>

namespace {

using namespace dravik;

const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

CWorkCalendar& calendar()
{
    static CWorkCalendar calendar = [] {
        CWorkCalendar c;
        c.loadFromText(QString::fromLatin1(kWeekends));
        return c;
    }();
    return calendar;
}

// A summary over a chain: each task of one working day depends on the one before.
void fillChain(CTaskList& tasks, int length)
{
    CTaskRecord summary;
    summary.m_nTaskNo = summary.m_nRow = 1;
    summary.m_bSummary = true;
    summary.m_strName = QStringLiteral("Chain");
    tasks.append(summary);
    const QDate first(2026, 1, 5);
    for (int i = 0; i < length; ++i) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = i + 2;
        t.m_nLevel = 1;
        t.m_strName = QStringLiteral("Step %1").arg(i);
        t.m_tPlannedStart = t.m_tPlannedEnd = first.addDays(i).startOfDay();
        t.m_strPlannedDays = QStringLiteral("1");
        if (i > 0)
            t.m_preds.taskNo[0] = i + 1;
        tasks.append(t);
    }
}

void BM_MoveChainHead(benchmark::State& state)
{
    const int length = int(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CTaskList tasks;
        fillChain(tasks, length);
        CScheduleUpkeep upkeep(tasks, calendar());
        qsizetype pos = -1;
        upkeep.ApplyDateEdit(2, CScheduleUpkeep::DateColumn::Start, QDate(2026, 2, 2 + round++ % 3).startOfDay(), pos);
        state.ResumeTiming();
        benchmark::DoNotOptimize(upkeep.RescheduleSuccessors(pos));
    }
    state.SetComplexityN(length);
    state.counters["tasks"] = length;
}
BENCHMARK(BM_MoveChainHead)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The baseline: the same tasks given new dates in list order, with no links followed.
void BM_RewriteChainDates(benchmark::State& state)
{
    const int length = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CTaskList tasks;
        fillChain(tasks, length);
        state.ResumeTiming();
        for (qsizetype p = 1; p < tasks.count(); ++p) {
            const CTaskList::TaskEdit edit = tasks.edit(p);
            QDateTime day = edit->m_tPlannedStart.addDays(1);
            calendar().SkipNonWorkingDays(day, 1);
            edit->m_tPlannedStart = edit->m_tPlannedEnd = day;
        }
    }
}
BENCHMARK(BM_RewriteChainDates)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// 1,000 tasks of one to ten working days spread over a year, each assigned one of ten people.
void fillShared(CTaskList& tasks)
{
    const QDate first(2026, 1, 5);
    for (int i = 0; i < 1000; ++i) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = i + 1;
        t.m_strName = QStringLiteral("Task %1").arg(i);
        t.m_tPlannedStart = first.addDays((i * 37) % 360).startOfDay();
        t.m_tPlannedEnd = t.m_tPlannedStart.addDays(i % 10);
        t.m_strPlannedDays = QString::number(i % 10 + 1);
        t.m_assignments = { { QStringLiteral("person%1").arg(i % 10), 1, 0.0, true } };
        tasks.append(t);
    }
}

QList<ResourceRateRecord> tenPeople()
{
    QList<ResourceRateRecord> rates;
    for (int i = 0; i < 10; ++i) {
        ResourceRateRecord r;
        r.id = QStringLiteral("person%1").arg(i);
        r.kind = 'h';
        r.cost = QStringLiteral("%1 /d").arg(400 + 10 * i);
        rates.append(r);
    }
    return rates;
}

void BM_RecostSharedPeople(benchmark::State& state)
{
    CTaskList tasks;
    fillShared(tasks);
    const ResourceCosts costs(tenPeople(), tasks, calendar());
    CScheduleUpkeep upkeep(tasks, calendar());
    // Each task's person priced again over all his days, one task after the other.
    for (auto _ : state)
        for (qsizetype p = 0; p < tasks.count(); ++p) {
            CostDays days;
            for (const TaskResourceAssignment& a : tasks.at(p).m_assignments)
                days.addEveryDay(a.m_strResourceId);
            upkeep.shareOutDays(days, costs);
        }
    state.counters["tasks"] = 1000;
}
BENCHMARK(BM_RecostSharedPeople)->Unit(benchmark::kMillisecond);

// The baseline: each task's amount priced alone, no sharing looked at.
void BM_PriceAlone(benchmark::State& state)
{
    CTaskList tasks;
    fillShared(tasks);
    const ResourceCosts costs(tenPeople(), tasks, calendar());
    for (auto _ : state)
        for (const CTaskRecord& t : tasks) {
            double amount = 0.0;
            for (QDate d = t.m_tPlannedStart.date(); d <= t.m_tPlannedEnd.date(); d = d.addDays(1))
                if (!calendar().IsNonWorkingDay(d))
                    amount += costs.rateOn(t.m_assignments[0].m_strResourceId, d);
            benchmark::DoNotOptimize(amount);
        }
}
BENCHMARK(BM_PriceAlone)->Unit(benchmark::kMillisecond);

// Tasks that all fall in the same two weeks, each using one sharable machine, so that every spread
// of the machine's cost meets every task: the update's work must still grow with the tasks, not with
// their square.
void fillOneMachine(CTaskList& tasks, int count)
{
    const QDate first(2026, 1, 5);
    for (int i = 0; i < count; ++i) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = i + 1;
        t.m_strName = QStringLiteral("Task %1").arg(i);
        t.m_tPlannedStart = first.addDays(i % 5).startOfDay();
        t.m_tPlannedEnd = t.m_tPlannedStart.addDays(5 + i % 4);
        t.m_assignments = { { QStringLiteral("press"), 1, 0.0, true } };
        tasks.append(t);
    }
}

QList<ResourceRateRecord> oneMachine()
{
    ResourceRateRecord press;
    press.id = QStringLiteral("press");
    press.kind = 'm';
    press.sharable = true;
    press.cost = QStringLiteral("300");
    return { press };
}

void BM_UpdateCostOfTasksSharingOneMachine(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CTaskList tasks;
        fillOneMachine(tasks, count);
        const ResourceCosts costs(oneMachine(), tasks, calendar());
        state.ResumeTiming();
        CScheduleUpkeep(tasks, calendar()).updateCostFromResources(costs, {});
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_UpdateCostOfTasksSharingOneMachine)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// A plan of phases of nine tasks each, every task after the one before it in its phase.
void fillPhases(CTaskList& tasks, int count)
{
    const CTaskList::ResetScope batch(tasks);
    const QDate first(2026, 1, 5);
    for (int no = 1; no <= count; ++no) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = no;
        t.m_nReportNo = 100010 + no;
        const bool summary = (no - 1) % 10 == 0;
        t.m_nLevel = summary ? 0 : 1;
        t.m_bSummary = summary;
        t.m_strName = QStringLiteral("Task %1").arg(no);
        t.m_tPlannedStart = t.m_tPlannedEnd = first.addDays(no % 300).startOfDay();
        t.m_strPlannedDays = QStringLiteral("2");
        if (!summary && (no - 1) % 10 > 1)
            t.m_preds.taskNo[0] = no - 1;
        tasks.append(t);
    }
}

// Deleting 100 plain rows from the middle of the plan, one command.
void BM_DeleteHundredRows(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CTaskList tasks;
        fillPhases(tasks, count);
        state.ResumeTiming();
        dravik::CPlanCommandRunner(tasks, calendar()).run([&] {
            return CPlanRows(tasks, calendar(), dravik::openProject()).deleteRows(count / 2 + 2, count / 2 + 101);
        });
    }
    state.counters["tasks"] = count;
}
BENCHMARK(BM_DeleteHundredRows)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Update Project Dates from Calendar over the whole plan.
void BM_DatesFromCalendar(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CTaskList tasks;
        fillPhases(tasks, count);
        state.ResumeTiming();
        CScheduleUpkeep(tasks, calendar()).recomputeDatesFromCalendar();
    }
    state.counters["tasks"] = count;
}
BENCHMARK(BM_DatesFromCalendar)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// What every plan command pays when it ends: every summary takes its children's span and cost again,
// on a plan that already adds up (the usual case: one task changed).
void BM_RollUpSummariesAfterACommand(benchmark::State& state)
{
    const int count = int(state.range(0));
    CTaskList tasks;
    fillPhases(tasks, count);
    CScheduleUpkeep(tasks, calendar()).rollUpSummaries();
    for (auto _ : state)
        CScheduleUpkeep(tasks, calendar()).rollUpSummaries();
    state.counters["tasks"] = count;
}
BENCHMARK(BM_RollUpSummariesAfterACommand)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchhome::runBenchmarks<QCoreApplication>(argc, argv);
}
