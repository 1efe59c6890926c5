// Filling the task list and sorting it, for a plan of 10,000 tasks: the rows built from the open
// project's tasks and ordered by a column, set beside a plain sort of the same rows' names (what any
// list showing them sorted must do at least).
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <random>

#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_model.h"
#include "tasklist/task_list_columns.h"
#include "tasklist/task_list_model.h"

namespace {

constexpr int kTasks = 10000;

void loadPlan()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    dravik::statusTables().fillDefaults();
    std::mt19937 random(7);
    const QDate start(2024, 1, 1);
    dravik::CTaskList::ResetScope reset(dravik::g_taskList);
    for (int no = 1; no <= kTasks; ++no) {
        dravik::CTaskRecord t;
        t.m_nReportNo = 100010 + no;
        t.m_nTaskNo = t.m_nRow = no;
        t.m_strName = QStringLiteral("Task %1 of work package %2").arg(random() % 100000).arg(no % 97);
        t.m_strOwner = QStringLiteral("user%1").arg(random() % 40);
        t.m_nStatus = int(random() % 20);
        t.m_nPriority = int(random() % 9);
        t.m_strCost = QString::number((random() % 1000000) / 100.0, 'f', 3);
        t.m_tPlannedStart = QDateTime(start.addDays(int(random() % 300)), QTime(0, 0));
        t.m_tPlannedEnd = t.m_tPlannedStart.addDays(int(random() % 20));
        t.m_strPlannedDays = QString::number(random() % 20);
        t.m_preds.taskNo[0] = no > 1 ? no - 1 : 0;
        dravik::g_taskList.append(t);
    }
}

void BM_FillAndSortByName(benchmark::State& state)
{
    loadPlan();
    dravik::CTaskListModel model(dravik::taskModel());
    for (auto _ : state) {
        model.fill();
        model.sortByKind(dravik::tlcol::TaskName, false);
        benchmark::DoNotOptimize(model.item(0));
    }
}

void BM_FillAndSortByCost(benchmark::State& state)
{
    loadPlan();
    dravik::CTaskListModel model(dravik::taskModel());
    for (auto _ : state) {
        model.fill();
        model.sortByKind(dravik::tlcol::Cost, false);
        benchmark::DoNotOptimize(model.item(0));
    }
}

// The baseline: the same names copied and sorted, without regard to case.
void BM_PlainSortOfNames(benchmark::State& state)
{
    loadPlan();
    QStringList names;
    for (const dravik::CTaskRecord& t : dravik::g_taskList)
        names << t.m_strName;
    for (auto _ : state) {
        QStringList rows = names;
        std::stable_sort(rows.begin(), rows.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        benchmark::DoNotOptimize(rows.first());
    }
}

} // namespace

BENCHMARK(BM_FillAndSortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndSortByCost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSortOfNames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
