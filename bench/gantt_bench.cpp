// The Gantt chart's model with its critical path, and one screen of it painted, for plans of 10,000
// and 100,000 tasks in long converging chains (1.3 links per task). Each figure stands beside its
// baseline in the same run: the model built without the critical path (a filtered chart), both
// beside the one walk over the plan that any chart of it makes (each task's dates and links read
// once), and one screen of a 100-task chart.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench/bench_main.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_chart_painter.h"

namespace {

namespace g = dravik::gantt;

constexpr int kChainLength = 1000;
const QDate kFirst(2025, 1, 6);

// Chains of kChainLength tasks one after another in the list; each task follows the one before it
// in its chain, and every third task also waits for the task at the same step of the chain before.
void fillPlan(int tasks)
{
    dravik::g_taskList.Clear();
    dravik::CTaskList::ResetScope batch(dravik::g_taskList);
    for (int no = 1; no <= tasks; ++no) {
        const int step = (no - 1) % kChainLength;
        dravik::CTaskRecord t;
        t.m_nTaskNo = no;
        t.m_nRow = no;
        t.m_strName = QStringLiteral("Task %1").arg(no);
        t.m_nStatus = no % 20;
        t.m_tPlannedStart = QDateTime(kFirst.addDays(step % 700), QTime(0, 0));
        t.m_tPlannedEnd = QDateTime(kFirst.addDays(step % 700 + 1 + no % 3), QTime(0, 0));
        int slot = 0;
        if (step > 0)
            t.m_preds.taskNo[size_t(slot++)] = no - 1;
        if (no > kChainLength && step % 10 < 3)
            t.m_preds.taskNo[size_t(slot++)] = no - kChainLength;
        dravik::g_taskList.append(std::move(t));
    }
}

int countLinks()
{
    int links = 0;
    for (const dravik::CTaskRecord& t : dravik::g_taskList)
        for (int n : t.m_preds.taskNo)
            links += n != 0;
    return links;
}

void BM_GanttModelWithCriticalPath(benchmark::State& state)
{
    fillPlan(int(state.range(0)));
    const QDate today(2025, 6, 1);
    g::GanttChartModel model;
    for (auto _ : state) {
        model.computeExtent(dravik::g_taskList, g::kScaleDays, today);
        model.buildNodes(dravik::g_taskList, {}, today);
        benchmark::DoNotOptimize(model.projectFinish());
    }
    if (model.nodes().back().slack < 0)
        state.SkipWithError("the critical path did not settle");
    state.counters["tasks"] = double(state.range(0));
    state.counters["links"] = countLinks();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GanttModelWithCriticalPath)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Baseline: the same nodes and links for a filtered chart, which computes no critical path.
void BM_GanttModelWithoutCriticalPath(benchmark::State& state)
{
    fillPlan(int(state.range(0)));
    const QDate today(2025, 6, 1);
    g::GanttChartModel model;
    g::GanttFilter filter;
    filter.category = g::kIncompleteTasks;
    dravik::statusTables().fillDefaults();
    for (auto _ : state) {
        model.computeExtent(dravik::g_taskList, g::kScaleDays, today);
        model.buildNodes(dravik::g_taskList, filter, today);
        benchmark::DoNotOptimize(model.nodes().size());
    }
    dravik::statusTables().clear();
}
BENCHMARK(BM_GanttModelWithoutCriticalPath)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: each task's number, dates and predecessor numbers read once, as any chart of the plan must.
void BM_GanttTaskDatesFloor(benchmark::State& state)
{
    fillPlan(int(state.range(0)));
    for (auto _ : state) {
        qint64 sum = 0;
        for (const dravik::CTaskRecord& t : dravik::g_taskList) {
            sum += t.m_nTaskNo + t.m_tPlannedStart.date().toJulianDay() + t.m_tPlannedEnd.date().toJulianDay();
            for (int n : t.m_preds.taskNo)
                sum += n;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GanttTaskDatesFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One 1920 by 1080 screen of the chart, in the middle of the plan, in the Days scale.
void BM_PaintOneScreen(benchmark::State& state)
{
    fillPlan(int(state.range(0)));
    const QDate today(2025, 6, 1);
    g::GanttChartModel model;
    model.computeExtent(dravik::g_taskList, g::kScaleDays, today);
    model.buildNodes(dravik::g_taskList, {}, today);
    dravik::CWorkCalendar calendar;
    calendar.AddRule(dravik::WeeklyRule{ 1, { 1, 1, 1, 1, 1, 1 } });
    calendar.AddRule(dravik::WeeklyRule{ 7, { 1, 1, 1, 1, 1, 1 } });
    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const QPoint origin(std::min(model.width() / 3, 4000), model.height() / 2);
    const QRect exposed(origin, screen.size());
    for (auto _ : state) {
        screen.fill(Qt::white);
        QPainter p(&screen);
        p.translate(-origin);
        g::paintGanttChart(p, model, exposed, g::GanttPalette{}, calendar, today);
    }
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_PaintOneScreen)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchhome::runBenchmarks<QGuiApplication>(argc, argv);
}
