// Long commands of the plan as the user runs them, against a quorvex-standin on loopback, at 1,000,
// 10,000 and (where the command allows) 100,000 tasks, with the window the user sees while it works
// shown on the offscreen platform: saving the plan as a version and opening a version (their
// "Please Wait" box), Import from Xl of a sheet as long as the plan (its dialog read, mapped and
// run; the sheet's reading and the import's rows are bounded by the import's own limits), the three
// HTML reports, Resource Usage and Cost Graph opened, Export to Excel, the plan and the Gantt chart
// printed to a PDF file and shown in the print preview (with the time to its first page and the peak
// memory of each run, and what stays resident once it closed), the prints and previews on the
// generated chain of summaries and on a plan shaped as plans are made (bench/plan_shape.h) at 10,000
// and 100,000 tasks. Each sits beside its floor in the same run where one can be had apart from the command:
// the same server calls made bare, or the same work without its window or questions, so the
// window's share is the difference; a print reports its pages, so the time per page shows whether it
// grows with the plan. Most of a server call's work is in the stand-in's process, so every figure is
// wall-clock time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "bench/bench_home.h"
#include "bench/bench_main.h"
#include "bench/first_shown.h"
#include "bench/plan_sizes.h"
#include "bench/seeded_standin.h"
#include "bench/shape_args.h"
#include "bench/plan_seed.h"
#include "core/model/open_project.h"
#include "core/server/ombrix7_client.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "exchange/import_mapping.h"
#include "exchange/import_xl_dlg.h"
#include "exchange/plan_export.h"
#include "exchange/plan_export_run.h"
#include "exchange/plan_import.h"
#include "exchange/plan_report_run.h"
#include "exchange/plan_reports.h"
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_palette.h"
#include "gantt/gantt_print_job.h"
#include "graphs/cost_graph_doc.h"
#include "graphs/daily_cost_series.h"
#include "graphs/res_usage_doc.h"
#include "core/model/work_calendar.h"
#include "core/model/resource_record.h"
#include "plan/proj_mgmt_view.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "shell/window_context.h"
#include "shell/grid_printout.h"
#include "planstore/plan_loader.h"
#include "shell/print_job.h"
#include "shell/preview_page_view.h"
#include "shell/print_loop.h"
#include "shell/print_preview.h"
#include "tests/support/temp_admin_account.h"
#include "versions/open_version_flow.h"
#include "versions/save_version_flow.h"
#include "versions/wait_box.h"

namespace {

using benchsizes::kLargePlan;
using benchsizes::kSmallPlan;
using benchsizes::kTinyPlan;
const QString kProject = QStringLiteral("Bench");
const QString kVersion = QStringLiteral("Bench version");

using benchseed::ShapeKind;
using benchseed::shapeOf;
using benchseed::tasksOf;

// The sizes and shapes a print or a preview runs on: the chain plan from 1,000 tasks, the outline plan
// at 10,000 and 100,000.
void bothShapes(benchmark::internal::Benchmark* b)
{
    b->Args({ kTinyPlan, 0 })->Args({ kSmallPlan, 0 })->Args({ kLargePlan, 0 });
    b->Args({ kSmallPlan, 1 })->Args({ kLargePlan, 1 });
}

using benchhome::BenchHome;

// Every question a command asks is answered alike (Yes unless told), every box closed: the benchmark times the command,
// not a user reading it.
class YesPrompt final : public dravik::Prompt {
public:
    dravik::PromptAnswer message(
        const QString&, const QString&, dravik::PromptButtons, dravik::PromptIcon, dravik::PromptAnswer) override
    {
        ++asked;
        return answer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString& initial) override { return initial; }
    dravik::PromptAnswer answer = dravik::PromptAnswer::Yes;
    int asked = 0;
};

// A stand-in on port 0 holding one plan of the given size, written once per size for the whole run;
// using one points the session at it. The imports add to their own stand-ins' plans, so they get
// their own (import true).
class StandinPlan {
public:
    static StandinPlan& get(int tasks, bool import = false, ShapeKind kind = ShapeKind::Chain)
    {
        static std::map<std::tuple<int, bool, ShapeKind>, std::unique_ptr<StandinPlan>> plans;
        std::unique_ptr<StandinPlan>& plan = plans[{ tasks, import, kind }];
        if (!plan)
            plan.reset(new StandinPlan(tasks, import, kind));
        plan->m_standin.activate();
        return *plan;
    }

private:
    StandinPlan(int tasks, bool import, ShapeKind kind)
        : m_standin("user-plan-" + std::to_string(tasks) + (import ? "-import" : "") + "-" + benchseed::shapeName(kind)
                + ".sqlite",
            kProject, tasks, kind)
    {
    }

