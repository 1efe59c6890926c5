// The paths a user takes every minute, in the whole program against a quorvex-standin on loopback,
// on the demo project and on a generated plan of 10,000 tasks: a round of View commands (Task List,
// Gantt Chart, Resources, Graphs and back to the plan, each timed until its window is active and
// painted; the plan after the task list, the task list and the Gantt chart after the plan also at
// 100,000 tasks, with the time until each first showed something; File > Print Preview of the plan and
// of the chart likewise), the task sheet from the first key
// typed on a task until the sheet is shown (at 100,000 tasks too), and quitting
// from the answer to the quit question until the frame and its windows are gone. Each sits beside
// the server calls the same path makes, made bare in the same run. Most of a server call's work is
// in the stand-in's process, so the figures are wall-clock time beside this process's CPU time.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_main.h"
#include "bench/first_shown.h"
#include "app/window_families.h"
#include "bench/plan_seed.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/model/resource_cost.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "plan/plan_grid_model.h"
#include "plan/proj_mgmt_view.h"
#include "widgets/grid_view.h"
#include "plan/task_prop_sheet.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/main_frame.h"
#include "planstore/plan_loader.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/standin_process.h"
#include "bench/bench_home.h"
#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kDemo = 0;
constexpr int kSmallPlan = 10000;
constexpr int kLargePlan = 100000;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;
constexpr int kGiveUpMs = 60000;

using benchhome::BenchHome;

// A stand-in with the demo project (kDemo) or a generated plan of that many tasks, started once per
// size for the whole run; using one signs the session in to its project.
class Standin {
public:
    static Standin& get(int tasks)
    {
        static std::map<int, std::unique_ptr<Standin>> running;
        std::unique_ptr<Standin>& one = running[tasks];
        if (!one)
            one.reset(new Standin(tasks));
        one->signIn();
        return *one;
    }

private:
    explicit Standin(int tasks)
        : m_project(tasks == kDemo ? QStringLiteral("Demo") : QStringLiteral("Bench"))
    {
        BenchHome& home = BenchHome::get();
        testsupport::StandinProcess::Options options;
        if (tasks == kDemo) {
            options.demo = true;
        } else {
            options.database = home.file("plan-" + std::to_string(tasks) + ".sqlite");
            benchseed::writePlan(options.database, { m_project.toStdString(), home.admin().userId(), tasks, 9 });
        }
        m_process = std::make_unique<testsupport::StandinProcess>(options);
    }

    void signIn()
    {
        dravik::Session::reset();
        dravik::openProject().reset();
        dravik::g_taskList.Clear();
        BenchHome::get().pointSessionAt(m_process->port(), m_project);
        dravik::Session& s = dravik::session();
        int role = 0;
        dravik::CServerCall().Login(s.project, s.userId, s.password, role);
        s.userRole = role > 0 ? role : dravik::Session::kAdministrator;
        dravik::statusTables().fillDefaults();
    }

    QString m_project;
    std::unique_ptr<testsupport::StandinProcess> m_process;
};

// Runs the events until done() holds; false when it does not within a minute.
bool runEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (waited.elapsed() > kGiveUpMs)
            return false;
    }
    // What the switch left to paint.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The program signed in to one stand-in's project with its first window open, as after start-up.
