// Commands that walk the whole plan, on plans of 1,000, 10,000 and 100,000 tasks: Import from Xl's
// reading of the sheet's rows and their predecessor links, the plan exported as a workbook, the plan
// saved as an HTML report, an indent of a summary over the whole plan (its sub-tree checked and
// shifted, its summaries rolled up), and the daily cost series of the cost graphs and tables. Each
// sits beside the bare work of the same size in the same run (every cell read once; the same cells
// written by the workbook writer alone; one escaped row of text per task saved; one level changed on
// every task; every working day of every task's span visited once), so a command that grows faster
// than its work shows as a widening gap between the two.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <malloc.h>

#include "bench/bench_main.h"
#include "bench/plan_shape.h"
#include "core/model/open_project.h"
#include "core/model/cost_series.h"
#include "core/html/html_page.h"
#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "exchange/import_cells.h"
#include "exchange/import_mapping.h"
#include "exchange/import_rows.h"
#include "exchange/plan_export.h"
#include "exchange/plan_reports.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_outline.h"
#include "platform/workbook/workbook_writer.h"

namespace {

using dravik::CTaskList;
using dravik::CTaskRecord;

const QDate kFirstDay(2026, 1, 5);

QString tempPath(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

// The weeks a plan spreads its tasks over: the last task ends before 2032, well within the dates a
// record can carry, at any size.
constexpr int kChainWeeks = 300;

// A plan as the generator makes them: a summary over every nine tasks, each run of ten tasks a week
// after the run before it, the weeks starting again from the first after kChainWeeks, an owner and a
// predecessor on every plain task. With oneSummary, the first task is a summary over all the others,
// which stand in chains of ten as the program schedules them: each a working week from the Monday
// after its predecessor's Friday, the chains starting in turn over kChainWeeks weeks, so that an
// edit moves nothing the schedule would not.
void fillPlan(CTaskList& list, int tasks, bool oneSummary = false)
{
    const CTaskList::ResetScope reset(list);
    list.Clear();
    list.reserve(tasks);
    for (int no = 1; no <= tasks; ++no) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = no;
        t.m_nReportNo = 100010 + no;
        const bool summary = oneSummary ? no == 1 : (no - 1) % 10 == 0;
        t.m_bSummary = summary;
        t.m_nLevel = oneSummary ? (no == 1 ? 0 : 1) : (summary ? 0 : 1);
        t.m_strName = QStringLiteral("Task %1 <of the plan>").arg(no);
        // The second task stands alone, so that it may be made the summary of the rest.
        const int inChain = no >= 3 ? (no - 3) % 10 : 0;
        const QDate start = !oneSummary ? kFirstDay.addDays(7 * ((no / 10) % kChainWeeks))
            : no <= 2                   ? kFirstDay
                                        : kFirstDay.addDays(7 * (((no - 3) / 10) % kChainWeeks + inChain));
        t.m_tPlannedStart = QDateTime(start, QTime(0, 0));
        t.m_tPlannedEnd = QDateTime(start.addDays(4), QTime(0, 0));
        t.m_strPlannedDays = QStringLiteral("5");
        t.m_strCost = QStringLiteral("100.000");
        if (!summary) {
            t.m_strOwner = QStringLiteral("user%1").arg(no % 50);
            t.m_assignments
                = { { t.m_strOwner, 1, 0.0, true }, { QStringLiteral("user%1").arg((no + 7) % 50), 1, 0.0, false } };
            if (no > 2 && (!oneSummary || inChain > 0))
                t.m_preds.taskNo[0] = no - 1;
        }
        list.append(std::move(t));
    }
}

// A plan shaped as plans are made (bench/plan_shape.h), as the loader fills the task list from it.
void fillOutlinePlan(CTaskList& list, int tasks)
{
    const std::vector<benchseed::ShapedTask> shaped = benchseed::shapePlan(benchseed::ShapeKind::Outline, tasks);
    const CTaskList::ResetScope reset(list);
    list.Clear();
    list.reserve(tasks);
    for (const benchseed::ShapedTask& s : shaped) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = s.no;
        t.m_nReportNo = 100010 + s.no;
        t.m_bSummary = s.summary;
        t.m_bMilestone = s.milestone;
        t.m_nLevel = s.level;
        t.m_nStatus = s.status;
        t.m_strName = QString::fromStdString(s.name);
        t.m_tPlannedStart = QDateTime(s.start, QTime(0, 0));
        t.m_tPlannedEnd = QDateTime(s.end, QTime(0, 0));
        t.m_strPlannedDays = QString::number(s.workingDays);
        t.m_strCost = s.summary ? QStringLiteral("0.000") : QStringLiteral("%1.000").arg(100 + s.no % 50);
        if (!s.owner.empty()) {
            t.m_strOwner = QString::fromStdString(s.owner);
            t.m_assignments.push_back({ t.m_strOwner, 1, 0.0, true });
        }
        for (const std::string& other : s.sharedWith)
            t.m_assignments.push_back({ QString::fromStdString(other), 1, 0.0, false });
        for (size_t slot = 0; slot < s.predecessors.size() && s.predecessors[slot] != 0; ++slot) {
            t.m_preds.taskNo[slot] = s.predecessors[slot];
            t.m_preds.name[slot] = QString::fromStdString(shaped[size_t(s.predecessors[slot] - 1)].name);
        }
        list.append(std::move(t));
    }
}

