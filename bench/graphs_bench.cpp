// The cost and usage windows over a plan of 2,000 tasks, 100 resources and three years: the day
// series regrouped into weeks, months and years, the daily usage table filled, and one screen of the
// usage graph of all 100 resources worked out and painted. The baseline in the same run is one walk
// over the day series summing its task counts.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>

#include "graphs/graph_columns.h"
#include "graphs/graph_painter.h"
#include "graphs/graph_table.h"
#include "graphs/usage_graph_geometry.h"

namespace {

namespace g = dravik::graphs;

constexpr int kTasks = 2000;
constexpr int kResources = 100;
constexpr int kDays = 3 * 365;
const QDate kFirst(2024, 1, 1); // a Monday

// Each task runs 5 to 44 days somewhere in the three years on one or two resources; the series holds
// every calendar day, weekends without work.
const QList<dravik::CostDayNode>& series()
{
    static const QList<dravik::CostDayNode> days = [] {
        QList<dravik::CostDayNode> out;
        QList<QHash<QString, qsizetype>> byResource(kDays);
        for (int d = 0; d < kDays; ++d)
            out.append({ kFirst.addDays(d), 0.0, kFirst.addDays(d).dayOfWeek() > 5, {} });
        quint32 seed = 12345;
        const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int no = 1; no <= kTasks; ++no) {
            const int start = int(next() % (kDays - 45));
            const int length = 5 + int(next() % 40);
            const QString first = QStringLiteral("R%1").arg(no % kResources);
            const QString second = QStringLiteral("R%1").arg(next() % kResources);
            for (int d = start; d < start + length; ++d) {
                if (out[d].nonWorking)
                    continue;
                for (const QString& id : { first, second }) {
                    auto slot = byResource[d].constFind(id);
                    if (slot == byResource[d].cend()) {
                        slot = byResource[d].insert(id, out[d].entries.size());
                        out[d].entries.append({ id, 100.0, {} });
                    }
                    dravik::ResourceCostEntry& e = out[d].entries[*slot];
                    if (!e.taskNumbers.contains(no))
                        e.taskNumbers.prepend(no);
                }
            }
        }
        return out;
    }();
    return days;
}

void BM_Baseline_WalkSummingTheSeries(benchmark::State& state)
{
    const auto& days = series();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const dravik::CostDayNode& day : days)
            for (const dravik::ResourceCostEntry& e : day.entries)
                sum += e.taskCount();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_WalkSummingTheSeries)->Unit(benchmark::kMillisecond);

void BM_Rebucket(benchmark::State& state)
{
    const auto& days = series();
    const g::Scale scale = g::Scale(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(g::rebucket(days, scale));
}
BENCHMARK(BM_Rebucket)
    ->Arg(int(g::Scale::Weekly))
    ->Arg(int(g::Scale::Monthly))
    ->Arg(int(g::Scale::Yearly))
    ->Unit(benchmark::kMillisecond);

// The days as the columns of the daily scale: done once whenever the series is built or refreshed.
void BM_DailyColumns(benchmark::State& state)
{
    const auto& days = series();
    for (auto _ : state)
        benchmark::DoNotOptimize(g::dailyColumns(days));
}
BENCHMARK(BM_DailyColumns)->Unit(benchmark::kMillisecond);

// The daily usage table filled from the columns the window holds; then every cell's text once, as a
// grid that showed all of it would ask for them.
void BM_DailyUsageTableFill(benchmark::State& state)
{
    const g::GraphColumns columns = g::dailyColumns(series());
    for (auto _ : state) {
        const g::GraphTable table = g::GraphTable::build(g::GraphTable::Usage, columns, g::Scale::Daily);
        benchmark::DoNotOptimize(table.rowCount());
    }
}
BENCHMARK(BM_DailyUsageTableFill)->Unit(benchmark::kMillisecond);

void BM_DailyUsageTableEveryText(benchmark::State& state)
{
    const g::GraphTable table = g::GraphTable::build(g::GraphTable::Usage, g::dailyColumns(series()), g::Scale::Daily);
    for (auto _ : state) {
        qsizetype chars = 0;
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c)
                chars += table.text(r, c).size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_DailyUsageTableEveryText)->Unit(benchmark::kMillisecond);

// One 1600 x 400 screen in the middle of the daily graph of all 100 resources (2,000 pixels a day,
// 2.2 million pixels wide): the shapes of the exposed span and their painting.
void BM_UsageGraphScreen(benchmark::State& state)
{
    static const g::GraphColumns columns = g::dailyColumns(series());
    g::ResourceFilter filter{ g::ResourceFilter::AllResources, {} };
    for (int r = 0; r < kResources; ++r)
        filter.resourceIds.append(QStringLiteral("R%1").arg(r));
    const int levels = g::usagegraph::levelCount(columns).value_or(1);
    const g::usagegraph::UsageDrawing drawing{ columns, g::Scale::Daily, filter, g::GraphType::Bar, levels, 2 };
    const int left = g::usagegraph::graphWidth(g::Scale::Daily, kResources, columns.size()) / 2;
    QImage screen(1600, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.translate(-left, 0);
        g::paintShapes(painter, g::usagegraph::graphShapes(drawing, screen.height(), left, left + screen.width()));
    }
}
BENCHMARK(BM_UsageGraphScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
