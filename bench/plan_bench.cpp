// Opening, saving and re-costing a plan against a quorvex-standin on loopback, at 1,000, 10,000 and
// 100,000 tasks: the plan loaded into the open project, the task model filled and the plan window's
// grid painted once, set beside the bare record list of the same project through the module (what
// any opening must wait for); a save of 1,000 changed tasks, beside the bare server calls it makes
// (the record list and the 1,000 record changes through the module); and File > Save (nothing
// changed, and 1,000 changed tasks) and Update Project Cost from Resources as the plan window runs
// them, their progress dialog shown, each beside the bare server calls it makes. Most of the work of
// the server calls happens in the stand-in's process, so every figure is wall-clock time beside the
// process's own CPU time; the peak resident size is this process's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "bench/plan_seed.h"
#include "core/server/ombrix7_client.h"
#include "core/model/assignment_record.h"
#include "core/text/assignment_text.h"
#include "core/model/open_project.h"
#include "core/server/reserved_record_io.h"
#include "core/model/resource_cost.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/model/task_model.h"
#include "core/model/work_calendar.h"
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_chart_painter.h"
#include "planstore/plan_save.h"
#include "plan/plan_grid_model.h"
#include "plan/proj_mgmt_view.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/predecessor_record.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/task_list_record.h"
#include "shell/window_context.h"
#include "planstore/plan_loader.h"
#include "bench/bench_home.h"
#include "bench/bench_main.h"
#include "bench/plan_sizes.h"
#include "bench/seeded_standin.h"
#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_dir.h"

namespace {

using benchsizes::kLargePlan;
using benchsizes::kSmallPlan;
using benchsizes::kTinyPlan;
constexpr int kChangedTasks = 1000;
constexpr int kReservedRecords = 10;
// The plan window as a user sees it on a common screen.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;
const QString kProject = QStringLiteral("Bench");

using benchhome::BenchHome;

// A stand-in on port 0 holding one plan of the given size (summaries over nine tasks each, a chain of
// predecessors, an owner per task), written once per size for the whole run. Using one points the
// session at its stand-in.
class StandinPlan {
public:
    static StandinPlan& get(int tasks)
    {
        static std::map<int, std::unique_ptr<StandinPlan>> plans;
        std::unique_ptr<StandinPlan>& plan = plans[tasks];
        if (!plan)
            plan.reset(new StandinPlan(tasks));
        plan->m_standin.activate();
        return *plan;
    }

    dravik::IOmbrix7& ombrix() { return *m_ombrix; }

private:
    explicit StandinPlan(int tasks)
        : m_standin("plan-" + std::to_string(tasks) + ".sqlite", kProject, tasks)
    {
        m_ombrix = std::make_unique<dravik::IOmbrix7>();
        m_ombrix->CreateDispatch();
        m_ombrix->SetPort(m_standin.port());
        m_ombrix->SetHost(QStringLiteral("127.0.0.1"));
    }

