// A whole plan saved and opened against a quorvex-standin on loopback, on the chain and the outline
// plan (bench/plan_shape.h) at 10,000 and 100,000 tasks. File > Save after every task changed (as a
// holiday added early moves every later task) rewrites every task record, its progress dialog shown;
// beside it, its floor: the same calls made bare, every task packed by the program's packer and its
// record sent through one dispatch object of the module with nothing of the program around them. The
// plan opened into the plan window (records, links and assignments loaded into the open project, the
// task model following it, the grid painted once) sits beside its floor: the same records
// transferred and decoded, nothing made of them. The stand-in does its share of every call in its own
// process, so each figure is wall-clock time, with this process's CPU time (every thread) and its peak
// resident size beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QString>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_main.h"
#include "bench/first_shown.h"
#include "bench/peak_memory.h"
#include "bench/plan_seed.h"
#include "bench/plan_sizes.h"
#include "bench/seeded_standin.h"
#include "bench/shape_args.h"
#include "core/model/assignment_record.h"
#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/model/task_model.h"
#include "core/model/work_calendar.h"
#include "core/prompt.h"
#include "core/server/server_records.h"
#include "core/session.h"
#include "planstore/plan_save.h"
#include "plan/proj_mgmt_view.h"
#include "planstore/task_record_packer.h"
#include "platform/com/com.h"
#include "serverapi/wire/dispids.h"
#include "serverapi/wire/result_codes.h"
#include "planstore/plan_loader.h"
#include "shell/window_context.h"

namespace {

using benchseed::ShapeKind;
using benchseed::shapeOf;
using benchseed::tasksOf;
using benchsizes::kLargePlan;
using benchsizes::kSmallPlan;
namespace member = ombrix::dispid::ombrix7;

const QString kProject = QStringLiteral("Bench");
constexpr int kReservedRecords = 10;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// Both shapes at both sizes, once each: a save of 100,000 records is long enough to need no repeat.
void bothShapesOnce(benchmark::internal::Benchmark* b)
{
    b->Args({ kSmallPlan, 0 })->Args({ kSmallPlan, 1 })->Args({ kLargePlan, 0 })->Args({ kLargePlan, 1 });
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
}

// Both shapes at both sizes, a few times each.
void bothShapes(benchmark::internal::Benchmark* b)
{
    b->Args({ kSmallPlan, 0 })->Args({ kSmallPlan, 1 })->Args({ kLargePlan, 0 })->Args({ kLargePlan, 1 });
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
}

// Every question is answered with its default, every box closed: the benchmark times the command.
class DefaultPrompt final : public dravik::Prompt {
public:
    dravik::PromptAnswer message(const QString&, const QString&, dravik::PromptButtons, dravik::PromptIcon,
        dravik::PromptAnswer defaultAnswer) override
    {
        ++asked;
        return defaultAnswer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString& initial) override { return initial; }
    int asked = 0;
};

// A stand-in on port 0 holding one plan of the size and shape, written once for the whole run; using
// one points the session at it.
class StandinPlan {
public:
    static StandinPlan& get(int tasks, ShapeKind kind)
    {
        static std::map<std::tuple<int, ShapeKind>, std::unique_ptr<StandinPlan>> plans;
        std::unique_ptr<StandinPlan>& plan = plans[{ tasks, kind }];
        if (!plan)
            plan.reset(new StandinPlan(tasks, kind));
        plan->m_standin.activate();
        return *plan;
    }

    int port() const { return m_standin.port(); }
    double standinCpuSeconds() const { return m_standin.cpuSeconds(); }

private:
    StandinPlan(int tasks, ShapeKind kind)
        : m_standin(
            "whole-plan-" + std::to_string(tasks) + "-" + benchseed::shapeName(kind) + ".sqlite", kProject, tasks, kind)
    {
    }

    benchhome::SeededStandin m_standin;
};

// The peak resident size from here on, the plan of an earlier benchmark dropped first.
void restartPeakMemory()
{
    dravik::openProject().reset();
    benchhome::restartPeakMemory();
}

using benchhome::peakMegabytes;

// One dispatch object of the module, made once, its members invoked straight: the module's own work
// and the wire, nothing of the program's server calls around them.
class BareModule {
public:
    explicit BareModule(int port)
    {
        if (com::failed(com::CoCreateInstance("Velmora.Ombrix", com::IID_IDispatch, m_dispatch.put())))
            throw std::runtime_error("the module could not be created");
        com::putProperty(m_dispatch.get(), member::kPort, com::Variant(std::int32_t(port)));
        com::putProperty(m_dispatch.get(), member::kHost, com::Variant(com::BSTR("127.0.0.1")));
        const dravik::Session& s = dravik::session();
        m_project = s.project.toStdString();
        m_user = s.userId.toStdString();
        m_password = s.password.toStdString();
    }

