// A status change against the stand-in's demo project, through the registered module: the form
// saves a comment, a file and a link, and opening the task again shows all three.
#include <gtest/gtest.h>

#include "core/files/attachment_folder.h"
#include "core/server/attachment_opener.h"
#include "core/text/code_page_check.h"
#include "core/text/date_helpers.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "planstore/plan_loader.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "tests/tracking/widget_app.h"
#include "tracking/attach_sheet.h"
#include "tracking/attachment_choice.h"
#include "tracking/modify_status_form.h"
#include "tracking/status_rollup.h"
#include "tracking/status_save.h"
#include "tracking/tracking_server.h"

#include <QFile>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using namespace dravik;

// Each test works on the global plan as SetUp has just loaded it from the demo project, so
// positions and statuses are looked up rather than assumed.
class TrackingOnStandin : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        // Qt needs an application object before the first widget, and the attachment sheet is
        // built from widgets.
        trackingtest::app();
        DemoProjectTest::SetUp();
        logInToDemo(Session::kProjectManager);
        // The earlier pointer is kept for TearDown, which must put it back before m_folder goes
        // away with the test object.
        m_previousFolder = setAttachmentFolder(&m_folder);
        PlanLoader(dravik::openProject()).load();
        // A fatal failure here skips the test body but still runs TearDown. The folder has been
        // swapped by then, so there is a previous one to put back.
        ASSERT_EQ(g_taskList.count(), 40) << m_prompt.texts().join('|').toStdString();
    }
    void TearDown() override
    {
        setAttachmentFolder(m_previousFolder);
        statusTables().clear();
    }

    QString localFile(const char* name, const QByteArray& content)
    {
        const QString path = QString::fromStdString(m_dir.file(name).string());
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The declaration order counts: the scope takes the prompt, and the folder's path comes from
    // m_dir, so the prompt and m_dir must be built before them and destroyed after them.
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
    testsupport::TempDir m_dir;
    AttachmentFolder m_folder{ QString::fromStdString((m_dir.path() / "attachments").string()) };
    AttachmentFolder* m_previousFolder = nullptr;
};

