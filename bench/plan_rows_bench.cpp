// Moving rows of the seeded outline plan at 10,000 and 100,000 tasks, each command as the plan window
// runs it (inside its command runner, so the days it touched are priced with the plan's rates and the
// summaries add up when it ends): Cut of 1,000 rows from the first row of a phase (the phases below
// its selection go with their sub-trees), Paste of 1,000 copied rows at row 3001, Delete of the same
// 1,000 rows as Cut, and Insert of a row at row 3001. Beside them, their floor: what any of them must
// do at the least, one pass giving every task below the rows its new number, and the rows copied out.
// A command that walks the plan for every row it moves shows as a gap that widens with the plan.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "bench/bench_main.h"
#include "bench/plan_seed.h"
#include "bench/plan_shape.h"
#include "core/model/open_project.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/model/work_calendar.h"
#include "core/prompt.h"
#include "core/text/resource_text.h"
#include "plan/plan_clipboard.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_rows.h"

namespace {

using dravik::CTaskList;
using dravik::CTaskRecord;

// The fifth phase of the outline plan starts at this row; a thousand rows from it take the phase and
// the start of the next, whose whole sub-tree a cut takes with it.
constexpr int kFirstRow = 2213;
constexpr int kRows = 1000;
constexpr int kPasteRow = 3001;

// The user answers Yes, as one who means to delete a phase does.
class YesPrompt final : public dravik::Prompt {
public:
    using Prompt::message;
    dravik::PromptAnswer message(
        const QString&, const QString&, dravik::PromptButtons, dravik::PromptIcon, dravik::PromptAnswer) override
    {
        return dravik::PromptAnswer::Yes;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

// The plan as it stands after its load: scheduled and priced by the program's rules, each task with
// its record number and its links named.
struct SeededPlan {
    std::vector<CTaskRecord> tasks;
    QList<dravik::ResourceRateRecord> rates;
    dravik::CWorkCalendar calendar;
};

const SeededPlan& seededPlan(int tasks)
{
    static std::map<int, std::unique_ptr<SeededPlan>> plans;
    std::unique_ptr<SeededPlan>& plan = plans[tasks];
    if (!plan) {
        plan = std::make_unique<SeededPlan>();
        const benchseed::ShapeKind kind = benchseed::ShapeKind::Outline;
        CTaskList list;
        benchseed::schedulePlan(benchseed::shapePlan(kind, tasks), kind, list);
        for (qsizetype p = 0; p < list.count(); ++p)
            list.edit(p)->m_nReportNo = 100010 + list.at(p).m_nTaskNo;
        dravik::CTaskListHelper(list).FillPredecessorNames();
        plan->tasks.assign(list.begin(), list.end());
        plan->rates = benchseed::ratesOf(kind);
        plan->calendar.loadFromText(benchseed::calendarText());
    }
    return *plan;
}

void fill(CTaskList& list, const SeededPlan& plan)
{
    const CTaskList::ResetScope reset(list);
    list.Clear();
    list.reserve(qsizetype(plan.tasks.size()));
    for (const CTaskRecord& t : plan.tasks)
        list.append(t);
    // As the window holds the plan once a command has added its summaries up: a command then reaches
    // the trees it changed.
    dravik::CScheduleUpkeep(list, plan.calendar).rollUpSummaries();
}

// One command of the plan window, timed on a fresh copy of the plan each time.
template <class Command> void runCommand(benchmark::State& state, Command&& command)
{
    const SeededPlan& plan = seededPlan(int(state.range(0)));
    YesPrompt yes;
    const dravik::PromptScope answers(yes);
    CTaskList list;
    const dravik::CPlanCommandRunner runner(list, plan.calendar, [&plan] { return &plan.rates; });
    for (auto _ : state) {
        state.PauseTiming();
        fill(list, plan);
        dravik::openProject().deletedReports().clear();
        dravik::openProject().deletedTasks().clear();
        state.ResumeTiming();
        if (!runner.run([&] { return command(list, plan); }))
            state.SkipWithError("the command changed nothing");
    }
    state.counters["tasks"] = double(state.range(0));
}

void BM_CutRows(benchmark::State& state)
{
    dravik::CPlanClipboard clipboard(dravik::openProject());
    runCommand(state, [&](CTaskList& list, const SeededPlan& plan) {
        return clipboard.cut(list, plan.calendar, kFirstRow, kFirstRow + kRows - 1);
    });
}
BENCHMARK(BM_CutRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteRows(benchmark::State& state)
{
    dravik::CPlanClipboard clipboard(dravik::openProject());
    {
        CTaskList list;
        fill(list, seededPlan(int(state.range(0))));
        clipboard.copy(list, kFirstRow, kFirstRow + kRows - 1);
    }
    runCommand(state, [&](CTaskList& list, const SeededPlan&) { return clipboard.paste(list, kPasteRow, kPasteRow); });
}
BENCHMARK(BM_PasteRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteRows(benchmark::State& state)
{
    runCommand(state, [](CTaskList& list, const SeededPlan& plan) {
        return dravik::CPlanRows(list, plan.calendar, dravik::openProject())
            .deleteRows(kFirstRow, kFirstRow + kRows - 1);
    });
}
BENCHMARK(BM_DeleteRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertRows(benchmark::State& state)
{
    runCommand(state, [](CTaskList& list, const SeededPlan& plan) {
        return dravik::CPlanRows(list, plan.calendar, dravik::openProject()).insertRow(kPasteRow);
    });
}
BENCHMARK(BM_InsertRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Floor: the rows copied out and every task below them given its new number, on the same copy.
void BM_MoveRowsFloor(benchmark::State& state)
{
    const SeededPlan& plan = seededPlan(int(state.range(0)));
    std::vector<CTaskRecord> tasks;
    for (auto _ : state) {
        state.PauseTiming();
        tasks = plan.tasks;
        state.ResumeTiming();
        std::vector<CTaskRecord> rows(tasks.begin() + kFirstRow - 1, tasks.begin() + kFirstRow - 1 + kRows);
        for (size_t p = kFirstRow - 1 + kRows; p < tasks.size(); ++p) {
            tasks[p].m_nTaskNo -= kRows;
            tasks[p].m_nRow -= kRows;
        }
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(tasks.data());
    }
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_MoveRowsFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Floor of a command that must look at every task once (after an insert or a delete every task's links
// are named again from the tasks they point to): one pass reading each task's links, on the same copy.
// Between 10,000 and 100,000 tasks it grows by more than the plan does once the plan outgrows the caches.
void BM_EveryTaskOnceFloor(benchmark::State& state)
{
    const SeededPlan& plan = seededPlan(int(state.range(0)));
    CTaskList list;
    fill(list, plan);
    for (auto _ : state) {
        int links = 0;
        for (const CTaskRecord& t : list)
            for (int n : t.m_preds.taskNo)
                links += n != 0 ? 1 : 0;
        benchmark::DoNotOptimize(links);
    }
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_EveryTaskOnceFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return benchhome::runBenchmarks<QCoreApplication>(argc, argv);
}
