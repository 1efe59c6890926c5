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

#include <memory>

#include "bench/bench_main.h"
#include "core/open_project.h"
#include "core/cost_series.h"
#include "core/html_page.h"
#include "core/resource_cost.h"
#include "core/task_list.h"
#include "core/work_calendar.h"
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

QString TempPath(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

// A plan as the generator makes them: a summary over every nine tasks, each task a week after the one
// nine before it, an owner and a predecessor on every plain task. With oneSummary, the first task is
// a summary over all the others.
void FillPlan(CTaskList& list, int tasks, bool oneSummary = false)
{
    const CTaskList::ResetScope reset(list);
    list.Clear();
    list.Reserve(tasks);
    for (int no = 1; no <= tasks; ++no) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = no;
        t.m_nReportNo = 100010 + no;
        const bool summary = oneSummary ? no == 1 : (no - 1) % 10 == 0;
        t.m_bSummary = summary;
        t.m_nLevel = oneSummary ? (no == 1 ? 0 : 1) : (summary ? 0 : 1);
        t.m_strName = QStringLiteral("Task %1 <of the plan>").arg(no);
        const QDate start = kFirstDay.addDays(7 * (no / 10));
        t.m_tPlannedStart = QDateTime(start, QTime(0, 0));
        t.m_tPlannedEnd = QDateTime(start.addDays(4), QTime(0, 0));
        t.m_strPlannedDays = QStringLiteral("5");
        t.m_strCost = QStringLiteral("100.000");
        if (!summary) {
            t.m_strOwner = QStringLiteral("user%1").arg(no % 50);
            t.m_assignments = { { t.m_strOwner, 1, 0.0, true }, { QStringLiteral("user%1").arg((no + 7) % 50), 1, 0.0, false } };
            if (no > 2)
                t.m_preds.taskNo[0] = no - 1;
        }
        list.Append(std::move(t));
    }
}

const CTaskList& Plan(int tasks)
{
    static std::map<int, std::unique_ptr<CTaskList>> plans;
    std::unique_ptr<CTaskList>& plan = plans[tasks];
    if (!plan) {
        plan = std::make_unique<CTaskList>();
        FillPlan(*plan, tasks);
    }
    return *plan;
}