TEST_F(TrackingOnStandin, AStatusWithCommentFileAndLinkIsThereWhenTheTaskIsOpenedAgain)
{
    const qsizetype pos = g_taskList.indexOfTaskNo(3);
    ASSERT_GE(pos, 0);
    // A copy, since the save changes the plan's record and the test still needs the old values.
    const CTaskRecord before = g_taskList.at(pos);
    // This must differ from the present status, or the save would first ask about an unchanged
    // one. A task at 7 goes to 8; one at another status goes to 7.
    const int newStatus = before.m_nStatus == 7 ? 8 : 7;
    const QByteArray content = "minutes of the requirements meeting\n";
    const QString notes = localFile("meeting-notes.txt", content);

    TaskReportSubject subject;
    subject.reportNo = before.m_nReportNo;
    subject.taskId = QStringLiteral("3");
    subject.name = before.m_strName;
    subject.owner = before.m_strOwner;
    subject.statusName = StatusName(before.m_nStatus);
    // The last argument supplies the comment text, which is looked for in the server's response
    // below.
    CModifyStatus form(dravik::g_taskList, dravik::session(), subject,
        [] { return QStringLiteral("Requirements agreed with the customer"); });
    bool closed = false;
    form.m_close = [&closed] { closed = true; };
    // Called for onAttach to fill the choice; returning true accepts it.
    form.m_runAttachments = [&](AttachmentChoice& choice) {
        EXPECT_EQ(choice.addFile(notes), AttachmentChoice::AddResult::Added);
        EXPECT_TRUE(choice.addLink(QStringLiteral("https://example.org/requirements")));
        return true;
    };
    form.onAttach();
    // Status commands are numbered from 32800, so status 7 is command 32807.
    form.onStatusCommand(32800 + newStatus);
    ASSERT_TRUE(form.OnOK()) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();

    // The plan holds what the server now has: the new status, the attachment, the parent rolled up.
    const CTaskRecord& after = g_taskList.at(pos);
    EXPECT_EQ(after.m_nStatus, newStatus);
    EXPECT_TRUE(after.m_bHasAttachments);
    // FindParentTask moves this position: it goes in as the child's and comes out as the parent's.
    qsizetype parent = pos;
    ASSERT_TRUE(rollup::FindParentTask(g_taskList, parent, after.m_nRow, after.m_nLevel));
    // The expected value is worked out from the children now in the plan, so the check holds
    // whatever status the other tasks of the demo project have.
    EXPECT_EQ(g_taskList.at(parent).m_nStatus,
        rollup::statusForMeanWeight(rollup::AverageChildCompletion(g_taskList, parent, g_taskList.at(parent).m_nRow)));

    // Opened again: the comment in the task's response...
    QString report, response, verification;
    int result = 0;
    // The comment is read from the server itself, not from anything the form or the plan still
    // holds.
    ASSERT_TRUE(CServerCall().ReadReportDetails(before.m_nReportNo, report, response, verification, result));
    EXPECT_TRUE(response.contains(QStringLiteral("Requirements agreed with the customer"))) << response.toStdString();
    EXPECT_TRUE(response.contains(QStringLiteral(" Attachment : < ") + notes + QStringLiteral(" >")));

    // ...and the file and the link on the attachment sheet.
    const auto records = trackingServer().readAttachmentList(before.m_nReportNo);
    ASSERT_TRUE(records);
    CAttachSheet sheet(subject.taskId, before.m_nReportNo, *records, dravik::session());
    ASSERT_EQ(sheet.tabs()->count(), 2);
    ASSERT_EQ(sheet.files()->topLevelItemCount(), 1);
    // The file is packed for the server, and the sheet shows the stored name with its .gz ending.
    EXPECT_EQ(sheet.files()->topLevelItem(0)->text(0), QStringLiteral("meeting-notes.txt.gz"));
    // A packed file of a few dozen bytes, attached today.
    EXPECT_EQ(sheet.files()->topLevelItem(0)->text(1), QStringLiteral("1KB"));
    EXPECT_EQ(sheet.files()->topLevelItem(0)->text(2), FormatDate(QDateTime::currentDateTime(), 2));
    ASSERT_EQ(sheet.links()->topLevelItemCount(), 1);
    EXPECT_EQ(sheet.links()->topLevelItem(0)->text(0), QStringLiteral("https://example.org/requirements"));

    // The file comes back as it was sent.
    const QString saved = QString::fromStdString(m_dir.file("saved.txt").string());
    // Answers the question where to save. The proposed name has lost the .gz, because the download
    // is unpacked on its way to the disk.
    sheet.m_askSavePath = [&saved](const QString& proposed) {
        EXPECT_EQ(proposed, QStringLiteral("meeting-notes.txt"));
        return saved;
    };
    sheet.onDownload(0);
    QFile back(saved);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), content);
}

