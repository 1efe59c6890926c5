// The project information and phases dialogs with a scripted user, over the in-memory module
// class that keeps the reserved records.
#include "core/model/open_project.h"
#include "core/text/phase_text.h"
#include "core/model/project_info_record.h"
#include "core/files/save_file_name.h"
#include "core/session.h"
#include "projectinfo/add_phase_dlg.h"
#include "projectinfo/doc_properties_dlg.h"
#include "projectinfo/phases_dlg.h"
#include "projectinfo/phases_page.h"
#include "projectinfo/project_info_dlg.h"
#include "shell/save_file_dialog.h"
#include "tests/core/server/texts_fake_ombrix.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "widgets/rtf_edit_ctrl.h"

#include "projectinfo_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using testsupport::ScriptedPrompt;

// Runs the dialogs' own handlers without a person at the screen. Questions go to a scripted
// prompt, nested dialogs and file choosers are replaced by functions a test sets, and the records
// live in an in-memory state that the tests fill before load() and inspect after a save. A typical
// test stores records, creates and loads a dialog, queues the answers, calls a handler and then
// checks the book, the grid, the prompts and the writes. Answers have to be queued before the
// handler runs, since it asks during the call.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt widgets can't be created before the application object exists, so this comes ahead of
        // any dialog.
        projectinfotest::app();
        session().serverHost = QStringLiteral("127.0.0.1");
        session().serverPort = 6900;
        session().project = QStringLiteral("Bridge");
        session().userId = QStringLiteral("ann");
        session().password = QStringLiteral("pw");
        // A project manager may edit everything here; the test on rights sets other roles for
        // itself.
        session().userRole = Session::kProjectManager;
    }
    void storePhases(const QList<PhaseRecord>& phases, const std::string& notes = "")
    {
        // Record 100006 holds the phases as formatted text in its first string and the notes in
        // its second.
        m_state.records[100006] = { formatPhaseDatabase(phases).toStdString(), notes, "" };
    }
    // A phase dialog answered by typing a name (and documents) and pressing "set".
    static CPhasesDlg::RunPhaseDialog typing(const QString& name, QStringList documents = {})
    {
        // The name and documents are captured by value because this function runs later, inside
        // onAddPhase() or the like, when the arguments of typing() are gone.
        return [name, documents](CAddPhaseDlg& dlg) {
            for (const QString& doc : documents) {
                dlg.setRunDocDialog([doc](CDocPropertiesDlg& d) {
                    d.setFields(doc, QStringLiteral("Peer review"));
                    d.OnOK();
                    return d.result() == QDialog::Accepted;
                });
                dlg.onAddDocument();
            }
            dlg.nameBox()->setText(name);
            dlg.onSet();
            // If onSet() refuses the name, the dialog isn't accepted and this gives false, which
            // tells the phases dialog to add nothing.
            return dlg.result() == QDialog::Accepted;
        };
    }

    texts_fake::State m_state;
    // The registration refers to the state, so the state is declared first and is destroyed after
    // it. The prompt and its scope follow the same order.
    texts_fake::Registration m_registration{ m_state };
    ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(Dialogs, AddedPhaseFollowsTheLastNumber)
{
    // The gap at 3 and 4 matters: the new phase gets 5 + 1 = 6 although it is only the fourth.
    storePhases({ { 1, "Design", "", {} }, { 2, "Build", "", {} }, { 5, "Test", "", {} } });
    CPhasesDlg dlg(dravik::openProject(), dravik::session());
    dlg.load();
    dlg.setRunPhaseDialog(typing(QStringLiteral("Release")));
    dlg.onAddPhase();
    ASSERT_EQ(dlg.book().phases().size(), 4);
    EXPECT_EQ(dlg.book().phases().last().serialNo, 6);
    EXPECT_EQ(dlg.grid()->item(3, 0)->text(), QStringLiteral("6"));
    EXPECT_EQ(dlg.grid()->rowCount(), 5); // always one empty row at the end
}

