/*
 * Runs StatusSave against a recording server and checks what is sent, in which order, and what the
 * user is told. A save first checks the change itself, then sends the status with the detail text,
 * then the link list, then the files, and last reads the task back and rolls its parent up. A
 * refusal by the checks or by the status call leaves the task's status alone. A link list or file
 * that fails later still counts as Saved, and the user gets a message naming what was stored and
 * what was not.
 */
#include "tests/tracking/tracking_fixture.h"

#include "core/session.h"
#include "core/model/status_tables.h"
#include "tracking/status_save.h"

#include <QRegularExpression>

namespace {

using namespace dravik;
using trackingtest::TrackingTest;

// Gives each test a parent at status 0 (report 100011) with one child at status 1 (report 100012),
// in the plan and on the server alike.
class StatusSaveTest : public TrackingTest {
protected:
    StatusSaveTest()
    {
        parent = addTask(0, 0);
        m_task = addTask(1, 1);
        m_reportNo = plan.at(m_task).m_nReportNo;
        m_parentNo = plan.at(parent).m_nReportNo;
    }

    // The old status matches the child's and the owner matches the session's user, so these
    // defaults pass the checks until a test alters one. A newStatus of 1 counts as unchanged.
    StatusChange change(int newStatus, const QString& comment = QStringLiteral("done"))
    {
        StatusChange c;
        c.reportNo = m_reportNo;
        c.owner = QStringLiteral("ann");
        c.oldStatus = 1;
        c.newStatus = newStatus;
        c.comment = comment;
        return c;
    }

    // A new StatusSave each time: what a later save sees of an earlier one comes from the plan,
    // the server, the folder or the session.
    StatusSave::Outcome save(const StatusChange& c)
    {
        return StatusSave(m_server, plan, *m_folder, dravik::session()).run(c);
    }

