// Versions against the stand-in, through the registered module: a baseline and a named version
// saved, the plan changed, the version opened in its place and deleted again.
#include "core/model/open_project.h"
#include "core/server/server_call.h"
#include "core/model/user_rights_record.h"
#include "versions/open_version_dlg.h"
#include "versions/open_version_flow.h"
#include "versions/save_version_dlg.h"
#include "versions/save_version_flow.h"
#include "versions/version_name_check.h"
#include "versions_fixture.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "tests/support/module_in_front.h"
#include "tests/support/plan_invariants.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dravik {
namespace {

using versionstest::VersionsOnStandin;

// Reads the whole record and changes only the name, so the other fields go back as they were. A
// failed ASSERT leaves this helper but not the test, so the caller has to check the new name
// itself.
void rename(int number, const QString& name)
{
    TaskListRecord record;
    int result = 0;
    ASSERT_TRUE(CServerCall().RecordDetails(number, record, result));
    record.name = name;
    ASSERT_TRUE(CServerCall().ModifyRecord(record, result));
}

QStringList items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// The blocks build on one another through the server: each dialog is new and loads what the one
// before left there. The prompt is cleared between them, so every list of texts belongs to a
// single dialog.
TEST_F(VersionsOnStandin, ABaselineAndAVersionAreSavedOpenedAndDeleted)
{
    {
        // Without any version the baseline is the preselected kind. There is nothing to update,
        // and its name is fixed, so the name box is disabled.
        CSaveVersionDlg first(dravik::openProject());
        ASSERT_TRUE(first.initialise());
        EXPECT_TRUE(first.kindButton(SaveVersionFlow::kBaseline)->isChecked());
        EXPECT_FALSE(first.kindButton(SaveVersionFlow::kUpdate)->isEnabled());
        EXPECT_FALSE(first.nameEdit()->isEnabled());
        first.OnOK();
        EXPECT_EQ(first.result(), QDialog::Accepted);
        EXPECT_EQ(m_prompt.texts(), QStringList{ SaveVersionFlow::kBaselineSaved });
        // The flag is checked twice, in the open project and as read back, because the two are
        // kept separately.
        EXPECT_TRUE(openProject().baselineSaved());
        EXPECT_TRUE(ReadBaselineFlag());
    }
    m_prompt.clear();
    {
        // Now that a baseline exists, a new version is preselected and updating becomes possible.
        CSaveVersionDlg second(dravik::openProject());
        ASSERT_TRUE(second.initialise());
        EXPECT_TRUE(second.kindButton(SaveVersionFlow::kNewVersion)->isChecked());
        EXPECT_TRUE(second.kindButton(SaveVersionFlow::kUpdate)->isEnabled());
        second.nameEdit()->setText(QStringLiteral("v1"));
        second.descriptionEdit()->setText(QStringLiteral("First cut"));
        second.OnOK();
        EXPECT_EQ(second.result(), QDialog::Accepted);
        EXPECT_EQ(m_prompt.texts(), QStringList{ SaveVersionFlow::kVersionSaved.arg("v1") });
    }

    // The plan on the server now differs from the one saved in v1. Without this, opening v1 would
    // change nothing that the test could see.
    rename(m_tasks[1], QStringLiteral("Build again"));
    ASSERT_EQ(taskName(m_tasks[1]), QStringLiteral("Build again"));

    m_prompt.clear();
    {
        COpenVersionDlg open(dravik::openProject());
        ASSERT_TRUE(open.initialise());
        EXPECT_EQ(items(open.versionsCombo()), (QStringList{ "Baseline", "v1" }));
        open.versionsCombo()->setCurrentText(QStringLiteral("v1"));
        EXPECT_EQ(open.description()->text(), QStringLiteral("First cut"));
        EXPECT_FALSE(open.createdOn()->text().isEmpty());
        // Answers the question about saving the current tasks first. With No, the version is
        // opened directly and the renamed task is replaced.
        m_prompt.answer(PromptAnswer::No);
        open.onOpen();
        EXPECT_EQ(open.result(), QDialog::Accepted);
        EXPECT_EQ(m_prompt.texts(),
            (QStringList{ OpenVersionFlow::kSaveCurrentTasks, OpenVersionFlow::kRetrieved.arg("v1") }));
    }
    // The old name is back, so the version's tasks have taken the place of the changed ones. The
    // baseline mark in the calendar record is still "y".
    EXPECT_EQ(taskName(m_tasks[1]), QStringLiteral("Build"));
    EXPECT_EQ(stored(kCalendarRecord).ver, QStringLiteral("y"));

    m_prompt.clear();
    {
        COpenVersionDlg remove(dravik::openProject());
        ASSERT_TRUE(remove.initialise());
        remove.versionsCombo()->setCurrentText(QStringLiteral("v1"));
        // Deleting asks first and offers No as the default, so the test has to say Yes explicitly.
        m_prompt.answer(PromptAnswer::Yes);
        remove.onDelete();
        EXPECT_EQ(m_prompt.texts(), QStringList{ OpenVersionFlow::kConfirmDelete.arg("v1") });
        EXPECT_EQ(m_prompt.messages().back().defaultAnswer, PromptAnswer::No);
        EXPECT_EQ(items(remove.versionsCombo()), QStringList{ "Baseline" });
    }
}

TEST_F(VersionsOnStandin, SavingTheBaselineAgainAsksAndOnlySaves)
{
    SaveVersionFlow flow(dravik::openProject());
    ASSERT_TRUE(flow.load());
    ASSERT_TRUE(flow.save(SaveVersionFlow::kBaseline, {}, {}, {}));
    // Loads again so that the flow knows about the baseline it has just saved. This is what makes
    // the next save ask before replacing it.
    ASSERT_TRUE(flow.load());
    m_prompt.clear();
    // The same save runs twice: No ends it without a further message, and Yes replaces the
    // baseline. That is why the question appears twice in the texts and the success message once.
    m_prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(flow.save(SaveVersionFlow::kBaseline, {}, {}, {}));
    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_TRUE(flow.save(SaveVersionFlow::kBaseline, {}, {}, {}));
    EXPECT_EQ(m_prompt.texts(),
        (QStringList{
            SaveVersionFlow::kReplaceBaseline, SaveVersionFlow::kReplaceBaseline, SaveVersionFlow::kBaselineSaved }));
    EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, PromptAnswer::No);

