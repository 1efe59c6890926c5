// A save that merges with what another session saved since this one loaded, against a quorvex-standin
// on loopback, on the outline plan (bench/plan_shape.h): at 10,000 tasks each session changes 1,000
// tasks (names, durations, links and resources, a tenth of this session's on tasks the other changed
// too, the question that raises answered No); at 100,000 tasks the other session saves 1,000 changes
// and this one saves one. Beside each, the same save of this session's changes with no other session:
// the merge's share is the difference. Both sessions are program instances of their own login on one
// stand-in; the process holds one program state, so each instance's plan is put in place while it acts.
// Beside them, the saves of one session alone on the same plan: its first save after the load and a
// later one, with nothing changed and with one task renamed, which are to cost no more than opening the
// plan (whole_plan_bench's BM_OpenPlan). Each figure is wall-clock time of File > Save (its progress
// window shown) with this process's CPU time, the stand-in's CPU time and the peak resident size
// during the save.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QList>
#include <QString>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/peak_memory.h"
#include "bench/plan_shape.h"
#include "bench/plan_sizes.h"
#include "bench/seeded_standin.h"
#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "plan/plan_command_runner.h"
#include "planstore/plan_save.h"
#include "plan/plan_date_edit.h"
#include "plan/proj_mgmt_view.h"
#include "plan/task_sheet_exchange.h"
#include "core/model/schedule_upkeep.h"
#include "planstore/plan_loader.h"
#include "shell/window_context.h"
#include "tests/support/scripted_prompt.h"

namespace {

using benchseed::ShapeKind;
using benchsizes::kLargePlan;
using benchsizes::kSmallPlan;
using dravik::CTaskList;
using dravik::CTaskRecord;
using dravik::g_taskList;
using dravik::g_workCalendar;

const QString kProject = QStringLiteral("Bench");
const QString kOtherUser = QStringLiteral("other");
const QString kOtherPassword = QStringLiteral("other-pw");
constexpr int kOtherChanges = 1000;

// One program instance: its login and its copy of the plan.
struct Instance {
    QString userId;
    QString password;
    int role = 0;
    std::vector<CTaskRecord> plan;
};

void enter(const Instance& i)
{
    dravik::Session& s = dravik::session();
    s.userId = i.userId;
    s.password = i.password;
    s.userRole = i.role;
    g_taskList.Clear();
    g_taskList.reserve(qsizetype(i.plan.size()));
    for (const CTaskRecord& t : i.plan)
        g_taskList.append(t);
}

void leave(Instance& i)
{
    i.plan.assign(g_taskList.begin(), g_taskList.end());
}

// The tasks a session changes, by place in the plan: count of the plan's working tasks (no
// summaries), spread evenly over it from offset (a fraction of the spacing); every tenth of them,
// when overlapping, one of the tasks the other session's (offset 0) choice takes.
std::vector<qsizetype> tasksToChange(int count, int offsetPart, bool overlapping)
{
    std::vector<qsizetype> working;
    for (qsizetype pos = 0; pos < g_taskList.count(); ++pos)
        if (!g_taskList.at(pos).m_bSummary)
            working.push_back(pos);
    const std::size_t spacing = std::max<std::size_t>(1, working.size() / std::size_t(std::max(count, 1)));
    std::vector<qsizetype> chosen;
    for (int k = 0; k < count; ++k) {
        const std::size_t at = std::size_t(k) * spacing;
        const bool shared = overlapping && k % 10 == 0;
        chosen.push_back(working.at(std::min(working.size() - 1, at + (shared ? 0 : spacing / 2 * offsetPart))));
    }
    return chosen;
}

// A link from an earlier working task that already ends before the task starts, in its first free slot.
void addLink(qsizetype pos)
{
    const CTaskRecord& task = g_taskList.at(pos);
    const auto slot = std::find(task.m_preds.taskNo.begin(), task.m_preds.taskNo.end(), 0);
    if (slot == task.m_preds.taskNo.end())
        return;
    for (qsizetype before = pos - 1; before >= 0 && before >= pos - 50; --before) {
        const CTaskRecord& other = g_taskList.at(before);
        if (other.m_bSummary || other.m_tPlannedEnd.date() >= task.m_tPlannedStart.date()
            || std::find(task.m_preds.taskNo.begin(), task.m_preds.taskNo.end(), other.m_nTaskNo)
                != task.m_preds.taskNo.end())
            continue;
        const int index = int(slot - task.m_preds.taskNo.begin());
        const CTaskList::TaskEdit edit = g_taskList.edit(pos);
        edit->m_preds.taskNo[std::size_t(index)] = other.m_nTaskNo;
        edit->m_preds.setName(index, other.m_strName);
        return;
    }
}

// One more of the plan's resources on the task, which is priced again on them.
void addResource(qsizetype pos, const QList<dravik::ResourceRateRecord>& rates)
{
    for (const std::string& id : benchseed::resourcesOf(ShapeKind::Outline)) {
        const QString resource = QString::fromStdString(id);
        const std::vector<dravik::TaskResourceAssignment>& had = g_taskList.at(pos).m_assignments;
        if (std::any_of(had.begin(), had.end(), [&](const auto& a) { return a.m_strResourceId == resource; }))
            continue;
        dravik::CPlanCommandRunner(g_taskList, g_workCalendar, [&rates] { return &rates; }).run([&] {
            g_taskList.edit(pos)->m_assignments.push_back({ resource, 1, 0.0, false });
        });
        return;
    }
}

// A session's changes as a user makes them in the grid and the task sheet: of every ten tasks six
// renamed, two a day longer (their successors and summaries follow), one linked after an earlier
// task, one given another resource.
void changeTasks(
    const std::vector<qsizetype>& chosen, const QString& who, const QList<dravik::ResourceRateRecord>& rates)
{
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const qsizetype pos = chosen[k];
        switch (k % 10) {
        case 6:
        case 7: {
            const CTaskRecord& task = g_taskList.at(pos);
            dravik::CPlanDateEdit::commit(g_taskList, g_workCalendar, dravik::openProject(), task.m_nRow,
                dravik::CScheduleUpkeep::DateColumn::End, task.m_tPlannedEnd.date().addDays(1), rates);
            break;
        }
        case 8:
            addLink(pos);
            break;
        case 9:
            addResource(pos, rates);
            break;
        default:
            g_taskList.edit(pos)->m_strName = g_taskList.at(pos).m_strName + QStringLiteral(" by ") + who;
            break;
        }
    }
}