    // A list member of the project: its count, the bytes into list.
    int list(com::DISPID which, com::Variant& list)
    {
        std::vector<com::Variant> args{ com::Variant(m_project), com::Variant(m_user), com::Variant(m_password),
            com::Variant::byRef(&list) };
        return call(which, args);
    }

    int modifyRecord(int reportNo, com::ByteArray record)
    {
        std::vector<com::Variant> args{ com::Variant(m_project), com::Variant(m_user), com::Variant(m_password),
            com::Variant(std::int32_t(reportNo)), com::Variant(std::move(record)) };
        return call(member::kModifyRecord, args);
    }

    int readDetails(int reportNo)
    {
        com::BSTR rep;
        com::BSTR res;
        com::BSTR ver;
        std::vector<com::Variant> args{ com::Variant(m_project), com::Variant(m_user), com::Variant(m_password),
            com::Variant(std::int32_t(reportNo)), com::Variant::byRef(&rep), com::Variant::byRef(&res),
            com::Variant::byRef(&ver) };
        return call(member::kReadReportDetails, args);
    }

private:
    int call(com::DISPID which, std::vector<com::Variant>& args)
    {
        com::Variant result;
        if (com::failed(com::invokeMethod(m_dispatch.get(), which, args, &result)) || !result.i4())
            return ombrix::kNoAnswerInTime;
        return *result.i4();
    }

    com::ComPtr<com::IDispatch> m_dispatch;
    std::string m_project;
    std::string m_user;
    std::string m_password;
};

// Every task renamed, as one change of the whole list, so the save rewrites every record.
void changeEveryTask(int round)
{
    dravik::CTaskList& list = dravik::g_taskList;
    const dravik::CTaskList::ResetScope reset(list);
    for (qsizetype pos = 0; pos < list.count(); ++pos) {
        const dravik::CTaskList::TaskEdit edit = list.edit(pos);
        edit->m_strName = QStringLiteral("Task %1 r%2").arg(edit->m_nTaskNo).arg(round);
    }
}

// File > Save after every task changed, as the plan window runs it: its progress dialog shown, and the
// time until it is first painted.
void BM_SaveEveryTask(benchmark::State& state)
{
    const int tasks = tasksOf(state);
    StandinPlan::get(tasks, shapeOf(state));
    restartPeakMemory();
    DefaultPrompt prompt;
    const dravik::PromptScope scope(prompt);
    // The project's calendar as the login reads it: without it every save would take the server's
    // calendar as a change and date the whole plan again.
    const dravik::Session& s = dravik::session();
    dravik::g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password);
    dravik::PlanLoader(dravik::openProject()).load();
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    static int round = 0;
    double firstShownMs = 0.0;
    double residentBefore = 0.0;
    double residentAfter = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        changeEveryTask(++round);
        residentBefore = benchhome::residentMegabytes();
        state.ResumeTiming();
        const benchhome::FirstShown shown;
        if (view.CommitPlan() != dravik::PlanSave::Outcome::Saved)
            state.SkipWithError("the save did not complete");
        firstShownMs += shown.ms();
        state.PauseTiming();
        residentAfter = benchhome::residentMegabytes();
        state.ResumeTiming();
    }
    if (prompt.asked > 0)
        state.SkipWithError("the save asked a question");
    state.counters["records"] = tasks;
    // The time until the save's progress is on screen, beside the save's whole time.
    state.counters["first_shown_ms"] = firstShownMs / double(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
    // What the save keeps of its memory once it is done: the resident size after it beside the size
    // before it.
    state.counters["resident_before_MB"] = residentBefore;
    state.counters["resident_after_MB"] = residentAfter;
}
BENCHMARK(BM_SaveEveryTask)->Apply(bothShapesOnce);