    benchhome::SeededStandin m_standin;
};

// The plan holds the version the commands save over and open.
void ensureVersion()
{
    int result = 0;
    dravik::CServerCall call;
    call.CreateVersion(kVersion, QStringLiteral("bench"), result);
}

// Save Project Plan over an existing version, its wait box shown.
void BM_SaveVersion(benchmark::State& state)
{
    StandinPlan::get(int(state.range(0)));
    ensureVersion();
    YesPrompt prompt;
    const dravik::PromptScope scope(prompt);
    dravik::CWaitBox box;
    dravik::SaveVersionFlow flow(dravik::openProject(), &box);
    if (!flow.load())
        state.SkipWithError("the versions could not be read");
    for (auto _ : state)
        if (!flow.save(dravik::SaveVersionFlow::kUpdate, QString(), QString(), kVersion))
            state.SkipWithError("the version was not saved");
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_SaveVersion)->Apply(benchsizes::atEveryPlanSize)->Iterations(5);

// Its floor: the one server call, bare.
void BM_SaveVersionFloor(benchmark::State& state)
{
    StandinPlan::get(int(state.range(0)));
    ensureVersion();
    for (auto _ : state) {
        int result = 0;
        if (!dravik::CServerCall().SaveVersion(kVersion, result))
            state.SkipWithError("the version was not saved");
    }
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_SaveVersionFloor)->Apply(benchsizes::atEveryPlanSize)->Iterations(5);

// Open Project Plan of a stored version (the current tasks not saved first), its wait box shown.
void BM_OpenVersion(benchmark::State& state)
{
    StandinPlan::get(int(state.range(0)));
    ensureVersion();
    int result = 0;
    dravik::CServerCall().SaveVersion(kVersion, result);
    YesPrompt prompt;
    const dravik::PromptScope scope(prompt);
    dravik::CWaitBox box;
    for (auto _ : state) {
        state.PauseTiming();
        dravik::OpenVersionFlow flow([] { return false; }, &box);
        flow.load();
        state.ResumeTiming();
        if (!flow.open(kVersion))
            state.SkipWithError("the version was not opened");
    }
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_OpenVersion)->Apply(benchsizes::atEveryPlanSize)->Iterations(5);

// Its floor: the one server call, bare.
void BM_OpenVersionFloor(benchmark::State& state)
{
    StandinPlan::get(int(state.range(0)));
    ensureVersion();
    int result = 0;
    dravik::CServerCall().SaveVersion(kVersion, result);
    for (auto _ : state)
        if (!dravik::CServerCall().RetrieveVersion(kVersion, result))
            state.SkipWithError("the version was not opened");
    state.counters["tasks"] = double(state.range(0));
}
BENCHMARK(BM_OpenVersionFloor)->Apply(benchsizes::atEveryPlanSize)->Iterations(5);

QString tempPath(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

// A workbook of the plan as its export writes it, rows long, each row naming the one before it as
// predecessor.
QString importWorkbook(int rows)
{
    const QString path = tempPath(QStringLiteral("import-%1.xlsx").arg(rows));
    if (QFileInfo::exists(path))
        return path;
    dravik::CTaskList list;
    {
        const dravik::CTaskList::ResetScope reset(list);
        for (int no = 1; no <= rows; ++no) {
            dravik::CTaskRecord t;
            t.m_nTaskNo = t.m_nRow = no;
            t.m_strName = QStringLiteral("Imported %1").arg(no);
            t.m_tPlannedStart = QDateTime(QDate(2026, 1, 5).addDays(no / 10), QTime(0, 0));
            t.m_tPlannedEnd = t.m_tPlannedStart.addDays(4);
            t.m_strPlannedDays = QStringLiteral("5");
            list.append(std::move(t));
        }
    }
    dravik::workbook::Sheet sheet = dravik::CPlanExport::sheet(list);
    for (int row = 2; row <= rows + 1; ++row)
        sheet.setCell(row, 8, dravik::workbook::Cell::ofText(row > 2 ? QString::number(row - 2) : QString()));
    if (!dravik::workbook::writeWorkbook(path, sheet, nullptr))
        std::fprintf(stderr, "the import workbook could not be written\n");
    return path;
}

// Options > Import from Xl as its dialog runs it: the workbook read, the dialog filled and mapped and
// shown, OK pressed (the most rows an import takes). Each run adds its tasks to the plan.
void BM_ImportFromXl(benchmark::State& state)
{
    const int rows = int(state.range(0));
    StandinPlan::get(rows, true);
    const QString path = importWorkbook(rows);
    YesPrompt prompt;
    const dravik::PromptScope scope(prompt);
    for (auto _ : state) {
        dravik::CImportXLDlg dlg(path);
        if (!dlg.loadWorkbook()) {
            state.SkipWithError("the workbook was not read");
            break;
        }
        dlg.OnInitDialog();
        dlg.show();
        QApplication::processEvents();
        dlg.OnOK();
        if (dlg.result() != QDialog::Accepted)
            state.SkipWithError("the import did not close its dialog");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ImportFromXl)
    ->Arg(kTinyPlan)
    ->Arg(kSmallPlan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Its floor: the same sheet read within the same limits, mapped and imported, no window.
void BM_ImportFromXlFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    StandinPlan::get(rows, true);
    const QString path = importWorkbook(rows);
    YesPrompt prompt;
    const dravik::PromptScope scope(prompt);
    dravik::workbook::ReadLimits limits;
    limits.maxRows = dravik::CPlanImport::kMaxRecords + 1;
    limits.maxColumns = dravik::CImportMapping::kMaxColumns;
    for (auto _ : state) {
        QString error;
        const std::optional<dravik::workbook::Sheet> sheet = dravik::workbook::readFirstSheet(path, &error, limits);
        if (!sheet) {
            state.SkipWithError("the workbook was not read");
            break;
        }
        dravik::CImportMapping mapping;
        mapping.setHeadings(dravik::CImportMapping::headings(*sheet));
        mapping.AutoMap();
        if (dravik::CPlanImport::run(*sheet, mapping.pairs(), dravik::CPlanImport::kMaxRecords)
            != dravik::CPlanImport::Next::Close)
            state.SkipWithError("the import did not run");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ImportFromXlFloor)
    ->Arg(kTinyPlan)
    ->Arg(kSmallPlan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The process's resident memory in MiB: at its peak since the peak was last reset, and now.
double memoryMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0; // "VmHWM:   12345 kB"
    return 0;
}
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reports the peak memory over the runs and what the last run left resident, beside the resident
// memory before the first run.
class MemoryCounters {
public:
    MemoryCounters()
    {
        // What the allocator kept from earlier benchmarks is handed back, so that it is not reused here.
        ::malloc_trim(0);
        m_before = memoryMiB("VmRSS:");
        resetPeakMemory();
    }
    void report(benchmark::State& state) const
    {
        state.counters["peakMiB"] = memoryMiB("VmHWM:") - m_before;
        // What the program holds once the command is over, as the system sees it.
        state.counters["residentMiB"] = memoryMiB("VmRSS:") - m_before;
        // What the allocator keeps for reuse is handed back first: what stays is what was not freed.
        ::malloc_trim(0);
        state.counters["leftMiB"] = memoryMiB("VmRSS:") - m_before;
    }

private:
    double m_before = 0;
};

// A print job run as File > Print runs it once its dialog is accepted, into the PDF file of that name the
// dialog proposes: the print's window with its progress and Cancel, the file written beside its place
// and put there when complete. The floor is the same loop writing the file directly, with no window.
int printToPdf(dravik::CPrintJob& job, const QString& fileName, benchmark::State& state, bool asTheUser)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tempPath(fileName));
    dravik::CPrintInfo info;
    info.printer = &printer;
    if (!job.OnPreparePrinting(info))
        state.SkipWithError("the job was not prepared");
    else if (asTheUser ? !dravik::printWithProgress(nullptr, job, printer, info)
                       : !dravik::runPrintLoop(job, printer, info))
        state.SkipWithError("the job was not printed");
    return info.maxPage;
}

// The plan window over a plan of that many tasks, loaded and laid out at a usual window's size.
std::unique_ptr<dravik::CProjMgmtView> openPlanWindow(int tasks, ShapeKind kind = ShapeKind::Chain)
{
    StandinPlan::get(tasks, false, kind);
    dravik::PlanLoader(dravik::openProject()).load();
    static dravik::WindowContext context(dravik::openProject());
    auto view = std::make_unique<dravik::CProjMgmtView>(context);
    view->resize(1280, 800);
    view->onInitialUpdate();
    return view;
}

// File > Print of the plan window to the PDF file the print dialog proposes: the job prepared, every
// page laid out and drawn, the print's window shown; its floor the same pages with no window. Pages
// per run are reported so that the time per page shows whether it grows with the plan.
void printPlanToPdf(benchmark::State& state, bool asTheUser)
{
    const int tasks = int(state.range(0));
    const std::unique_ptr<dravik::CProjMgmtView> view = openPlanWindow(tasks);
    const MemoryCounters memory;
    int pages = 0;
    for (auto _ : state) {
        dravik::CGridPrintJob job(view->printSource(), dravik::session().project);
        pages = printToPdf(job, QStringLiteral("plan-%1.pdf").arg(tasks), state, asTheUser);
    }
    memory.report(state);
    state.counters["tasks"] = tasks;
    state.counters["pages"] = pages;
}
void BM_PrintPlanToPdf(benchmark::State& state)
{
    printPlanToPdf(state, true);
}
void BM_PrintPlanToPdfFloor(benchmark::State& state)
{
    printPlanToPdf(state, false);
}
BENCHMARK(BM_PrintPlanToPdf)->Apply(benchsizes::atEveryPlanSize)->Iterations(1);
BENCHMARK(BM_PrintPlanToPdfFloor)->Apply(benchsizes::atEveryPlanSize)->Iterations(1);

// Export to Excel as the user runs it once the file is named: its window with progress and Cancel
// (the time until it was first painted reported),
// the sheet made, then written on its own thread. The floor is the same workbook written bare.
void exportToExcel(benchmark::State& state, bool asTheUser)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    const MemoryCounters memory;
    double firstShownMs = 0;
    for (auto _ : state) {
        QString error;
        const benchhome::FirstShown shown;
        const bool written = asTheUser
            ? dravik::CPlanExportRun(nullptr, tempPath(QStringLiteral("export.xlsx"))).run(dravik::g_taskList, &error)
                == dravik::CPlanExportRun::Outcome::Written
            : dravik::CPlanExport::write(tempPath(QStringLiteral("export-floor.xlsx")), dravik::g_taskList, &error);
        if (!written)
            state.SkipWithError("the plan was not exported");
        firstShownMs += shown.ms();
    }
    memory.report(state);
    state.counters["tasks"] = tasks;
    // The time until the export's progress was first painted, beside its whole time.
    if (asTheUser)
        state.counters["first_shown_ms"] = firstShownMs / double(state.iterations());
}
void BM_ExportToExcel(benchmark::State& state)
{
    exportToExcel(state, true);
}
BENCHMARK(BM_ExportToExcel)
    ->Arg(kSmallPlan)
    ->Arg(kLargePlan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
void BM_ExportToExcelFloor(benchmark::State& state)
{
    exportToExcel(state, false);
}
BENCHMARK(BM_ExportToExcelFloor)
    ->Arg(kSmallPlan)
    ->Arg(kLargePlan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The plan's three HTML reports as Save as HTML runs them (the file name asked for is given): the
// report's own steps (the resources read from the server), the page made and written with its
// progress shown. The offer to open the file is declined. Beside the three reports' whole time, the
// Plan report's own time and the time until its progress was first painted.
void BM_SaveHtmlReports(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    YesPrompt prompt;
    prompt.answer = dravik::PromptAnswer::No;
    const dravik::PromptScope scope(prompt);
    double planMs = 0.0;
    double planShownMs = 0.0;
    for (auto _ : state)
        for (const dravik::PlanReportKind kind :
            { dravik::PlanReportKind::Plan, dravik::PlanReportKind::Summary, dravik::PlanReportKind::Resources }) {
            QElapsedTimer whole;
            whole.start();
            const benchhome::FirstShown shown;
            dravik::PlanReportData data
                = dravik::PlanReportData::fromOpenProject(dravik::session(), dravik::openProject());
            if (!dravik::CPlanReports::prepare(kind, data, dravik::openProject(), [] {}))
                continue; // a plan without resources has no resources report
            if (dravik::CPlanReportRun(nullptr, tempPath(QStringLiteral("report"))).run(kind, data).isEmpty())
                state.SkipWithError("a report was not written");
            if (kind == dravik::PlanReportKind::Plan) {
                planMs += double(whole.nsecsElapsed()) / 1e6;
                planShownMs += shown.ms();
            }
        }
    state.counters["tasks"] = tasks;
    state.counters["plan_report_ms"] = planMs / double(state.iterations());
    state.counters["plan_first_shown_ms"] = planShownMs / double(state.iterations());
}
BENCHMARK(BM_SaveHtmlReports)->Apply(benchsizes::atEveryPlanSize)->Iterations(3);

// Its floor: the same pages made from data already read, no server call, no question.
void BM_SaveHtmlReportsFloor(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    dravik::PlanReportData data = dravik::PlanReportData::fromOpenProject(dravik::session(), dravik::openProject());
    const auto resources = dravik::GetResourceList();
    if (!resources) {
        state.SkipWithError("the resource list was not read");
        return;
    }
    data.resources = resources.value();
    for (auto _ : state)
        for (const dravik::PlanReportKind kind :
            { dravik::PlanReportKind::Plan, dravik::PlanReportKind::Summary, dravik::PlanReportKind::Resources }) {
            QString error;
            if (!dravik::CPlanReports::page(kind, data).save(tempPath(QStringLiteral("floor.htm")), &error))
                state.SkipWithError("a report was not written");
        }
    state.counters["tasks"] = tasks;
}
BENCHMARK(BM_SaveHtmlReportsFloor)->Apply(benchsizes::atEveryPlanSize)->Iterations(3);

// View > Resource Usage and View > Cost Graph as their documents open (the wait cursor shown, the
// daily series built, the first scale run), beside the daily series built alone.
void BM_OpenUsageAndCostGraphs(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    for (auto _ : state) {
        dravik::ResUsageDoc usage(dravik::openProject());
        usage.onNewDocument();
        usage.firstUpdate();
        dravik::CCostGraphDoc cost(dravik::openProject());
        cost.onNewDocument();
        cost.onScale(dravik::graphs::Scale::Daily);
    }
    state.counters["tasks"] = tasks;
}
BENCHMARK(BM_OpenUsageAndCostGraphs)->Apply(benchsizes::atEveryPlanSize)->Iterations(3);

void BM_OpenUsageAndCostGraphsFloor(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    StandinPlan::get(tasks);
    dravik::PlanLoader(dravik::openProject()).load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(dravik::graphs::BuildDailyCostSeries(dravik::openProject()));
        benchmark::DoNotOptimize(dravik::graphs::BuildDailyCostSeries(dravik::openProject()));
    }
    state.counters["tasks"] = tasks;
}
BENCHMARK(BM_OpenUsageAndCostGraphsFloor)->Apply(benchsizes::atEveryPlanSize)->Iterations(3);

// The generated plan loaded and its Gantt chart laid out by days as the chart window holds it; each
// run prints or previews a fresh job over it.
class LoadedGanttChart {
public:
    LoadedGanttChart(int tasks, ShapeKind kind, int scale = dravik::gantt::kScaleDays)
    {
        StandinPlan::get(tasks, false, kind);
        dravik::PlanLoader(dravik::openProject()).load();
        m_model.computeExtent(dravik::g_taskList, scale, m_today);
        m_model.buildNodes(dravik::g_taskList, {}, m_today);
    }
    template <class Run> void withJob(Run run) const
    {
        dravik::CGanttPrintJob job(m_model, dravik::g_taskList, dravik::g_workCalendar, dravik::gantt::GanttPalette{},
            dravik::session().project, m_today);
        run(job);
    }

private:
    const QDate m_today = QDate::currentDate();
    dravik::gantt::GanttChartModel m_model;
};

// File > Print of the Gantt chart to PDF, the chart as its window holds it; beside it its floor.
void printGanttToPdf(benchmark::State& state, bool asTheUser)
{
    const int tasks = tasksOf(state);
    const LoadedGanttChart chart(tasks, shapeOf(state));
    const MemoryCounters memory;
    int pages = 0;
    for (auto _ : state)
        chart.withJob([&](dravik::CGanttPrintJob& job) {
            pages = printToPdf(job, QStringLiteral("gantt-%1.pdf").arg(tasks), state, asTheUser);
        });
    memory.report(state);
    state.counters["tasks"] = tasks;
    state.counters["pages"] = pages;
}
void BM_PrintGanttToPdf(benchmark::State& state)
{
    printGanttToPdf(state, true);
}
void BM_PrintGanttToPdfFloor(benchmark::State& state)
{
    printGanttToPdf(state, false);
}
BENCHMARK(BM_PrintGanttToPdf)->Apply(bothShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PrintGanttToPdfFloor)->Apply(bothShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// File > Print Preview of the plan window and of the Gantt chart, as the user opens it: the job
// made from the window and prepared, the preview window shown until its first page is drawn (the time
// to it reported, and the time until the preview window was first painted, both from the command), twenty
// pages more scrolled through one by one, the last page shown, then the window closed. The floor is what a preview
// cannot do without: the job laid out and its first page drawn once at the preview's size, with no window.
void previewAndClose(dravik::CPrintJob& job, benchmark::State& state, const QElapsedTimer& clock,
    const benchhome::FirstShown& shown, double& firstShownMs)
{
    double firstPageMs = -1, perPageMs = -1;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<dravik::CPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible() || preview->pageView()->pagesDrawn() < 1)
            return;
        poll.stop();
        firstPageMs = double(clock.nsecsElapsed()) / 1e6;
        QElapsedTimer scrolling;
        scrolling.start();
        for (int page = 2; page <= 21; ++page) {
            preview->setCurrentPage(page);
            preview->pageView()->viewport()->repaint();
        }
        perPageMs = double(scrolling.nsecsElapsed()) / 1e6 / 20;
        QElapsedTimer last;
        last.start();
        preview->setCurrentPage(preview->pageCount());
        preview->pageView()->viewport()->repaint();
        state.counters["lastPageMs"] = double(last.nsecsElapsed()) / 1e6;
        state.counters["pages"] = preview->pageCount();
        preview->close();
    });
    poll.start();
    dravik::filePrintPreview(nullptr, job, nullptr);
    firstShownMs += shown.ms();
    state.counters["firstPageMs"] = firstPageMs;
    state.counters["scrollPageMs"] = perPageMs;
}