// A task of alice's that later got children keeps her as owner on the server, while the plan shows
// the summary without one. Rolling a child's status up reads the summary back: it must still show
// no owner, as a reload would.
TEST_F(TrackingOnStandin, ASummaryReadBackAfterAChildsStatusChangeShowsNoOwner)
{
    const qsizetype summaryPos = g_taskList.indexOfTaskNo(2);
    const qsizetype childPos = g_taskList.indexOfTaskNo(3);
    ASSERT_GE(summaryPos, 0);
    ASSERT_GE(childPos, 0);
    // The rule under test is about summaries, so the case needs task 2 to be one.
    ASSERT_TRUE(g_taskList.at(summaryPos).m_bSummary);
    TaskListRecord owned;
    owned.reportNo = g_taskList.at(summaryPos).m_nReportNo;
    owned.owner = QStringLiteral("alice");
    int result = 0;
    // The call takes the priority one above the plan's number.
    ASSERT_TRUE(CServerCall().AssignSolver(owned, g_taskList.at(summaryPos).m_nPriority + 1, result));
    // The server's record now has an owner. That the plan shows none after this load proves that
    // loading blanks the owner of a summary.
    PlanLoader(dravik::openProject()).load();
    ASSERT_TRUE(g_taskList.at(summaryPos).m_strOwner.isEmpty());
    const int summaryStatus = g_taskList.at(summaryPos).m_nStatus;

    const CTaskRecord child = g_taskList.at(childPos);
    TaskReportSubject subject;
    subject.reportNo = child.m_nReportNo;
    subject.taskId = QStringLiteral("3");
    subject.owner = child.m_strOwner;
    subject.statusName = StatusName(child.m_nStatus);
    CModifyStatus form(dravik::g_taskList, dravik::session(), subject, [] { return QStringLiteral("reopened"); });
    form.m_close = [] {};
    form.onStatusCommand(32800 + 1); // "Started"
    ASSERT_TRUE(form.OnOK()) << m_prompt.texts().join('|').toStdString();

    // The summary's status moved, so it was read back from its server record.
    const CTaskRecord& summary = g_taskList.at(summaryPos);
    // Without a change of status the summary would not be read back, and the owner check would
    // prove nothing.
    ASSERT_NE(summary.m_nStatus, summaryStatus);
    EXPECT_EQ(summary.m_strOwner, QString());
    // The blanking is for the summary alone: the child, read back in the same save, keeps its
    // owner.
    EXPECT_EQ(g_taskList.at(childPos).m_strOwner, child.m_strOwner);
    // A full load must agree with the read-back, or the owner shown would change with the next
    // reload.
    PlanLoader(dravik::openProject()).load();
    EXPECT_EQ(g_taskList.at(summaryPos).m_strOwner, QString());
}

TEST_F(TrackingOnStandin, ASecondLinkJoinsTheListAfterTheFirst)
{
    const qsizetype pos = g_taskList.indexOfTaskNo(3);
    const CTaskRecord task = g_taskList.at(pos);
    TaskReportSubject subject;
    subject.reportNo = task.m_nReportNo;
    subject.taskId = QStringLiteral("3");
    subject.owner = task.m_strOwner;
    subject.statusName = StatusName(task.m_nStatus);
    // Two separate saves, each with its own form, so the second has to extend the list that the
    // first one stored.
    for (const char* link : { "https://example.org/first", "ftp://example.org/second" }) {
        CModifyStatus form(dravik::g_taskList, dravik::session(), subject, [] { return QStringLiteral("progress"); });
        form.m_close = [] {};
        form.m_runAttachments = [link](AttachmentChoice& choice) { return choice.addLink(QString::fromLatin1(link)); };
        form.onAttach();
        // Any status but the current one will do: 5 gives 6, and 16 wraps round to 0. The result
        // stays within 0 to 16 and does not repeat the old status, which would bring up the
        // question about an unchanged one.
        form.onStatusCommand(32800 + (form.oldStatus() + 1) % 17);
        ASSERT_TRUE(form.OnOK()) << m_prompt.texts().join('|').toStdString();
        // The form takes its old status from this name, so the name must follow the save.
        // Otherwise the second form would start from a status the task no longer has.
        subject.statusName = StatusName(form.newStatus());
    }
    const auto records = trackingServer().readAttachmentList(task.m_nReportNo);
    ASSERT_TRUE(records);
    CAttachSheet sheet(subject.taskId, task.m_nReportNo, *records, dravik::session());
    ASSERT_EQ(sheet.links()->topLevelItemCount(), 2);
    EXPECT_EQ(sheet.links()->topLevelItem(0)->text(0), QStringLiteral("https://example.org/first"));
    EXPECT_EQ(sheet.links()->topLevelItem(1)->text(0), QStringLiteral("ftp://example.org/second"));
    // The sheet's Response page is not there: the task has no files.
    EXPECT_EQ(sheet.tabs()->count(), 1);
}

