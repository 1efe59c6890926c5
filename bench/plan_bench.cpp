// Opening and saving a plan of 10,000 tasks against a quorvex-standin on loopback: the plan loaded
// into the task list and the grid model filled, set beside the bare record list of the same project
// through the module (what any opening must wait for); and a save of 1,000 changed tasks. Most of the
// work of the server calls happens in the stand-in's process, so every figure is wall-clock time.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QList>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/assignment_record.h"
#include "core/ombrix7_client.h"
#include "core/prompt.h"
#include "core/server_call.h"
#include "core/session.h"
#include "core/status_tables.h"
#include "core/task_list.h"
#include "core/task_list_helper.h"
#include "core/work_calendar.h"
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_chart_painter.h"
#include "plan/plan_commit.h"
#include "plan/plan_grid_model.h"
#include "plan/task_record_packer.h"
#include "shell/plan_loader.h"
#include "tests/support/standin_process.h"
#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kTasks = 10000;
constexpr int kChildrenPerSummary = 9;
constexpr int kChangedTasks = 1000;
constexpr int kVisibleRows = 40;
const QString kProject = QStringLiteral("Bench");
const char* const kOwners[] = { "alice", "bob", "carol", "dave", "erin" };

// Settings, data and registry in a folder of the benchmark's own, a private administrator, and a
// stand-in on port 0 holding one plan of kTasks tasks (summaries over nine tasks each, a chain of
// predecessors, an owner per task), created once for the whole run.
class StandinPlan {
public:
    static StandinPlan& get()
    {
        static StandinPlan plan;
        return plan;
    }

