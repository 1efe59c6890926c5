// The plan written as a workbook, read back by our reader and by a second reader (openpyxl); the
// commands that ask for the workbook's and the HTML report's names.
#include <gtest/gtest.h>

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/files/save_file_name.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "exchange/exchange_commands.h"
#include "exchange/exchange_registration.h"
#include "exchange/plan_export.h"
#include "exchange/plan_export_run.h"
#include "platform/workbook/workbook_reader.h"
#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/progress_dlg.h"
#include "shell/save_file_dialog.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_tool.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include "exchange_fixture.h"

namespace dravik {
namespace {

using exchangetest::day;
using exchangetest::Task;
using workbook::Cell;

// Exports a plan of two tasks to .xlsx files and checks them cell by cell, with the program's own
// reader and with openpyxl. The fixture builds the tasks and supplies a temporary folder; the
// tests write through CPlanExport directly or through CPlanExportRun, which adds a progress
// window, event handling and cancelling. The derived fixture SaveCommands runs the commands
// themselves, with a scripted file chooser and scripted answers in place of the user. The status
// tables, the session and the task list are shared program state, so they are set up for each test
// and put back after it.
class PlanExport : public ::testing::Test {
protected:
    PlanExport()
    {
        statusTables().fillDefaults();
        // A name that looks like a formula must arrive as text; written as a formula, it would be
        // calculated by the spreadsheet program.
        CTaskRecord summary = Task(1, QStringLiteral("=SUM(A1:A9)"));
        summary.m_bSummary = true;
        summary.m_strOwner = QStringLiteral("jo");
        summary.m_strPlannedDays = QStringLiteral("5");
        summary.m_tPlannedStart = day(2026, 3, 2);
        summary.m_tPlannedEnd = day(2026, 3, 6);
        summary.m_nStatus = 1;
        summary.m_nPriority = 2;
        // The letters in front of an actual duration are dropped in the sheet: "d5" is written as
        // 5 and the child's "wM3" as 3.
        summary.m_strActualDuration = QStringLiteral("d5");
        // Nine in the morning, to show that the sheet holds the day without its time.
        summary.m_tActualStart = day(2026, 3, 3).addSecs(3600 * 9);
        summary.m_strCost = QStringLiteral("12.500");
        m_tasks.append(summary);

        CTaskRecord child = Task(2, QString::fromUtf8("Prüfen <b>&amp;"), 1);
        // Zeros are unused slots, even between used ones, so the cell reads "3,7".
        child.m_preds.taskNo = { 3, 0, 0, 7, 0, 0 };
        // A status outside the table is written as "New Task" instead of making the export fail.
        child.m_nStatus = 25; // no such status
        child.m_strActualDuration = QStringLiteral("wM3");
        child.m_bMilestone = true;
        child.m_tPlannedEnd = day(2026, 3, 9);
        m_tasks.append(child);
    }
    ~PlanExport() override { statusTables().clear(); }

