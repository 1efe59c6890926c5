// The risk dialogs on the offscreen platform, without a server: what the grids and lists show and
// what the buttons do.
#include "core/files/ansi_text_file.h"
#include "core/prompt.h"
#include "core/text/risk_text.h"
#include "core/files/save_file_name.h"
#include "core/session.h"
#include "risks/add_risk_dlg.h"
#include "risks/import_risk_dlg.h"
#include "risks/risk_choices.h"
#include "risks/risk_file.h"
#include "risks/risk_log_dlg.h"
#include "risks/risks_occurred_dlg.h"
#include "risks/update_risk_db_dlg.h"
#include "shell/report_mail.h"
#include "shell/save_file_dialog.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/recorded_report_mail.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

#include "risks_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace dravik {
namespace {

// Drives the risk dialogs as a user would, with real widgets but without a server, and checks what
// they show, ask and return. Where a dialog would open another one or read the clock, a test
// replaces the dialog's callable member, such as askRisk, askImport, askPlanNote or today, with a
// lambda that gives a fixed answer. Questions to the user land in the fixture's scripted prompt,
// whose answers must be queued before the action that asks. Buttons and fields without an accessor
// are looked up by object name.
CRiskRecord riskOf(int id, const char* name, bool occurred = false)
{
    CRiskRecord r;
    r.id = id;
    r.name = QString::fromLatin1(name);
    r.type = QStringLiteral("Scope");
    r.occurred = occurred;
    return r;
}

class RiskDialogs : public testing::Test {
protected:
    // Runs ahead of each test body, because Qt needs its application object before the first
    // widget is constructed.
    void SetUp() override { riskstest::app(); }

    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_scope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(RiskDialogs, AddRiskOffersTheMatchingChoiceAndNeedsAName)
{
    struct Case {
        const char* type;
        const char* probability;
        QString shownType;
        QString shownProbability;
    };
    // The shown choice is matched without regard to case, and the start of a word is enough:
    // "sched" finds Schedule. "Low" and "Lowest" must each find themselves although one begins the
    // other. A text that matches nothing, empty or "Medium" as a type, falls back to Others or
    // Average.
    const Case cases[] = {
        { "", "", "Others", "Average" },
        { "sched", "Low", "Schedule", "Low" },
        { "Medium", "Lowest", "Others", "Lowest" },
        { "Scope", "high", "Scope", "High" },
    };
    for (const Case& c : cases) {
        CRiskRecord risk = riskOf(4, "Rain");
        risk.type = QString::fromLatin1(c.type);
        risk.probability = QString::fromLatin1(c.probability);
        CAddRiskDlg dlg(risk);
        EXPECT_EQ(dlg.typeCombo()->currentText(), c.shownType);
        EXPECT_EQ(dlg.probabilityCombo()->currentText(), c.shownProbability);
    }

    CAddRiskDlg dlg(riskOf(4, ""));
    // Spaces alone count as no name, so OK asks for one and leaves the dialog open.
    dlg.nameEdit()->setText(QStringLiteral("   "));
    dlg.OnOK();
    EXPECT_EQ(m_prompt.texts(), QStringList{ CAddRiskDlg::kBlankName });
    dlg.nameEdit()->setText(QStringLiteral("  Flood "));
    // Answers the question that OK asks when the contingency plan is empty; No keeps the dialog
    // open so that a plan can still be typed.
    m_prompt.answer(PromptAnswer::No);
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.planEdit()->setPlainText(QStringLiteral("Move\nup"));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.risk().id, 4);
    // Only the leading spaces of "  Flood " are dropped; the trailing one stays in the record.
    EXPECT_EQ(dlg.risk().name, QStringLiteral("Flood "));
    // The text box separates lines with a bare line feed, while the record holds CRLF.
    EXPECT_EQ(dlg.risk().contingencyPlan, QStringLiteral("Move\r\nup"));
    // The second OK had a plan to save, so it added no question and the last text is still the one
    // from the first.
    EXPECT_EQ(m_prompt.texts().last(), CAddRiskDlg::kNoPlan);
}

TEST_F(RiskDialogs, AddRiskOpensInTheNameAndTabPassesTheId)
{
    CAddRiskDlg dlg(riskOf(4, ""));
    dlg.show();
    // Qt reports a focus widget only while one of its windows is active, so the focus checks have
    // to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(QApplication::focusWidget(), dlg.nameEdit());
    QTest::keyClick(dlg.nameEdit(), Qt::Key_Backtab);
    // Going back from the name must not land in the field named 1244. The cast gives null when the
    // focus went to something other than a line edit, which passes too.
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), dlg.findChild<QLineEdit*>(QStringLiteral("1244")));
}