// A file named with a character the server can't keep: the one question covers the name it is
// sent under, packed, so after Yes the file is stored as the server names it and nothing else is said.
TEST_F(TrackingOnStandin, AnAttachmentNameOutsideTheCodePageIsStoredAfterOneYes)
{
    const qsizetype pos = g_taskList.indexOfTaskNo(3);
    const CTaskRecord task = g_taskList.at(pos);
    // The rupee sign is the one character in this name that the server's code page lacks.
    const QString file = localFile("estimate \u20b9500.txt", "rupee estimate\n");
    TaskReportSubject subject;
    subject.reportNo = task.m_nReportNo;
    subject.taskId = QStringLiteral("3");
    subject.owner = task.m_strOwner;
    subject.statusName = StatusName(task.m_nStatus);
    CModifyStatus form(
        dravik::g_taskList, dravik::session(), subject, [] { return QStringLiteral("estimate attached"); });
    bool closed = false;
    form.m_close = [&closed] { closed = true; };
    form.m_runAttachments = [&](AttachmentChoice& choice) {
        return choice.addFile(file) == AttachmentChoice::AddResult::Added
            && choice.addLink(QStringLiteral("https://example.org/estimate"));
    };
    form.onAttach();
    form.onStatusCommand(32800 + (form.oldStatus() + 1) % 17);
    // One answer is queued for the one question. Asking again for the packed name would show up in
    // the message count below.
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(form.OnOK());
    EXPECT_TRUE(closed);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(m_prompt.messages().front().caption, CodePageCheck::kCaption);

    const auto records = trackingServer().readAttachmentList(task.m_nReportNo);
    ASSERT_TRUE(records);
    CAttachSheet sheet(subject.taskId, task.m_nReportNo, *records, dravik::session());
    ASSERT_EQ(sheet.files()->topLevelItemCount(), 1);
    // The one lost character becomes one question mark, and the .gz of the packed file follows as
    // usual.
    EXPECT_EQ(sheet.files()->topLevelItem(0)->text(0), QStringLiteral("estimate ?500.txt.gz"));
    ASSERT_EQ(sheet.links()->topLevelItemCount(), 1);
}

// A step after the status that fails leaves the status stored: the user learns what was stored
// and what was not, by name.
TEST_F(TrackingOnStandin, AnAttachmentThatFailsIsNamedBesideWhatWasStored)
{
    const qsizetype pos = g_taskList.indexOfTaskNo(3);
    const CTaskRecord task = g_taskList.at(pos);
    // Both files exist when they are chosen, so the choice accepts them; only the save finds the
    // second one gone.
    const QString first = localFile("first-minutes.txt", "first\n");
    const QString second = localFile("second-minutes.txt", "second\n");
    TaskReportSubject subject;
    subject.reportNo = task.m_nReportNo;
    subject.taskId = QStringLiteral("3");
    subject.owner = task.m_strOwner;
    subject.statusName = StatusName(task.m_nStatus);
    CModifyStatus form(dravik::g_taskList, dravik::session(), subject, [] { return QStringLiteral("minutes"); });
    form.m_close = [] {};
    form.m_runAttachments = [&](AttachmentChoice& choice) {
        return choice.addFile(first) == AttachmentChoice::AddResult::Added
            && choice.addFile(second) == AttachmentChoice::AddResult::Added;
    };
    form.onAttach();
    form.onStatusCommand(32800 + (form.oldStatus() + 1) % 17);
    // Gone between its choice and the save: the second file can't be sent.
    ASSERT_TRUE(QFile::remove(second));
    // Still true: the status went through, so the form is done even though a file was not stored.
    ASSERT_TRUE(form.OnOK());
    const QString told = m_prompt.texts().join('|');
    EXPECT_FALSE(told.contains(QStringLiteral("Nothing was stored"))) << told.toStdString();
    ASSERT_FALSE(m_prompt.texts().isEmpty());
    // Only the last message is compared in full, so an earlier one about the file itself is
    // allowed.
    EXPECT_EQ(m_prompt.texts().last(),
        StatusSave::partlyStoredMessage(
            { QStringLiteral("the status \"%1\"").arg(StatusSave::statusLabel(form.newStatus())),
                QStringLiteral("the comment"), StatusSave::fileItem(first) },
            { StatusSave::fileItem(second) }));
    const auto records = trackingServer().readAttachmentList(task.m_nReportNo);
    ASSERT_TRUE(records);
    // This has to stop the test if it fails, because front() must not be called on an empty list.
    ASSERT_EQ(records->size(), 1);
    EXPECT_EQ(records->front().fileName, QStringLiteral("first-minutes.txt.gz"));
}

} // namespace