    benchhome::SeededStandin m_standin;
    std::unique_ptr<dravik::IOmbrix7> m_ombrix;
};

// The peak resident size from here on: the plan of an earlier benchmark is dropped and its memory
// handed back first, then the kernel's high-water mark is lowered to what is resident now.
void restartPeakMemory()
{
    dravik::openProject().reset();
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// What any opening waits for: the project's records through the module, nothing made of them.
void BM_ListReportsRaw(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan& plan = StandinPlan::get(tasks);
    const dravik::Session& s = dravik::session();
    restartPeakMemory();
    for (auto _ : state) {
        com::Variant list(com::ByteArray{});
        const int count = plan.ombrix().ListReports(kProject, s.userId, s.password, &list);
        if (count != tasks + kReservedRecords)
            state.SkipWithError("unexpected record count");
        benchmark::DoNotOptimize(list);
    }
    state.counters["records"] = tasks + kReservedRecords;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ListReportsRaw)->Apply(benchsizes::atEveryPlanSize);

// The plan opened: links, records and assignments loaded into the open project, the task model
// following it, and the plan window's grid filled and painted once at a common window size.
void BM_OpenPlanToPaintedGrid(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    restartPeakMemory();
    double firstPeak = 0.0;
    for (auto _ : state) {
        dravik::PlanLoader(dravik::openProject()).load();
        dravik::WindowContext context(dravik::openProject());
        dravik::CProjMgmtView view(context);
        view.resize(kWindowWidth, kWindowHeight);
        view.onInitialUpdate();
        const QPixmap picture = view.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        if (dravik::taskModel().rowCount() != tasks || view.model()->rowCount() != tasks + 25 || picture.isNull())
            state.SkipWithError("the plan did not open whole");
        if (firstPeak == 0.0)
            firstPeak = peakMegabytes();
    }
    state.counters["tasks"] = tasks;
    // The first opening is what a user meets; a reopening also carries what the allocator kept of the
    // plan before.
    state.counters["first_peak_MB"] = firstPeak;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OpenPlanToPaintedGrid)->Apply(benchsizes::atEveryPlanSize);

// The plan opened straight into the Gantt chart: the same loading as the plan grid's opening, then
// the chart model with its critical path and the first screen of the chart painted. Its time less
// that of BM_OpenPlanToPaintedGrid is what the chart adds to an opening.
void BM_OpenPlanToGanttScreen(benchmark::State& state)
{
    StandinPlan::get(int(state.range(0)));
    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        dravik::PlanLoader(dravik::openProject()).load();
        const QDate today = QDate::currentDate();
        dravik::gantt::GanttChartModel model;
        model.computeExtent(dravik::g_taskList, dravik::gantt::kScaleDays, today);
        model.buildNodes(dravik::g_taskList, {}, today);
        screen.fill(Qt::white);
        QPainter p(&screen);
        dravik::gantt::paintGanttChart(
            p, model, screen.rect(), dravik::gantt::GanttPalette{}, dravik::g_workCalendar, today);
        if (model.nodes().size() != size_t(state.range(0)))
            state.SkipWithError("the chart did not show the whole plan");
    }
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_OpenPlanToGanttScreen)->Apply(benchsizes::atEveryPlanSize);

// The grid model's part of the opening alone: the grid filled from a loaded plan.
void BM_FillModel(benchmark::State& state)
{
    StandinPlan::get(int(state.range(0)));
    dravik::PlanLoader(dravik::openProject()).load();
    for (auto _ : state) {
        dravik::CPlanGridModel model(dravik::taskModel());
        model.fill();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FillModel)->Arg(kTinyPlan)->Arg(kSmallPlan)->Arg(kLargePlan)->Unit(benchmark::kMillisecond);

// A save after 1,000 tasks were renamed (each run renames them again): the server plan read and
// compared, 1,000 records rewritten, the assignments and links of the whole plan written.
void BM_SaveThousandChangedTasks(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kChangedTasks; ++i) {
            const dravik::CTaskList::TaskEdit edit
                = dravik::g_taskList.edit(qsizetype(i) * (tasks / kChangedTasks) + 1);
            dravik::CTaskRecord& t = *edit;
            t.m_strName = QStringLiteral("Task %1 r%2").arg(t.m_nTaskNo).arg(round);
        }
        state.ResumeTiming();
        dravik::PlanSave planSave(dravik::openProject(), dravik::session());
        if (planSave.run() != dravik::PlanSave::Outcome::Saved)
            state.SkipWithError("the save did not complete");
    }
    state.counters["changed"] = kChangedTasks;
}
BENCHMARK(BM_SaveThousandChangedTasks)->Arg(kSmallPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The bare server calls of a save of 1,000 changed tasks, through the module: the record list, and
// 1,000 records spread over the plan written back as the list brought them. Null when all went
// through, else what failed.
const char* rewriteChangedRecords(StandinPlan& plan, int tasks)
{
    const dravik::Session& s = dravik::session();
    constexpr std::size_t kSize = ombrix::TaskListRecord::kSize;
    com::Variant list(com::ByteArray{});
    if (plan.ombrix().ListReports(kProject, s.userId, s.password, &list) != tasks + kReservedRecords)
        return "unexpected record count";
    const com::ByteArray& bytes = *list.bytes();
    for (int i = 0; i < kChangedTasks; ++i) {
        const std::size_t at = (kReservedRecords + std::size_t(i) * std::size_t(tasks / kChangedTasks)) * kSize;
        const std::span<const std::uint8_t> record(bytes.data() + at, kSize);
        const auto number = ombrix::wire::decode<ombrix::TaskListRecord>(record, ombrix::wire::IntOrder::Host);
        const com::Variant one(com::ByteArray(record.begin(), record.end()));
        if (plan.ombrix().ModifyRecord(kProject, s.userId, s.password, number.recordNumber, one) != ombrix::kServerOk)
            return "ModifyRecord refused";
    }
    return nullptr;
}

// The floor of that save: the server calls it cannot do without, made bare through the module: the
// record list, and the same 1,000 records written back as the list brought them.
void BM_SaveFloor(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan& plan = StandinPlan::get(tasks);
    for (auto _ : state) {
        if (const char* error = rewriteChangedRecords(plan, tasks)) {
            state.SkipWithError(error);
            break;
        }
    }
    state.counters["changed"] = kChangedTasks;
}
BENCHMARK(BM_SaveFloor)->Arg(kSmallPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The bare server calls every save makes whatever changed: the record list read, the whole plan's
// assignments and predecessor links written. The texts are made from the loaded plan before timing.
struct SaveCallsPayload {
    QList<dravik::AssignmentEntry> assignments;
    QList<ombrix::PredecessorRecord> links;

    static SaveCallsPayload fromLoadedPlan()
    {
        SaveCallsPayload payload;
        dravik::CTaskListHelper helper(dravik::g_taskList);
        for (const dravik::CTaskRecord& task : dravik::g_taskList) {
            for (const dravik::TaskResourceAssignment& a : task.m_assignments)
                payload.assignments.prepend({ task.m_nReportNo, a.m_strResourceId, a.m_nUnits, a.m_dCost, a.m_bOwner });
            ombrix::PredecessorRecord link;
            link.reportNo = task.m_nReportNo;
            int used = 0;
            for (int reportNo : helper.GetPredecessorReportNumbers(task.m_preds))
                if (reportNo > 0)
                    link.predecessors[size_t(used++)] = reportNo;
            if (used > 0)
                payload.links.append(link);
        }
        return payload;
    }

    bool send(int tasks) const
    {
        QList<dravik::TaskListRecord> records;
        int count = 0;
        int result = 0;
        return dravik::CServerCall().ListReports(records, count) && records.size() >= tasks
            && dravik::SaveResourceAssignments(assignments) && dravik::CServerCall().SetPredecessorList(links, result);
    }
};

// File > Save with nothing changed, as the plan window runs it: its progress dialog shown.
void BM_SavePlanUnchanged(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    for (auto _ : state)
        if (view.CommitPlan() != dravik::PlanSave::Outcome::Saved)
            state.SkipWithError("the save did not complete");
    state.counters["tasks"] = tasks;
}
BENCHMARK(BM_SavePlanUnchanged)->Apply(benchsizes::atEveryPlanSize)->Iterations(3);

// Its floor: the bare calls of a save that finds nothing changed.
void BM_SavePlanUnchangedFloor(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    const SaveCallsPayload payload = SaveCallsPayload::fromLoadedPlan();
    for (auto _ : state)
        if (!payload.send(tasks))
            state.SkipWithError("a server call failed");
    state.counters["tasks"] = tasks;
}
BENCHMARK(BM_SavePlanUnchangedFloor)->Apply(benchsizes::atEveryPlanSize)->Iterations(3);

// File > Save after 1,000 tasks were renamed, its progress dialog shown.
void BM_SavePlanThousandChanged(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kChangedTasks; ++i) {
            const dravik::CTaskList::TaskEdit edit
                = dravik::g_taskList.edit(qsizetype(i) * (tasks / kChangedTasks) + 1);
            edit->m_strName = QStringLiteral("Task %1 s%2").arg(edit->m_nTaskNo).arg(round);
        }
        state.ResumeTiming();
        if (view.CommitPlan() != dravik::PlanSave::Outcome::Saved)
            state.SkipWithError("the save did not complete");
    }
    state.counters["changed"] = kChangedTasks;
}
BENCHMARK(BM_SavePlanThousandChanged)
    ->Arg(kSmallPlan)
    ->Arg(kLargePlan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Its floor: the bare calls of any save, and the 1,000 records written back.
void BM_SavePlanThousandChangedFloor(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan& plan = StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    const SaveCallsPayload payload = SaveCallsPayload::fromLoadedPlan();
    for (auto _ : state) {
        if (const char* error = rewriteChangedRecords(plan, tasks)) {
            state.SkipWithError(error);
            break;
        }
        if (!payload.send(tasks))
            state.SkipWithError("a server call failed");
    }
    state.counters["changed"] = kChangedTasks;
}
BENCHMARK(BM_SavePlanThousandChangedFloor)
    ->Arg(kSmallPlan)
    ->Arg(kLargePlan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Five people at a day rate each, the plan's owners.
void storeResourceRates()
{
    QString text = QStringLiteral("<RE-SOURCE>\n");
    for (const char* who : { "alice", "bob", "carol", "dave", "erin" })
        text += QStringLiteral("<h,%1,%1,Team Member,1 u/d,100.000 /d,n,n,%1@x>\n").arg(QLatin1String(who));
    text += QStringLiteral("<RE-SOURCE_END>\n");
    if (dravik::ReservedRecordIo::write(
            dravik::kResourceRecord, text, QString(), QString(), dravik::ReservedRecordIo::kRep)
        != ombrix::kServerOk)
        std::fprintf(stderr, "the resource list could not be stored\n");
}

// Edit > Update Project Cost from Resources, as the plan window runs it: its progress dialog shown.
void BM_UpdateCostFromResources(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    storeResourceRates();
    dravik::PlanLoader(dravik::openProject()).load();
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    for (auto _ : state)
        view.OnUpdateCostFromResources();
    state.counters["tasks"] = tasks;
}
BENCHMARK(BM_UpdateCostFromResources)->Apply(benchsizes::atEveryPlanSize)->Iterations(3);

// Its floor: the one server call it makes, the resource rates read.
void BM_UpdateCostFromResourcesFloor(benchmark::State& state)
{
    StandinPlan::get(int(state.range(0)));
    storeResourceRates();
    for (auto _ : state)
        if (!dravik::readResourceRates())
            state.SkipWithError("the rates could not be read");
}
BENCHMARK(BM_UpdateCostFromResourcesFloor)->Apply(benchsizes::atEveryPlanSize)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The plan window is painted into a picture; no window is shown.
    return benchhome::runBenchmarks<QApplication>(argc, argv);
}