TEST_F(RiskDialogs, TheDatabaseGridKeepsAnEmptyRowAndNumbersRowsAfterARemoval)
{
    CUpdateRiskDbDlg dlg(dravik::session(), nullptr, false);
    // An empty database still shows one row, the empty one that stays under the last risk.
    EXPECT_EQ(dlg.grid()->rowCount(), 1);
    int offered = 0;
    dlg.askRisk = [&](const CRiskRecord& risk) -> std::optional<CRiskRecord> {
        offered = risk.id;
        // The answer comes back with id 0, yet the offered id climbs to 4 over the four rounds, so
        // numbering does not depend on the id returned here.
        return riskOf(0, "Added");
    };
    for (int i = 0; i < 4; ++i)
        dlg.OnAddRisk();
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(dlg.grid()->rowCount(), 5);
    // Four risks fill rows 0 to 3; the empty row 4 has no items at all, so code reading the grid
    // must expect null there.
    EXPECT_EQ(dlg.grid()->item(4, 0), nullptr);

    // Removal works on the current cell's row, here the second risk.
    dlg.grid()->setCurrentCell(1, 1);
    dlg.OnRemoveRisk();
    ASSERT_EQ(dlg.grid()->rowCount(), 4);
    // Ids 1, 3 and 4 are left by the removal and must read 1, 2 and 3 again.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(dlg.grid()->item(r, 0)->text(), QString::number(r + 1));

    // Both risks carry id 9 and one has occurred. With three risks stored they become 4 and 5 in
    // rows 3 and 4, and the occurrence is cleared.
    dlg.askImport = [] { return QList<CRiskRecord>{ riskOf(9, "x", true), riskOf(9, "y") }; };
    dlg.OnImportRisk();
    EXPECT_EQ(dlg.grid()->item(3, 0)->text(), QStringLiteral("4"));
    EXPECT_EQ(dlg.grid()->item(4, 1)->text(), QStringLiteral("y"));
    EXPECT_FALSE(dlg.editor().risks()[3].occurred);
}

TEST_F(RiskDialogs, ARiskFileThatCannotBeReadSaysWhy)
{
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("gone.rsk").string());
    CImportRiskDlg dlg(dravik::session());
    EXPECT_FALSE(dlg.openPath(path));
    // The path was made up in a fresh folder and never written, so the read fails with the
    // system's own wording for a missing file, which the message passes on.
    EXPECT_EQ(m_prompt.texts(),
        QStringList{ QStringLiteral("The file '%1' can't be read: No such file or directory.").arg(path) });
    EXPECT_FALSE(dlg.importAll()->isEnabled());
}

TEST_F(RiskDialogs, ImportChecksEachLineOnItsOwn)
{
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("two.rsk").string());
    ASSERT_EQ(AnsiTextFile::write(path, formatRiskDatabase({ riskOf(2, "Rain"), riskOf(2, "Strike") })),
        AnsiTextFile::WriteOutcome::Written);
    CImportRiskDlg dlg(dravik::session());
    EXPECT_FALSE(dlg.importAll()->isEnabled());
    ASSERT_TRUE(dlg.openPath(path));
    ASSERT_EQ(dlg.list()->count(), 2);
    EXPECT_TRUE(dlg.importAll()->isEnabled());
    // Loading a file makes Import All available but ticks nothing: what to import is left to the
    // user.
    EXPECT_FALSE(dlg.importAll()->isChecked());

    dlg.importAll()->click();
    EXPECT_EQ(dlg.list()->item(1)->checkState(), Qt::Checked);
    // Unticking a single line has to clear Import All without clearing the other line, or the
    // import below would come back empty.
    dlg.list()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dlg.importAll()->isChecked());
    dlg.onImport();
    EXPECT_EQ(dlg.result().size(), 1);
    // The expected name is cut from the line itself: in a line of the form "2-Rain,Scope,..."
    // everything after the first dash is taken, then the part before the first comma, "Rain". This
    // spares the test from knowing which of two risks with equal ids is listed first.
    EXPECT_EQ(dlg.result().first().name, dlg.list()->item(1)->text().section(u'-', 1).section(u',', 0, 0));
}

