// The import against the stand-in, through the registered module: new tasks join the demo plan
// with their links, and an exported plan comes back whole in an empty project.
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "core/text/code_page_check.h"
#include "exchange/import_mapping.h"
#include "exchange/import_xl_dlg.h"
#include "exchange/plan_export.h"
#include "exchange/plan_import.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/work_calendar.h"
#include "planstore/imported_task_costs.h"
#include "planstore/plan_loader.h"
#include "tests/support/plan_invariants.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"

#include "exchange_fixture.h"

#include <QSet>

namespace dravik {
namespace {

using workbook::Cell;

// Logs in as administrator on the demo project and answers the program's questions from a script,
// so a test can check which ones were asked.
class ImportOnStandin : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        logInToDemo(Session::kAdministrator);
    }

    // Pairs the sheet's headings with import fields by AutoMap, with no choice made by hand; a
    // heading it doesn't know stays unpaired.
    static CImportMapping autoMapped(const workbook::Sheet& sheet)
    {
        CImportMapping m;
        m.setHeadings(CImportMapping::headings(sheet));
        m.AutoMap();
        return m;
    }

    // The predecessor numbers of a task without the empty slots, which hold 0: slots 4, 0, 7 give
    // 4, 7. Comparing these lists checks the links and their order, but not which slot each one
    // sits in.
    static QList<int> preds(const CTaskRecord& t)
    {
        QList<int> numbers;
        for (int n : t.m_preds.taskNo)
            if (n != 0)
                numbers.append(n);
        return numbers;
    }

    testsupport::ScriptedPrompt m_prompt;
    // Declared after m_prompt, which it refers to, so it is destroyed before it.
    PromptScope m_promptScope{ m_prompt };
    testsupport::TempDir m_dir;
};

// The sheet numbers its rows from 1, while the plan already has tasks with such numbers. The test
// shows that links in the sheet are shifted along with the new tasks and that the old tasks keep
// theirs.
TEST_F(ImportOnStandin, ThreeLinkedRowsJoinThePlanAfterItsTasks)
{
    PlanLoader(dravik::openProject()).load();
    // A copy, because loading the plan again replaces what g_taskList holds.
    const std::vector<CTaskRecord> before(g_taskList.begin(), g_taskList.end());
    // Without links in the demo plan, the later check that old links are unchanged would pass
    // without proving anything.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const CTaskRecord& t) { return !preds(t).isEmpty(); }))
        << "the demo plan should hold links of its own";
    int highest = 0;
    for (const CTaskRecord& t : before)
        highest = qMax(highest, t.m_nTaskNo);

    workbook::Sheet sheet;
    // "1" in Predecessors means the first data row, Survey, not task 1 of the demo plan; Pour
    // depends on both Survey and Dig.
    const QList<QList<Cell>> rows{
        { Cell::ofText("Task_Name"), Cell::ofText("Duration"), Cell::ofText("Predecessors") },
        { Cell::ofText("Survey"), Cell::ofNumber(2), Cell() },
        { Cell::ofText("Dig"), Cell::ofNumber(3), Cell::ofText("1") },
        { Cell::ofText("Pour"), Cell::ofNumber(1), Cell::ofText("1,2") },
    };
    // Sheet rows and columns count from 1, the lists from 0, so the headings land in row 1.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet.setCell(r + 1, c + 1, rows[r][c]);
    EXPECT_EQ(CPlanImport::run(sheet, autoMapped(sheet).pairs(), 999), CPlanImport::Next::Close);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();

    // Loaded again so that the checks see what the server stored, not what the import left in
    // memory.
    PlanLoader(dravik::openProject()).load();
    const qsizetype old = qsizetype(before.size());
    ASSERT_EQ(g_taskList.count(), old + 3);
    QSet<int> numbers;
    for (const CTaskRecord& t : g_taskList)
        numbers.insert(t.m_nTaskNo);
    // The set drops repeated numbers, so it is smaller than the list if an import reused one.
    EXPECT_EQ(numbers.size(), g_taskList.count()) << "a task number twice";
    for (qsizetype i = 0; i < old; ++i) {
        EXPECT_EQ(g_taskList.at(i).m_strName, before[i].m_strName);
        EXPECT_EQ(preds(g_taskList.at(i)), preds(before[i])) << "old task " << before[i].m_nTaskNo;
    }
    const CTaskRecord& survey = g_taskList.at(old);
    const CTaskRecord& dig = g_taskList.at(old + 1);
    const CTaskRecord& pour = g_taskList.at(old + 2);
    EXPECT_EQ(survey.m_strName, "Survey");
    EXPECT_EQ(survey.m_nTaskNo, highest + 1);
    EXPECT_EQ(pour.m_nTaskNo, highest + 3);
    EXPECT_EQ(dig.m_strPlannedDays, "3");
    EXPECT_EQ(preds(survey), QList<int>());
    EXPECT_EQ(preds(dig), QList<int>({ highest + 1 }));
    // The sheet's "1,2" moved up by the highest old number: if that were 40, the links would read
    // 41 and 42.
    EXPECT_EQ(preds(pour), QList<int>({ highest + 1, highest + 2 }));
}

