// Risks against the stand-in's demo project, through the registered module: with a baseline saved,
// a plan save that moves a date asks which risks occurred, counts the one checked and records the
// event, which the risk log then shows.
#include "core/model/open_project.h"
#include "core/server/reserved_record_io.h"
#include "core/model/risk_record.h"
#include "core/server/server_call.h"
#include "core/server/server_wait_notice.h"
#include "core/server/update_lock_clean_up.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "core/model/user_rights_record.h"
#include "core/model/work_calendar.h"
#include "planstore/plan_save.h"
#include "risks/risk_log_dlg.h"
#include "risks/risk_step.h"
#include "risks/add_risk_dlg.h"
#include "risks/risks_occurred.h"
#include "risks/risks_occurred_dlg.h"
#include "risks/risk_database_editor.h"
#include "risks/update_risk_db_dlg.h"
#include "planstore/plan_loader.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/scripted_wait_notice.h"

#include "risks_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QListWidget>
#include <QTableWidget>
#include <QTextEdit>

namespace dravik {
namespace {

class RisksOnStandin : public standintest::DemoProjectTest {
protected:
    // A fatal failure here makes the test framework skip the test body, so each test can rely on
    // the two stored risks.
    void SetUp() override
    {
        riskstest::app();
        DemoProjectTest::SetUp();
        logInToDemo(Session::kAdministrator);
        // The project's calendar, as a login reads it: a plan save dates the plan by the one the server holds.
        const Session& s = session();
        ASSERT_TRUE(g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
        CRiskRecord rain;
        rain.id = 1;
        rain.name = QStringLiteral("Rain");
        rain.type = QStringLiteral("Schedule");
        rain.contingencyPlan = QStringLiteral("Cover the site");
        // Copied from rain, so both risks share type and plan and differ only in id and name.
        CRiskRecord strike = rain;
        strike.id = 2;
        strike.name = QStringLiteral("Strike");
        // The first argument is the database as the server holds it now, the second is the list
        // that replaces it.
        ASSERT_EQ(SaveRiskDatabase(GetRiskDatabase().value(), { rain, strike }), kServerOk);
    }

    testsupport::ScriptedPrompt m_prompt;
    // Declared after m_prompt so that it is destroyed first: the scope ends while the prompt it
    // refers to still exists.
    PromptScope m_promptScope{ m_prompt };
};

TEST_F(RisksOnStandin, APlanSaveAfterTheBaselineRecordsTheRisksThatOccurred)
{
    WriteBaselineFlag(true);
    PlanLoader(dravik::openProject()).load();
    ASSERT_FALSE(g_taskList.isEmpty());
    // The flag is taken from what reads back, not set to true directly, so the check below also
    // covers the write.
    openProject().setBaselineSaved(ReadBaselineFlag());
    ASSERT_TRUE(openProject().baselineSaved());

    // Picks the first task that is not a summary; -1 means none was found. With a summary in row 0
    // and a plain task in row 1, moved becomes 1.
    qsizetype moved = -1;
    for (qsizetype i = 0; i < g_taskList.count() && moved < 0; ++i)
        if (!g_taskList.at(i).m_bSummary)
            moved = i;
    ASSERT_GE(moved, 0);
    const QString movedName = g_taskList.at(moved).m_strName;
    g_taskList.edit(moved)->m_tPlannedEnd = g_taskList.at(moved).m_tPlannedEnd.addDays(2);

    QString summary;
    // This callback plays the user while planSave.run() is under way. The dialog is gone when it
    // returns, so its summary text is copied out for the checks further down.
    RiskStep step([&](const PlanSaveChanges& changes) {
        CRisksOccurredDlg dlg(changes, dravik::session());
        summary = dlg.summary()->toPlainText();
        EXPECT_EQ(dlg.riskList()->count(), 2);
        // Row 1 is Strike, stored second; Rain in row 0 stays unchecked and must come back as not
        // occurred.
        dlg.riskList()->item(1)->setCheckState(Qt::Checked);
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        return dlg.occurredRisks();
    });
    PlanSave planSave(dravik::openProject(), dravik::session());
    // The step is handed over by address, so it has to outlive run(); it is declared before
    // planSave for that.
    planSave.setRiskLogStep(&step);
    EXPECT_EQ(planSave.run(), PlanSave::Outcome::Saved) << planSave.failures().join('|').toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Task Name : ") + movedName)) << summary.toStdString();
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();

    const QList<CRiskRecord> risks = GetRiskDatabase().value();
    ASSERT_EQ(risks.size(), 2);
    EXPECT_FALSE(risks[0].occurred);
    EXPECT_TRUE(risks[1].occurred);
    EXPECT_EQ(risks[1].occurrences, 1);

    CRiskLogDlg log(dravik::session());
    EXPECT_EQ(log.total()->text(), QStringLiteral("1"));
    EXPECT_EQ(log.grid()->item(0, 2)->text(), QStringLiteral("Strike"));
    bool found = false;
    // Looks for the moved task in any row. A table cell that was never filled has a null item,
    // hence the test before text(); endsWith allows other text ahead of the name.
    for (int r = 0; r < log.grid()->rowCount(); ++r)
        found = found || (log.grid()->item(r, 2) && log.grid()->item(r, 2)->text().endsWith(movedName));
    EXPECT_TRUE(found);
}

TEST_F(RisksOnStandin, AFailedSaveOfTheRisksKeepsTheDialogOpenAndCountsOnceOnRetry)
{
    CRisksOccurredDlg dlg(PlanSaveChanges{}, dravik::session());
    dlg.riskList()->item(0)->setCheckState(Qt::Checked);
    // A copy, needed to put the right password back before the retry.
    const QString password = session().password;
    // Changed in the live session after the dialog was built, so the failure arises when OK saves,
    // not when the risks are loaded.
    session().password = QStringLiteral("not the password");
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(m_prompt.texts().first().startsWith(QStringLiteral("Could not update risk database.")));

    session().password = password;
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.occurredRisks(), QStringLiteral("Rain"));
    // One, not two: the count starts at 0, the failed save must leave nothing added behind, and
    // the retry brings it to 1.
    EXPECT_EQ(GetRiskDatabase().value().first().occurrences, 1);
}

// Update Risk Database > Add Risk with a plan holding the risk end tag: the plan would be stored cut
// and read back empty, so Add refuses it and keeps the dialog open with the text; the edited plan is
// stored and reads back as typed.
TEST_F(RisksOnStandin, AddRiskRefusesAPlanHoldingTheRiskEndTagAndKeepsWhatWasTyped)
{
    CUpdateRiskDbDlg dlg(dravik::session(), nullptr, true);
    const QString refused = QStringLiteral("Sandbags\n<ENDRISK>\nPumps");
    bool stayedOpen = false;
    QString kept;
    QStringList told;
    // Queued before the click that opens Add Risk, because that click does not return until the
    // modal dialog closes. The timer fires inside the dialog's own event loop, where the dialog is
    // the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* add = qobject_cast<CAddRiskDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(add, nullptr);
        auto* addButton = [add] {
            for (QPushButton* b : add->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Add"))
                    return b;
            // The cast gives both returns the same type, which the deduced return type of the
            // lambda requires.
            return static_cast<QPushButton*>(nullptr);
        }();
        ASSERT_NE(addButton, nullptr);
        add->nameEdit()->setText(QStringLiteral("Flood"));
        add->planEdit()->setPlainText(refused);
        addButton->click();
        // State is captured before the second attempt, which changes the text and may close the
        // dialog.
        stayedOpen = add->isVisible() && add->result() != QDialog::Accepted;
        kept = add->planEdit()->toPlainText();
        told = m_prompt.texts();
        add->planEdit()->setPlainText(QStringLiteral("Sandbags\nEnd of the risk: pumps"));
        addButton->click();
        // If the second plan is refused too, the dialog must still be closed, or its event loop
        // would never end and the test would hang.
        if (add->isVisible())
            add->reject();
    });
    dlg.findChild<QPushButton*>(QStringLiteral("1258"))->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, refused);
    EXPECT_EQ(told, QStringList{ QStringLiteral("The contingency plan cannot contain the text \"<ENDRISK>\".") });