// Delete asks first, with No as the answer Enter gives: No keeps the phase, Yes removes it.
TEST_F(Dialogs, DeletingAPhaseAsksWithNoAsTheDefault)
{
    storePhases({ { 1, "Design", "", {} }, { 2, "Build", "", {} } });
    CPhasesDlg dlg(dravik::openProject(), dravik::session());
    dlg.load();
    // Both answers are tried on the same dialog, so the order counts: No leaves two phases, and
    // Yes then takes Build away and leaves one.
    for (const auto& [answer, left] : { std::pair{ PromptAnswer::No, 2 }, std::pair{ PromptAnswer::Yes, 1 } }) {
        m_prompt.clear();
        m_prompt.answer(answer);
        // The row is chosen again on each pass, so that the click doesn't depend on what the
        // previous pass left selected.
        dlg.grid()->setCurrentCell(1, 0);
        // Buttons are looked up by object name, and this one is named by its number.
        dlg.findChild<QPushButton*>(QStringLiteral("11"))->click(); // Delete
        ASSERT_EQ(m_prompt.messages().size(), 1u);
        EXPECT_EQ(m_prompt.messages()[0].text, CPhasesDlg::kDeleteQuestion.arg(QStringLiteral("Build")));
        EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, PromptAnswer::No);
        EXPECT_EQ(dlg.book().phases().size(), left);
    }
}

// Add Phase checks a new name against the serial numbers, not the names: a name that reads as an
// existing number is refused, a second phase of the same name is accepted.
TEST_F(Dialogs, ANameLikeASerialNumberIsRefusedAndANameTwiceAccepted)
{
    storePhases({ { 1, "Design", "", {} }, { 2, "Build", "", {} } });
    CPhasesDlg dlg(dravik::openProject(), dravik::session());
    dlg.load();
    // The leading space is trimmed, which makes the name equal to the number of Design.
    dlg.setRunPhaseDialog(typing(QStringLiteral(" 1")));
    dlg.onAddPhase();
    EXPECT_EQ(m_prompt.texts(), QStringList{ PhaseEdit::kNameTaken });
    EXPECT_EQ(dlg.book().phases().size(), 2);
    m_prompt.clear();
    dlg.setRunPhaseDialog(typing(QStringLiteral("design")));
    dlg.onAddPhase();
    // "design" differs from the stored "Design" only in case, and still no message appears.
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();
    ASSERT_EQ(dlg.book().phases().size(), 3);
    EXPECT_EQ(dlg.book().phases().last().name, QStringLiteral("design"));
    EXPECT_EQ(dlg.book().phases().last().serialNo, 3);
}

TEST_F(Dialogs, APhaseWithThreeDocumentsShowsItsNumberOnce)
{
    CPhasesDlg dlg(dravik::openProject(), dravik::session());
    dlg.load();
    // Nothing was stored, so the grid has only its empty last row.
    EXPECT_EQ(dlg.grid()->rowCount(), 1);
    dlg.setRunPhaseDialog(typing(QStringLiteral("Design"), { "Spec", "Plan", "Review" }));
    dlg.onAddPhase();
    // Three document rows plus the empty row make 4.
    ASSERT_EQ(dlg.grid()->rowCount(), 4);
    // Columns 0 and 1 belong to the phase and are merged over its three rows; column 3 holds the
    // document name and keeps one cell for each row.
    EXPECT_EQ(dlg.grid()->rowSpan(0, 0), 3);
    EXPECT_EQ(dlg.grid()->rowSpan(0, 1), 3);
    EXPECT_EQ(dlg.grid()->rowSpan(0, 3), 1);
    EXPECT_EQ(dlg.grid()->item(2, 3)->text(), QStringLiteral("Review"));
}

TEST_F(Dialogs, CancelInModifyModeKeepsThePhaseDocumentsToo)
{
    const PhaseRecord design{ 1, "Design", "ann", { { "Spec", "Peer", "" } } };
    storePhases({ design });
    CPhasesDlg dlg(dravik::openProject(), dravik::session());
    dlg.load();
    dlg.grid()->setCurrentCell(0, 0);
    // This answers the question onDeleteDocument() asks further down. Without it the deletion
    // would have no scripted Yes.
    m_prompt.answer(PromptAnswer::Yes);
    dlg.setRunPhaseDialog([](CAddPhaseDlg& phase) {
        phase.setRunDocDialog([](CDocPropertiesDlg& d) {
            d.setFields(QStringLiteral("Extra"), QString());
            d.OnOK();
            return true;
        });
        phase.onAddDocument();
        phase.documentGrid()->setCurrentCell(0, 0);
        phase.onDeleteDocument();
        // One document stored, one added and one deleted leaves 1, so the copy really has changed
        // before it is dropped.
        EXPECT_EQ(phase.edit().phase().documents.size(), 1);
        phase.reviewersBox()->setPlainText(QStringLiteral("nobody"));
        phase.reject();
        // False reports the cancelled dialog to its caller, which must then leave the book
        // untouched.
        return false;
    });
    dlg.onModifyPhase();
    // Whole records are compared, so a change to the reviewers or documents that leaked out of the
    // copy would show here.
    EXPECT_EQ(dlg.book().phases(), QList<PhaseRecord>{ design });
    EXPECT_FALSE(dlg.hasUnsavedChanges());
}

