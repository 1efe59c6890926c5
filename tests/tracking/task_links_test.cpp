/*
 * Checks how TaskLinks loads a task's link list from the server and deletes single links from it.
 * A deletion writes the shortened list to the disk, uploads it, and only then deletes the old
 * attachment, so a failure on the disk or in the upload leaves both the stored list and the shown
 * links whole. After a success the object stands on the new list, and further deletions by index
 * work without another load.
 */
#include "tests/tracking/tracking_fixture.h"

#include "tests/support/file_size_limit.h"
#include "tracking/task_links.h"

namespace {

using namespace dravik;
using trackingtest::TrackingTest;

class Links : public TrackingTest {
protected:
    // Only the server needs the task: TaskLinks is given no plan.
    Links() { m_server.addTask(kTask, 0); }
    static constexpr int kTask = 100011;
};

TEST_F(Links, ShownInTheOrderOfTheFileAndKeptSoAfterADeletion)
{
    m_server.storeLinkList(
        kTask, "<URL>\nhttp://one.example/\nhttp://two.example/\nhttp://three.example/\n<URL_END>\n");
    TaskLinks links(m_server, *m_folder, kTask);
    ASSERT_TRUE(links.load());
    EXPECT_EQ(links.links(),
        QStringList({ QStringLiteral("http://one.example/"), QStringLiteral("http://two.example/"),
            QStringLiteral("http://three.example/") }));
    // Indexes count from 0 over the shown links, so this takes out the second one.
    ASSERT_TRUE(links.remove(1));
    EXPECT_EQ(
        m_server.linkListText(kTask), QByteArray("<URL>\nhttp://one.example/\nhttp://three.example/\n<URL_END>\n"));
    // The page stands on the new list: a second deletion deletes that one, not the first again.
    EXPECT_EQ(
        links.links(), QStringList({ QStringLiteral("http://one.example/"), QStringLiteral("http://three.example/") }));
    ASSERT_TRUE(links.remove(0));
    // The second deletion names v2, the list that the first one uploaded.
    EXPECT_EQ(m_server.callsOf(QStringLiteral("DeleteAttachment")),
        QStringList({ QStringLiteral("DeleteAttachment %1 v1").arg(kTask),
            QStringLiteral("DeleteAttachment %1 v2").arg(kTask) }));
    EXPECT_EQ(links.links(), QStringList{ QStringLiteral("http://three.example/") });
    EXPECT_TRUE(m_prompts.texts().isEmpty());
}

TEST_F(Links, DeletingTheOnlyLinkLeavesNoList)
{
    m_server.storeLinkList(kTask, "<URL>\nhttp://one.example/\n<URL_END>\n");
    TaskLinks links(m_server, *m_folder, kTask);
    ASSERT_TRUE(links.load());
    ASSERT_TRUE(links.remove(0));
    EXPECT_TRUE(m_server.liveNames(kTask).isEmpty());
    // With no link left there is no new list to upload; the old one is just deleted.
    EXPECT_TRUE(m_server.callsOf(QStringLiteral("AttachFile")).isEmpty());
    EXPECT_TRUE(links.links().isEmpty());
}

TEST_F(Links, AFailedRewriteKeepsEveryLink)
{
    const QByteArray stored = "<URL>\nhttp://one.example/\nhttp://two.example/\n<URL_END>\n";
    m_server.storeLinkList(kTask, stored);
    TaskLinks links(m_server, *m_folder, kTask);
    ASSERT_TRUE(links.load());
    m_server.fail = [](const QString& call) { return call.startsWith(QStringLiteral("AttachFile")); };
    EXPECT_FALSE(links.remove(0));
    EXPECT_EQ(m_prompts.texts(), QStringList{ QStringLiteral("Could not delete URL") });
    EXPECT_EQ(m_server.linkListText(kTask), stored);
    EXPECT_EQ(links.links().size(), 2);
}

// The new list cut short on its way to the disk (here by the file size limit, as on a full disk)
// never goes up in place of the stored one.
TEST_F(Links, ARewriteThatFailsOnTheDiskSendsNothingAndKeepsEveryLink)
{
    const QByteArray stored = "<URL>\nhttp://one.example/\nhttp://two.example/\n<URL_END>\n";
    m_server.storeLinkList(kTask, stored);
    TaskLinks links(m_server, *m_folder, kTask);
    ASSERT_TRUE(links.load());
    // Starts as true so that the false below must come from remove(). The inner block ends the
    // limit before the remaining checks run.
    bool removed = true;
    {
        // The opening tag and its line break take 6 bytes, so a limit of 8 cuts the list inside
        // its first link.
        const testsupport::FileSizeLimit limit(8);
        ASSERT_TRUE(limit.set());
        removed = links.remove(0);
    }
    EXPECT_FALSE(removed);
    EXPECT_TRUE(m_server.callsOf(QStringLiteral("AttachFile")).isEmpty());
    EXPECT_EQ(m_server.linkListText(kTask), stored);
    EXPECT_EQ(m_prompts.texts(), QStringList{ QStringLiteral("Could not delete URL") });
    EXPECT_EQ(links.links().size(), 2);
}

TEST_F(Links, AListWhoseFirstLineIsNotTheTagHoldsNoLinks)
{
    m_server.storeLinkList(kTask, "http://one.example/\n<URL_END>\n");
    TaskLinks links(m_server, *m_folder, kTask);
    // The result is left unchecked: the test asks only that no link is shown when the first line
    // is not the tag.
    links.load();
    EXPECT_TRUE(links.links().isEmpty());
}

} // namespace