    QPushButton* update = nullptr;
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Update"))
            update = b;
    ASSERT_NE(update, nullptr);
    update->click();
    EXPECT_EQ(m_prompt.texts().last(), RiskDatabaseEditor::kUpdated);

    const QList<CRiskRecord> risks = GetRiskDatabase().value();
    // Two risks from SetUp plus Flood, which is appended at index 2.
    ASSERT_EQ(risks.size(), 3);
    EXPECT_EQ(risks[2].name, QStringLiteral("Flood"));
    // Typed with a bare \n, the line break reads back as \r\n.
    EXPECT_EQ(risks[2].contingencyPlan, QStringLiteral("Sandbags\r\nEnd of the risk: pumps"));
}

// Two sessions open Update Risk Database on the same three risks; the second is stale when it saves.
// Remove Risk numbers the rest 1..n again, so a risk is known by what it is, not by its id.
// The user stops waiting for a stalled server while the risk database is saved: the box says so in a
// sentence of its own.
TEST_F(RisksOnStandin, ASaveOfTheRisksTheUserStoppedWaitingForSaysSo)
{
    RiskDatabaseEditor editor;
    ASSERT_TRUE(editor.load());
    CRiskRecord edited = editor.risks()[0];
    edited.contingencyPlan = QStringLiteral("Hire a coach");
    ASSERT_TRUE(editor.editRow(0, edited));
    testsupport::ScriptedWaitNotice notice;
    {
        const ServerWaitNoticeScope noticeScope(notice);
        // Paused only after the editor has loaded, so the save is the call that meets the silent
        // server.
        m_standin->pause();
        EXPECT_FALSE(editor.save());
        m_standin->resume();
    }
    // Comes after resume(), since clean-up that talks to the server cannot finish while it is
    // paused; the wait is limited to 60 seconds.
    EXPECT_TRUE(UpdateLockCleanUp::waitForAll(std::chrono::seconds(60)));
    // Compares the whole list, so a second message about the same failure would also fail the
    // test.
    EXPECT_EQ(m_prompt.texts(),
        QStringList{
            QStringLiteral("Could not update risk database.\nThe wait for the Quorvex Server was cancelled.") });
}