    // An update needs a version chosen; a refused name never reaches the server.
    m_prompt.clear();
    EXPECT_FALSE(flow.save(SaveVersionFlow::kUpdate, {}, {}, {}));
    EXPECT_FALSE(flow.save(SaveVersionFlow::kNewVersion, QStringLiteral("Baseline"), {}, {}));
    EXPECT_EQ(m_prompt.texts(), (QStringList{ SaveVersionFlow::kChooseVersion, VersionNameCheck::kDuplicateName }));
    QList<VersionRecord> records;
    int count = 0;
    ASSERT_TRUE(CServerCall().GetVersionList(records, count));
    // Replacing the baseline must not add a second one, and neither failed save may leave a
    // version behind, so the count stays at 1.
    EXPECT_EQ(count, 1);
}

// The module as installed, until the server goes away: the first call made once it is armed still
// reaches the stand-in, every later one fails as a call to a server that is gone.
class ServerGoneAfterOneCall {
public:
    // The handler returns a result to answer a call itself and std::nullopt to let it through.
    // Only method calls are counted, so other access neither uses up the one call nor fails. The
    // first call counts to 1 and passes, and the second counts to 2 and gets E_FAIL. The handler
    // keeps the this pointer, so the object must stay where it was built.
    ServerGoneAfterOneCall()
        : m_front(clsid(),
            [this](com::DISPID, std::uint16_t flags, std::vector<com::Variant>&,
                com::Variant*) -> std::optional<com::HRESULT> {
                if (flags == com::DISPATCH_METHOD && ++m_calls > 1)
                    return com::E_FAIL;
                return std::nullopt;
            })
    {
    }

private:
    static com::CLSID clsid()
    {
        com::CLSID fake;
        fake.data1 = 0x0BA5E1F1u;
        fake.data4 = { 0xD7, 0xA1, 0x4B, 0x00, 0x00, 0x00, 0x13, 0x03 };
        return fake;
    }

