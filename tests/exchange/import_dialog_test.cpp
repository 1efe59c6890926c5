// The "Import from XL" dialog over a workbook made in the test.
#include <gtest/gtest.h>

#include "core/session.h"
#include "exchange/import_xl_dlg.h"
#include "exchange/plan_import.h"
#include "exchange/workbook_reading.h"
#include "platform/workbook/workbook_writer.h"
#include "shell/progress_dlg.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/swollen_workbook.h"

#include "exchange_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace dravik {
namespace {

using workbook::Cell;

QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// The window of a workbook being read, when it is up: the shared waiting window.
CProgressDlg* readingWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<CProgressDlg*>(w);
        if (window && window->isVisible() && window->windowTitle() == QStringLiteral("Import from XL"))
            return window;
    }
    return nullptr;
}

class ImportDialog : public ::testing::Test {
protected:
    ImportDialog()
    {
        exchangetest::app();
        workbook::Sheet sheet;
        int column = 1;
        for (const char* heading : { "Task_Name", "Duration", "Start_Date", "Owner" })
            sheet.setCell(1, column++, Cell::ofText(QLatin1String(heading)));
        sheet.setCell(2, 1, Cell::ofText("first"));
        EXPECT_TRUE(workbook::writeWorkbook(m_path, sheet));
    }

    testsupport::TempDir m_dir;
    const QString m_path = exchangetest::pathIn(m_dir, "plan.xlsx");
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_scope{ m_prompt };
};

TEST_F(ImportDialog, OpensWithTheHeadingsTheFieldsAndTheKnownPairs)
{
    CImportXLDlg dlg(m_path);
    ASSERT_TRUE(dlg.loadWorkbook());
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Import from XL");
    EXPECT_EQ(items(dlg.columnList()), QStringList({ "Task_Name", "Duration", "Start_Date", "Owner" }));
    EXPECT_EQ(dlg.fieldBox()->count(), 16);
    EXPECT_EQ(dlg.fieldBox()->currentText(), "Task Name");
    EXPECT_EQ(items(dlg.pairList()),
        QStringList(
            { "Task_Name <-> Task Name", "Duration <-> Planned Duration", "Start_Date <-> Planned Start Date" }));
    EXPECT_EQ(dlg.recordsEdit()->text(), "999");

    // A paired heading adds nothing; a new pair goes to the end; a double click removes one.
    dlg.columnList()->setCurrentRow(1);
    dlg.fieldBox()->setCurrentIndex(importfield::kTaskOwner);
    dlg.OnMap();
    EXPECT_EQ(dlg.pairList()->count(), 3);
    dlg.columnList()->setCurrentRow(3);
    dlg.OnMap();
    EXPECT_EQ(items(dlg.pairList()).last(), "Owner <-> Task Owner");
    dlg.pairList()->setCurrentRow(0);
    dlg.OnPairDblClk();
    EXPECT_EQ(dlg.pairList()->count(), 3);
    EXPECT_FALSE(dlg.mapping().hasField(importfield::kTaskName));
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

TEST_F(ImportDialog, OkAsksForANamePairAndARecordCountBeforeAnythingIsSent)
{
    CImportXLDlg dlg(m_path);
    ASSERT_TRUE(dlg.loadWorkbook());
    dlg.OnInitDialog();
    dlg.recordsEdit()->setText("0");
    dlg.OnOK();
    dlg.recordsEdit()->setText("5");
    dlg.pairList()->setCurrentRow(0);
    dlg.OnPairDblClk();
    dlg.OnOK();
    EXPECT_EQ(m_prompt.texts(), QStringList({ CPlanImport::kNoRecords, CPlanImport::kNoNamePair }));
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(ImportDialog, AFileThatIsNoWorkbookIsReportedAndTheDialogNotShown)
{
    const QString text = exchangetest::pathIn(m_dir, "plan.xls");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Task_Name\tDuration\n");
    f.close();
    CImportXLDlg dlg(text);
    EXPECT_FALSE(dlg.loadWorkbook());
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts()[0].contains(QLatin1String("could not be read: the file is not a workbook")));
}

// Files that crashed the program, exhausted its memory or held it for seconds inside the .xls
// library: each is now reported by its name, a file that asked for more than a reader may take
// apart from one the library cannot read, and the program goes on to the next.
TEST_F(ImportDialog, AnXlsThatHurtsTheReaderIsReportedAndTheDialogNotShown)
{
    constexpr char kNotAWorkbook[] = "the file is not a workbook the program can read";
    constexpr char kCostly[] = "it took too long or too much memory to read (";
    const struct {
        const char* file;
        QStringList reasons; // each a right answer, as it begins
    } cases[] = {
        { "double-free.xls", { kNotAWorkbook } },
        // Which of its limits a reader meets first depends on how fast it runs (a checking build runs
        // the library several times slower): the memory, or the processor time spent getting there.
        { "memory-runaway.xls", { kCostly } },
        // Its reason, or a limit where the library's millions of seeks cost more than here.
        { "cpu-loop.xls", { "the workbook has no worksheet", kCostly } },
    };
    for (const auto& c : cases) {
        const QString path = QStringLiteral(DRAVIK_XLS_FIXTURES "/") + QLatin1String(c.file);
        CImportXLDlg dlg(path);
        EXPECT_FALSE(dlg.loadWorkbook()) << c.file;
        ASSERT_FALSE(m_prompt.texts().isEmpty()) << c.file;
        const QString text = m_prompt.texts().last();
#if defined(__SANITIZE_ADDRESS__)
        if (QByteArray(c.file) == "double-free.xls")
            continue; // the sanitizer ends the reader at the library's fault itself, with a reason of its own
#endif
        const QString refused = QStringLiteral("The workbook %1 could not be read: ").arg(path);
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const QString& reason) {
            return text.startsWith(refused + reason);
        })) << text.toStdString();
    }
    EXPECT_EQ(m_prompt.texts().size(), 3);
}

