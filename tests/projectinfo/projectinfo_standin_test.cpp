// The project information and phases dialogs against the stand-in's demo project, through the
// registered module: what a manager formats and stores comes back when the dialogs open again.
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "projectinfo/add_phase_dlg.h"
#include "projectinfo/phases_dlg.h"
#include "projectinfo/project_info_dlg.h"
#include "richtext/text_document_bridge.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "widgets/rich_text_format_bar.h"
#include "widgets/rtf_edit_ctrl.h"

#include "projectinfo_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>

#include <memory>

namespace dravik {
namespace {

using richtext::RichDocument;

// Takes the two dialogs through full round trips: one dialog edits and saves, and another, created
// afterwards, loads what was stored. The base fixture provides the demo project, and each test
// starts logged in as a project manager. Formatting is applied through the format bar and read
// back as a RichDocument, so the checks look at meaning and not at markup. The derived fixture
// further down keeps two dialogs open on one record to test how a late save is merged.
class ProjectInfoOnStandin : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        projectinfotest::app();
        DemoProjectTest::SetUp();
        logInToDemo(Session::kProjectManager);
    }
    // Types a text into the box and makes it bold, red and centred.
    static void format(RichTextFormatBar& bar, const QString& text)
    {
        bar.editor()->setPlainText(text);
        // The style, colour and alignment calls work on the selection, and setPlainText() leaves
        // none, so the text is selected after it is set.
        bar.editor()->selectAll();
        bar.toggleStyle(RichTextFormatBar::kBold);
        bar.applyColor(QColor(255, 0, 0));
        bar.applyAlignment(Qt::AlignHCenter);
    }
    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    static void expectBoldRedCentred(const CRtfEditCtrl& editor, const QString& text)
    {
        const RichDocument doc = richtext::fromTextDocument(*editor.document());
        ASSERT_EQ(doc.paragraphs.size(), 1);
        EXPECT_EQ(doc.paragraphs[0].alignment, richtext::RichAlignment::Center);
        // A single run shows that the format covers the text from end to end, with no part left
        // plain.
        ASSERT_EQ(doc.paragraphs[0].runs.size(), 1);
        EXPECT_EQ(doc.paragraphs[0].runs[0].text, text);
        // Equality, not a bit test: bold has to be the only effect.
        EXPECT_EQ(doc.paragraphs[0].runs[0].format.effects, richtext::kBold);
        EXPECT_EQ(doc.paragraphs[0].runs[0].format.color, (richtext::RichColor{ 255, 0, 0 }));
    }

    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
};

TEST_F(ProjectInfoOnStandin, AManagersFormattedInformationComesBack)
{
    {
        // The inner block destroys this dialog before the next one is created, so the text checked
        // below can only come from the stored record.
        CProjectInfoDlg dlg(dravik::openProject(), dravik::session());
        ASSERT_TRUE(dlg.load()) << m_prompt.texts().join('|').toStdString();
        ASSERT_TRUE(dlg.saveButton()->isEnabled());
        format(*dlg.formatBar(), QStringLiteral("Bridge over the river"));
        dlg.onSaveInformation();
        EXPECT_EQ(m_prompt.texts(), QStringList{ CProjectInfoDlg::kSaved });
    }
    CProjectInfoDlg again(dravik::openProject(), dravik::session());
    ASSERT_TRUE(again.load());
    expectBoldRedCentred(*again.editor(), QStringLiteral("Bridge over the river"));
}

TEST_F(ProjectInfoOnStandin, AManagersPhasesAndNotesComeBack)
{
    {
        CPhasesDlg dlg(dravik::openProject(), dravik::session());
        dlg.load();
        // The demo project may bring phases of its own, so the test counts from what it finds.
        const int before = dlg.book().phases().size();
        dlg.setRunPhaseDialog([](CAddPhaseDlg& phase) {
            phase.nameBox()->setText(QStringLiteral("Handover"));
            phase.onSet();
            return phase.result() == QDialog::Accepted;
        });
        dlg.onAddPhase();
        ASSERT_EQ(dlg.book().phases().size(), before + 1);
        format(*dlg.formatBar(), QStringLiteral("Keep the client informed"));
        EXPECT_TRUE(dlg.onSave()) << m_prompt.texts().join('|').toStdString();
    }
    CPhasesDlg again(dravik::openProject(), dravik::session());
    again.load();
    // A new phase is appended, so after reloading it is expected at the end of the list.
    EXPECT_EQ(again.book().phases().last().name, QStringLiteral("Handover"));
    expectBoldRedCentred(*again.notes(), QStringLiteral("Keep the client informed"));
}

TEST_F(ProjectInfoOnStandin, AdministratorsAndLeadersWithoutTheRightOnlyRead)
{
    for (int role : { Session::kAdministrator, Session::kProjectLeader }) {
        logInToDemo(role);
        // A value-initialised UserRights grants nothing, which takes the right to modify away from
        // the project leader. It is set after the login and before the dialog is created.
        openProject().setUserRights(UserRights{});
        CProjectInfoDlg dlg(dravik::openProject(), dravik::session());
        ASSERT_TRUE(dlg.load());
        EXPECT_FALSE(dlg.saveButton()->isEnabled()) << role;
        EXPECT_TRUE(dlg.editor()->isReadOnly()) << role;
    }
}

