// Picking a predecessor on a large plan: the circle test walks back from the picked task through the
// predecessor links. On long converging chains (each task after the one before it, three in ten also
// after the one before that: 1.3 links a task) the number of paths grows exponentially, so the test
// must visit each task once; the figures for 2,500 to 10,000 tasks show the growth, beside a baseline
// walk over the same links and the whole pick (circle test and date rule).
#include <benchmark/benchmark.h>

#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/model/work_calendar.h"
#include "plan/predecessor_links.h"

#include <QDate>
#include <QString>

namespace {

using namespace dravik;

// Task i follows task i - 1; every task whose number ends in 1, 4 or 7 also follows task i - 2.
void fillConvergingChains(CTaskList& tasks, int count)
{
    const QDate day(2026, 1, 5);
    for (int no = 1; no <= count; ++no) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = no;
        t.m_strName = QStringLiteral("Task %1").arg(no);
        t.m_tPlannedStart = t.m_tPlannedEnd = day.startOfDay();
        t.m_strPlannedDays = QStringLiteral("1");
        if (no > 1)
            t.m_preds.taskNo[0] = no - 1;
        const int last = no % 10;
        if (no > 2 && (last == 1 || last == 4 || last == 7))
            t.m_preds.taskNo[1] = no - 2;
        tasks.append(t);
    }
}

// Worst case: the last task picked for a task that is no ancestor of it, so every task is visited.
void BM_CircleTest(benchmark::State& state)
{
    CTaskList tasks;
    const int count = int(state.range(0));
    fillConvergingChains(tasks, count);
    for (auto _ : state)
        benchmark::DoNotOptimize(CPredecessorLinks::closesCircle(tasks, count, count + 1));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CircleTest)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// The whole pick: circle test, then the task moved after its latest predecessor.
void BM_PickPredecessor(benchmark::State& state)
{
    CTaskList tasks;
    const int count = int(state.range(0));
    fillConvergingChains(tasks, count);
    CWorkCalendar calendar;
    for (auto _ : state) {
        CPredecessorLinks links(tasks, calendar, count + 1);
        links.setTask(QDate(2026, 2, 2), QDate(2026, 2, 2), 1);
        benchmark::DoNotOptimize(links.choose(0, count));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PickPredecessor)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The helper's successor walk over the same plan, built from the whole list each time.
void BM_SuccessorWalkBaseline(benchmark::State& state)
{
    CTaskList tasks;
    const int count = int(state.range(0));
    fillConvergingChains(tasks, count);
    const CTaskListHelper helper(tasks);
    const CTaskRecord& last = tasks.at(tasks.count() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(helper.IsSuccessorOf(last, count + 1));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SuccessorWalkBaseline)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