    // Declared before m_front, so the counter is already 0 when the handler is installed.
    int m_calls = 0;
    testsupport::ModuleInFront m_front;
};

// The project says it has a baseline only once the baseline exists: a server that goes away during
// the save leaves a project without one as it was, on the server and in the program.
TEST_F(VersionsOnStandin, TheBaselineFlagIsWrittenOnlyOnceTheBaselineExists)
{
    SaveVersionFlow flow(dravik::openProject());
    ASSERT_TRUE(flow.load());
    {
        // The failures last only as long as this block. The checks after it need the real module
        // again to read the server.
        const ServerGoneAfterOneCall gone;
        EXPECT_FALSE(flow.save(SaveVersionFlow::kBaseline, {}, {}, {}));
    }
    ASSERT_FALSE(m_prompt.texts().isEmpty());
    // Only the beginning is compared, because the message may go on with details of the failure.
    EXPECT_TRUE(m_prompt.texts().back().startsWith(SaveVersionFlow::kBaselineFailed));
    EXPECT_NE(stored(kCalendarRecord).ver, QStringLiteral("y"));
    EXPECT_FALSE(ReadBaselineFlag());
    EXPECT_FALSE(openProject().baselineSaved());

    // The server refuses the version itself (one of that name exists already): no flag either.
    ASSERT_TRUE(flow.load());
    // Empties the list just loaded, so the flow does not know that the baseline exists and asks
    // nothing. The request then goes to the server, which has to refuse it.
    flow.setVersions({});
    m_prompt.clear();
    EXPECT_FALSE(flow.save(SaveVersionFlow::kBaseline, {}, {}, {}));
    EXPECT_FALSE(ReadBaselineFlag());
    EXPECT_FALSE(openProject().baselineSaved());

    // Saved whole, the baseline is noted on the server; opening it keeps the note, which the project
    // learnt after the version's copy was taken.
    ASSERT_TRUE(flow.load());
    m_prompt.clear();
    // The fresh load has found the existing baseline, so this save asks whether to replace it and
    // needs a Yes.
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(flow.save(SaveVersionFlow::kBaseline, {}, {}, {}));
    EXPECT_EQ(m_prompt.texts().back(), SaveVersionFlow::kBaselineSaved);
    EXPECT_TRUE(ReadBaselineFlag());
    EXPECT_TRUE(openProject().baselineSaved());
    int result = 0;
    // Puts the baseline's own copy back as the current plan. The flag must survive this, although
    // the copy was taken before the flag was written.
    ASSERT_TRUE(CServerCall().RetrieveVersion(SaveVersionFlow::kBaselineName, result));
    EXPECT_TRUE(ReadBaselineFlag());
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
}

// load reports the empty list to the user itself and returns NoVersions, so a caller need not show
// a message of its own.
TEST_F(VersionsOnStandin, AProjectWithoutVersionsHasNothingToOpen)
{
    OpenVersionFlow flow({});
    EXPECT_EQ(flow.load(), OpenVersionFlow::Start::NoVersions);
    EXPECT_EQ(m_prompt.texts(), QStringList{ OpenVersionFlow::kNoVersions });
}