// What the file dialog opened by "Open File" offers: its folder and the name in its name box. With
// take, the user then opens what is offered.
std::pair<QString, QString> offeredByOpenFile(CImportRiskDlg& dlg, bool take = false)
{
    std::pair<QString, QString> offered;
    // Must be queued before the click, since the click does not return while the file dialog is
    // open. The timer then fires inside that dialog's own event loop, where it can read the dialog
    // and close it.
    QTimer::singleShot(0, [&offered, take] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files)
            return;
        offered.first = files->directory().absolutePath();
        // Object name that Qt gives the name box of its own, non-native file dialog.
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            offered.second = name->text();
        if (take)
            QTest::keyClick(files, Qt::Key_Return);
        else
            files->reject();
    });
    // Returns once the timer's code has accepted or rejected the file dialog, so offered is filled
    // by then.
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1003")), Qt::LeftButton);
    return offered;
}

TEST_F(RiskDialogs, OpenFileOffersTheDefaultRiskFileOnlyWhenItIsThere)
{
    testsupport::TempDir dir;
    const QString appDir = QString::fromStdString(dir.path().string());
    session().appDir = appDir;
    const QString templates = appDir + QStringLiteral("/templates");
    CImportRiskDlg dlg(dravik::session());
    // Without a templates folder the program's folder itself is offered. The same dialog is asked
    // again after each change on disk, so the offer has to be worked out at each opening and not
    // once in the constructor.
    EXPECT_EQ(offeredByOpenFile(dlg), std::make_pair(appDir, QString()));
    ASSERT_TRUE(QDir().mkpath(templates));
    EXPECT_EQ(offeredByOpenFile(dlg), std::make_pair(templates, QString()));
    ASSERT_EQ(
        AnsiTextFile::write(templates + QStringLiteral("/default.rsk"), formatRiskDatabase({ riskOf(1, "Rain") })),
        AnsiTextFile::WriteOutcome::Written);
    EXPECT_EQ(offeredByOpenFile(dlg), std::make_pair(templates, QStringLiteral("default.rsk")));
    // Each file dialog above was rejected, and a mere offer must not load anything.
    EXPECT_EQ(dlg.list()->count(), 0);
}

// The program's own risk database lies in its templates folder: Open File offers it, and Import All
// Risks brings in every risk it holds, each with its contingency plan.
TEST_F(RiskDialogs, TheShippedRiskDatabaseIsOfferedAndImportsWhole)
{
    session().appDir = QStringLiteral(RISKS_PROGRAM_DIR);
    CImportRiskDlg dlg(dravik::session());
    dlg.show();
    EXPECT_EQ(offeredByOpenFile(dlg, true),
        std::make_pair(QDir(session().appDir).filePath(QStringLiteral("templates")), QStringLiteral("default.rsk")));
    ASSERT_EQ(dlg.list()->count(), 12);
    QCheckBox* all = dlg.importAll();
    // Clicks near the left edge, on the box itself: the centre of a check box stretched across the
    // dialog can lie beyond its label, where a click does nothing.
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->height() / 2, all->height() / 2));
    EXPECT_TRUE(all->isChecked());
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->buttons().constFirst(), Qt::LeftButton);
    ASSERT_EQ(dlg.result().size(), 12);
    // The folder macro is joined to the path as a literal, so its value has to end with a slash.
    const std::optional<QString> shipped
        = AnsiTextFile::read(QStringLiteral(RISKS_PROGRAM_DIR "templates/default.rsk"));
    ASSERT_TRUE(shipped);
    // Compares whole records in file order, so a lost plan or a changed id would show as well as a
    // missing risk.
    EXPECT_EQ(dlg.result(), ParseRiskDatabase(*shipped));
    for (const CRiskRecord& risk : dlg.result()) {
        EXPECT_FALSE(risk.contingencyPlan.trimmed().isEmpty()) << risk.name.toStdString();
        // Types and levels in the file have to be spelled as in RiskChoices; the add dialog shows
        // a type it cannot match as Others, which would hide the file's own word.
        EXPECT_TRUE(RiskChoices::kTypes.contains(risk.type)) << risk.name.toStdString();
        EXPECT_TRUE(RiskChoices::kLevels.contains(risk.probability)) << risk.name.toStdString();
        EXPECT_TRUE(RiskChoices::kLevels.contains(risk.impact)) << risk.name.toStdString();
    }
}