    CTaskList m_tasks;
    testsupport::TempDir m_dir;
};

TEST_F(PlanExport, TheSheetHoldsAHeadingAndOneTypedRowPerTask)
{
    const QString path = exchangetest::pathIn(m_dir, "plan.xlsx");
    QString error;
    ASSERT_TRUE(CPlanExport::write(path, m_tasks, &error)) << error.toStdString();
    const std::optional<workbook::Sheet> sheet = workbook::readFirstSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    // One heading row and two tasks, so the first task is in row 2 of the sheet.
    ASSERT_EQ(sheet->rowCount(), 3);
    for (int c = 0; c < CPlanExport::kHeadings.size(); ++c)
        EXPECT_EQ(sheet->cell(1, c + 1), Cell::ofText(CPlanExport::kHeadings.at(c)));
    EXPECT_EQ(CPlanExport::kHeadings.size(), 15);

    // The kind of each cell matters as well as its value: ID, outline level and priority are
    // numbers, dates are date cells, while durations and cost stay texts, so "12.500" keeps its
    // zeros. A date that is not set and a missing predecessor leave an empty cell.
    const Cell first[] = { Cell::ofNumber(1), Cell::ofText("=SUM(A1:A9)"), Cell::ofText("jo"), Cell::ofText("5"),
        Cell::ofDate(day(2026, 3, 2)), Cell::ofDate(day(2026, 3, 6)), Cell::ofNumber(1), Cell(),
        Cell::ofText("Started"), Cell::ofNumber(2), Cell::ofText("5"), Cell::ofDate(day(2026, 3, 3)), Cell(),
        Cell::ofText("12.500"), Cell::ofText("No") };
    const Cell second[]
        = { Cell::ofNumber(2), Cell::ofText(QString::fromUtf8("Prüfen <b>&amp;")), Cell(), Cell::ofText("1"), Cell(),
              Cell::ofDate(day(2026, 3, 9)), Cell::ofNumber(2), Cell::ofText("3,7"), Cell::ofText("New Task"),
              Cell::ofNumber(0), Cell::ofText("3"), Cell(), Cell(), Cell::ofText("0.000"), Cell::ofText("Yes") };
    // Both arrays follow the order of kHeadings and need one entry for each of the 15 columns. A
    // new column means a new entry in each, as well as a new count here.
    for (int c = 0; c < 15; ++c) {
        EXPECT_EQ(sheet->cell(2, c + 1), first[c]) << "row 2 column " << c + 1;
        EXPECT_EQ(sheet->cell(3, c + 1), second[c]) << "row 3 column " << c + 1;
    }
}

TEST_F(PlanExport, AnEmptyPlanWritesTheHeadingAlone)
{
    const QString path = exchangetest::pathIn(m_dir, "empty.xlsx");
    // The error text is optional: a caller that does not need the reason passes nullptr.
    ASSERT_TRUE(CPlanExport::write(path, CTaskList(), nullptr));
    const std::optional<workbook::Sheet> sheet = workbook::readFirstSheet(path);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowCount(), 1);
    EXPECT_EQ(sheet->columnCount(), 15);
}

// Export to Excel as the user waits on it: the plan written by the export's window, and Cancel pressed
// as the export begins leaving nothing in the folder.
TEST_F(PlanExport, TheExportWindowWritesThePlanOrLeavesNothingWhenCancelled)
{
    // Timers and windows need the application object, so it has to exist before the first export
    // run is made.
    exchangetest::app();
    const QString path = exchangetest::pathIn(m_dir, "plan.xlsx");
    {
        CPlanExportRun run(nullptr, path);
        // A timer of zero fires when events are next handled, which is inside run(), so Cancel
        // arrives as the export begins. Giving the dialog as context drops the call if the dialog
        // is destroyed first.
        QTimer::singleShot(0, run.dialog(), [&run] { run.dialog()->reject(); });
        QString error;
        EXPECT_EQ(run.run(m_tasks, &error), CPlanExportRun::Outcome::Cancelled);
        // Cancelling is the user's choice and not a failure, so no reason is given.
        EXPECT_TRUE(error.isEmpty());
        // Hidden files are listed too, so that a partly written file under a dotted name would be
        // noticed.
        EXPECT_TRUE(
            QDir(QString::fromStdString(m_dir.path().string())).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // A new run to the same path must succeed, which shows that the cancelled one left nothing in
    // its way.
    CPlanExportRun run(nullptr, path);
    QString error;
    ASSERT_EQ(run.run(m_tasks, &error), CPlanExportRun::Outcome::Written) << error.toStdString();
    const std::optional<workbook::Sheet> sheet = workbook::readFirstSheet(path);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowCount(), 3);
    EXPECT_EQ(sheet->cell(3, 1), Cell::ofNumber(2));
    EXPECT_FALSE(run.dialog()->isVisible());

    // The folder "gone" does not exist, so the file cannot be created. This must be told apart
    // from Cancelled and must come with a reason.
    CPlanExportRun failing(nullptr, exchangetest::pathIn(m_dir, "gone/plan.xlsx"));
    EXPECT_EQ(failing.run(m_tasks, &error), CPlanExportRun::Outcome::Failed);
    EXPECT_FALSE(error.isEmpty());
}

// While the plan is exported the program's events are handled: what was posted before it began runs
// before it ends.
TEST_F(PlanExport, TheProgramsEventsAreHandledWhileTheExportRuns)
{
    exchangetest::app();
    const QString path = exchangetest::pathIn(m_dir, "plan.xlsx");
    bool handled = false;
    // Starts as true, so the last check passes only if the handler really ran and found no file at
    // the final path.
    bool existedWhenHandled = true;
    QTimer::singleShot(0, [&] {
        handled = true;
        existedWhenHandled = QFile::exists(path);
    });
    QString error;
    ASSERT_EQ(CPlanExportRun(nullptr, path).run(m_tasks, &error), CPlanExportRun::Outcome::Written)
        << error.toStdString();
    EXPECT_TRUE(handled);
    EXPECT_FALSE(existedWhenHandled);
}

// An export onto a full disk fails before its window was due: the window stays down while the failure
// is told, however long the message is up, and whoever still holds the export.
TEST_F(PlanExport, AnExportOntoAFullDiskNeverBringsItsWindowUpOverTheFailure)
{
    exchangetest::app();
    // A disk of 4096 bytes is too small for the workbook. Where such a disk cannot be set up, the
    // test is skipped with the reason.
    const testsupport::SmallDisk disk(4096);
    if (!disk.unavailable().empty())
        GTEST_SKIP() << disk.unavailable();
    CPlanExportRun run(nullptr, QString::fromStdString(disk.file("plan.xlsx").string()));
    QString error;
    ASSERT_EQ(run.run(m_tasks, &error), CPlanExportRun::Outcome::Failed);
    EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << error.toStdString();
    // The failure message, up until every timer of the window has had its time.
    const int showAfter = int(CProgressDlg::kShowAfterMs);
    // Waits for the slowest timer still active in the window, and at least for the delay after
    // which the window would show itself.
    int longest = showAfter;
    for (const QTimer* timer : run.dialog()->findChildren<QTimer*>())
        if (timer->isActive())
            longest = std::max(longest, timer->remainingTime());
    // Stands in for the message box: its event loop lets leftover timers fire while the export
    // object is still alive, which is when a forgotten timer would bring the window up.
    QEventLoop message;
    QTimer::singleShot(longest + showAfter, &message, &QEventLoop::quit);
    message.exec();
    EXPECT_FALSE(run.dialog()->isVisible());
    // The failure must not be recorded as a cancel by the user.
    EXPECT_FALSE(run.dialog()->wasCanceled());
}

TEST_F(PlanExport, AWriteThatFailsSaysWhy)
{
    QString error;
    EXPECT_FALSE(CPlanExport::write(exchangetest::pathIn(m_dir, "gone/plan.xlsx"), m_tasks, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PlanExport, ASecondReaderSeesTheSameCells)
{
    QString python;
    // Skips the test when openpyxl is not installed; otherwise the same call supplies the
    // interpreter used below.
    if (const auto missing = testsupport::missingPythonModule("openpyxl", &python))
        GTEST_SKIP() << missing->toStdString();
    const QString path = exchangetest::pathIn(m_dir, "plan.xlsx");
    ASSERT_TRUE(CPlanExport::write(path, m_tasks, nullptr));
    QString error;
    // One line per row: each cell as its kind (d date, n number, s text, - none) and value.
    const auto out = testsupport::runTool(python,
        { "-c",
            "import sys, openpyxl\n"
            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
            "for row in ws.iter_rows():\n"
            "    cells = []\n"
            "    for c in row:\n"
            "        if c.value is None: cells.append('-')\n"
            "        elif c.is_date: cells.append('d' + c.value.date().isoformat())\n"
            "        else: cells.append(c.data_type + str(c.value))\n"
            "    print('|'.join(cells))\n",
            path },
        &error);
    ASSERT_TRUE(out) << error.toStdString();
    // Each printed row ends with a line break, so splitting leaves an empty last piece, which is
    // dropped to keep the count at three.
    const QStringList rows = QString::fromUtf8(*out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0],
        "sID|sTask_Name|sResource Name|sDuration|sStart_Date|sFinish_Date|sOutline_level|sPredecessors|sStatus|"
        "sPriority|sActual_duration|sActual_Start|sActual_Finish|sCost|sMilestone");
    // The s in front of =SUM(A1:A9) is the kind openpyxl gives to text; a cell stored as a formula
    // would have another kind.
    EXPECT_EQ(rows[1], "n1|s=SUM(A1:A9)|sjo|s5|d2026-03-02|d2026-03-06|n1|-|sStarted|n2|s5|d2026-03-03|-|s12.500|sNo");
    EXPECT_EQ(
        rows[2], QString::fromUtf8("n2|sPrüfen <b>&amp;|-|s1|-|d2026-03-09|n2|s3,7|sNew Task|n0|s3|-|-|s0.000|sYes"));
}

// The commands' save dialogs, each answered with a name typed without its extension over an
// existing file, then No to replacing it and Cancel.
class SaveCommands : public PlanExport {
protected:
    SaveCommands()
    {
        exchangetest::app();
        // The project's name is the source of the proposed file name, Demo.xlsx.
        session().project = QStringLiteral("Demo");
        session().userRole = Session::kProjectManager;
        g_taskList.append(Task(1, QStringLiteral("Design")));
        registerExchangeCommands(m_app, m_app.windowContext(), {});
        // The chooser adds each proposal to the list before it looks at the count, so the first
        // call returns "Demo" without an extension and later calls return an empty path, which
        // means Cancel. The previous chooser is kept so that the destructor can put it back.
        m_previous
            = SaveFileDialog::setChooser([this](QWidget*, const QString&, const QString& proposed, const QString&) {
                  m_offered.append(proposed);
                  return m_offered.size() == 1 ? exchangetest::pathIn(m_dir, "Demo") : QString();
              });
    }
    ~SaveCommands() override { SaveFileDialog::setChooser(m_previous); }
    // The known content "old" shows later whether the file was replaced. The file is closed on
    // return, so its bytes are written before a command looks at it.
    QString existing(const char* name)
    {
        const QString path = exchangetest::pathIn(m_dir, name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        return path;
    }
    // A file that cannot be opened gives empty contents, so a lost file also fails the comparison
    // with "old".
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    CProjMgmtApp m_app;
    SaveFileDialog::Chooser m_previous;
    QStringList m_offered;
    testsupport::ScriptedPrompt m_prompt;
    // Must be declared after m_prompt, which it refers to: members are destroyed in reverse order,
    // so the scope ends while the prompt still exists.
    PromptScope m_scope{ m_prompt };
    // Members are made before the constructor's body runs, so the guard is in place before the
    // session and the task list are changed there.
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(SaveCommands, ExportToExcelAsksAboutTheWorkbookItWillWrite)
{
    const QString workbook = existing("Demo.xlsx");
    m_prompt.answer(PromptAnswer::No);
    m_app.frameCommand(exchangecmd::kExportPlanToExcel)->run();
    EXPECT_EQ(m_prompt.texts(), QStringList{ SaveFileName::kReplaceQuestion.arg(workbook) });
    // After No the dialog comes back, now proposing the full path with the extension added. The
    // second answer is Cancel, so the old workbook stays as it was.
    EXPECT_EQ(m_offered, (QStringList{ QStringLiteral("Demo.xlsx"), workbook }));
    EXPECT_EQ(contents(workbook), QByteArray("old"));

    // Emptying the list also resets the chooser, which counts its entries: the next dialog is
    // again answered with "Demo".
    m_offered.clear();
    m_prompt.clear();
    m_prompt.answer(PromptAnswer::Yes);
    m_app.frameCommand(exchangecmd::kExportPlanToExcel)->run();
    EXPECT_NE(contents(workbook), QByteArray("old"));
    // The extension must be added once only, to the typed name and not to a name that already has
    // it.
    EXPECT_FALSE(QFile::exists(exchangetest::pathIn(m_dir, "Demo.xlsx.xlsx")));
}

TEST_F(SaveCommands, AnHtmlReportAsksAboutThePageItWillWrite)
{
    const QString page = existing("Demo.htm");
    m_prompt.answer(PromptAnswer::No);
    // The permission check is a separate call that comes before writing. The test stops here if it
    // refuses, since no question would then be asked.
    ASSERT_TRUE(mayWritePlanReport(dravik::session(), dravik::openProject(), cmd::kSavePlanHtml));
    writePlanReport(nullptr, dravik::session(), dravik::openProject(), cmd::kSavePlanHtml, {});
    // The question names Demo.htm although "Demo" was typed, so the user is asked about the file
    // that would really be replaced.
    EXPECT_EQ(m_prompt.texts(), QStringList{ SaveFileName::kReplaceQuestion.arg(page) });
    EXPECT_EQ(contents(page), QByteArray("old"));
}

} // namespace
} // namespace dravik