void previewFloor(dravik::CPrintJob& job, benchmark::State& state)
{
    QPrinter printer(QPrinter::HighResolution);
    dravik::CPrintInfo info;
    info.printer = &printer;
    info.preview = true;
    if (!job.OnPreparePrinting(info))
        return state.SkipWithError("the job was not prepared");
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter painter(&measure);
    info.drawRect = QRect(0, 0, printer.width(), printer.height());
    info.dpiX = printer.logicalDpiX();
    info.dpiY = printer.logicalDpiY();
    job.OnBeginPrinting(painter, info);
    painter.end();
    state.counters["pages"] = info.maxPage;
    QImage page(info.drawRect.size().scaled(980, 740, Qt::KeepAspectRatio), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter pagePainter(&page);
    info.drawRect = page.rect();
    info.currentPage = 1;
    job.OnPrint(pagePainter, info);
    pagePainter.end();
    job.OnEndPrinting(info);
}

void previewPlan(benchmark::State& state, bool asTheUser)
{
    const int tasks = tasksOf(state);
    const std::unique_ptr<dravik::CProjMgmtView> view = openPlanWindow(tasks, shapeOf(state));
    const MemoryCounters memory;
    double firstShownMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const benchhome::FirstShown shown;
        dravik::CGridPrintJob job(view->printSource(), dravik::session().project);
        asTheUser ? previewAndClose(job, state, clock, shown, firstShownMs) : previewFloor(job, state);
    }
    memory.report(state);
    state.counters["tasks"] = tasks;
    if (asTheUser)
        state.counters["first_shown_ms"] = firstShownMs / double(state.iterations());
}
void BM_PreviewPlan(benchmark::State& state)
{
    previewPlan(state, true);
}
void BM_PreviewPlanFloor(benchmark::State& state)
{
    previewPlan(state, false);
}
BENCHMARK(BM_PreviewPlan)->Apply(bothShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PreviewPlanFloor)->Apply(bothShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void previewGantt(benchmark::State& state, bool asTheUser)
{
    const int tasks = tasksOf(state);
    const LoadedGanttChart chart(tasks, shapeOf(state));
    const MemoryCounters memory;
    double firstShownMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const benchhome::FirstShown shown;
        chart.withJob([&](dravik::CGanttPrintJob& job) {
            asTheUser ? previewAndClose(job, state, clock, shown, firstShownMs) : previewFloor(job, state);
        });
    }
    memory.report(state);
    state.counters["tasks"] = tasks;
    if (asTheUser)
        state.counters["first_shown_ms"] = firstShownMs / double(state.iterations());
}
void BM_PreviewGantt(benchmark::State& state)
{
    previewGantt(state, true);
}
void BM_PreviewGanttFloor(benchmark::State& state)
{
    previewGantt(state, false);
}
BENCHMARK(BM_PreviewGantt)->Apply(bothShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same on the chart's other scales, the outline plan at 100,000 tasks: {tasks, shape, scale}.
void BM_PreviewGanttByScale(benchmark::State& state)
{
    const int tasks = tasksOf(state);
    const LoadedGanttChart chart(tasks, shapeOf(state), int(state.range(2)));
    const MemoryCounters memory;
    double firstShownMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const benchhome::FirstShown shown;
        chart.withJob([&](dravik::CGanttPrintJob& job) { previewAndClose(job, state, clock, shown, firstShownMs); });
    }
    state.counters["first_shown_ms"] = firstShownMs / double(state.iterations());
    memory.report(state);
    state.counters["tasks"] = tasks;
    state.counters["scale"] = double(state.range(2));
}
BENCHMARK(BM_PreviewGanttByScale)
    ->Args({ kLargePlan, 1, dravik::gantt::kScaleWeeks })
    ->Args({ kLargePlan, 1, dravik::gantt::kScaleMonths })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_PreviewGanttFloor)->Apply(bothShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return benchhome::runBenchmarks<QApplication>(argc, argv);
}