TEST_F(RiskDialogs, SaveDialogsAskAboutTheFileTheyWillWrite)
{
    testsupport::TempDir dir;
    const auto in = [&dir](const char* name) { return QString::fromStdString(dir.file(name).string()); };
    CRiskLogDlg log(dravik::session(), nullptr, false);
    CUpdateRiskDbDlg database(dravik::session(), nullptr, false);
    struct Case {
        std::function<QString(const QString&)> ask;
        QString existing; // what the typed name "Demo" writes
    };
    // For the same typed name "Demo" the log writes "Demo.htm" and the export writes "Demo". The
    // replace question must therefore be asked about the completed name, as asking about "Demo"
    // would miss an existing log page.
    const Case cases[] = {
        { log.askSavePath, in("Demo.htm") },
        { database.askExportPath, in("Demo") }, // a risk file's name is used as typed
    };
    for (const Case& c : cases) {
        QFile f(c.existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        int asked = 0;
        const SaveFileDialog::Chooser previous
            = SaveFileDialog::setChooser([&](QWidget*, const QString&, const QString&, const QString&) {
                  // The first round types "Demo"; the second returns an empty path, as cancelling
                  // does, which ends the asking and makes the result empty.
                  return ++asked == 1 ? in("Demo") : QString();
              });
        m_prompt.clear();
        m_prompt.answer(PromptAnswer::No);
        EXPECT_EQ(c.ask(QStringLiteral("P1.rsk")), QString());
        EXPECT_EQ(m_prompt.texts(), QStringList{ SaveFileName::kReplaceQuestion.arg(c.existing) });
        EXPECT_EQ(asked, 2) << "No goes back to the dialog";
        // The chooser is shared by all save dialogs and the lambda refers to locals of this pass,
        // so the earlier one is put back before they go out of scope.
        SaveFileDialog::setChooser(previous);
        QFile::remove(c.existing);
    }
}

// The report mail belongs to the mail folder: the dialog's Send Mail hands the changes to the linked
// mail form, and without the link the button stays disabled.
TEST_F(RiskDialogs, SendMailHandsTheChangesToTheLinkedMailForm)
{
    session().project = QStringLiteral("Bridge");
    session().userId = QStringLiteral("ann");
    const auto mailButton = [](CRisksOccurredDlg& dlg) { return dlg.findChild<QPushButton*>(QStringLiteral("1003")); };
    {
        CRisksOccurredDlg unlinked(PlanSaveChanges{}, dravik::session(), nullptr, false);
        ASSERT_NE(mailButton(unlinked), nullptr);
        EXPECT_FALSE(mailButton(unlinked)->isEnabled());
    }
    QStringList mailed;
    CRisksOccurredDlg dlg(PlanSaveChanges{}, dravik::session(), nullptr, false, std::make_shared<RecordedMail>(mailed));
    // Typed over the generated summary: the mail has to carry the text as it stands in the box
    // when the button is pressed.
    dlg.summary()->setPlainText(QStringLiteral("Task Name : Pour"));
    ASSERT_TRUE(mailButton(dlg)->isEnabled());
    QTest::mouseClick(mailButton(dlg), Qt::LeftButton);
    // The subject names the session's project; the body wraps the summary between a fixed first
    // line and the session's user id.
    EXPECT_EQ(mailed,
        (QStringList{ QStringLiteral("Risk has happened in project - Bridge"),
            QStringLiteral("The Following changes occured to the plan.\r\n\r\nTask Name : Pour\r\n\r\nFrom :ann") }));
    Session::reset();
}

TEST_F(RiskDialogs, APlanNoteGoesOnlyToACheckedRisk)
{
    CRisksOccurredDlg dlg(PlanSaveChanges{}, dravik::session(), nullptr, false);
    dlg.risks().setRisks({ riskOf(1, "Rain"), riskOf(2, "Strike") });
    dlg.fillRiskList();
    // Fixes the date that goes into the note's heading, so the expected plan text can be written
    // out.
    dlg.today = [] { return QDate(2026, 12, 14); };
    dlg.askPlanNote = [](const QString&) { return QStringLiteral("Tarpaulins"); };

    dlg.riskList()->setCurrentRow(1);
    EXPECT_FALSE(dlg.updatePlanButton()->isEnabled());
    dlg.riskList()->item(1)->setCheckState(Qt::Checked);
    // Ticking the current row does not refresh the button, and selecting a row that is already
    // current signals no change, so the selection moves away and back.
    dlg.riskList()->setCurrentRow(0);
    dlg.riskList()->setCurrentRow(1);
    ASSERT_TRUE(dlg.updatePlanButton()->isEnabled());
    dlg.OnUpdatePlan();
    // The note is appended to the plan under a dated heading. This risk had no plan, so the text
    // starts with the line break that separates a note from what stands before it.
    EXPECT_EQ(dlg.risks().working()[1].contingencyPlan,
        QStringLiteral("\r\nNew continency plan on - Monday, 14 of December 2026:\r\nTarpaulins"));
    EXPECT_TRUE(dlg.currentPlan()->toPlainText().endsWith(QStringLiteral("Tarpaulins")));

    // Only OK ends the dialog.
    dlg.show();
    // A QDialog normally closes on Escape and on close(); both have to be ignored here, or the
    // user could leave without the changes being handled.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &escape);
    EXPECT_TRUE(dlg.isVisible());
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());
}