class Program {
public:
    explicit Program(int tasks)
        : m_scope(prompt)
    {
        Standin::get(tasks);
        dravik::registerWindowFamilies(m_app);
        m_app.setWorkFolder(QString::fromStdString(BenchHome::get().file("work").string()));
        m_frame = new dravik::CMainFrame(m_app);
        m_frame->OnCreate();
        m_app.setMainFrame(m_frame);
        m_frame->setAttribute(Qt::WA_DeleteOnClose);
        m_frame->resize(kWindowWidth, kWindowHeight);
        m_frame->show();
        QApplication::setActiveWindow(m_frame);
        m_frame->OnOpenProjectViews();
        m_opened = runEventsUntil([this] { return activeKind() == dravik::kViewPlan; });
    }
    ~Program()
    {
        if (m_frame) {
            m_app.closeAllDocuments();
            delete m_frame.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dravik::g_taskList.Clear();
    }

    bool opened() const { return m_opened; }
    dravik::CMainFrame& frame() { return *m_frame; }
    dravik::CProjMgmtApp& app() { return m_app; }
    bool gone() const { return m_frame.isNull(); }

    int activeKind() const
    {
        const dravik::CChildFrame* active = m_frame ? m_frame->activeChildFrame() : nullptr;
        return active ? active->viewKind() : dravik::kViewNone;
    }

    // The View command as the menu gives it, until its window is the active one.
    bool switchView(int commandId, int kind)
    {
        m_frame->updateCommandUi();
        m_frame->commandAction(commandId)->trigger();
        return runEventsUntil([this, kind] { return activeKind() == kind; });
    }

    testsupport::ScriptedPrompt prompt;

private:
    dravik::PromptScope m_scope;
    dravik::CProjMgmtApp m_app;
    QPointer<dravik::CMainFrame> m_frame;
    bool m_opened = false;
};

struct Step {
    const char* name;
    int command;
    int kind;
};
constexpr Step kRound[] = {
    { "tasklist", dravik::cmd::kViewTaskList, dravik::kViewTaskList },
    { "gantt", dravik::cmd::kViewGantt, dravik::kViewGantt },
    { "resources", dravik::cmd::kViewResourceList, dravik::kViewResourceList },
    { "graphs", dravik::cmd::kViewGraphs, dravik::kViewGraphs },
    { "plan", dravik::cmd::kViewPlanTasks, dravik::kViewPlan },
};

// One round of View commands from the plan: each step's own wall time and CPU time as counters.
void BM_ViewRound(benchmark::State& state)
{
    Program program(int(state.range(0)));
    if (!program.opened()) {
        state.SkipWithError("the plan window did not open");
        return;
    }
    std::map<std::string, double> wallMs;
    std::map<std::string, double> cpuMs;
    for (auto _ : state) {
        for (const Step& step : kRound) {
            QElapsedTimer wall;
            wall.start();
            const double cpu = cpuSeconds();
            if (!program.switchView(step.command, step.kind)) {
                state.SkipWithError((std::string("no window after ") + step.name).c_str());
                return;
            }
            wallMs[step.name] += double(wall.nsecsElapsed()) / 1e6;
            cpuMs[step.name] += (cpuSeconds() - cpu) * 1e3;
        }
    }
    for (const Step& step : kRound) {
        state.counters[std::string(step.name) + "_ms"] = wallMs[step.name] / double(state.iterations());
        state.counters[std::string(step.name) + "_cpu_ms"] = cpuMs[step.name] / double(state.iterations());
    }
}
BENCHMARK(BM_ViewRound)->Arg(kDemo)->Arg(kSmallPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor of a round: the plan read from the server as often as the round reads it (the task list,
// the Gantt chart after it and the plan again), with nothing shown.
void BM_ViewRoundFloor(benchmark::State& state)
{
    Standin::get(int(state.range(0)));
    for (auto _ : state)
        for (int i = 0; i < 3; ++i)
            dravik::PlanLoader(dravik::openProject()).load();
    dravik::g_taskList.Clear();
}
BENCHMARK(BM_ViewRoundFloor)->Arg(kDemo)->Arg(kSmallPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// View > Plan Tasks after the Task List, which let the plan go: from the command until the plan window
// is active and painted, and until the command first showed something new (its progress or its window).
void BM_PlanAfterTaskList(benchmark::State& state)
{
    Program program(int(state.range(0)));
    if (!program.opened()) {
        state.SkipWithError("the plan window did not open");
        return;
    }
    double firstShownMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!program.switchView(dravik::cmd::kViewTaskList, dravik::kViewTaskList)) {
            state.SkipWithError("no task list");
            return;
        }
        state.ResumeTiming();
        const benchhome::FirstShown shown;
        if (!program.switchView(dravik::cmd::kViewPlanTasks, dravik::kViewPlan)) {
            state.SkipWithError("no plan window after the task list");
            return;
        }
        firstShownMs += shown.ms();
    }
    state.counters["first_shown_ms"] = firstShownMs / double(state.iterations());
}
BENCHMARK(BM_PlanAfterTaskList)
    ->Arg(kSmallPlan)
    ->Arg(kLargePlan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Each View command of the round from the plan window, at 10,000 and 100,000 tasks: from the command until it
// first showed something new (its window, its progress), beside the time until its window was active
// and painted. Before each run the task list is opened and the plan again after it, so that the plan
// window is the only one and the command's window is a new one each time.
void BM_ViewFromPlanFirstShown(benchmark::State& state)
{
    Program program(int(state.range(0)));
    const Step& step = kRound[state.range(1)];
    state.SetLabel(step.name);
    if (!program.opened()) {
        state.SkipWithError("the plan window did not open");
        return;
    }
    double firstShownMs = 0.0;
    double activeMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!program.switchView(dravik::cmd::kViewTaskList, dravik::kViewTaskList)
            || !program.switchView(dravik::cmd::kViewPlanTasks, dravik::kViewPlan)) {
            state.SkipWithError("no plan window after the task list");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        const benchhome::FirstShown shown;
        if (!program.switchView(step.command, step.kind)) {
            state.SkipWithError((std::string("no window after ") + step.name).c_str());
            return;
        }
        activeMs += double(wall.nsecsElapsed()) / 1e6;
        firstShownMs += shown.ms();
    }
    state.counters["first_shown_ms"] = firstShownMs / double(state.iterations());
    state.counters["active_ms"] = activeMs / double(state.iterations());
}
BENCHMARK(BM_ViewFromPlanFirstShown)
    ->ArgsProduct({ { kSmallPlan, kLargePlan }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// File > Print Preview from the plan window (0) and from the Gantt chart (1) at 10,000 and 100,000 tasks, as the
// menu gives it: from the command until the preview window was first painted; it is then closed.
void BM_PrintPreviewFirstShown(benchmark::State& state)
{
    Program program(int(state.range(0)));
    const bool gantt = state.range(1) == 1;
    state.SetLabel(gantt ? "gantt" : "plan");
    if (!program.opened() || (gantt && !program.switchView(dravik::cmd::kViewGantt, dravik::kViewGantt))) {
        state.SkipWithError("the window did not open");
        return;
    }
    double firstShownMs = 0.0;
    for (auto _ : state) {
        std::unique_ptr<benchhome::FirstShown> shown;
        // The preview is modal: it is seen and closed from inside its own event loop.
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* preview = QApplication::activeModalWidget();
            if (!preview || !preview->inherits("dravik::CPrintPreviewDialog") || shown->ms() < 0)
                return;
            watch.stop();
            preview->close();
        });
        program.frame().updateCommandUi();
        shown = std::make_unique<benchhome::FirstShown>();
        watch.start();
        program.frame().commandAction(dravik::cmd::kFilePrintPreview)->trigger();
        watch.stop();
        if (shown->ms() < 0) {
            state.SkipWithError("no preview");
            return;
        }
        firstShownMs += shown->ms();
    }
    state.counters["first_shown_ms"] = firstShownMs / double(state.iterations());
}
BENCHMARK(BM_PrintPreviewFirstShown)
    ->ArgsProduct({ { kSmallPlan, kLargePlan }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A key typed on the plan's second task until its sheet is shown; the sheet is then cancelled.
void BM_TaskSheet(benchmark::State& state)
{
    Program program(int(state.range(0)));
    auto* plan
        = program.opened() ? qobject_cast<dravik::CProjMgmtView*>(program.frame().activeChildFrame()->view()) : nullptr;
    if (!plan) {
        state.SkipWithError("the plan window did not open");
        return;
    }
    QAbstractItemView* grid = plan->grid();
    grid->setCurrentIndex(grid->model()->index(1, dravik::CPlanGridModel::kName));
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        double shownAfter = 0.0;
        bool seen = false;
        // The sheet is modal: it is seen and closed from inside its own event loop.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* sheet = qobject_cast<dravik::CTaskPropSheet*>(QApplication::activeModalWidget());
            if (!sheet || !sheet->isVisible() || seen)
                return;
            seen = true;
            shownAfter = double(wall.nsecsElapsed()) / 1e9;
            sheet->reject();
        });
        watch.start();
        QTest::keyClick(grid, Qt::Key_W);
        // The key that opens the sheet may open it once the grid has settled, after the click.
        QElapsedTimer giveUp;
        giveUp.start();
        while (!seen && giveUp.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        watch.stop();
        if (!seen) {
            state.SkipWithError("no task sheet");
            return;
        }
        state.SetIterationTime(shownAfter);
    }
}
BENCHMARK(BM_TaskSheet)
    ->Arg(kDemo)
    ->Arg(kSmallPlan)
    ->Arg(kLargePlan)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The floor of the sheet: the resource rates it reads when the plan window has none at hand.
void BM_TaskSheetFloor(benchmark::State& state)
{
    Standin::get(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(dravik::readResourceRates());
}
BENCHMARK(BM_TaskSheetFloor)->Arg(kDemo)->Arg(kSmallPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Quitting after the plan, the Gantt chart and the resources were opened: from the Yes to the quit
// question until the frame is gone and the program's last work (the connection settings) is done.
void BM_Quit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(int(state.range(0)));
        if (!program->opened() || !program->switchView(dravik::cmd::kViewGantt, dravik::kViewGantt)
            || !program->switchView(dravik::cmd::kViewResourceList, dravik::kViewResourceList)) {
            state.SkipWithError("the windows did not open");
            return;
        }
        program->prompt.answer(dravik::PromptAnswer::Yes);
        state.ResumeTiming();
        program->app().onAppExit();
        if (!runEventsUntil([&program] { return program->gone(); })) {
            state.SkipWithError("the program did not end");
            return;
        }
        program->app().ExitInstance();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Quit)->Arg(kDemo)->Arg(kSmallPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchHome::get();
    return benchhome::runBenchmarks<QApplication>(argc, argv);
}