TEST_F(Dialogs, ModifyAndDeleteActOnTheChosenDocument)
{
    // The two names differ only in case, so a lookup by name could hit row 0 when row 1 is meant.
    PhaseEdit edit(PhaseRecord{ 1, "Design", "", { { "Spec", "Peer", "" }, { "SPEC", "Walk", "" } } }, {});
    CAddPhaseDlg dlg(false, edit);
    dlg.documentGrid()->setCurrentCell(1, 0);
    QString shown;
    // Capturing by reference works because the function runs inside onModifyDocument(), while the
    // variable is still alive.
    dlg.setRunDocDialog([&shown](CDocPropertiesDlg& d) {
        shown = d.name();
        d.setFields(QStringLiteral("Plan"), QStringLiteral("Review meeting"));
        d.OnOK();
        return true;
    });
    dlg.onModifyDocument();
    EXPECT_EQ(shown, QStringLiteral("SPEC"));
    EXPECT_EQ(dlg.edit().phase().documents[0].name, QStringLiteral("Spec"));
    EXPECT_EQ(dlg.edit().phase().documents[1].name, QStringLiteral("Plan"));

    m_prompt.answer(PromptAnswer::Yes);
    // The row is selected again, as the change before it may have refilled the grid.
    dlg.documentGrid()->setCurrentCell(1, 0);
    dlg.findChild<QPushButton*>(QStringLiteral("11"))->click(); // Delete
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    // Row 1 gets the wording for a later document; row 0 has a wording of its own.
    EXPECT_EQ(m_prompt.messages()[0].text, PhaseEdit::kDeleteLaterQuestion);
    EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, PromptAnswer::No);
    ASSERT_EQ(dlg.edit().phase().documents.size(), 1);
    EXPECT_EQ(dlg.edit().phase().documents[0].name, QStringLiteral("Spec"));
}