// The sheet a user imports: the exported plan's columns, every row naming the row before it.
const dravik::workbook::Sheet& ImportSheet(int rows)
{
    static std::map<int, dravik::workbook::Sheet> sheets;
    auto it = sheets.find(rows);
    if (it == sheets.end()) {
        dravik::workbook::Sheet sheet = dravik::CPlanExport::Sheet(Plan(rows));
        for (int row = 2; row <= rows + 1; ++row)
            sheet.setCell(row, 8, dravik::workbook::Cell::ofText(row > 2 ? QString::number(row - 2) : QString()));
        it = sheets.emplace(rows, std::move(sheet)).first;
    }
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
    const dravik::workbook::Sheet& sheet = ImportSheet(rows);
    const QDateTime now(kFirstDay, QTime(9, 0));
    for (auto _ : state) {
        std::optional<dravik::ImportedRows> read = dravik::CImportRows::Read(sheet, kPairs, rows, now, 1, nullptr);
        if (!read || read->records.size() != rows) {
            state.SkipWithError("the rows were not read");
            break;
        }
        for (qsizetype k = 0; k < read->records.size(); ++k)
            read->records[k].reportNo = 100011 + int(k); // as the server numbers them
        benchmark::DoNotOptimize(dravik::CImportRows::Links(read->records, read->predecessorTexts).size());
    }
}
BENCHMARK(BM_ImportRowsAndLinks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: every paired cell's text read once.
void BM_ImportCellsFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const dravik::workbook::Sheet& sheet = ImportSheet(rows);
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int row = 2; row <= rows + 1; ++row)
            for (const dravik::ImportPair& pair : kPairs)
                characters += dravik::ImportCells::Text(sheet.cell(row, pair.column)).size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_ImportCellsFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportPlan(benchmark::State& state)
{
    const CTaskList& plan = Plan(int(state.range(0)));
    const QString path = TempPath(QStringLiteral("export.xlsx"));
    for (auto _ : state)
        if (!dravik::CPlanExport::Write(path, plan, nullptr))
            state.SkipWithError("the workbook was not written");
}
BENCHMARK(BM_ExportPlan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: the same cells written by the workbook writer alone.
void BM_ExportWorkbookFloor(benchmark::State& state)
{
    const dravik::workbook::Sheet sheet = dravik::CPlanExport::Sheet(Plan(int(state.range(0))));
    const QString path = TempPath(QStringLiteral("floor.xlsx"));
    for (auto _ : state)
        if (!dravik::workbook::WriteWorkbook(path, sheet, nullptr))
            state.SkipWithError("the workbook was not written");
}
BENCHMARK(BM_ExportWorkbookFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HtmlPlanReport(benchmark::State& state)
{
    dravik::PlanReportData data;
    data.projectId = QStringLiteral("Bench");
    data.userId = QStringLiteral("admin");
    data.now = QDateTime(kFirstDay, QTime(9, 0));
    data.today = kFirstDay;
    data.tasks = &Plan(int(state.range(0)));
    const QString path = TempPath(QStringLiteral("plan.htm"));
    for (auto _ : state)
        if (!dravik::CPlanReports::Page(dravik::PlanReportKind::Plan, data).save(path))
            state.SkipWithError("the page was not saved");
}
BENCHMARK(BM_HtmlPlanReport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: one escaped row per task with its name and owner, saved.
void BM_HtmlRowsFloor(benchmark::State& state)
{
    const CTaskList& plan = Plan(int(state.range(0)));
    const QString path = TempPath(QStringLiteral("floor.htm"));
    for (auto _ : state) {
        dravik::CHtmlPage page;
        page.begin(QStringLiteral("Bench"));
        for (const CTaskRecord& t : plan)
            page.write(u"<tr><td>%s</td><td>%s</td></tr>", { t.m_strName, t.m_strOwner });
        page.end();
        if (!page.save(path))
            state.SkipWithError("the page was not saved");
    }
}
BENCHMARK(BM_HtmlRowsFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The summary at the top of a plan indented under a new first task, taking every other task with it.
void BM_IndentSummaryOfWholePlan(benchmark::State& state)
{
    const int tasks = int(state.range(0));
    CTaskList list;
    const dravik::CWorkCalendar calendar;
    for (auto _ : state) {
        state.PauseTiming();
        FillPlan(list, tasks, true);
        // A plain first task above the summary, so that the summary has somewhere to go.
        list.Edit(1)->m_nLevel = 0;
        list.Edit(0)->m_bSummary = false;
        list.Edit(1)->m_bSummary = true;
        state.ResumeTiming();
        if (!dravik::CPlanCommandRunner(list, calendar).Run([&] {
                return dravik::CPlanOutline(list, calendar, {}, dravik::openProject()).Indent(2, 2);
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
    FillPlan(list, tasks, true);
    for (auto _ : state)
        for (qsizetype p = 1; p < list.Count(); ++p)
            list.Edit(p)->m_nLevel ^= 1;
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
        FillPlan(list, tasks, true);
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
    const CTaskList& plan = Plan(int(state.range(0)));
    const dravik::CWorkCalendar calendar;
    QList<dravik::ResourceRateRecord> rates;
    for (int i = 0; i < 50; ++i)
        rates.append({ QStringLiteral("user%1").arg(i), 'h', QStringLiteral("100"), QStringLiteral("80.000"), false, false, {} });
    const dravik::ResourceCosts costs(rates, plan, calendar);
    for (auto _ : state)
        benchmark::DoNotOptimize(dravik::CostSeries::build(costs, plan, calendar).size());
}
BENCHMARK(BM_DailyCostSeries)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Floor: every day of every task's span visited once, its people's amounts added to a day total.
void BM_TaskDaysFloor(benchmark::State& state)
{
    const CTaskList& plan = Plan(int(state.range(0)));
    for (auto _ : state) {
        QList<double> totals(plan.At(plan.Count() - 1).m_tPlannedEnd.date().toJulianDay() - kFirstDay.toJulianDay() + 1);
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