// The dialog's own question about the current tasks: asked once per dialog, however its open ends.
TEST_F(VersionsOnStandin, TheCurrentTasksAreOfferedAVersionOnce)
{
    int result = 0;
    // Created directly on the server, so that every case below has a version to open.
    ASSERT_TRUE(CServerCall().CreateVersion(QStringLiteral("v1"), QStringLiteral("d"), result));

    // The first answer is for the offer to save the current tasks, and the second, if there is
    // one, for the question whether to go on opening.
    struct Case {
        const char* name;
        QList<PromptAnswer> answers;
        bool saveDialogSaves;
        int saveDialogs;
        bool opened;
    };
    // What the save dialog returns does not decide whether the version is opened. After a save the
    // user can still stop, and after a cancelled save the user can still go on.
    const Case cases[] = {
        { "cancel", { PromptAnswer::Cancel }, false, 0, false },
        { "yes then stop", { PromptAnswer::Yes, PromptAnswer::No }, true, 1, false },
        { "yes, save cancelled, go on", { PromptAnswer::Yes, PromptAnswer::Yes }, false, 1, true },
        { "no", { PromptAnswer::No }, false, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompt.clear();
        for (PromptAnswer a : c.answers)
            m_prompt.answer(a);
        int saveDialogs = 0;
        // The callback takes the place of the save dialog and counts how often it is shown. Each
        // case gets a new flow because the question is asked once per flow.
        OpenVersionFlow flow([&] {
            ++saveDialogs;
            return c.saveDialogSaves;
        });
        ASSERT_EQ(flow.load(), OpenVersionFlow::Start::Listed);
        EXPECT_EQ(flow.open(QStringLiteral("v1")), c.opened);
        EXPECT_EQ(saveDialogs, c.saveDialogs);
        if (c.saveDialogs > 0) {
            // Going on replaces the project's tasks: Enter answers No.
            ASSERT_GE(m_prompt.messages().size(), 2u);
            EXPECT_EQ(m_prompt.messages()[1].text, OpenVersionFlow::kContinueOpening.arg("v1"));
            EXPECT_EQ(m_prompt.messages()[1].defaultAnswer, PromptAnswer::No);
        }
        EXPECT_EQ(m_prompt.unusedAnswers(), 0u);
    }

    // After No and a failed open, a second open goes straight to the server.
    m_prompt.clear();
    OpenVersionFlow flow({});
    ASSERT_EQ(flow.load(), OpenVersionFlow::Start::Listed);
    // Deleted after the flow has loaded its list, so the flow still offers v1 and the failure
    // comes from the server.
    ASSERT_TRUE(CServerCall().DeleteVersion(QStringLiteral("v1"), result));
    m_prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(flow.open(QStringLiteral("v1")));
    // The flag is set although the answer was No and nothing was saved. It marks the question as
    // settled, not the tasks as stored.
    EXPECT_TRUE(flow.savedFlag());
    // The number of messages so far marks where the second attempt begins, and only the texts
    // after it are searched for the question.
    const std::size_t asked = m_prompt.messages().size();
    EXPECT_FALSE(flow.open(QStringLiteral("v1")));
    EXPECT_FALSE(m_prompt.texts().mid(static_cast<int>(asked)).contains(OpenVersionFlow::kSaveCurrentTasks));
}

TEST_F(VersionsOnStandin, DeletingTheLastVersionEndsTheDialog)
{
    int result = 0;
    ASSERT_TRUE(CServerCall().CreateVersion(QStringLiteral("only"), QString(), result));
    OpenVersionFlow flow({});
    ASSERT_EQ(flow.load(), OpenVersionFlow::Start::Listed);
    // An empty name means that nothing is chosen. The user is told so, no confirmation is asked,
    // and the version stays.
    EXPECT_EQ(flow.deleteVersion(QString()), OpenVersionFlow::Deleted::Kept);
    m_prompt.answer(PromptAnswer::Yes);
    // After the confirmed deletion the list is empty. NoneLeft tells the dialog that it has
    // nothing more to offer, and the user has already been informed.
    EXPECT_EQ(flow.deleteVersion(QStringLiteral("only")), OpenVersionFlow::Deleted::NoneLeft);
    EXPECT_EQ(m_prompt.texts(),
        (QStringList{ OpenVersionFlow::kChooseToDelete, OpenVersionFlow::kConfirmDelete.arg("only"),
            OpenVersionFlow::kNoMoreVersions }));
}

} // namespace
} // namespace dravik