TEST_F(Dialogs, ClosingWithChangesAsksToSave)
{
    const struct {
        PromptAnswer answer;
        bool closed;
        bool saved;
    } cases[] = { { PromptAnswer::Cancel, false, false }, { PromptAnswer::No, true, false },
        { PromptAnswer::Yes, true, true } };
    for (const auto& c : cases) {
        // The state and the prompt outlive each pass, so both are emptied or the counts would add
        // up over the cases.
        m_state.writes.clear();
        m_prompt.clear();
        CPhasesDlg dlg(dravik::openProject(), dravik::session());
        dlg.load();
        dlg.setRunPhaseDialog(typing(QStringLiteral("Design")));
        dlg.onAddPhase();
        // The dialog has to be visible first, otherwise the later check on isVisible() could not
        // tell closed from open.
        dlg.show();
        m_prompt.answer(c.answer);
        dlg.reject();
        // Only the first message is looked at, because saving after Yes can add a message of its
        // own.
        ASSERT_FALSE(m_prompt.messages().empty());
        EXPECT_EQ(m_prompt.messages()[0].text, CPhasesDlg::kSaveChangesQuestion);
        EXPECT_EQ(m_prompt.messages()[0].buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(dlg.isVisible(), !c.closed);
        EXPECT_EQ(m_state.writes.size(), c.saved ? 1u : 0u);
    }
    // Nothing changed: nothing asked.
    m_prompt.clear();
    CPhasesDlg quiet(dravik::openProject(), dravik::session());
    quiet.load();
    // A dialog that was only loaded counts as unchanged and closes without a prompt.
    quiet.reject();
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(Dialogs, SaveStoresPhasesAndNotesOrSaysItCouldNot)
{
    CPhasesDlg dlg(dravik::openProject(), dravik::session());
    dlg.load();
    dlg.setRunPhaseDialog(typing(QStringLiteral("Design"), { "Spec" }));
    dlg.onAddPhase();
    // textCursor() returns a copy, but text inserted through it goes into the document itself and
    // counts as a change.
    dlg.notes()->textCursor().insertText(QStringLiteral("remember"));
    EXPECT_TRUE(dlg.onSave());
    EXPECT_EQ(m_prompt.texts(), QStringList{ CPhasesDlg::kSaved });
    ASSERT_EQ(m_state.writes.size(), 1u);
    EXPECT_EQ(m_state.writes[0].reportNo, 100006);
    // The phases are compared with the same formatter load data is made with, while the notes are
    // stored with markup around them and are only searched for the typed word.
    EXPECT_EQ(QString::fromStdString(m_state.writes[0].rep), formatPhaseDatabase(dlg.book().phases()));
    EXPECT_TRUE(QString::fromStdString(m_state.writes[0].res).contains(QStringLiteral("remember")));
    EXPECT_FALSE(dlg.hasUnsavedChanges());

    // From here the in-memory module reports a failure for writes.
    m_state.writeResult = -3;
    m_prompt.clear();
    dlg.notes()->textCursor().insertText(QStringLiteral("more"));
    EXPECT_FALSE(dlg.onSave());
    EXPECT_EQ(m_prompt.texts(), QStringList{ CPhasesDlg::kNotSaved });
    // A failed save must leave the changes marked as unsaved, or closing the dialog would drop
    // them without asking.
    EXPECT_TRUE(dlg.hasUnsavedChanges());
}

TEST_F(Dialogs, SaveAsWritesTheReportAndOffersToOpenIt)
{
    testsupport::TempDir dir;
    storePhases({ { 1, "R&D <core>", "ann", {} } });
    CPhasesDlg dlg(dravik::openProject(), dravik::session());
    dlg.load();
    QString proposed;
    // The path is chosen without an extension, so the dialog has to add it before it writes the
    // file and names it in the question.
    const QString chosen = QString::fromStdString(dir.file("report").string());
    dlg.setAskSavePath([&](const QString& p) {
        proposed = p;
        return chosen;
    });
    // The one question expected is whether to open the finished report, and No keeps the test from
    // starting a viewer.
    m_prompt.answer(PromptAnswer::No);
    dlg.OnSaveAs();
    EXPECT_EQ(proposed, QStringLiteral("Bridge-phases.htm"));
    EXPECT_EQ(m_prompt.texts(), QStringList{ PhasesPage::kSavedQuestion.arg(chosen + ".htm") });
    QFile file(chosen + ".htm");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The phase name shows that values are still escaped once the page is in the file.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("R&amp;D &lt;core&gt;&nbsp;")));
}