class RiskDatabaseOfTwoSessions : public RisksOnStandin {
protected:
    void SetUp() override
    {
        RisksOnStandin::SetUp();
        QList<CRiskRecord> three;
        for (const char* name : { "Key staff leave", "Server outage", "Flood" }) {
            CRiskRecord r;
            // Uses the size before the append, which gives ids 1, 2 and 3.
            r.id = static_cast<int>(three.size()) + 1;
            r.name = QString::fromLatin1(name);
            r.contingencyPlan = QStringLiteral("Plan for ") + r.name;
            three.append(r);
        }
        ASSERT_EQ(SaveRiskDatabase(GetRiskDatabase().value(), three), kServerOk);
        // Both editors load before either saves; from here on neither sees the other's changes
        // until its own save.
        ASSERT_TRUE(m_a.load());
        ASSERT_TRUE(m_b.load());
        // Drops whatever was prompted during set-up, so questions() counts only what the test
        // causes.
        m_prompt.clear();
    }

    // Reads from the server rather than from an editor, and renders each risk as id:name, for
    // example "1:Flood".
    static QStringList stored()
    {
        QStringList names;
        const QList<CRiskRecord> risks = GetRiskDatabase().value();
        for (const CRiskRecord& r : risks)
            names.append(QString::number(r.id) + u':' + r.name);
        return names;
    }

    // Counts only Yes/No prompts; plain messages such as the one confirming an update are left
    // out.
    qsizetype questions() const
    {
        qsizetype n = 0;
        for (const auto& m : m_prompt.messages())
            n += m.buttons == PromptButtons::YesNo ? 1 : 0;
        return n;
    }

    RiskDatabaseEditor m_a;
    RiskDatabaseEditor m_b;
};

TEST_F(RiskDatabaseOfTwoSessions, EachRemovesADifferentRiskAndBothAreGone)
{
    ASSERT_TRUE(m_a.removeRow(0)); // Key staff leave; Server outage becomes risk 1 there
    ASSERT_TRUE(m_a.save());
    ASSERT_TRUE(m_b.removeRow(1)); // Server outage, risk 2 as B read it
    ASSERT_TRUE(m_b.save());
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(m_prompt.texts().last(), RiskDatabaseEditor::kUpdated);
    // After A's save the server holds 1 Server outage and 2 Flood. Removing by B's id 2 would
    // delete Flood, so the removal has to match the risk itself.
    EXPECT_EQ(stored().join(u'|').toStdString(), "1:Flood");
    EXPECT_EQ(m_b.risks().size(), 1); // the window shows what the server holds
}