const CTaskList& makePlan(int tasks, benchseed::ShapeKind kind = benchseed::ShapeKind::Chain)
{
    static std::map<std::pair<int, benchseed::ShapeKind>, std::unique_ptr<CTaskList>> plans;
    std::unique_ptr<CTaskList>& plan = plans[{ tasks, kind }];
    if (!plan) {
        plan = std::make_unique<CTaskList>();
        if (kind == benchseed::ShapeKind::Outline)
            fillOutlinePlan(*plan, tasks);
        else
            fillPlan(*plan, tasks);
    }
    return *plan;
}

// The plan of a benchmark whose arguments are {tasks, shape}: 0 the generator's chain of summaries
// over nine tasks, 1 the outline plan.
const CTaskList& planOf(benchmark::State& state)
{
    const benchseed::ShapeKind kind = state.range(1) ? benchseed::ShapeKind::Outline : benchseed::ShapeKind::Chain;
    state.SetLabel(benchseed::shapeName(kind));
    return makePlan(int(state.range(0)), kind);
}

void bothShapes(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({ { 1000, 10000, 100000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);
}

// The sheet a user imports: the outline plan as its export writes it, each row naming the rows of its
// predecessors (a task's number is its row in the sheet's data).
const dravik::workbook::Sheet& importSheet(int rows)
{
    static std::map<int, dravik::workbook::Sheet> sheets;
    auto it = sheets.find(rows);
    if (it == sheets.end())
        it = sheets.emplace(rows, dravik::CPlanExport::sheet(makePlan(rows, benchseed::ShapeKind::Outline))).first;
    return it->second;
}

const QList<dravik::ImportPair> kPairs{
    { 2, dravik::importfield::kTaskName, QStringLiteral("Task_Name") },
    { 4, dravik::importfield::kPlannedDuration, QStringLiteral("Duration") },
    { 5, dravik::importfield::kPlannedStart, QStringLiteral("Start_Date") },
    { 6, dravik::importfield::kPlannedEnd, QStringLiteral("Finish_Date") },
    { 8, dravik::importfield::kPredecessors, QStringLiteral("Predecessors") },
};

void BM_ImportRowsAndLinks(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const dravik::workbook::Sheet& sheet = importSheet(rows);
    const QDateTime now(kFirstDay, QTime(9, 0));
    for (auto _ : state) {
        QString error;
        std::optional<dravik::ImportedRows> read = dravik::CImportRows::read(sheet, kPairs, rows, now, 1, &error);
        if (!read || read->records.size() != rows) {
            // The reader's own words, so that a plan the import refuses says why.
            const std::string why = ("the rows were not read: " + error).toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        for (qsizetype k = 0; k < read->records.size(); ++k)
            read->records[k].reportNo = 100011 + int(k); // as the server numbers them
        benchmark::DoNotOptimize(dravik::CImportRows::links(read->records, read->predecessorTexts).size());
    }
}
BENCHMARK(BM_ImportRowsAndLinks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: every paired cell's text read once.
void BM_ImportCellsFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const dravik::workbook::Sheet& sheet = importSheet(rows);
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int row = 2; row <= rows + 1; ++row)
            for (const dravik::ImportPair& pair : kPairs)
                characters += dravik::ImportCells::text(sheet.cell(row, pair.column)).size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_ImportCellsFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportPlan(benchmark::State& state)
{
    const CTaskList& plan = makePlan(int(state.range(0)));
    const QString path = tempPath(QStringLiteral("export.xlsx"));
    for (auto _ : state)
        if (!dravik::CPlanExport::write(path, plan, nullptr))
            state.SkipWithError("the workbook was not written");
}
BENCHMARK(BM_ExportPlan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: the same cells written by the workbook writer alone.
void BM_ExportWorkbookFloor(benchmark::State& state)
{
    const dravik::workbook::Sheet sheet = dravik::CPlanExport::sheet(makePlan(int(state.range(0))));
    const QString path = tempPath(QStringLiteral("floor.xlsx"));
    for (auto _ : state)
        if (!dravik::workbook::writeWorkbook(path, sheet, nullptr))
            state.SkipWithError("the workbook was not written");
}
BENCHMARK(BM_ExportWorkbookFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The plan's HTML report as Save as HTML writes it (the page sent to its file as it is made), and its
// two passes apart: the page made (and sent nowhere), and the same bytes written to the file. Beside
// each, its floor: one escaped row per task with its name and owner, made and written alike. Beside
// them, the page kept whole and then saved, as the report was written before. The bytes per task are
// reported, and the memory the page takes at its peak.
dravik::PlanReportData reportData(const CTaskList& plan)
{
    dravik::PlanReportData data;
    data.projectId = QStringLiteral("Bench");
    data.userId = QStringLiteral("admin");
    data.now = QDateTime(kFirstDay, QTime(9, 0));
    data.today = kFirstDay;
    data.tasks = &plan;
    return data;
}

void makeFloorPage(const CTaskList& plan, dravik::CHtmlPage& page)
{
    page.begin(QStringLiteral("Bench"));
    for (const CTaskRecord& t : plan)
        page.write(u"<tr><td>%s</td><td>%s</td></tr>", { t.m_strName, t.m_strOwner });
    page.end();
}

void makeReport(const CTaskList& plan, dravik::CHtmlPage& page)
{
    dravik::CPlanReports::make(dravik::PlanReportKind::Plan, reportData(plan), page);
}

// Takes what it is sent and keeps none of it.
class Discard final : public QIODevice {
public:
    Discard() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override { return length; }
};

using MakePage = void (*)(const CTaskList&, dravik::CHtmlPage&);

void countBytes(benchmark::State& state, const CTaskList& plan, MakePage make)
{
    Discard nowhere;
    dravik::CHtmlPage page(nowhere);
    make(plan, page);
    page.finish();
    state.counters["bytesPerTask"] = double(page.byteCount()) / double(std::max<qsizetype>(plan.count(), 1));
}

// How far the process's resident memory rose above where it stood when made, at its peak.
class PeakGrowth {
public:
    PeakGrowth()
    {
        ::malloc_trim(0);
        m_before = mebibytes("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    }
    double mebibytesAbove() const { return mebibytes("VmHWM:") - m_before; }

private:
    static double mebibytes(const char* field)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field, 0) == 0)
                return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0; // "VmHWM:   12345 kB"
        return 0;
    }
    double m_before = 0;
};

// The whole command: the page written to its file as it is made.
void writtenAsMade(benchmark::State& state, MakePage make)
{
    const CTaskList& plan = planOf(state);
    const QString path = tempPath(QStringLiteral("page.htm"));
    const PeakGrowth peak;
    for (auto _ : state)
        if (!dravik::CHtmlPage::saveAsMade(path, [&](dravik::CHtmlPage& page) { make(plan, page); }))
            state.SkipWithError("the page was not saved");
    state.counters["peakGrowthMiB"] = peak.mebibytesAbove();
    countBytes(state, plan, make);
}
// Its first pass: the page made, sent nowhere.
void made(benchmark::State& state, MakePage make)
{
    const CTaskList& plan = planOf(state);
    for (auto _ : state) {
        Discard nowhere;
        dravik::CHtmlPage page(nowhere);
        make(plan, page);
        benchmark::DoNotOptimize(page.finish());
    }
    countBytes(state, plan, make);
}
// Its second pass: the same bytes, made beforehand, written to the file by the store.
void written(benchmark::State& state, MakePage make)
{
    const CTaskList& plan = planOf(state);
    dravik::CHtmlPage page;
    make(plan, page);
    const QString path = tempPath(QStringLiteral("page.htm"));
    for (auto _ : state)
        if (!page.save(path))
            state.SkipWithError("the page was not saved");
    countBytes(state, plan, make);
}

void BM_HtmlPlanReport(benchmark::State& state)
{
    writtenAsMade(state, makeReport);
}
BENCHMARK(BM_HtmlPlanReport)->Apply(bothShapes);
void BM_HtmlRowsFloor(benchmark::State& state)
{
    writtenAsMade(state, makeFloorPage);
}
BENCHMARK(BM_HtmlRowsFloor)->Apply(bothShapes);
void BM_HtmlPlanReportMade(benchmark::State& state)
{
    made(state, makeReport);
}
BENCHMARK(BM_HtmlPlanReportMade)->Apply(bothShapes);
void BM_HtmlRowsFloorMade(benchmark::State& state)
{
    made(state, makeFloorPage);
}
BENCHMARK(BM_HtmlRowsFloorMade)->Apply(bothShapes);
void BM_HtmlPlanReportWritten(benchmark::State& state)
{
    written(state, makeReport);
}
BENCHMARK(BM_HtmlPlanReportWritten)->Apply(bothShapes);
void BM_HtmlRowsFloorWritten(benchmark::State& state)
{
    written(state, makeFloorPage);
}
BENCHMARK(BM_HtmlRowsFloorWritten)->Apply(bothShapes);

// The report as it was written before: the page kept whole, then saved.
void BM_HtmlPlanReportKeptWhole(benchmark::State& state)
{
    const CTaskList& plan = planOf(state);
    const dravik::PlanReportData data = reportData(plan);
    const QString path = tempPath(QStringLiteral("whole.htm"));
    const PeakGrowth peak;
    for (auto _ : state)
        if (!dravik::CPlanReports::page(dravik::PlanReportKind::Plan, data).save(path))
            state.SkipWithError("the page was not saved");
    state.counters["peakGrowthMiB"] = peak.mebibytesAbove();
    countBytes(state, plan, makeReport);
}
BENCHMARK(BM_HtmlPlanReportKeptWhole)->Apply(bothShapes);

// The summary at the top of a plan indented under a new first task, taking every other task with it.
void BM_IndentSummaryOfWholePlan(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    CTaskList list;
    const dravik::CWorkCalendar calendar;
    for (auto _ : state) {
        state.PauseTiming();
        fillPlan(list, tasks, true);
        // A plain first task above the summary, so that the summary has somewhere to go.
        list.edit(1)->m_nLevel = 0;
        list.edit(0)->m_bSummary = false;
        list.edit(1)->m_bSummary = true;
        state.ResumeTiming();
        if (!dravik::CPlanCommandRunner(list, calendar).run([&] {
                return dravik::CPlanOutline(list, calendar, {}, dravik::openProject()).indent(2, 2);
            }))
            state.SkipWithError("the indent did not happen");
    }
}
BENCHMARK(BM_IndentSummaryOfWholePlan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: one level changed on every task of the plan.
void BM_ShiftEveryLevelFloor(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    CTaskList list;
    fillPlan(list, tasks, true);
    for (auto _ : state)
        for (qsizetype p = 1; p < list.count(); ++p)
            list.edit(p)->m_nLevel ^= 1;
}
BENCHMARK(BM_ShiftEveryLevelFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: what any roll-up of the whole plan must do, each task's cost and duration read once, on a
// plan filled afresh as the indent's is.
void BM_ReadEveryCostAndDurationFloor(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    CTaskList list;
    for (auto _ : state) {
        state.PauseTiming();
        fillPlan(list, tasks, true);
        state.ResumeTiming();
        double cost = 0;
        qint64 days = 0;
        for (const CTaskRecord& t : list) {
            cost += dravik::TaggedText::toDouble(t.m_strCost);
            days += dravik::TaggedText::toInt(t.m_strPlannedDays);
        }
        benchmark::DoNotOptimize(cost);
        benchmark::DoNotOptimize(days);
    }
}
BENCHMARK(BM_ReadEveryCostAndDurationFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The cost graph's day series: every day from the plan's first to its last, each task's people on
// each of its working days.
void BM_DailyCostSeries(benchmark::State& state)
{
    const CTaskList& plan = makePlan(int(state.range(0)));
    const dravik::CWorkCalendar calendar;
    QList<dravik::ResourceRateRecord> rates;
    for (int i = 0; i < 50; ++i)
        rates.append({ QStringLiteral("user%1").arg(i), 'h', QStringLiteral("100"), QStringLiteral("80.000"), false,
            false, {} });
    const dravik::ResourceCosts costs(rates, plan, calendar);
    for (auto _ : state)
        benchmark::DoNotOptimize(dravik::CostSeries::build(costs, plan, calendar).size());
}
BENCHMARK(BM_DailyCostSeries)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: every day of every task's span visited once, its people's amounts added to a day total.
void BM_TaskDaysFloor(benchmark::State& state)
{
    const CTaskList& plan = makePlan(int(state.range(0)));
    QDate lastDay = kFirstDay;
    for (const CTaskRecord& t : plan)
        lastDay = std::max(lastDay, t.m_tPlannedEnd.date());
    for (auto _ : state) {
        QList<double> totals(lastDay.toJulianDay() - kFirstDay.toJulianDay() + 1);
        for (const CTaskRecord& t : plan) {
            if (t.m_bSummary)
                continue;
            for (QDate d = t.m_tPlannedStart.date(); d <= t.m_tPlannedEnd.date(); d = d.addDays(1))
                for (const dravik::TaskResourceAssignment& a : t.m_assignments)
                    totals[d.toJulianDay() - kFirstDay.toJulianDay()] += a.m_nUnits * 80.0;
        }
        benchmark::DoNotOptimize(totals.data());
    }
}
BENCHMARK(BM_TaskDaysFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchhome::runBenchmarks<QCoreApplication>(argc, argv);
}
