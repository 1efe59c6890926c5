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

namespace dravik {
namespace {

using richtext::RichDocument;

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
        bar.editor()->selectAll();
        bar.toggleStyle(RichTextFormatBar::kBold);
        bar.applyColor(QColor(255, 0, 0));
        bar.applyAlignment(Qt::AlignHCenter);
    }
    static void expectBoldRedCentred(const CRtfEditCtrl& editor, const QString& text)
    {
        const RichDocument doc = richtext::fromTextDocument(*editor.document());
        ASSERT_EQ(doc.paragraphs.size(), 1);
        EXPECT_EQ(doc.paragraphs[0].alignment, richtext::RichAlignment::Center);
        ASSERT_EQ(doc.paragraphs[0].runs.size(), 1);
        EXPECT_EQ(doc.paragraphs[0].runs[0].text, text);
        EXPECT_EQ(doc.paragraphs[0].runs[0].format.effects, richtext::kBold);
        EXPECT_EQ(doc.paragraphs[0].runs[0].format.color, (richtext::RichColor{ 255, 0, 0 }));
    }

    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
};

TEST_F(ProjectInfoOnStandin, AManagersFormattedInformationComesBack)
{
    {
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
    EXPECT_EQ(again.book().phases().last().name, QStringLiteral("Handover"));
    expectBoldRedCentred(*again.notes(), QStringLiteral("Keep the client informed"));
}

TEST_F(ProjectInfoOnStandin, AdministratorsAndLeadersWithoutTheRightOnlyRead)
{
    for (int role : { Session::kAdministrator, Session::kProjectLeader }) {
        logInToDemo(role);
        openProject().setUserRights(UserRights{});
        CProjectInfoDlg dlg(dravik::openProject(), dravik::session());
        ASSERT_TRUE(dlg.load());
        EXPECT_FALSE(dlg.saveButton()->isEnabled()) << role;
        EXPECT_TRUE(dlg.editor()->isReadOnly()) << role;
    }
}

} // namespace
} // namespace dravik