TEST_F(Dialogs, SaveAsAsksAboutThePageItWillWrite)
{
    testsupport::TempDir dir;
    storePhases({ { 1, "Design", "ann", {} } });
    CPhasesDlg dlg(dravik::openProject(), dravik::session());
    dlg.load();
    const QString typed = QString::fromStdString(dir.file("report").string());
    {
        // The inner block closes the file, so its content is on disk before the dialog looks for
        // it.
        QFile old(typed + ".htm");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    int asked = 0;
    // The first call gives the typed path and the second an empty one, which stands for
    // cancelling. The chooser is shared by the program, so the previous one is kept and put back
    // after use.
    const SaveFileDialog::Chooser previous = SaveFileDialog::setChooser(
        [&](QWidget*, const QString&, const QString&, const QString&) { return ++asked == 1 ? typed : QString(); });
    m_prompt.answer(PromptAnswer::No);
    dlg.OnSaveAs();
    SaveFileDialog::setChooser(previous);
    // The question names the path with its extension. Asking about the bare "report" would miss
    // the file that is about to be replaced.
    EXPECT_EQ(m_prompt.texts(), QStringList{ SaveFileName::kReplaceQuestion.arg(typed + ".htm") });
    // Answering No returns to the chooser instead of ending the command, hence two calls.
    EXPECT_EQ(asked, 2);
    QFile file(typed + ".htm");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

TEST_F(Dialogs, ProjectInformationIsEditableOnlyByThoseWhoMay)
{
    const struct {
        int role;
        bool leadersMayModify;
        // The first right decides for project leaders alone: they go from editable to read-only
        // without it, while the manager needs no right and the administrator and role 3 gain
        // nothing from it.
        bool editable;
    } cases[] = { { Session::kProjectManager, false, true }, { Session::kProjectLeader, true, true },
        { Session::kProjectLeader, false, false }, { Session::kAdministrator, true, false }, { 3, true, false } };
    for (const auto& c : cases) {
        session().userRole = c.role;
        UserRights rights{};
        rights[0] = c.leadersMayModify;
        // Role and rights are set before the dialog is created and loaded, so the dialog meets
        // them already in place.
        openProject().setUserRights(rights);
        CProjectInfoDlg dlg(dravik::openProject(), dravik::session());
        ASSERT_TRUE(dlg.load());
        EXPECT_EQ(dlg.saveButton()->isEnabled(), c.editable) << c.role;
        EXPECT_EQ(dlg.editor()->isReadOnly(), !c.editable) << c.role;
        // Saving a copy to a file stays possible for a reader who may not edit.
        EXPECT_TRUE(dlg.saveAsFileButton()->isEnabled());
    }
}

TEST_F(Dialogs, ProjectInformationSavesOrSaysWhyNot)
{
    // A record of empty strings is a valid one: it loads and gives an empty editor.
    m_state.records[100004] = { "", "", "" };
    CProjectInfoDlg dlg(dravik::openProject(), dravik::session());
    ASSERT_TRUE(dlg.load());
    EXPECT_TRUE(dlg.editor()->toPlainText().isEmpty());
    dlg.editor()->setPlainText(QStringLiteral("Scope"));
    m_state.writeResult = -3;
    dlg.onSaveInformation();
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts()[0].startsWith(CProjectInfoDlg::kCouldNotSet));
    m_state.writeResult = ombrix::kServerOk;
    // The same dialog saves again without retyping, so the failed attempt must have kept the text.
    dlg.onSaveInformation();
    EXPECT_EQ(m_prompt.texts().last(), CProjectInfoDlg::kSaved);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(QString::fromStdString(m_state.writes.back().res).contains(QStringLiteral("Scope")));
}

TEST_F(Dialogs, ProjectInformationThatCantBeReadIsNotShown)
{
    // Reads fail from here, and load() has to report that by its result as well as by a message.
    m_state.readResult = -3;
    CProjectInfoDlg dlg(dravik::openProject(), dravik::session());
    EXPECT_FALSE(dlg.load());
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts()[0].startsWith(CProjectInfoDlg::kCouldNotGet));
}

TEST_F(Dialogs, SaveAsFileWritesTheRtfItself)
{
    testsupport::TempDir dir;
    CProjectInfoDlg dlg(dravik::openProject(), dravik::session());
    ASSERT_TRUE(dlg.load());
    // The accented letter makes the comparison cover a character outside ASCII.
    dlg.editor()->setPlainText(QStringLiteral("Caf\u00e9"));
    const QString path = QString::fromStdString(dir.file("copy.txt").string());
    dlg.setAskFilePath([&](const QString& proposed) {
        EXPECT_EQ(proposed, QStringLiteral("Bridge.doc"));
        return path;
    });
    dlg.onSaveAsFile();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The .txt name changes nothing: the file gets the editor's RTF byte for byte.
    EXPECT_EQ(file.readAll(), dlg.editor()->GetRTF().toLatin1());

    // A write that fails part-way (here the file size limit, as on a full disk) keeps the old copy.
    m_prompt.clear();
    const QByteArray old = QByteArray("old copy");
    {
        QFile oldCopy(path);
        ASSERT_TRUE(oldCopy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        oldCopy.write(old);
    }
    {
        // Four bytes are fewer than any RTF text needs, so the write starts and then fails. The
        // limit ends with this block, and the 8 bytes of the old copy were written before it.
        const testsupport::FileSizeLimit limit(4);
        ASSERT_TRUE(limit.set());
        dlg.onSaveAsFile();
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old bytes survive only if the new text doesn't go straight into the existing file.
    EXPECT_EQ(kept.readAll(), old);
    ASSERT_EQ(m_prompt.texts().size(), 1);
    // The second line of the message is the system's own error text.
    EXPECT_EQ(m_prompt.texts()[0], CProjectInfoDlg::kCouldNotWriteFile + QStringLiteral("\nFile too large"));

    m_prompt.clear();
    // The folder doesn't exist, so this time the file can't even be created.
    dlg.setAskFilePath([&](const QString&) { return QString::fromStdString(dir.file("no/such/dir/x.doc").string()); });
    dlg.onSaveAsFile();
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts()[0].startsWith(CProjectInfoDlg::kCouldNotWriteFile + QStringLiteral("\nNo such file")))
        << "the reason is told: " << m_prompt.texts()[0].toStdString();
}

} // namespace
} // namespace dravik