// The demo laid out across the year's turn: an imported task for dave over the data layer's first days.
class PricedImportOnStandin : public ImportOnStandin {
protected:
    testsupport::StandinProcess::Options standinOptions() const override
    {
        // Starts from the base options, so only the day the demo is laid out from differs.
        testsupport::StandinProcess::Options o = ImportOnStandin::standinOptions();
        o.demoDay = "2026-12-16";
        return o;
    }
};

// The import gives dave a task on days he already spends on task 20. The new task must get his
// assignment line, and the costs of both must reflect the shared days.
TEST_F(PricedImportOnStandin, AnImportedTaskTakesItsOwnersLineAndItsShareOfHisDays)
{
    PlanLoader(openProject()).load();
    const qsizetype dataLayer = g_taskList.indexOfTaskNo(20);
    ASSERT_GE(dataLayer, 0);
    // The imported row starts on the same day as task 20, which makes the two overlap.
    const QDateTime start = g_taskList.at(dataLayer).m_tPlannedStart;
    int highest = 0;
    // Taken before the import: settle is given this number afterwards, and the new task is later
    // found as the one right above it.
    ASSERT_TRUE(CPlanImport::highestTaskNumber(highest));
    workbook::Sheet sheet;
    const QList<QList<Cell>> rows{
        { Cell::ofText("Task_Name"), Cell::ofText("Duration"), Cell::ofText("Start_Date"), Cell::ofText("Finish_Date"),
            Cell::ofText("Resource Names"), Cell::ofText("Cost") },
        { Cell::ofText("Extra data"), Cell::ofNumber(2), Cell::ofDate(start), Cell::ofDate(start.addDays(1)),
            Cell::ofText("dave"), Cell::ofText("525.000") },
    };
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet.setCell(r + 1, c + 1, rows[r][c]);
    ASSERT_EQ(CPlanImport::run(sheet, autoMapped(sheet).pairs(), 999), CPlanImport::Next::Close);
    // Settling comes after the import has stored the task, as a second step that run doesn't do
    // for the test.
    ASSERT_TRUE(ImportedTaskCosts::settle(openProject(), session(), highest))
        << m_prompt.texts().join('|').toStdString();

    // Read back: each cost is its lines', every summary its children's, and the cost update changes nothing.
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
    g_taskList.Clear();
    PlanLoader(openProject()).load();
    const CTaskRecord& imported = g_taskList.at(g_taskList.indexOfTaskNo(highest + 1));
    ASSERT_EQ(imported.m_assignments.size(), 1u);
    EXPECT_EQ(imported.m_assignments.front().m_strResourceId, QStringLiteral("dave"));
    // The line holds a number and the task a text, so the number is written with three decimals to
    // compare, as 525 would be "525.000".
    EXPECT_EQ(QString::number(imported.m_assignments.front().m_dCost, 'f', 3), imported.m_strCost);
    const std::optional<QList<ResourceRateRecord>> rates = readResourceRates();
    ASSERT_TRUE(rates);
    // The cost update works on a copy, leaving g_taskList as loaded; if the stored costs are
    // already settled, the two agree.
    CTaskList updated;
    for (const CTaskRecord& t : g_taskList)
        updated.append(t);
    CScheduleUpkeep(updated, g_workCalendar)
        .updateCostFromResources(ResourceCosts(*rates, updated, g_workCalendar), {});
    for (qsizetype p = 0; p < g_taskList.count(); ++p) {
        // Summary tasks are left out here; their costs are covered by the invariant check above.
        if (!g_taskList.at(p).m_bSummary) {
            EXPECT_EQ(g_taskList.at(p).m_strCost, updated.at(p).m_strCost) << "task " << g_taskList.at(p).m_nTaskNo;
        }
    }
    // The position found before the import still points at task 20, since imported tasks are added
    // after the old ones.
    EXPECT_NE(g_taskList.at(dataLayer).m_strCost, QStringLiteral("1260.000")) << "dave's days shared with the import";
}