// A fresh stand-in holding the plan, the session pointed at it as its administrator, the calendar
// read as a login reads it, and a second account for the other session.
class SharedPlan {
public:
    SharedPlan(int tasks)
        : m_standin("merge-" + std::to_string(++s_made) + ".sqlite", kProject, tasks, ShapeKind::Outline)
    {
        m_standin.activate();
        const dravik::Session& s = dravik::session();
        m_mine = { s.userId, s.password, s.userRole, {} };
        m_other = { kOtherUser, kOtherPassword, dravik::Session::kProjectManager, {} };
        int result = 0;
        dravik::CServerCall().AddUser(kOtherUser, QStringLiteral("The other session"), m_other.role,
            QStringLiteral("other@example.com"), kOtherPassword, result);
        g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password);
        m_rates = dravik::readResourceRates().value_or(QList<dravik::ResourceRateRecord>{});
    }

    Instance& mine() { return m_mine; }
    Instance& other() { return m_other; }
    const QList<dravik::ResourceRateRecord>& rates() const { return m_rates; }
    const benchhome::SeededStandin& standin() const { return m_standin; }

private:
    static inline int s_made = 0;
    benchhome::SeededStandin m_standin;
    Instance m_mine;
    Instance m_other;
    QList<dravik::ResourceRateRecord> m_rates;
};

// Both plan sizes, each with another session's 1,000 changes saved first and without; this
// session's changes: 1,000 at 10,000 tasks, one at 100,000.
void withAndWithoutOther(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "tasks", "mine", "other" });
    b->Args({ kSmallPlan, kOtherChanges, 1 })->Args({ kSmallPlan, kOtherChanges, 0 });
    b->Args({ kLargePlan, 1, 1 })->Args({ kLargePlan, 1, 0 });
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
}