// Two managers open the phases on the same record; the second is stale when it saves. What both added
// is kept without a question, and a question shows the notes as text, never as their markup.
class PhasesOfTwoSessions : public ProjectInfoOnStandin {
protected:
    void SetUp() override
    {
        ProjectInfoOnStandin::SetUp();
        // A first save gives the notes a known starting text, which both dialogs then load as
        // their common base.
        CPhasesDlg seed(dravik::openProject(), dravik::session());
        ASSERT_TRUE(seed.load());
        seed.notes()->setPlainText(QStringLiteral("Kick-off on Monday"));
        ASSERT_TRUE(seed.onSave());
        m_dialogs[0] = std::make_unique<CPhasesDlg>(dravik::openProject(), dravik::session());
        m_dialogs[1] = std::make_unique<CPhasesDlg>(dravik::openProject(), dravik::session());
        // Both are loaded before either saves. If second() were loaded later it would already see
        // the changes of first(), and nothing would have to be merged.
        ASSERT_TRUE(first().load());
        ASSERT_TRUE(second().load());
        // Saving the seed leaves a message behind, which would otherwise turn up in the tests' own
        // prompts.
        m_prompt.clear();
    }

    static void addPhase(CPhasesDlg& dlg, const QString& name)
    {
        // The name is captured by value, as the dialog keeps this function after addPhase() has
        // returned.
        dlg.setRunPhaseDialog([name](CAddPhaseDlg& phase) {
            phase.nameBox()->setText(name);
            phase.onSet();
            return phase.result() == QDialog::Accepted;
        });
        dlg.onAddPhase();
    }

    // Types a new paragraph at the end of the notes, as a user does.
    static void appendLine(CPhasesDlg& dlg, const QString& line)
    {
        // A separate cursor adds to the document and leaves the existing paragraphs as they are,
        // unlike setPlainText(), which replaces everything.
        QTextCursor cursor(dlg.notes()->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(line);
    }

    // Counts only the prompts with Yes and No buttons, so plain notices such as the one after a
    // save are left out.
    qsizetype questions() const
    {
        qsizetype n = 0;
        for (const auto& m : m_prompt.messages())
            n += m.buttons == PromptButtons::YesNo ? 1 : 0;
        return n;
    }

    CPhasesDlg& first() { return *m_dialogs[0]; }
    CPhasesDlg& second() { return *m_dialogs[1]; }
    std::unique_ptr<CPhasesDlg> m_dialogs[2];
};

TEST_F(PhasesOfTwoSessions, PhasesAndNotesAddedOnBothSidesAreAllKept)
{
    const qsizetype before = first().book().phases().size();
    addPhase(first(), QStringLiteral("Testing"));
    appendLine(first(), QStringLiteral("A: the rig is booked"));
    ASSERT_TRUE(first().onSave());
    // second() still has the old list, so it gives this phase the same number that first() gave to
    // Testing.
    addPhase(second(), QStringLiteral("Deployment"));
    appendLine(second(), QStringLiteral("B: the client signs on Friday"));
    ASSERT_TRUE(second().onSave());
    EXPECT_EQ(questions(), 0) << m_prompt.texts().join('|').toStdString();

    CPhasesDlg again(dravik::openProject(), dravik::session());
    ASSERT_TRUE(again.load());
    const QList<PhaseRecord>& phases = again.book().phases();
    ASSERT_EQ(phases.size(), before + 2);
    EXPECT_EQ(phases[before].name, QStringLiteral("Testing"));
    EXPECT_EQ(phases[before + 1].name, QStringLiteral("Deployment"));
    // The merge has to renumber the later phase. If the highest number was 4, both dialogs hand
    // out 5; Testing keeps 5 and Deployment is stored as 6.
    EXPECT_EQ(phases[before + 1].serialNo, phases[before].serialNo + 1);
    // The line stored first comes first, then the line of the later save, both after the common
    // opening.
    EXPECT_EQ(again.notes()->toPlainText(),
        QStringLiteral("Kick-off on Monday\nA: the rig is booked\nB: the client signs on Friday"));
}

TEST_F(PhasesOfTwoSessions, NotesRewrittenHereAreAskedAboutInWords)
{
    appendLine(first(), QStringLiteral("A: the rig is booked"));
    ASSERT_TRUE(first().onSave());
    // This replaces the paragraph both sides started from, while first() added a line after it, so
    // the two versions can't simply be joined.
    second().notes()->setPlainText(QStringLiteral("Kick-off moved to Tuesday"));
    m_prompt.answer(PromptAnswer::No);
    // Answering No is not a failure: the save still succeeds, with the notes already stored.
    ASSERT_TRUE(second().onSave());
    ASSERT_EQ(questions(), 1);
    // The question is picked out by its buttons, since other messages may stand before or after
    // it.
    QString question;
    for (const auto& m : m_prompt.messages())
        if (m.buttons == PromptButtons::YesNo)
            question = m.text;
    EXPECT_TRUE(question.contains(QStringLiteral("Yours: Kick-off moved to Tuesday"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("A: the rig is booked"))) << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("\\rtf"))) << question.toStdString();
    // After No the editor shows the stored notes, so the rewritten text is gone from the dialog
    // too.
    EXPECT_EQ(second().notes()->toPlainText(), QStringLiteral("Kick-off on Monday\nA: the rig is booked"));
}

} // namespace
} // namespace dravik