    qsizetype parent = 0;
    qsizetype m_task = 0;
    int m_reportNo = 0;
    int m_parentNo = 0;
};

TEST_F(StatusSaveTest, SendsStatusLinksFilesThenReadsBackAndRollsUp)
{
    StatusChange c = change(18);
    // The empty name between the two files is skipped: it leaves no upload and no attachment line.
    c.files = QStringList{ makeFile(QStringLiteral("a.txt")), QString(), makeFile(QStringLiteral("b.txt")) };
    c.links = QStringList{ QStringLiteral("http://example.org/x") };
    EXPECT_EQ(save(c), StatusSave::Outcome::Saved);
    const QString r = QString::number(m_reportNo);
    // The status goes first because nothing else may be sent if it is refused. The stored
    // attachments are listed before a link list goes up, and the parent comes last because its
    // mean needs the child's new status.
    EXPECT_EQ(m_server.calls,
        QStringList({
            QStringLiteral("ModifyReportStatus %1 19 def").arg(r),
            QStringLiteral("ReadAttachmentList %1").arg(r),
            QStringLiteral("AttachFile %1 v dvk_url.url").arg(r),
            QStringLiteral("AttachFile %1 m a.txt").arg(r),
            QStringLiteral("AttachFile %1 m b.txt").arg(r),
            QStringLiteral("RecordDetails %1").arg(r),
            QStringLiteral("ModifyReportStatus %1 19 Summary").arg(m_parentNo),
            QStringLiteral("RecordDetails %1").arg(m_parentNo),
        }));
    // Only files are written into the detail text, by full path; the link goes into the list file
    // alone.
    EXPECT_EQ(m_server.details[m_reportNo],
        QStringLiteral("done\n\n------\n Attachment : < %1 >\n\n------\n Attachment : < %2 >")
            .arg(c.files[0], c.files[2]));
    EXPECT_EQ(plan.at(m_task).m_nStatus, 18);
    EXPECT_TRUE(plan.at(m_task).m_bHasAttachments);
    EXPECT_EQ(plan.at(parent).m_nStatus, 18);
    EXPECT_EQ(m_server.linkListText(m_reportNo), QByteArray("<URL>\nhttp://example.org/x\n<URL_END>\n"));
}

TEST_F(StatusSaveTest, WhenOneFileOfThreeFailsTheRestIsNotSentAndTheSaveGoesOn)
{
    StatusChange c = change(7);
    c.files = QStringList{ makeFile(QStringLiteral("a.txt")), makeFile(QStringLiteral("b.txt")),
        makeFile(QStringLiteral("c.txt")) };
    m_server.fail = [](const QString& call) { return call.endsWith(QStringLiteral(" m b.txt")); };
    EXPECT_EQ(save(c), StatusSave::Outcome::Saved);
    // The user learns that the file that failed and the one after it are not there.
    EXPECT_EQ(m_prompts.texts(),
        QStringList{
            StatusSave::partlyStoredMessage({ QStringLiteral("the status \"%1\"").arg(StatusSave::statusLabel(7)),
                                                QStringLiteral("the comment"), StatusSave::fileItem(c.files[0]) },
                { StatusSave::fileItem(c.files[1]), StatusSave::fileItem(c.files[2]) }) });
    // Two attempts, a.txt and the refused b.txt; c.txt is not tried.
    EXPECT_EQ(m_server.callsOf(QStringLiteral("AttachFile")).size(), 2);
    EXPECT_EQ(m_server.liveNames(m_reportNo), QStringList{ QStringLiteral("a.txt") });
    EXPECT_EQ(plan.at(m_task).m_nStatus, 7);
    // The read-back comes even after a failed upload, and the task itself is read before its
    // parent.
    EXPECT_EQ(
        m_server.callsOf(QStringLiteral("RecordDetails")).first(), QStringLiteral("RecordDetails %1").arg(m_reportNo));
    // Status 7 weighs 0.5, which takes the parent from 0 to 8, so a roll-up call must be seen.
    EXPECT_FALSE(m_server.callsOf(QStringLiteral("ModifyReportStatus")).filter(QStringLiteral("Summary")).isEmpty());
}

TEST_F(StatusSaveTest, AFailedStatusCallSendsNothingElse)
{
    StatusChange c = change(7);
    c.files = QStringList{ makeFile(QStringLiteral("a.txt")) };
    c.links = QStringList{ QStringLiteral("http://example.org/") };
    m_server.fail = [](const QString& call) { return call.startsWith(QStringLiteral("ModifyReportStatus")); };
    EXPECT_EQ(save(c), StatusSave::Outcome::Refused);
    EXPECT_EQ(m_server.calls.size(), 1);
    EXPECT_EQ(plan.at(m_task).m_nStatus, 1);
}

TEST_F(StatusSaveTest, TheFormStaysOpenForAnUnchangedStatusOrMissingDetails)
{
    // An answer is scripted only where a question is expected, and a null message means the user
    // must see nothing.
    struct Case {
        const char* what;
        int newStatus;
        QString comment;
        bool withFile;
        bool withLink;
        std::optional<PromptAnswer> answer;
        StatusSave::Outcome outcome;
        const char* message;
    };
    const Case cases[] = {
        { "unchanged, Yes goes back", 1, QStringLiteral("x"), false, false, PromptAnswer::Yes,
            StatusSave::Outcome::Refused, "Do you want to change the status ?" },
        { "unchanged, No goes on", 1, QStringLiteral("x"), false, false, PromptAnswer::No, StatusSave::Outcome::Saved,
            "Do you want to change the status ?" },
        { "no comment, no file", 5, QString(), false, false, {}, StatusSave::Outcome::Refused,
            "Please fill in the details" },
        { "links are no details", 5, QString(), false, true, {}, StatusSave::Outcome::Refused,
            "Please fill in the details" },
        { "blanks are a comment", 5, QStringLiteral("  "), false, false, {}, StatusSave::Outcome::Saved, nullptr },
        { "a file alone", 5, QString(), true, false, {}, StatusSave::Outcome::Saved, nullptr },
    };
    // Saves from earlier rows stay in the plan, but change() keeps the old status at 1, so each
    // row is judged alike: the last two both go to 5 and neither asks.
    for (const Case& c : cases) {
        m_server.calls.clear();
        m_prompts.clear();
        if (c.answer)
            m_prompts.answer(*c.answer);
        StatusChange sc = change(c.newStatus, c.comment);
        if (c.withFile)
            sc.files = QStringList{ makeFile(QStringLiteral("f.txt")) };
        if (c.withLink)
            sc.links = QStringList{ QStringLiteral("http://example.org/") };
        EXPECT_EQ(save(sc), c.outcome) << c.what;
        EXPECT_EQ(m_prompts.texts(), c.message ? QStringList{ QString::fromLatin1(c.message) } : QStringList())
            << c.what;
        // The checks run before the first server call, so a refusal here means an empty log.
        EXPECT_EQ(m_server.calls.isEmpty(), c.outcome == StatusSave::Outcome::Refused) << c.what;
    }
    // An empty comment with a file: the detail text is the attachment line alone.
    EXPECT_EQ(StatusSave::detailText(QString(), { QStringLiteral("/t/f.txt") }),
        QStringLiteral("\n\n------\n Attachment : < /t/f.txt >"));
}

TEST_F(StatusSaveTest, ATeamMemberChangesOnlyTheirOwnTask)
{
    // With role 3 the owner must be the session's user. "ANN" passes for "ann", so case does not
    // count.
    session().userRole = 3;
    StatusChange c = change(5);
    c.owner = QStringLiteral("bob");
    EXPECT_EQ(save(c), StatusSave::Outcome::Refused);
    EXPECT_TRUE(m_server.calls.isEmpty());
    c.owner = QStringLiteral("ANN");
    EXPECT_EQ(save(c), StatusSave::Outcome::Saved);
}

TEST_F(StatusSaveTest, TheLinkListKeepsItsOrderAcrossRewrites)
{
    m_server.storeLinkList(m_reportNo, "<URL>\nhttp://one.example/\nhttp://two.example/\n<URL_END>\n");
    StatusChange c = change(5);
    c.links = QStringList{ QStringLiteral("http://three.example/") };
    ASSERT_EQ(save(c), StatusSave::Outcome::Saved);
    c.oldStatus = 5;
    c.newStatus = 6;
    c.links = QStringList{ QStringLiteral("http://four.example/") };
    ASSERT_EQ(save(c), StatusSave::Outcome::Saved);
    EXPECT_EQ(m_server.linkListText(m_reportNo),
        QByteArray("<URL>\nhttp://one.example/\nhttp://two.example/\nhttp://three.example/\nhttp://four.example/\n"
                   "<URL_END>\n"));
    // Each new list went up before the old one was deleted, and only one is in use.
    const QStringList listCalls = m_server.calls.filter(QRegularExpression(QStringLiteral("(AttachFile|Delete).* v")));
    // v1 is the seeded list and v2 the one the first save uploaded; the list from the second save
    // is the one left in use.
    EXPECT_EQ(listCalls,
        QStringList({ QStringLiteral("AttachFile %1 v dvk_url.url").arg(m_reportNo),
            QStringLiteral("DeleteAttachment %1 v1").arg(m_reportNo),
            QStringLiteral("AttachFile %1 v dvk_url.url").arg(m_reportNo),
            QStringLiteral("DeleteAttachment %1 v2").arg(m_reportNo) }));
    EXPECT_EQ(m_server.liveNames(m_reportNo), QStringList{ QStringLiteral("dvk_url.url") });
}

TEST_F(StatusSaveTest, AFailedUploadOfTheLinkListLosesNoLink)
{
    const QByteArray stored = "<URL>\nhttp://one.example/\n<URL_END>\n";
    m_server.storeLinkList(m_reportNo, stored);
    // Only the link list's upload fails. The old list is deleted only after a new one is up, so
    // the stored link survives.
    m_server.fail = [](const QString& call) { return call.endsWith(QStringLiteral(" v dvk_url.url")); };
    StatusChange c = change(5);
    c.links = QStringList{ QStringLiteral("http://two.example/") };
    EXPECT_EQ(save(c), StatusSave::Outcome::Saved);
    EXPECT_TRUE(m_server.callsOf(QStringLiteral("DeleteAttachment")).isEmpty());
    EXPECT_EQ(m_server.linkListText(m_reportNo), stored);
    EXPECT_EQ(m_prompts.texts(),
        QStringList{ StatusSave::partlyStoredMessage(
            { QStringLiteral("the status \"%1\"").arg(StatusSave::statusLabel(5)), QStringLiteral("the comment") },
            { StatusSave::linksItem(1) }) });
}

TEST_F(StatusSaveTest, ALinkListThatCanNotBeReadIsLeftAsItIs)
{
    m_server.storeLinkList(m_reportNo, "<URL>\nhttp://one.example/\n<URL_END>\n");
    // The trailing blank keeps ReadAttachmentList out of the match: the list is found, but its
    // content can't be read.
    m_server.fail = [](const QString& call) { return call.startsWith(QStringLiteral("ReadAttachment ")); };
    StatusChange c = change(5);
    c.links = QStringList{ QStringLiteral("http://two.example/") };
    EXPECT_EQ(save(c), StatusSave::Outcome::Saved);
    // A list with the new link alone would replace links that could not be read, so neither an
    // upload nor a deletion is tried.
    EXPECT_TRUE(m_server.callsOf(QStringLiteral("AttachFile")).isEmpty());
    EXPECT_TRUE(m_server.callsOf(QStringLiteral("DeleteAttachment")).isEmpty());
}

TEST(StatusLabel, ClosedStatusesShowAsClose)
{
    // There is no fixture here, so the test fills the tables the labels come from. Status 16 is
    // labelled open although it weighs 1 in a roll-up, like 17 and 18.
    dravik::statusTables().fillDefaults();
    EXPECT_EQ(StatusSave::statusLabel(16), QStringLiteral("Postponed (Open)"));
    EXPECT_EQ(StatusSave::statusLabel(17), QStringLiteral("Obsolete (Close)"));
    EXPECT_EQ(StatusSave::statusLabel(18), QStringLiteral("Complete (Close)"));
    // The name is what follows the last slash; entries that are empty or have no slash are
    // dropped.
    EXPECT_EQ(StatusSave::attachmentNames(
                  { QStringLiteral("/a/x.doc"), QString(), QStringLiteral("noslash"), QStringLiteral("/b/y.txt") }),
        QStringLiteral("x.doc,y.txt"));
}

} // namespace