// This session loads the plan; the other one (when there is one) loads it too, makes its changes and
// saves them; then this session makes its own and saves them by File > Save, which is timed.
void BM_SaveAfterOtherSession(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    const int mine = int(state.range(1));
    const bool withOther = state.range(2) != 0;
    state.SetLabel(benchseed::shapeName(ShapeKind::Outline));
    dravik::openProject().reset();
    SharedPlan plan(tasks);

    testsupport::ScriptedPrompt prompt;
    const dravik::PromptScope scope(prompt);
    dravik::PlanLoader(dravik::openProject()).load();
    leave(plan.mine());
    if (withOther) {
        enter(plan.other());
        dravik::PlanLoader(dravik::openProject()).load();
        changeTasks(tasksToChange(kOtherChanges, 0, false), kOtherUser, plan.rates());
        if (dravik::PlanSave(dravik::openProject(), dravik::session()).run() != dravik::PlanSave::Outcome::Saved
            || !prompt.messages().empty()) {
            state.SkipWithError("the other session's save did not complete");
            return;
        }
        plan.other().plan = {};
    }
    enter(plan.mine());
    plan.mine().plan = {};
    changeTasks(tasksToChange(mine, 1, mine > 1), QStringLiteral("me"), plan.rates());
    // Where both changed a task, the server's version is kept.
    prompt.answer(dravik::PromptAnswer::No);

    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    benchhome::restartPeakMemory();
    const double standinCpu = plan.standin().cpuSeconds();
    for (auto _ : state)
        if (view.CommitPlan() != dravik::PlanSave::Outcome::Saved)
            state.SkipWithError("the save did not complete");
    state.counters["questions"] = double(prompt.messages().size());
    state.counters["peak_MB"] = benchhome::peakMegabytes();
    state.counters["standin_cpu_ms"] = (plan.standin().cpuSeconds() - standinCpu) * 1e3;
}
BENCHMARK(BM_SaveAfterOtherSession)->Apply(withAndWithoutOther);

// The saves of one session alone, by how many tasks it renamed since it loaded the plan or last saved
// it: the session's first save after its load, and a save after an earlier one.
struct OwnSave {
    const char* name;
    bool first;
    int renamed;
    bool onSheet = false; // renamed on the task sheet, as the user does, rather than in the grid
};
constexpr OwnSave kOwnSaves[] = {
    { "first, unchanged", true, 0 },
    { "first, one renamed", true, 1 },
    { "later, unchanged", false, 0 },
    { "later, one renamed", false, 1 },
    { "first, one renamed on its sheet", true, 1, true },
};

// The task's sheet opened, its name changed and confirmed, as the plan window runs it: the command
// prices what it touched, which for a new name is nothing.
void renameOnSheet(qsizetype pos, const QList<dravik::ResourceRateRecord>& rates)
{
    dravik::CTaskSheetExchange exchange(g_taskList, g_workCalendar, dravik::openProject());
    const std::optional<QList<dravik::ResourceRateRecord>> readable = rates;
    dravik::TaskSheetValues values = exchange.open(g_taskList.at(pos).m_nRow, 2, std::nullopt, false, readable);
    values.name += QStringLiteral(" by me");
    dravik::CPlanCommandRunner(g_taskList, g_workCalendar, [&rates] { return &rates; }).run([&] {
        return exchange.apply(values, readable);
    });
}

void everyOwnSave(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "tasks", "case" });
    for (int tasks : { kSmallPlan, kLargePlan })
        for (int c = 0; c < int(std::size(kOwnSaves)); ++c)
            b->Args({ tasks, c });
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
}

// This session loads the plan, saves once first for a later save, renames its tasks and saves by
// File > Save, which is timed with the stand-in's CPU time beside it.
void BM_SaveOwnChanges(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    const OwnSave& save = kOwnSaves[state.range(1)];
    state.SetLabel(save.name);
    dravik::openProject().reset();
    SharedPlan plan(tasks);
    testsupport::ScriptedPrompt prompt;
    const dravik::PromptScope scope(prompt);
    dravik::PlanLoader(dravik::openProject()).load();
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    if (!save.first) {
        changeTasks(tasksToChange(1, 0, false), QStringLiteral("earlier"), plan.rates());
        if (view.CommitPlan() != dravik::PlanSave::Outcome::Saved) {
            state.SkipWithError("the earlier save did not complete");
            return;
        }
    }
    if (save.renamed > 0 && save.onSheet)
        for (qsizetype pos : tasksToChange(save.renamed, 1, false))
            renameOnSheet(pos, plan.rates());
    else if (save.renamed > 0)
        changeTasks(tasksToChange(save.renamed, 1, false), QStringLiteral("me"), plan.rates());
    benchhome::restartPeakMemory();
    const double standinCpu = plan.standin().cpuSeconds();
    for (auto _ : state)
        if (view.CommitPlan() != dravik::PlanSave::Outcome::Saved)
            state.SkipWithError("the save did not complete");
    if (!prompt.messages().empty())
        state.SkipWithError("the save asked a question");
    state.counters["peak_MB"] = benchhome::peakMegabytes();
    state.counters["standin_cpu_ms"] = (plan.standin().cpuSeconds() - standinCpu) * 1e3;
}
BENCHMARK(BM_SaveOwnChanges)->Apply(everyOwnSave);

} // namespace

int main(int argc, char** argv)
{
    // The plan window's progress dialog is drawn on no screen.
    return benchhome::runBenchmarks<QApplication>(argc, argv);
}