// A click on a checked risk's row selects it and so enables Update Plan, whether or not the row was
// the current one already; with a single risk it always is.
TEST_F(RiskDialogs, AClickOnACheckedRiskEnablesUpdatePlan)
{
    for (const int risks : { 1, 3 }) {
        SCOPED_TRACE(risks);
        CRisksOccurredDlg dlg(PlanSaveChanges{}, dravik::session(), nullptr, false);
        QList<CRiskRecord> records;
        for (int id = 1; id <= risks; ++id)
            records.append(riskOf(id, "Rain"));
        dlg.risks().setRisks(records);
        dlg.fillRiskList();
        dlg.show();
        QListWidget* list = dlg.riskList();
        const int row = risks - 1;
        // Made current before it is ticked, so the later click changes no current row and the
        // button has to react to the click itself.
        list->setCurrentRow(row);
        list->item(row)->setCheckState(Qt::Checked);
        EXPECT_FALSE(dlg.updatePlanButton()->isEnabled()) << "checking alone leaves the button as it was";
        const QRect text = list->visualItemRect(list->item(row));
        // Aims near the right end of the row, away from the check box at its left, because a click
        // on the box would untick the risk. Item views receive mouse events on their viewport, not
        // on the list widget.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(text.right() - 4, text.center().y()));
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_EQ(list->item(row)->checkState(), Qt::Checked);
        EXPECT_TRUE(dlg.updatePlanButton()->isEnabled());
    }
}

TEST_F(RiskDialogs, TheLogSpansAnEventsDateAndShowsARowsDetails)
{
    RiskLogEvent e;
    e.time = QDateTime(QDate(2026, 12, 7), QTime(9, 0));
    RiskLogTaskChange added;
    added.taskNo = 8;
    added.name = QStringLiteral("Paint");
    added.isNew = true;
    // Two task lines make each event six rows high: risks, schedule, cost, the task heading and
    // one row per task. The event is filled in twice, hence 12 rows, with the second date cell
    // starting at row 6.
    e.changes = { added, added };
    CRiskLogDlg dlg(dravik::session(), nullptr, false);
    QStringList shown;
    dlg.showDetails = [&](const QString& text) { shown.append(text); };
    dlg.fill({ e, e });
    EXPECT_EQ(dlg.total()->text(), QStringLiteral("2"));
    ASSERT_EQ(dlg.grid()->rowCount(), 12);
    EXPECT_EQ(dlg.grid()->rowSpan(0, 0), 6);
    EXPECT_EQ(dlg.grid()->rowSpan(6, 0), 6);
    // A task row needs four columns for its details, so the single sentence of a schedule row is
    // stretched over columns 2 to 5.
    EXPECT_EQ(dlg.grid()->columnSpan(1, 2), 4);
    // The "Changed Tasks" label covers the heading row and both task rows.
    EXPECT_EQ(dlg.grid()->rowSpan(3, 1), 3);
    EXPECT_EQ(dlg.grid()->item(0, 2)->foreground().color(), QColor(0, 0, 255));

    // Columns 0 and 1 hold the date and the row's label, which have no details to open; the same
    // goes for the task heading in row 3.
    EXPECT_EQ(dlg.detailsAt(2, 1), QString());
    EXPECT_EQ(dlg.detailsAt(3, 4), QString());
    // Column 3 lies inside the stretched cost cell and must still lead to that row's sentence.
    EXPECT_EQ(dlg.detailsAt(2, 3), QStringLiteral("The project cost was not changed"));
    // Whichever of a task row's four detail columns is picked, the text covers the whole task and
    // starts with its id and name.
    EXPECT_TRUE(dlg.detailsAt(4, 4).startsWith(QStringLiteral("Task ID - Name :\r\n8 - Paint\r\n\r\n")));
}

} // namespace
} // namespace dravik
