// The Project Details sheet: who may change what, the dated notes, the problem-tracking project, and
// a save against the stand-in read back from the project's record.
#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/session.h"
#include "versions/contract_page.h"
#include "versions/details_page.h"
#include "versions/info_page.h"
#include "versions/project_add.h"
#include "versions/project_details_command.h"
#include "versions/update_info_dlg.h"
#include "versions_fixture.h"
#include "tests/support/program_state_guard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace dravik {
namespace {

// Every test starts from the same open project, P1, with the manager logged in and the project
// information filled in memory. Members are constructed before SetUp runs, so m_programState is
// already in place when the globals are written. Tests that need another role, defect project or
// modified flag set it themselves before they build a sheet.
class ProjectSheet : public testing::Test {
protected:
    void SetUp() override
    {
        versionstest::app();
        session().project = QStringLiteral("P1");
        session().userRole = Session::kProjectManager;
        g_projectInfo.id = QStringLiteral("P1");
        g_projectInfo.name = QStringLiteral("Bridge");
        g_projectInfo.scope = QStringLiteral("Span the river");
        g_projectInfo.customer = QStringLiteral("Town");
        g_projectInfo.start = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
        g_projectInfo.end = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
    }

    // Type 'b' with hidden 'n' makes a record the defect combo can offer, so the locked flag alone
    // decides. With 'y' the project is left out of the combo.
    static ProjectDetailsRecord tracker(const char* id, char locked = 'n')
    {
        ProjectDetailsRecord p;
        p.projectId = QString::fromLatin1(id);
        p.clientType = 'b';
        p.locked = locked;
        p.hidden = 'n';
        return p;
    }

