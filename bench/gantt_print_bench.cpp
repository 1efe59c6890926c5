// The printed Gantt chart laid out: 10,000 tasks with six predecessors each over two years on the
// daily scale, on a letter page in landscape at 600 dpi (about 14 column pages by 385 page rows).
// Beside it, in the same run, the baseline: one walk placing every task's bar on the timeline.
#include <benchmark/benchmark.h>

#include <QDate>

#include <vector>

#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_print_layout.h"

namespace {

namespace g = dravik::gantt;

const QDate kFirst(2025, 1, 6);
constexpr int kSpanDays = 730;

std::vector<g::GanttPrintNode> Nodes(int count)
{
    // Links of every reach: the tasks just before, a few lines up and a few page rows up.
    const int reach[g::kPredecessorSlots] = { 1, 2, 3, 7, 30, 100 };
    std::vector<g::GanttPrintNode> nodes;
    nodes.reserve(size_t(count));
    for (int no = 1; no <= count; ++no) {
        g::GanttPrintNode n;
        n.taskNo = no;
        n.name = QStringLiteral("Task %1").arg(no);
        const int first = int((qint64(no) * 7919) % (kSpanDays - 20));
        n.start = kFirst.addDays(first);
        n.end = kFirst.addDays(first + 1 + no % 15);
        for (int slot = 0; slot < g::kPredecessorSlots; ++slot)
            n.predNo[size_t(slot)] = no > reach[slot] ? no - reach[slot] : 0;
        nodes.push_back(std::move(n));
    }
    return nodes;
}

g::GanttPrintMetrics LetterLandscape()
{
    g::GanttPrintMetrics m;
    m.w = 45;
    m.h = 91;
    m.left = 150;
    m.top = 450;
    m.right = 7770;
    m.bottom = 5670;
    m.dayWidth = g::GanttPrintMetrics::DayWidth(m.w, g::kScaleDays);
    return m;
}

void BM_GanttPrintLayout(benchmark::State& state)
{
    const std::vector<g::GanttPrintNode> nodes = Nodes(int(state.range(0)));
    const g::GanttPrintSpan span = g::GanttPrintSpan::Of(nodes);
    const g::GanttPrintMetrics metrics = LetterLandscape();
    int pages = 0;
    for (auto _ : state) {
        const g::GanttPrintLayout layout = g::GanttPrintLayout::Build(
            nodes, span.first, span.last, { true, true, true, true }, span.longestName, metrics);
        pages = layout.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_GanttPrintLayout)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BaselinePlaceEveryBar(benchmark::State& state)
{
    const std::vector<g::GanttPrintNode> nodes = Nodes(int(state.range(0)));
    const g::GanttPrintSpan span = g::GanttPrintSpan::Of(nodes);
    const g::GanttPrintMetrics metrics = LetterLandscape();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const g::GanttPrintNode& n : nodes) {
            const int left = metrics.left + metrics.dayWidth * int(span.first.daysTo(n.start));
            const int right = metrics.left + metrics.dayWidth * int(span.first.daysTo(n.end) + 1);
            sum += left + right;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BaselinePlaceEveryBar)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