// Processes whose command line holds text: the reader programs still at work on a file.
int processesWith(const QString& text)
{
    int found = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toLocal8Bit()))
            ++found;
    }
    return found;
}

// A reader that never ends (the test's own, which sleeps): the window's events go on being served
// while it runs, the reading window shows with Cancel, and Cancel ends the reader at once with
// nothing reported and nothing read.
TEST_F(ImportDialog, TheWindowAnswersWhileAnXlsIsReadAndCancelEndsTheReader)
{
    const QString sleeping = exchangetest::pathIn(m_dir, "sleep.xls");
    QFile f(sleeping);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0'));
    f.close();
    CImportXLDlg dlg(sleeping);
    dlg.setXlsReader(QStringLiteral(MISBEHAVING_READER));

    int ticks = 0;
    int ticksWhileReaderRan = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    bool readerRan = false;
    bool windowShown = false;
    // This timer fires only if the window's thread is not held by the read.
    QTimer::singleShot(1500, [&] {
        readerRan = processesWith(sleeping) == 1;
        ticksWhileReaderRan = ticks;
        if (CProgressDlg* reading = readingWindow()) {
            windowShown = true;
            EXPECT_EQ(reading->form(), CProgressDlg::Form::Cancellable);
            EXPECT_EQ(
                reading->captionText(), QStringLiteral("Reading %1...").arg(QDir::toNativeSeparators(f.fileName())));
            QTest::mouseClick(reading->cancelButton(), Qt::LeftButton);
        }
    });
    tick.start(20);
    EXPECT_FALSE(dlg.loadWorkbook());
    tick.stop();

    EXPECT_TRUE(readerRan);
    ASSERT_TRUE(windowShown);
    EXPECT_GT(ticksWhileReaderRan, 0);
    EXPECT_EQ(processesWith(sleeping), 0);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_FALSE(CWorkbookReading::busy());
}

// A crafted .xlsx whose sheet and shared strings unpack to 60 MB each is read by the reader
// program: the window's timers go on firing while the reader works (a read on the window's thread
// would hold every one of them until it ended), and Cancel ends the reader with nothing said.
TEST_F(ImportDialog, TheWindowAnswersWhileALargeXlsxIsReadAndCancelEndsTheReader)
{
    const QString swollen = exchangetest::pathIn(m_dir, "swollen.xlsx");
    ASSERT_TRUE(testsupport::writeSwollenWorkbook(swollen, 60LL << 20));
    CImportXLDlg dlg(swollen);

    int ticks = 0;
    int ticksWhileReaderRan = -1;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    CProgressDlg* shown = nullptr;
    int ticksWhenShown = 0;
    // Looks for the reading window; once it has shown and the window's timers have fired since,
    // with the reader still at work, Cancel is pressed.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!shown) {
            shown = readingWindow();
            ticksWhenShown = ticks;
            return;
        }
        if (ticks == ticksWhenShown)
            return;
        ticksWhileReaderRan = processesWith(swollen) == 1 ? ticks - ticksWhenShown : 0;
        watch.stop();
        QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    });
    tick.start(10);
    watch.start(50);
    EXPECT_FALSE(dlg.loadWorkbook());
    tick.stop();
    watch.stop();

    ASSERT_TRUE(shown) << "no reading window; told: " << m_prompt.texts().join('|').toStdString();
    EXPECT_GT(ticksWhileReaderRan, 0) << "the window's timers stood still while the reader ran";
    EXPECT_EQ(processesWith(swollen), 0);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_FALSE(CWorkbookReading::busy());
}

} // namespace
} // namespace dravik