    // m_promptScope is built from m_prompt, so it must be declared after it. Destruction runs in
    // reverse, which ends the scope while the prompt still exists.
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

// Builds a fresh sheet for each pairing of role and right, and checks all three pages against the
// one expected answer. Role and right are set before the sheet is constructed.
TEST_F(ProjectSheet, PagesAreReadOnlyForAllButManagersAndEntitledLeaders)
{
    struct Case {
        int role;
        bool leadersMayModify;
        bool editable;
    };
    // Right 0 makes a difference to the project leader alone. The manager edits without it, while
    // the administrator and role 3 stay read-only even with it.
    const Case cases[] = {
        { Session::kProjectManager, false, true },
        { Session::kProjectLeader, true, true },
        { Session::kProjectLeader, false, false },
        { Session::kAdministrator, true, false },
        { 3, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " " << c.leadersMayModify);
        session().userRole = c.role;
        openProject().setUserRight(0, c.leadersMayModify);
        CProjectAdd sheet(CProjectAdd::kDetailsCaption, dravik::openProject(), dravik::session(), nullptr,
            QList<ProjectDetailsRecord>{});
        const CInfoPage* info = sheet.infoPage();
        // The id, scope and purpose stay read-only even for the manager. Scope and purpose grow
        // through their update buttons, which add a dated note instead of letting the old text be
        // rewritten.
        EXPECT_TRUE(info->idEdit()->isReadOnly());
        EXPECT_TRUE(info->scopeEdit()->isReadOnly());
        EXPECT_TRUE(info->purposeEdit()->isReadOnly());
        for (const QLineEdit* edit : { info->nameEdit(), info->typeEdit(), info->statusEdit() })
            EXPECT_EQ(edit->isReadOnly(), !c.editable) << edit->objectName().toStdString();
        EXPECT_EQ(info->updateScope()->isEnabled(), c.editable);
        EXPECT_EQ(info->updatePurpose()->isEnabled(), c.editable);

        const CDetailsPage* details = sheet.detailsPage();
        EXPECT_EQ(details->defectCombo()->isEnabled(), c.editable);
        EXPECT_EQ(details->updateAssumption()->isEnabled(), c.editable);
        EXPECT_EQ(details->updateOtherInformation()->isEnabled(), c.editable);
        EXPECT_TRUE(details->assumptionsEdit()->isReadOnly());
        EXPECT_TRUE(details->maximumEdit()->isReadOnly());

        const CContPage* contract = sheet.contractPage();
        EXPECT_EQ(contract->contractEdit()->isReadOnly(), !c.editable);
        EXPECT_EQ(contract->updateContract()->isEnabled(), c.editable);
        EXPECT_TRUE(contract->customerEdit()->isReadOnly());
        EXPECT_TRUE(contract->budgetEdit()->isReadOnly());
        // The dates are disabled for every role, the manager included.
        EXPECT_FALSE(contract->startPicker()->isEnabled());
        EXPECT_FALSE(contract->endPicker()->isEnabled());
        // From 2 March to 1 April is 30 days: 29 to reach 31 March and one more. The end day is
        // not counted on top, which would give 31.
        EXPECT_EQ(contract->durationEdit()->text(), QStringLiteral("30"));
    }
}

// Follows a note from the update button through the sheet to g_projectInfo. The sheet collects
// notes in its own edits, and only OnOK copies them to the project, so a rejected sheet leaves no
// trace.
TEST_F(ProjectSheet, NotesAreDatedAndStoredOnlyAtOk)
{
    // Records what each question was given, the current text and the length limit, across both
    // sheets of this test.
    QList<std::pair<QString, int>> asked;
    const auto sheetWithNote = [&](const QString& note) {
        auto sheet = std::make_unique<CProjectAdd>(CProjectAdd::kDetailsCaption, dravik::openProject(),
            dravik::session(), nullptr, QList<ProjectDetailsRecord>{});
        sheet->setClock([] { return QDate(2026, 12, 14); });
        // The note is captured by value because the callback outlives this factory call. The list
        // is captured by reference so that the test can read it afterwards.
        sheet->setAskNote([&asked, note](const QString& current, int limit) -> std::optional<QString> {
            asked.append({ current, limit });
            return note;
        });
        return sheet;
    };

    // This sheet does ask for its note, so it adds the first entry to the asked list although
    // nothing is stored.
    auto cancelled = sheetWithNote(QStringLiteral("Add a footbridge"));
    cancelled->infoPage()->onUpdateScope();
    cancelled->reject();
    EXPECT_EQ(g_projectInfo.scope, QStringLiteral("Span the river"));

    auto sheet = sheetWithNote(QStringLiteral("Add a footbridge"));
    sheet->infoPage()->onUpdateScope();
    // The second note goes after the first one, which so far exists only in the sheet. The scope
    // then holds two headings, each with its own date.
    sheet->infoPage()->onUpdateScope();
    sheet->tabs()->setCurrentIndex(2);
    sheet->contractPage()->onUpdateContractInformation();
    sheet->OnOK();
    // The dated part is the same for every field: a line break, the date in English, a blank line
    // and the text. Only the heading in front of it names the field.
    const QString note = QStringLiteral("\r\nDate :- Monday, 14 of December 2026\r\n\r\nAdd a footbridge");
    EXPECT_EQ(g_projectInfo.scope,
        QStringLiteral("Span the river\r\nScope Updated on :- ") + note + QStringLiteral("\r\nScope Updated on :- ")
            + note);
    EXPECT_EQ(g_projectInfo.customer, QStringLiteral("Town\r\nCustomer Details Updated on :- ") + note);
    EXPECT_TRUE(g_projectInfo.modified);
    // One question came from the cancelled sheet, two from the scope and one from the contract
    // page, which makes four.
    ASSERT_EQ(asked.size(), 4);
    // Entry 2 is the second scope question of the accepted sheet. The text it was shown must be
    // the beginning of the final scope, because notes are only added at the end.
    EXPECT_EQ(asked[2].first, g_projectInfo.scope.left(asked[2].first.size()));
    EXPECT_EQ(asked[3], (std::pair<QString, int>{ QStringLiteral("Town"), 300 }));
}

// Checks the note dialog by itself first, then a sheet whose question comes back empty.
TEST_F(ProjectSheet, AnEmptyNoteOrOneTooLongChangesNothing)
{
    // The limit is 5 characters. The old text comes in with "\r\n", and the plain text edit gives
    // its line breaks back as "\n".
    CUpdateInfoDlg dlg(QStringLiteral("a\r\nb"), 5);
    EXPECT_EQ(dlg.currentEdit()->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_TRUE(dlg.currentEdit()->isReadOnly());
    // Six characters with a plain line break and seven with "\r\n", so the note is over the limit
    // of 5 either way. The dialog warns and stays open, which lets the same object be tried again
    // below.
    dlg.newEdit()->setPlainText(QStringLiteral("12\n345"));
    dlg.OnUpdate();
    EXPECT_EQ(m_prompt.texts(), QStringList{ CUpdateInfoDlg::kNoteTooLong.arg(5) });
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // Three characters, or four with "\r\n", fit the limit. The accepted note is handed back with
    // "\r\n", the form the project's texts use.
    dlg.newEdit()->setPlainText(QStringLiteral("1\n2"));
    dlg.OnUpdate();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.newInformation(), QStringLiteral("1\r\n2"));

    CProjectAdd sheet(
        CProjectAdd::kDetailsCaption, dravik::openProject(), dravik::session(), nullptr, QList<ProjectDetailsRecord>{});
    // The callback answers with an empty string, which is not the same as std::nullopt. Even so no
    // heading or date may be added, or OnOK would find a changed purpose and mark the project as
    // modified.
    sheet.setAskNote([](const QString&, int) { return QString(); });
    sheet.infoPage()->onUpdatePurpose();
    sheet.OnOK();
    EXPECT_FALSE(g_projectInfo.modified);
}

// A stored project that can no longer be offered is shown as "None Selected", but the display must
// not overwrite it. It is replaced only when the user picks an entry.
TEST_F(ProjectSheet, TheDefectProjectChangesOnlyByTheUsersChoice)
{
    // "frozen" is locked and drops out, so the combo holds "None Selected" at 0, "bugs" at 1 and
    // "issues" at 2. That gives the count of 3 expected below.
    const QList<ProjectDetailsRecord> projects{ tracker("bugs"), tracker("frozen", 'y'), tracker("issues") };
    struct Case {
        const char* stored;
        const char* shown;
        int choose; // -1: leave the choice alone
        const char* kept;
        bool modified;
    };
    // Choosing entry 0 clears "bugs" and counts as a change, but the same choice over an empty
    // value changes nothing and leaves the project unmodified.
    const Case cases[] = {
        { "issues", "issues", -1, "issues", false },
        { "frozen", "None Selected", -1, "frozen", false }, // locked since: kept
        { "gone", "None Selected", -1, "gone", false },
        { "frozen", "None Selected", 1, "bugs", true },
        { "bugs", "bugs", 0, "", true },
        { "", "None Selected", 0, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Both values are set again for each case, since the sheet of the case before may have
        // stored a project and raised the flag.
        g_projectInfo.defectProject = QString::fromLatin1(c.stored);
        g_projectInfo.modified = false;
        CProjectAdd sheet(CProjectAdd::kDetailsCaption, dravik::openProject(), dravik::session(), nullptr, projects);
        QComboBox* combo = sheet.detailsPage()->defectCombo();
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.shown));
        sheet.tabs()->setCurrentIndex(1);
        if (c.choose >= 0) {
            combo->setCurrentIndex(c.choose);
            // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the
            // test emits it itself. In the last case index 0 is already current, and this signal
            // is the only sign of a choice.
            emit combo->activated(c.choose);
        }
        sheet.OnOK();
        EXPECT_EQ(g_projectInfo.defectProject, QString::fromLatin1(c.kept));
        EXPECT_EQ(g_projectInfo.modified, c.modified);
    }
}

using ProjectSheetOnStandin = versionstest::VersionsOnStandin;

// Takes the changes the whole way: the sheet puts them into g_projectInfo, the command saves them,
// and a fresh read brings them back from the server.
TEST_F(ProjectSheetOnStandin, ANewNameAndLongNotesAreReadBackFromTheServer)
{
    GetProjectInfo();
    // Set in memory before the command runs, so the sheet opens with 600 characters of assumptions
    // and the note is added behind them.
    g_projectInfo.assumptions = QString(600, QLatin1Char('a'));
    // The callback plays the part of the dialog. It returns true as an accepted sheet would, and
    // the command then saves what OnOK stored.
    ProjectDetailsCommand::run(dravik::openProject(), [] {
        CProjectAdd sheet(CProjectAdd::kDetailsCaption, dravik::openProject(), dravik::session());
        sheet.setClock([] { return QDate(2026, 12, 14); });
        sheet.setAskNote([](const QString&, int) { return QStringLiteral("Now with a footbridge"); });
        sheet.infoPage()->nameEdit()->setText(QStringLiteral("Bridge two"));
        sheet.infoPage()->onUpdateScope();
        sheet.tabs()->setCurrentIndex(1);
        sheet.detailsPage()->onUpdateAssumption();
        sheet.OnOK();
        return true;
    });
    // The cleared flag shows that the save went through, and the empty prompt that nothing was
    // reported to the user on the way.
    EXPECT_FALSE(g_projectInfo.modified);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();

    const QString storedText = stored(kProjectInfoRecord).rep;
    EXPECT_TRUE(storedText.contains(QStringLiteral("Bridge two")));
    EXPECT_TRUE(storedText.contains(QStringLiteral(
        "\r\nScope Updated on :- \r\nDate :- Monday, 14 of December 2026\r\n\r\nNow with a footbridge")));
    // The local copy is emptied before the second read, so the values compared below can only come
    // from the server.
    g_projectInfo = CProjectInfo{};
    GetProjectInfo();
    EXPECT_EQ(g_projectInfo.name, QStringLiteral("Bridge two"));
    // The size must be the 600 characters plus the whole heading, date and note. A text cut short
    // anywhere on the way would fail here.
    EXPECT_EQ(g_projectInfo.assumptions.size(),
        600
            + QStringLiteral("\r\nAssumptions Updated on :- \r\nDate :- Monday, "
                             "14 of December 2026\r\n\r\nNow with a footbridge")
                  .size());
}

} // namespace
} // namespace dravik
