// The resource window's two ways of filling its grid, and which server users each viewer is shown.
#include "core/session.h"
#include "resources/resource_grid_model.h"
#include "resources/resource_loading.h"
#include "tests/resources/recording_resource_server.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using restest::user;

// Leaves out the spare rows, so tests can compare the filled ones in grid order without counting
// the padding.
QStringList ids(const ResourceBook& book)
{
    QStringList ids;
    for (const ResourceRow& row : book.rows)
        if (!row.isEmpty())
            ids.append(row.id);
    return ids;
}

TEST(ResourceLoading, AStoredListFillsTheRowsInItsOrderWithFifteenSpareRows)
{
    const QList<CResourceRecord> records = ParseResourceText(
        QStringLiteral("<RE-SOURCE>\n<h,c3,Cy,Team Member,1 u/d,3.000 /d,y,n,c@x>\n<o,b2,Bo,Machine,2 u/d,4 /u,n,n,>\n"
                       "<h,a1,Al,Project Manager,1 u/d,5.000 /d,y,n,a@x>\n<RE-SOURCE_END>\n"));
    const ResourceBook book = ResourceLoading::fromResourceList(records, {});
    // The text lists c3 first, but the rows start with a1: the list is read from its end. The save
    // writes the last row first, so a grid that is stored and loaded again keeps its order.
    EXPECT_EQ(ids(book), (QStringList{ "a1", "b2", "c3" }));
    EXPECT_EQ(book.savedIds, (QStringList{ "a1", "b2", "c3" }));
    EXPECT_EQ(book.rows.size(), 18); // 19 grid rows with the title row
    EXPECT_EQ(book.rows[1], (ResourceRow{ "b2", "Bo", "Machine", "2 u/d", "4 /u", "" }));

    ResourceGridModel model;
    // Attached before the book is set, so that it also checks the signals the model sends while
    // its contents are replaced.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setBook(book);
    // Row numbers start at 1 and are padded on the left to three characters.
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("  1"));
    EXPECT_EQ(model.headerData(17, Qt::Vertical).toString(), QStringLiteral(" 18"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Resource ID"));
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Mail Address"));
    EXPECT_EQ(model.columnCount(), 6);
}

TEST(ResourceLoading, ServerUsersAreShownByTheViewersType)
{
    const QList<UserRecord> users{ user("rev", 1, "Rev", "r@x"), user("own", 2, "Own"), user("tm", 3, "Tim"),
        user("pl", 8, "Pia"), user("pm", 9, "Max"), user("*sys", 3), user("odd", 5) };
    struct Case {
        int viewer;
        QStringList ids;
    };
    // An administrator sees statuses 1, 2, 3, 8 and 9, a project manager all of these but 9, and a
    // project leader neither 8 nor 9; viewer type 3 sees the same as the leader. *sys is hidden
    // from all four in spite of its status 3, and so is status 5.
    const Case cases[] = {
        { Session::kAdministrator, { "rev", "own", "tm", "pl", "pm" } },
        { Session::kProjectManager, { "rev", "own", "tm", "pl" } },
        { Session::kProjectLeader, { "rev", "own", "tm" } },
        { 3, { "rev", "own", "tm" } },
    };
    for (const Case& c : cases) {
        const ResourceBook book = ResourceLoading::fromUsers(users, std::nullopt, c.viewer);
        EXPECT_EQ(ids(book), c.ids) << c.viewer;
        // Users who are not shown must stay out of the saved ids too: the save treats a saved id
        // without a row as deleted and would offer to remove the account.
        EXPECT_EQ(book.savedIds, c.ids) << c.viewer;
    }
    const ResourceBook book = ResourceLoading::fromUsers(users, std::nullopt, Session::kProjectManager);
    // A user record supplies no availability or cost, so both stay empty.
    EXPECT_EQ(book.rows[0], (ResourceRow{ "rev", "Rev", "Reviewer", "", "", "r@x" }));
    EXPECT_EQ(book.rows[1].type, QStringLiteral("Owner"));
    EXPECT_EQ(book.rows[3].type, QStringLiteral("Project Leader"));
}

TEST(ResourceLoading, EveryUserGetsARowWhenThereAreMoreUsersThanRows)
{
    QList<UserRecord> users;
    for (int i = 0; i < 40; ++i)
        users.append(user(QStringLiteral("u%1").arg(i), 3));
    const ResourceBook book = ResourceLoading::fromUsers(users, std::nullopt, Session::kAdministrator);
    EXPECT_EQ(ids(book).size(), 40);
    // The forty users and fifteen spare rows below them.
    EXPECT_EQ(book.rows.size(), 55);
}

TEST(ResourceLoading, TheOlderResourceBlockFollowsTheUsers)
{
    // The fields of this block are type, name, id and mail address, and the address takes the rest
    // of the line, comma included. The end marker is recognised in lower case, and the entry after
    // it is not read.
    const QString text = QStringLiteral("<RESOURCE>\n<Team Member,Crane,r1,m1,more>\n<resource_end>\n<x,y,z,w>\n");
    const ResourceBook book = ResourceLoading::fromUsers(QList<UserRecord>{ user("tm", 3) }, text, 3);
    EXPECT_EQ(ids(book), (QStringList{ "tm", "r1" }));
    EXPECT_EQ(book.rows[1], (ResourceRow{ "r1", "Crane", "Team Member", "", "", "m1,more" }));
    EXPECT_TRUE(book.savedIds.contains("r1"));

    // Without a <RESOURCE> line the entries of another block are ignored, so no row is filled.
    EXPECT_EQ(
        ResourceLoading::fromUsers(QList<UserRecord>{}, QStringLiteral("<OTHER>\n<a,b,c,d>\n"), 3).lastFilledRow(), -1);
}

TEST(ResourceLoading, UnreadUsersLeaveTheGridEmptyAndUnnumbered)
{
    // nullopt stands for a user list that could not be read, unlike the empty list in the test
    // above. It also turns off the row numbers, which leaves the vertical headers blank.
    const ResourceBook book = ResourceLoading::fromUsers(std::nullopt, QStringLiteral("<RESOURCE>\n"), 16);
    EXPECT_EQ(book.lastFilledRow(), -1);
    EXPECT_FALSE(book.numbered);
    ResourceGridModel model;
    model.setBook(book);
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QString());
}

} // namespace
} // namespace dravik