TEST_F(RiskDatabaseOfTwoSessions, ARiskRenamedHereThatWasRemovedThereIsAskedAndNoOtherRiskIsTouched)
{
    ASSERT_TRUE(m_a.removeRow(1)); // Server outage; Flood becomes risk 2 there
    ASSERT_TRUE(m_a.save());
    // B still knows Server outage as risk 2, but after A's save that id belongs to Flood, which
    // the rename must not overwrite.
    CRiskRecord renamed = m_b.risks()[1];
    renamed.name = QStringLiteral("Network outage");
    ASSERT_TRUE(m_b.editRow(1, renamed));
    // Queued ahead of the save, because the question is asked while save() runs.
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(m_b.save());
    ASSERT_EQ(questions(), 1);
    QString question;
    for (const auto& m : m_prompt.messages())
        if (m.buttons == PromptButtons::YesNo)
            question = m.text;
    EXPECT_TRUE(question.contains(QStringLiteral("Yours: Network outage"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Theirs: (removed)"))) << question.toStdString();
    // Yes keeps B's version: the removed risk returns under its new name at the end, numbered 3.
    EXPECT_EQ(stored().join(u'|').toStdString(), "1:Key staff leave|2:Flood|3:Network outage");
}

TEST_F(RiskDatabaseOfTwoSessions, TwoRisksOfOneIdOnTheServerKeepTheWindowsEdit)
{
    // An older server's text: two risks numbered 3.
    CRiskRecord rain;
    rain.id = 3;
    rain.name = QStringLiteral("Rain");
    CRiskRecord strike = rain;
    strike.name = QStringLiteral("Strike");
    // Writes the formatted text straight to the record, so both risks reach the server with id 3.
    ASSERT_EQ(ReservedRecordIo::write(kRiskRecord, formatRiskDatabase({ rain, strike }), QStringLiteral(" "),
                  QStringLiteral(" "), ReservedRecordIo::kRep),
        kServerOk);
    // A new editor, because m_a and m_b were loaded from the earlier three risks.
    RiskDatabaseEditor editor;
    ASSERT_TRUE(editor.load());
    ASSERT_EQ(editor.risks().size(), 2);
    // The row is found by name, so the test does not depend on the order in which equal ids load.
    const int row = editor.risks()[0].name == QStringLiteral("Strike") ? 0 : 1;
    CRiskRecord edited = editor.risks()[row];
    edited.contingencyPlan = QStringLiteral("Hire a coach");
    ASSERT_TRUE(editor.editRow(row, edited));
    ASSERT_TRUE(editor.save());

    const QList<CRiskRecord> risks = GetRiskDatabase().value();
    ASSERT_EQ(risks.size(), 2);
    EXPECT_EQ(risks[0].id, 1);
    EXPECT_EQ(risks[1].id, 2);
    // Only Strike carries the new plan; Rain never had one, so an edit matched by id alone would
    // show up here.
    for (const CRiskRecord& r : risks)
        EXPECT_EQ(r.contingencyPlan, r.name == QStringLiteral("Strike") ? QStringLiteral("Hire a coach") : QString());
}

TEST_F(RiskDatabaseOfTwoSessions, OccurrencesMarkedInTwoSessionsAreBothCounted)
{
    RisksOccurred first;
    RisksOccurred second;
    ASSERT_TRUE(first.load());
    ASSERT_TRUE(second.load());
    ASSERT_TRUE(first.addPlanNote(1, QStringLiteral("Call the provider"), QDate(2027, 3, 1)));
    ASSERT_TRUE(second.addPlanNote(1, QStringLiteral("Use the spare server"), QDate(2027, 3, 2)));
    // The 1 is a row, not an id: it marks risks[1], Server outage, whose id is 2.
    ASSERT_TRUE(first.finish({ 1 }));
    ASSERT_TRUE(second.finish({ 1 }));
    EXPECT_EQ(questions(), 0);

    const QList<CRiskRecord> risks = GetRiskDatabase().value();
    ASSERT_EQ(risks.size(), 3);
    EXPECT_TRUE(risks[1].occurred);
    // Both sessions loaded a count of 0, so storing each one's own total would leave 1. Two shows
    // that the second save adds to what the first stored, and the plan notes are joined in the
    // same way.
    EXPECT_EQ(risks[1].occurrences, 2);
    EXPECT_TRUE(risks[1].contingencyPlan.contains(QStringLiteral("Call the provider")));
    EXPECT_TRUE(risks[1].contingencyPlan.contains(QStringLiteral("Use the spare server")));
    EXPECT_EQ(risks[0].occurrences, 0);
}

} // namespace
} // namespace dravik
