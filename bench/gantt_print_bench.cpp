// The printed Gantt chart laid out on the daily scale, on a letter page in landscape at 600 dpi, for
// two plans at 10,000 and 100,000 tasks: six predecessors on every task reaching one, two, three,
// seven, thirty and a hundred tasks up over two years (about 14 column pages by 385 page rows at 10,000
// tasks), and a plan shaped as plans are made (four outline levels, links across branches reaching far
// back, about 1,900 working days). Beside it, in the same run, the baseline: one walk placing every
// task's bar on the timeline. The peak memory of the layout is reported with it.
#include <benchmark/benchmark.h>

#include <QDate>

#include <malloc.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/plan_shape.h"
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_print_layout.h"

namespace {

namespace g = dravik::gantt;

const QDate kFirst(2025, 1, 6);
constexpr int kSpanDays = 730;

std::vector<g::GanttPrintNode> sixReaches(int count)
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

std::vector<g::GanttPrintNode> outline(int count)
{
    std::vector<g::GanttPrintNode> nodes;
    nodes.reserve(size_t(count));
    for (const benchseed::ShapedTask& t : benchseed::shapePlan(benchseed::ShapeKind::Outline, count)) {
        g::GanttPrintNode n;
        n.taskNo = t.no;
        n.name = QString::fromStdString(t.name);
        n.owner = QString::fromStdString(t.owner);
        n.start = t.start;
        n.end = t.end;
        n.level = t.level;
        n.summary = t.summary;
        n.milestone = t.milestone;
        for (size_t slot = 0; slot < t.predecessors.size(); ++slot)
            n.predNo[slot] = t.predecessors[slot];
        nodes.push_back(std::move(n));
    }
    return nodes;
}

// Arguments {tasks, plan}: 0 the six reaches, 1 the outline plan.
std::vector<g::GanttPrintNode> makeNodes(benchmark::State& state)
{
    const int count = int(state.range(0));
    state.SetLabel(state.range(1) ? "outline" : "six reaches");
    return state.range(1) ? outline(count) : sixReaches(count);
}

g::GanttPrintMetrics letterLandscape()
{
    g::GanttPrintMetrics m;
    m.w = 45;
    m.h = 91;
    m.left = 150;
    m.top = 450;
    m.right = 7770;
    m.bottom = 5670;
    m.dayWidth = g::GanttPrintMetrics::dayWidthFor(m.w, g::kScaleDays);
    return m;
}

double memoryMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0; // "VmHWM:   12345 kB"
    return 0;
}

void BM_GanttPrintLayout(benchmark::State& state)
{
    const std::vector<g::GanttPrintNode> nodes = makeNodes(state);
    const g::GanttPrintSpan span = g::GanttPrintSpan::of(nodes);
    const g::GanttPrintMetrics metrics = letterLandscape();
    ::malloc_trim(0);
    const double before = memoryMiB("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    int pages = 0;
    for (auto _ : state) {
        const g::GanttPrintLayout layout = g::GanttPrintLayout::build(
            nodes, span.first, span.last, { true, true, true, true }, span.longestName, metrics);
        pages = layout.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.counters["peakMiB"] = memoryMiB("VmHWM:") - before;
}
BENCHMARK(BM_GanttPrintLayout)->ArgsProduct({ { 10000, 100000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

void BM_BaselinePlaceEveryBar(benchmark::State& state)
{
    const std::vector<g::GanttPrintNode> nodes = makeNodes(state);
    const g::GanttPrintSpan span = g::GanttPrintSpan::of(nodes);
    const g::GanttPrintMetrics metrics = letterLandscape();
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
BENCHMARK(BM_BaselinePlaceEveryBar)->ArgsProduct({ { 10000, 100000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