// A round trip through a real workbook file: export, read, import into a new project, then compare
// task by task.
TEST_F(ImportOnStandin, AnExportedPlanComesBackWholeInAnEmptyProject)
{
    PlanLoader(dravik::openProject()).load();
    const std::vector<CTaskRecord> original(g_taskList.begin(), g_taskList.end());
    ASSERT_GT(original.size(), 2u);
    const QString path = exchangetest::pathIn(m_dir, "demo.xlsx");
    QString error;
    ASSERT_TRUE(CPlanExport::write(path, g_taskList, &error)) << error.toStdString();

    createProject(QStringLiteral("Copy"));
    // From here on, imports and loads go to the new project; the original is only in the copy
    // taken above.
    session().project = QStringLiteral("Copy");
    const std::optional<workbook::Sheet> sheet = workbook::readFirstSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(CPlanImport::run(*sheet, autoMapped(*sheet).pairs(), 999), CPlanImport::Next::Close);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();

    PlanLoader(dravik::openProject()).load();
    ASSERT_EQ(g_taskList.count(), qsizetype(original.size()));
    for (qsizetype i = 0; i < g_taskList.count(); ++i) {
        const CTaskRecord& a = original[std::size_t(i)];
        const CTaskRecord& b = g_taskList.at(i);
        const std::string task = "task " + std::to_string(a.m_nTaskNo);
        // With no earlier tasks there is no shift, so the numbers themselves must match, and the
        // predecessor lists can be compared directly.
        EXPECT_EQ(b.m_nTaskNo, a.m_nTaskNo) << task;
        EXPECT_EQ(b.m_strName, a.m_strName) << task;
        EXPECT_EQ(b.m_strPlannedDays, a.m_strPlannedDays) << task;
        EXPECT_EQ(b.m_tPlannedStart, a.m_tPlannedStart) << task;
        EXPECT_EQ(b.m_tPlannedEnd, a.m_tPlannedEnd) << task;
        EXPECT_EQ(b.m_nLevel, a.m_nLevel) << task;
        EXPECT_EQ(b.m_bSummary, a.m_bSummary) << task;
        EXPECT_EQ(b.m_bMilestone, a.m_bMilestone) << task;
        EXPECT_EQ(preds(b), preds(a)) << task;
    }
}

// A cost the server can't keep as typed is asked about by its row with the other texts of the
// import: No keeps the dialog open with nothing sent, Yes imports the row as the server keeps it.
TEST_F(ImportOnStandin, TheDialogAsksAboutACostOutsideTheCodePageByItsRow)
{
    // The dialog is a widget, and Qt needs the application object before the first widget is made.
    exchangetest::app();
    workbook::Sheet sheet;
    sheet.setCell(1, 1, Cell::ofText("Task_Name"));
    sheet.setCell(1, 2, Cell::ofText("Cost"));
    sheet.setCell(2, 1, Cell::ofText("Survey"));
    // The rupee sign is the character outside the code page; the cell is in row 2, which the
    // question must name.
    sheet.setCell(2, 2, Cell::ofText(QStringLiteral("\u20b9500")));
    const QString path = exchangetest::pathIn(m_dir, "costs.xlsx");
    ASSERT_TRUE(workbook::writeWorkbook(path, sheet));
    PlanLoader(dravik::openProject()).load();
    const qsizetype before = g_taskList.count();

    // No comes first, so the plan must still have its old size when the Yes pass begins; each pass
    // uses a new dialog.
    for (const PromptAnswer answer : { PromptAnswer::No, PromptAnswer::Yes }) {
        m_prompt.clear();
        m_prompt.answer(answer);
        CImportXLDlg dlg(path);
        ASSERT_TRUE(dlg.loadWorkbook());
        dlg.OnInitDialog();
        dlg.OnOK();
        ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
        EXPECT_EQ(m_prompt.messages().front().caption, CodePageCheck::kCaption);
        EXPECT_TRUE(m_prompt.texts().front().contains(QStringLiteral("Row 2, Cost")))
            << m_prompt.texts().front().toStdString();
        // A QDialog that hasn't been closed also reports Rejected, so after No this shows only
        // that it wasn't accepted.
        EXPECT_EQ(dlg.result(), answer == PromptAnswer::Yes ? QDialog::Accepted : QDialog::Rejected);
        PlanLoader(dravik::openProject()).load();
        ASSERT_EQ(g_taskList.count(), before + (answer == PromptAnswer::Yes ? 1 : 0));
    }
    // The old count is also the position of the first added task.
    EXPECT_EQ(g_taskList.at(before).m_strName, "Survey");
}

} // namespace
} // namespace dravik