    dravik::IOmbrix7& ombrix() { return *ombrix_; }

private:
    StandinPlan()
    {
        std::filesystem::copy_file(DRAVIK_BUILD_REGISTRY, home_.file("registry"));
        ::setenv("DRAVIK_REGISTRY", home_.file("registry").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", home_.file("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", home_.file("data").c_str(), 1);
        admin_ = std::make_unique<testsupport::TempAdminAccount>();
        standin_ = std::make_unique<testsupport::StandinProcess>();

        dravik::Session& s = dravik::session();
        s.serverHost = QStringLiteral("127.0.0.1");
        s.serverPort = standin_->port();
        s.userId = QString::fromStdString(admin_->userId());
        s.password = QString::fromStdString(admin_->password());
        s.project = kProject;
        s.userRole = dravik::Session::kAdministrator;
        dravik::statusTables().fillDefaults();

        ombrix_ = std::make_unique<dravik::IOmbrix7>();
        ombrix_->CreateDispatch();
        ombrix_->SetPort(standin_->port());
        ombrix_->SetHost(s.serverHost);
        seed();
    }

    void seed()
    {
        const dravik::Session& s = dravik::session();
        const QString comments = QString(198, u' ') + u'a';
        if (ombrix_->CreateProject(
                s.userId, s.password, "Bench Project", kProject, "-", "3.0", "-", "Ongoing", "01/02/2024", comments)
            != dravik::kServerOk)
            throw std::runtime_error("the stand-in refused the project");
        for (int i = 0; i < 10; ++i) {
            int number = 0;
            if (ombrix_->SubmitReport(kProject, s.userId, s.password, "Bench", 1, 1, "0", 19, "Bench", &number)
                != dravik::kServerOk)
                throw std::runtime_error("the stand-in refused a placeholder record");
        }

        // The plan as the editor makes it, each task created on its own and then written whole (one
        // connection per call: the bulk import's record-by-record exchange is far slower to seed with).
        const QDate first(2025, 1, 6);
        QList<dravik::TaskListRecord> records;
        for (int no = 1; no <= kTasks; ++no) {
            dravik::CTaskRecord t;
            dravik::CTaskListHelper::InitTaskRecord(t, no);
            const bool summary = (no - 1) % (kChildrenPerSummary + 1) == 0;
            t.m_nLevel = summary ? 0 : 1;
            t.m_bSummary = summary;
            t.m_strName = summary ? QStringLiteral("Phase %1").arg(no) : QStringLiteral("Task %1").arg(no);
            t.m_strOwner = summary ? QString() : QString::fromLatin1(kOwners[no % 5]);
            t.m_strCost = QStringLiteral("%1.000").arg(summary ? 0 : 100 + no % 50);
            t.m_nStatus = no % 20;
            t.m_tPlannedStart = QDateTime(first.addDays(no / 2), QTime(0, 0));
            t.m_tPlannedEnd = QDateTime(first.addDays(no / 2 + 1), QTime(0, 0));
            t.m_strPlannedDays = QStringLiteral("2");
            int result = 0;
            if (!dravik::CServerCall().SubmitReport(
                    dravik::CTaskRecordPacker::Pack(t, dravik::PackVariant::Submit), " ", t.m_nReportNo)
                || !dravik::CServerCall().ModifyRecord(
                    records.emplace_back(dravik::CTaskRecordPacker::Pack(t, dravik::PackVariant::Modify)), result))
                throw std::runtime_error("the stand-in refused task " + std::to_string(no));
        }
        int result = 0;
        QList<dravik::PredecessorRecord> links;
        QList<dravik::AssignmentEntry> assignments;
        for (int i = 0; i < kTasks; ++i) {
            const dravik::TaskListRecord& r = records.at(i);
            if (r.owner.isEmpty())
                continue;
            assignments.prepend({ r.reportNo, r.owner, 1, 100.0, true });
            if (i > 0 && !records.at(i - 1).owner.isEmpty()) {
                dravik::PredecessorRecord link;
                link.reportNo = r.reportNo;
                link.predecessors[0] = records.at(i - 1).reportNo;
                links.append(link);
            }
        }
        if (!dravik::CServerCall().SetPredecessorList(links, result) || !dravik::SaveResourceAssignments(assignments))
            throw std::runtime_error("the stand-in refused the links or the assignments");
    }

    testsupport::TempDir home_;
    std::unique_ptr<testsupport::TempAdminAccount> admin_;
    std::unique_ptr<testsupport::StandinProcess> standin_;
    std::unique_ptr<dravik::IOmbrix7> ombrix_;
};

// What any opening waits for: the project's records through the module, nothing made of them.
void BM_ListReportsRaw(benchmark::State& state)
{
    StandinPlan& plan = StandinPlan::get();
    const dravik::Session& s = dravik::session();
    for (auto _ : state) {
        com::Variant list(com::ByteArray{});
        const int count = plan.ombrix().ListReports(kProject, s.userId, s.password, &list);
        if (count != kTasks + 10)
            state.SkipWithError("unexpected record count");
        benchmark::DoNotOptimize(list);
    }
    state.counters["records"] = kTasks + 10;
}
BENCHMARK(BM_ListReportsRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plan opened: links, records and assignments loaded into the task list, the grid model filled,
// and the first screen of cells drawn from it.
void BM_OpenPlanToFilledModel(benchmark::State& state)
{
    StandinPlan::get();
    for (auto _ : state) {
        dravik::PlanLoader().load();
        dravik::CPlanGridModel model;
        model.Fill();
        for (int row = 0; row < kVisibleRows; ++row)
            for (int column = 0; column < dravik::CPlanGridModel::kColumnCount; ++column) {
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::ForegroundRole));
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::BackgroundRole));
            }
        if (dravik::g_taskList.Count() != kTasks || model.rowCount() != kTasks + 25)
            state.SkipWithError("the plan did not open whole");
    }
    state.counters["tasks"] = kTasks;
}
BENCHMARK(BM_OpenPlanToFilledModel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plan opened straight into the Gantt chart: the same loading as the plan grid's opening, then
// the chart model with its critical path and the first screen of the chart painted. Its time less
// that of BM_OpenPlanToFilledModel is what the chart adds to an opening.
void BM_OpenPlanToGanttScreen(benchmark::State& state)
{
    StandinPlan::get();
    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        dravik::PlanLoader().load();
        const QDate today = QDate::currentDate();
        dravik::gantt::GanttChartModel model;
        model.ComputeExtent(dravik::g_taskList, dravik::gantt::kScaleDays, today);
        model.BuildNodes(dravik::g_taskList, {}, today);
        screen.fill(Qt::white);
        QPainter p(&screen);
        dravik::gantt::PaintGanttChart(
            p, model, screen.rect(), dravik::gantt::GanttPalette{}, dravik::g_workCalendar, today);
        if (model.nodes().size() != size_t(kTasks))
            state.SkipWithError("the chart did not show the whole plan");
    }
    state.counters["tasks"] = kTasks;
}
BENCHMARK(BM_OpenPlanToGanttScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The model's part of the opening alone: the grid filled from a loaded plan of kTasks tasks.
void BM_FillModel(benchmark::State& state)
{
    StandinPlan::get();
    dravik::PlanLoader().load();
    for (auto _ : state) {
        dravik::CPlanGridModel model;
        model.Fill();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FillModel)->Unit(benchmark::kMillisecond);

// A save after 1,000 tasks were renamed (each run renames them again): the server plan read and
// compared, 1,000 records rewritten, the assignments and links of the whole plan written.
void BM_CommitThousandChangedTasks(benchmark::State& state)
{
    StandinPlan::get();
    dravik::PlanLoader().load();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kChangedTasks; ++i) {
            const dravik::CTaskList::TaskEdit edit
                = dravik::g_taskList.Edit(qsizetype(i) * (kTasks / kChangedTasks) + 1);
            dravik::CTaskRecord& t = *edit;
            t.m_strName = QStringLiteral("Task %1 r%2").arg(t.m_nTaskNo).arg(round);
        }
        state.ResumeTiming();
        dravik::CPlanCommit commit;
        if (commit.Run() != dravik::CPlanCommit::Outcome::Saved)
            state.SkipWithError("the save did not complete");
    }
    state.counters["changed"] = kChangedTasks;
}
BENCHMARK(BM_CommitThousandChangedTasks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The model's colours and pictures want a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
