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

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace dravik {
namespace {

using versionstest::VersionsOnStandin;

int WriteReservedVer(int record, const QString& ver)
{
    return ReservedRecordIo::write(record, QString(), QString(), ver, ReservedRecordIo::kVer).value_or(0);
}

void Rename(int number, const QString& name)
{
    TaskListRecord record;
    int result = 0;
    ASSERT_TRUE(CServerCall().RecordDetails(number, record, result));
    record.name = name;
    ASSERT_TRUE(CServerCall().ModifyRecord(record, result));
}

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

TEST_F(VersionsOnStandin, ABaselineAndAVersionAreSavedOpenedAndDeleted)
{
    {
        CSaveVersionDlg first(dravik::openProject());
        ASSERT_TRUE(first.Initialise());
        EXPECT_TRUE(first.kindButton(SaveVersionFlow::kBaseline)->isChecked());
        EXPECT_FALSE(first.kindButton(SaveVersionFlow::kUpdate)->isEnabled());
        EXPECT_FALSE(first.nameEdit()->isEnabled());
        first.OnOK();
        EXPECT_EQ(first.result(), QDialog::Accepted);
        EXPECT_EQ(prompt.texts(), QStringList{ SaveVersionFlow::kBaselineSaved });
        EXPECT_TRUE(openProject().baselineSaved());
        EXPECT_TRUE(ReadBaselineFlag());
    }
    prompt.clear();
    {
        CSaveVersionDlg second(dravik::openProject());
        ASSERT_TRUE(second.Initialise());
        EXPECT_TRUE(second.kindButton(SaveVersionFlow::kNewVersion)->isChecked());
        EXPECT_TRUE(second.kindButton(SaveVersionFlow::kUpdate)->isEnabled());
        second.nameEdit()->setText(QStringLiteral("v1"));
        second.descriptionEdit()->setText(QStringLiteral("First cut"));
        second.OnOK();
        EXPECT_EQ(second.result(), QDialog::Accepted);
        EXPECT_EQ(prompt.texts(), QStringList{ SaveVersionFlow::kVersionSaved.arg("v1") });
    }

    Rename(tasks[1], QStringLiteral("Build again"));
    ASSERT_EQ(TaskName(tasks[1]), QStringLiteral("Build again"));

    prompt.clear();
    {
        COpenVersionDlg open(dravik::openProject());
        ASSERT_TRUE(open.Initialise());
        EXPECT_EQ(Items(open.versionsCombo()), (QStringList{ "Baseline", "v1" }));
        open.versionsCombo()->setCurrentText(QStringLiteral("v1"));
        EXPECT_EQ(open.description()->text(), QStringLiteral("First cut"));
        EXPECT_FALSE(open.createdOn()->text().isEmpty());
        prompt.answer(PromptAnswer::No);
        open.OnOpen();
        EXPECT_EQ(open.result(), QDialog::Accepted);
        EXPECT_EQ(
            prompt.texts(), (QStringList{ OpenVersionFlow::kSaveCurrentTasks, OpenVersionFlow::kRetrieved.arg("v1") }));
    }
    EXPECT_EQ(TaskName(tasks[1]), QStringLiteral("Build"));
    EXPECT_EQ(Stored(kCalendarRecord).ver, QStringLiteral("y"));

    prompt.clear();
    {
        COpenVersionDlg remove(dravik::openProject());
        ASSERT_TRUE(remove.Initialise());
        remove.versionsCombo()->setCurrentText(QStringLiteral("v1"));
        prompt.answer(PromptAnswer::Yes);
        remove.OnDelete();
        EXPECT_EQ(prompt.texts(), QStringList{ OpenVersionFlow::kConfirmDelete.arg("v1") });
        EXPECT_EQ(prompt.messages().back().defaultAnswer, PromptAnswer::No);
        EXPECT_EQ(Items(remove.versionsCombo()), QStringList{ "Baseline" });
    }
}

TEST_F(VersionsOnStandin, SavingTheBaselineAgainAsksAndOnlySaves)
{
    SaveVersionFlow flow(dravik::openProject());
    ASSERT_TRUE(flow.Load());
    ASSERT_TRUE(flow.Save(SaveVersionFlow::kBaseline, {}, {}, {}));
    ASSERT_TRUE(flow.Load());
    prompt.clear();
    prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(flow.Save(SaveVersionFlow::kBaseline, {}, {}, {}));
    prompt.answer(PromptAnswer::Yes);
    EXPECT_TRUE(flow.Save(SaveVersionFlow::kBaseline, {}, {}, {}));
    EXPECT_EQ(prompt.texts(),
        (QStringList{
            SaveVersionFlow::kReplaceBaseline, SaveVersionFlow::kReplaceBaseline, SaveVersionFlow::kBaselineSaved }));
    EXPECT_EQ(prompt.messages()[0].defaultAnswer, PromptAnswer::No);

    // An update needs a version chosen; a refused name never reaches the server.
    prompt.clear();
    EXPECT_FALSE(flow.Save(SaveVersionFlow::kUpdate, {}, {}, {}));
    EXPECT_FALSE(flow.Save(SaveVersionFlow::kNewVersion, QStringLiteral("Baseline"), {}, {}));
    EXPECT_EQ(prompt.texts(), (QStringList{ SaveVersionFlow::kChooseVersion, VersionNameCheck::kDuplicateName }));
    QList<VersionRecord> records;
    int count = 0;
    ASSERT_TRUE(CServerCall().GetVersionList(records, count));
    EXPECT_EQ(count, 1);
}

// The baseline's own copy of the project says that it has a baseline; a baseline that could not be
// saved leaves a project without one as it was.
TEST_F(VersionsOnStandin, TheBaselineHoldsItsOwnFlag)
{
    const std::string flagInBaseline = "SELECT COUNT(*) FROM version_records r JOIN versions v ON v.id = r.version_id "
                                       "WHERE v.name = 'Baseline' AND r.number = 100001 AND CAST(r.ver AS TEXT) = 'y'";
    SaveVersionFlow flow(dravik::openProject());
    ASSERT_TRUE(flow.Load());
    ASSERT_TRUE(flow.Save(SaveVersionFlow::kBaseline, {}, {}, {}));
    EXPECT_EQ(queryNumber(flagInBaseline), 1);
    EXPECT_TRUE(ReadBaselineFlag());

    // The flow thinks there is none yet, so it creates one, which the server refuses.
    ASSERT_EQ(WriteReservedVer(kCalendarRecord, QStringLiteral("n")), -406);
    openProject().setBaselineSaved(false);
    flow.SetVersions({});
    prompt.clear();
    EXPECT_FALSE(flow.Save(SaveVersionFlow::kBaseline, {}, {}, {}));
    ASSERT_FALSE(prompt.texts().isEmpty());
    EXPECT_TRUE(prompt.texts().back().startsWith(SaveVersionFlow::kBaselineFailed));
    EXPECT_FALSE(ReadBaselineFlag());
    EXPECT_FALSE(openProject().baselineSaved());
}

TEST_F(VersionsOnStandin, AProjectWithoutVersionsHasNothingToOpen)
{
    OpenVersionFlow flow({});
    EXPECT_EQ(flow.Load(), OpenVersionFlow::Start::NoVersions);
    EXPECT_EQ(prompt.texts(), QStringList{ OpenVersionFlow::kNoVersions });
}

// The dialog's own question about the current tasks: asked once per dialog, however its open ends.
TEST_F(VersionsOnStandin, TheCurrentTasksAreOfferedAVersionOnce)
{
    int result = 0;
    ASSERT_TRUE(CServerCall().CreateVersion(QStringLiteral("v1"), QStringLiteral("d"), result));

    struct Case {
        const char* name;
        QList<PromptAnswer> answers;
        bool saveDialogSaves;
        int saveDialogs;
        bool opened;
    };
    const Case cases[] = {
        { "cancel", { PromptAnswer::Cancel }, false, 0, false },
        { "yes then stop", { PromptAnswer::Yes, PromptAnswer::No }, true, 1, false },
        { "yes, save cancelled, go on", { PromptAnswer::Yes, PromptAnswer::Yes }, false, 1, true },
        { "no", { PromptAnswer::No }, false, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clear();
        for (PromptAnswer a : c.answers)
            prompt.answer(a);
        int saveDialogs = 0;
        OpenVersionFlow flow([&] {
            ++saveDialogs;
            return c.saveDialogSaves;
        });
        ASSERT_EQ(flow.Load(), OpenVersionFlow::Start::Listed);
        EXPECT_EQ(flow.Open(QStringLiteral("v1")), c.opened);
        EXPECT_EQ(saveDialogs, c.saveDialogs);
        if (c.saveDialogs > 0) {
            // Going on replaces the project's tasks: Enter answers No.
            ASSERT_GE(prompt.messages().size(), 2u);
            EXPECT_EQ(prompt.messages()[1].text, OpenVersionFlow::kContinueOpening.arg("v1"));
            EXPECT_EQ(prompt.messages()[1].defaultAnswer, PromptAnswer::No);
        }
        EXPECT_EQ(prompt.unusedAnswers(), 0u);
    }

    // After No and a failed open, a second open goes straight to the server.
    prompt.clear();
    OpenVersionFlow flow({});
    ASSERT_EQ(flow.Load(), OpenVersionFlow::Start::Listed);
    ASSERT_TRUE(CServerCall().DeleteVersion(QStringLiteral("v1"), result));
    prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(flow.Open(QStringLiteral("v1")));
    EXPECT_TRUE(flow.savedFlag());
    const std::size_t asked = prompt.messages().size();
    EXPECT_FALSE(flow.Open(QStringLiteral("v1")));
    EXPECT_FALSE(prompt.texts().mid(static_cast<int>(asked)).contains(OpenVersionFlow::kSaveCurrentTasks));
}

TEST_F(VersionsOnStandin, DeletingTheLastVersionEndsTheDialog)
{
    int result = 0;
    ASSERT_TRUE(CServerCall().CreateVersion(QStringLiteral("only"), QString(), result));
    OpenVersionFlow flow({});
    ASSERT_EQ(flow.Load(), OpenVersionFlow::Start::Listed);
    EXPECT_EQ(flow.Delete(QString()), OpenVersionFlow::Deleted::Kept);
    prompt.answer(PromptAnswer::Yes);
    EXPECT_EQ(flow.Delete(QStringLiteral("only")), OpenVersionFlow::Deleted::NoneLeft);
    EXPECT_EQ(prompt.texts(),
        (QStringList{ OpenVersionFlow::kChooseToDelete, OpenVersionFlow::kConfirmDelete.arg("only"),
            OpenVersionFlow::kNoMoreVersions }));
}

} // namespace
} // namespace dravik
