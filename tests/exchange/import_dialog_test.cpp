// The "Import from XL" dialog over a workbook made in the test.
#include <gtest/gtest.h>

#include "core/session.h"
#include "exchange/import_xl_dlg.h"
#include "exchange/plan_import.h"
#include "platform/workbook/workbook_writer.h"
#include "tests/support/scripted_prompt.h"

#include "exchange_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

namespace dravik {
namespace {

using workbook::Cell;

QStringList Items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

class ImportDialog : public ::testing::Test {
protected:
    ImportDialog()
    {
        exchangetest::App();
        workbook::Sheet sheet;
        int column = 1;
        for (const char* heading : { "Task_Name", "Duration", "Start_Date", "Owner" })
            sheet.setCell(1, column++, Cell::ofText(QLatin1String(heading)));
        sheet.setCell(2, 1, Cell::ofText("first"));
        EXPECT_TRUE(workbook::WriteWorkbook(path, sheet));
    }

    testsupport::TempDir dir;
    const QString path = exchangetest::PathIn(dir, "plan.xlsx");
    testsupport::ScriptedPrompt prompt;
    PromptScope scope{ prompt };
};

TEST_F(ImportDialog, OpensWithTheHeadingsTheFieldsAndTheKnownPairs)
{
    CImportXLDlg dlg(path);
    ASSERT_TRUE(dlg.LoadWorkbook());
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Import from XL");
    EXPECT_EQ(Items(dlg.columnList()), QStringList({ "Task_Name", "Duration", "Start_Date", "Owner" }));
    EXPECT_EQ(dlg.fieldBox()->count(), 16);
    EXPECT_EQ(dlg.fieldBox()->currentText(), "Task Name");
    EXPECT_EQ(Items(dlg.pairList()),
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
    EXPECT_EQ(Items(dlg.pairList()).last(), "Owner <-> Task Owner");
    dlg.pairList()->setCurrentRow(0);
    dlg.OnPairDblClk();
    EXPECT_EQ(dlg.pairList()->count(), 3);
    EXPECT_FALSE(dlg.mapping().HasField(importfield::kTaskName));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(ImportDialog, OkAsksForANamePairAndARecordCountBeforeAnythingIsSent)
{
    CImportXLDlg dlg(path);
    ASSERT_TRUE(dlg.LoadWorkbook());
    dlg.OnInitDialog();
    dlg.recordsEdit()->setText("0");
    dlg.OnOK();
    dlg.recordsEdit()->setText("5");
    dlg.pairList()->setCurrentRow(0);
    dlg.OnPairDblClk();
    dlg.OnOK();
    EXPECT_EQ(prompt.texts(), QStringList({ CPlanImport::kNoRecords, CPlanImport::kNoNamePair }));
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(ImportDialog, AFileThatIsNoWorkbookIsReportedAndTheDialogNotShown)
{
    const QString text = exchangetest::PathIn(dir, "plan.xls");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Task_Name\tDuration\n");
    f.close();
    CImportXLDlg dlg(text);
    EXPECT_FALSE(dlg.LoadWorkbook());
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].contains(QLatin1String("could not be read: the file is not a workbook")));
}

// Files that crashed the program, exhausted its memory or held it for seconds inside the .xls
// library: each is now reported, and the program goes on to the next.
TEST_F(ImportDialog, AnXlsThatHurtsTheReaderIsReportedAndTheDialogNotShown)
{
    for (const char* name : { "double-free.xls", "memory-runaway.xls", "cpu-loop.xls" }) {
        CImportXLDlg dlg(QStringLiteral(DRAVIK_XLS_FIXTURES "/") + QLatin1String(name));
        EXPECT_FALSE(dlg.LoadWorkbook()) << name;
    }
    ASSERT_EQ(prompt.texts().size(), 3);
    for (const QString& text : prompt.texts())
        EXPECT_TRUE(text.contains(QLatin1String("could not be read: "))) << text.toStdString();
}

} // namespace
} // namespace dravik