// Its floor: the calls any save makes before it writes (the record list, the links, the assignments)
// and every task packed by the program's packer and its record written, bare through the module.
void BM_SaveEveryTaskFloor(benchmark::State& state)
{
    const int tasks = tasksOf(state);
    StandinPlan& plan = StandinPlan::get(tasks, shapeOf(state));
    restartPeakMemory();
    dravik::PlanLoader(dravik::openProject()).load();
    const QString saver = dravik::session().userId;
    BareModule module(plan.port());
    for (auto _ : state) {
        com::Variant records(com::ByteArray{});
        com::Variant links(com::ByteArray{});
        if (module.list(member::kListReports, records) != tasks + kReservedRecords
            || module.list(member::kGetPredecessorList, links) < 0 || module.readDetails(100003) != ombrix::kServerOk) {
            state.SkipWithError("the plan could not be read");
            break;
        }
        for (const dravik::CTaskRecord& task : dravik::g_taskList) {
            const dravik::TaskListRecord packed
                = dravik::TaskRecordPacker::pack(task, dravik::PackVariant::Modify, saver);
            if (module.modifyRecord(task.m_nReportNo, dravik::encodeRecord(packed)) != ombrix::kServerOk) {
                state.SkipWithError("a record was refused");
                break;
            }
        }
    }
    state.counters["records"] = tasks;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_SaveEveryTaskFloor)->Apply(bothShapesOnce);

// The plan opened into the plan window: links, records and assignments loaded into the open project,
// the task model following it, the grid filled and painted once at a common window size.
void BM_OpenPlan(benchmark::State& state)
{
    const int tasks = tasksOf(state);
    const StandinPlan& plan = StandinPlan::get(tasks, shapeOf(state));
    restartPeakMemory();
    double firstPeak = 0.0;
    const double standinCpu = plan.standinCpuSeconds();
    for (auto _ : state) {
        dravik::PlanLoader(dravik::openProject()).load();
        dravik::WindowContext context(dravik::openProject());
        dravik::CProjMgmtView view(context);
        view.resize(kWindowWidth, kWindowHeight);
        view.onInitialUpdate();
        const QPixmap picture = view.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        if (dravik::taskModel().rowCount() != tasks || picture.isNull())
            state.SkipWithError("the plan did not open whole");
        if (firstPeak == 0.0)
            firstPeak = peakMegabytes();
    }
    state.counters["tasks"] = tasks;
    // The first opening is what a user meets; a reopening also carries what the allocator kept of the
    // plan before.
    state.counters["first_peak_MB"] = firstPeak;
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["standin_cpu_ms"] = (plan.standinCpuSeconds() - standinCpu) * 1e3 / double(state.iterations());
}
BENCHMARK(BM_OpenPlan)->Apply(bothShapes);

// The plan's share of that opening alone: the plan loaded into the open project, no window.
void BM_OpenPlanLoadOnly(benchmark::State& state)
{
    const int tasks = tasksOf(state);
    StandinPlan::get(tasks, shapeOf(state));
    restartPeakMemory();
    for (auto _ : state) {
        dravik::PlanLoader(dravik::openProject()).load();
        if (dravik::g_taskList.count() != tasks)
            state.SkipWithError("the plan did not load whole");
    }
    state.counters["tasks"] = tasks;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OpenPlanLoadOnly)->Apply(bothShapes);

// The floor of an opening: the same records, links and assignments transferred bare through the
// module and decoded into the program's record values, nothing made of them.
void BM_OpenPlanFloor(benchmark::State& state)
{
    const int tasks = tasksOf(state);
    StandinPlan& plan = StandinPlan::get(tasks, shapeOf(state));
    restartPeakMemory();
    BareModule module(plan.port());
    for (auto _ : state) {
        com::Variant links(com::ByteArray{});
        com::Variant records(com::ByteArray{});
        const int linkCount = module.list(member::kGetPredecessorList, links);
        const int count = module.list(member::kListReports, records);
        if (linkCount < 0 || count != tasks + kReservedRecords || module.readDetails(100003) != ombrix::kServerOk) {
            state.SkipWithError("the plan could not be read");
            break;
        }
        const QList<dravik::PredecessorRecord> decodedLinks
            = dravik::decodeRecords<dravik::PredecessorRecord>(*links.bytes(), std::size_t(linkCount));
        const QList<dravik::TaskListRecord> decoded
            = dravik::decodeRecords<dravik::TaskListRecord>(*records.bytes(), std::size_t(count));
        benchmark::DoNotOptimize(decodedLinks.size() + decoded.size());
    }
    state.counters["tasks"] = tasks;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OpenPlanFloor)->Apply(bothShapes);

} // namespace

int main(int argc, char** argv)
{
    // The plan window is painted into a picture; no window is shown.
    return benchhome::runBenchmarks<QApplication>(argc, argv);
}
