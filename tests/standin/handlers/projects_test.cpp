// Whole projects through the module: creation with the ten placeholders, the project list and its
// records, options and flags, deletion to the deleted state and back, removal, emptying, discovery,
// and the data kept across a restart.

#include <algorithm>

#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/project_details_record.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

using ombrix::ProjectDetailsRecord;

class ProjectsTest : public StandinTest {
protected:
    // Returns the decoded projects and, through `result`, the raw answer of the call. A refusal
    // and an empty list both give an empty vector, so a test that must tell them apart has to pass
    // `result`.
    std::vector<ProjectDetailsRecord> listProjects(const QString& user, const QString& password, int* result = nullptr)
    {
        com::Variant list(com::ByteArray{});
        const int count = ombrix()->ListProjects("", user, password, &list);
        if (result)
            *result = count;
        if (count <= 0 || !list.bytes())
            return {};
        return ombrix::wire::decodeList<ProjectDetailsRecord>(*list.bytes());
    }

    std::vector<std::string> projectIds(const QString& user, const QString& password)
    {
        std::vector<std::string> ids;
        for (const auto& p : listProjects(user, password))
            ids.push_back(p.projectId);
        return ids;
    }
};

TEST_F(ProjectsTest, NewProjectWithItsTenPlaceholdersListsTenRecords)
{
    createProject("Alpha");

    int count = 0;
    const auto records = listReports("Alpha", &count);
    ASSERT_EQ(count, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(records[static_cast<std::size_t>(i)].recordNumber, 100001 + i);
        EXPECT_EQ(records[static_cast<std::size_t>(i)].name, "Tembrel");
        EXPECT_EQ(records[static_cast<std::size_t>(i)].outlineLevel, 'C'); // type 19
    }
    EXPECT_EQ(ombrix()->RecordCount("Alpha", adminId(), adminPassword()), 10);

    const auto projects = listProjects(adminId(), adminPassword());
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].projectId, "Alpha");
    EXPECT_EQ(projects[0].name, "Tembrel Project");
    EXPECT_EQ(projects[0].status, "Ongoing");
    // The client type is checked in the encoded bytes, at its offset, so the decoded record is
    // packed again first.
    const auto raw = ombrix::wire::encode(projects[0]);
    EXPECT_EQ(raw[ProjectDetailsRecord::kClientTypeOffset], 'a');
    EXPECT_EQ(projects[0].locked, 'n');
}

TEST_F(ProjectsTest, CreationIsRefusedForAnExistingOrMalformedIdAndForAStranger)
{
    createProject("Alpha");
    // The refusals fall into three groups: an id already taken (-301), an id that starts with a
    // digit, holds a space or is empty (-2401), and credentials that fail (-401), where a wrong
    // password and an unknown user get the same code.
    struct Case {
        QString user, password, id;
        int expected;
    } cases[] = {
        { adminId(), adminPassword(), "alpha", -301 }, // ids compare without regard to case
        { adminId(), adminPassword(), "9lives", -2401 },
        { adminId(), adminPassword(), "has space", -2401 },
        { adminId(), adminPassword(), "", -2401 },
        { adminId(), "wrong", "Beta", -401 },
        { "nobody", "pw", "Beta", -401 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ombrix()->CreateProject(c.user, c.password, "n", c.id, "-", "3.0", "-", "s", "01/01/2024", "c"), c.expected)
            << c.id.toStdString();
    // Only Alpha is left, so no refused call created a project on the way.
    EXPECT_EQ(listProjects(adminId(), adminPassword()).size(), 1u);
}

TEST_F(ProjectsTest, ProjectOptionsAreStoredAndListed)
{
    createProject("Alpha");
    const QString comments = QString(198, u' ') + u'a';
    ASSERT_EQ(ombrix()->SetProjectOption("Alpha", adminId(), adminPassword(), "Renamed", "New description",
                  "03/04/2024", "sw", "hw", "Closed", comments, 'n', 'y', 'y', 'n'),
        -406);
    const auto p = listProjects(adminId(), adminPassword()).at(0);
    EXPECT_EQ(p.name, "Renamed");
    EXPECT_EQ(p.description, "New description");
    EXPECT_EQ(p.startDate, "03/04/2024");
    EXPECT_EQ(p.status, "Closed");
    EXPECT_EQ(p.security, 'y');
    EXPECT_EQ(p.activity, 'y');
    EXPECT_EQ(p.hidden, 'n');
    // Renaming changes the name alone; the id that other calls use to address the project stays.
    EXPECT_EQ(p.projectId, "Alpha");
}

TEST_F(ProjectsTest, MembersSeeTheirProjectsAndHiddenOnesOnlyWhenTheyManageThem)
{
    createProject("Alpha");
    createProject("Beta");
    // mia has level 3 and max level 9, both in Alpha only. Hiding the project takes it from mia's
    // list and leaves it in max's.
    addUser("Alpha", "mia", 3, "pw1");
    addUser("Alpha", "max", 9, "pw2");
    EXPECT_EQ(projectIds("mia", "pw1"), std::vector<std::string>{ "Alpha" });

    ASSERT_EQ(ombrix()->HideUnHide("Alpha", adminId(), adminPassword(), 1), -406);
    EXPECT_TRUE(projectIds("mia", "pw1").empty());
    EXPECT_EQ(projectIds("max", "pw2"), std::vector<std::string>{ "Alpha" });
    // The administrator has two projects here, so at(0) counts on Alpha being listed before Beta.
    EXPECT_EQ(listProjects(adminId(), adminPassword()).at(0).hidden, 'y');

    ASSERT_EQ(ombrix()->HideUnHide("Alpha", adminId(), adminPassword(), 0), -406);
    EXPECT_EQ(projectIds("mia", "pw1"), std::vector<std::string>{ "Alpha" });

    // Only the administrator asks for another user's projects.
    com::Variant list(com::ByteArray{});
    // Success is the number of projects found, one for mia, and not -406.
    EXPECT_EQ(quorvex2()->ListUserProjects("", adminId(), adminPassword(), "mia", &list), 1);
    EXPECT_EQ(quorvex2()->ListUserProjects("", "mia", "pw1", "max", &list), -315);
}

TEST_F(ProjectsTest, LockedProjectIsReadOnlyForMembersButNotForWhoLeadsIt)
{
    createProject("Alpha");
    addUser("Alpha", "mia", 3, "pw1");
    addUser("Alpha", "lea", 8, "pw2");
    ASSERT_EQ(ombrix()->LockUnLock("Alpha", adminId(), adminPassword(), 1), -406);
    EXPECT_EQ(listProjects(adminId(), adminPassword()).at(0).locked, 'y');

    EXPECT_EQ(ombrix()->ModifyCost("Alpha", "mia", "pw1", 100005, "1.5"), -312);
    com::Variant list(com::ByteArray{});
    // The lock stops changes only: mia still reads all ten placeholders.
    EXPECT_EQ(ombrix()->ListReports("Alpha", "mia", "pw1", &list), 10);
    EXPECT_EQ(ombrix()->ModifyCost("Alpha", "lea", "pw2", 100005, "1.5"), -406);
    // A member may not lock or unlock.
    EXPECT_EQ(ombrix()->LockUnLock("Alpha", "mia", "pw1", 0), -315);

    ASSERT_EQ(ombrix()->LockUnLock("Alpha", adminId(), adminPassword(), 0), -406);
    // The same kind of change by the same member was refused above, which shows that the lock
    // caused the refusal and not mia's level.
    EXPECT_EQ(ombrix()->ModifyCost("Alpha", "mia", "pw1", 100005, "2.5"), -406);
}

TEST_F(ProjectsTest, DeletedProjectIsListedWithAStarRefusedAndUndeletedWithItsRecords)
{
    createProject("Alpha");
    addUser("Alpha", "mia", 3, "pw1");
    // The last argument chooses the kind of deletion: 1 keeps the project in the deleted state,
    // from which it can come back, and 0 removes it for good.
    ASSERT_EQ(ombrix()->DeleteProject("Alpha", adminId(), adminPassword(), 1), -406);

    EXPECT_EQ(projectIds(adminId(), adminPassword()), std::vector<std::string>{ "*Alpha" });
    EXPECT_TRUE(projectIds("mia", "pw1").empty());
    EXPECT_EQ(ombrix()->Login("Alpha", "mia", "pw1", "a"), -317);
    int count = 0;
    listReports("Alpha", &count);
    // listReports hands the call's answer out through `count`, so a refusal shows up here as its
    // code.
    EXPECT_EQ(count, -317);

    ASSERT_EQ(ombrix()->UndeleteProject(adminId(), adminPassword(), "Alpha"), -406);
    EXPECT_EQ(projectIds(adminId(), adminPassword()), std::vector<std::string>{ "Alpha" });
    EXPECT_EQ(listReports("Alpha").size(), 10u);
    // A successful login answers with the user's level, 3 for mia, so the membership came back
    // with the project.
    EXPECT_EQ(ombrix()->Login("Alpha", "mia", "pw1", "a"), 3);
}

TEST_F(ProjectsTest, DeletionAddressesAProjectByItsFirstFourteenCharactersAndNeverAGuess)
{
    createProject("Abcdefghijklmno"); // 15 characters: the deleted form keeps 14
    ASSERT_EQ(ombrix()->DeleteProject("Abcdefghijklmno", adminId(), adminPassword(), 1), -406);
    EXPECT_EQ(ombrix()->UndeleteProject(adminId(), adminPassword(), "Abcdefghijklmno"), -406);
    // The first call already brought the project back, so nothing deleted answers to this id any
    // more.
    EXPECT_EQ(ombrix()->UndeleteProject(adminId(), adminPassword(), "Abcdefghijklmno"), -302);

    // Two ids alike in their first fourteen characters: the address can't tell them apart, so
    // neither is touched.
    createProject("Abcdefghijklmnp");
    // Both ids shorten to Abcdefghijklmn. The call is refused even though the full id given
    // matches one project exactly.
    EXPECT_EQ(ombrix()->DeleteProject("Abcdefghijklmno", adminId(), adminPassword(), 1), -302);
    EXPECT_EQ(
        projectIds(adminId(), adminPassword()), (std::vector<std::string>{ "Abcdefghijklmno", "Abcdefghijklmnp" }));
}

TEST_F(ProjectsTest, RemovalForGoodTakesTheRecordsAndTheIdIsFreeAgain)
{
    createProject("Alpha");
    submitTask("Alpha", "Task");
    ASSERT_EQ(ombrix()->DeleteProject("Alpha", adminId(), adminPassword(), 0), -406);
    EXPECT_TRUE(projectIds(adminId(), adminPassword()).empty());
    // This counts the records of all projects straight from the database, and zero is right only
    // because Alpha was the sole project.
    EXPECT_EQ(queryNumber("SELECT COUNT(*) FROM records"), 0);
    createProject("Alpha");
    // Ten and not eleven: the new project has its own placeholders, and the task submitted to the
    // old one is gone.
    EXPECT_EQ(listReports("Alpha").size(), 10u);
}

TEST_F(ProjectsTest, EmptyProjectRemovesEveryRecordAndNumbersStartAgain)
{
    createProject("Alpha");
    submitTask("Alpha", "Task");
    ASSERT_EQ(ombrix()->EmptyProject("Alpha", adminId(), adminPassword()), -406);
    // Starts at a value no empty list gives, so the zero below has to come from the call.
    int count = -1;
    listReports("Alpha", &count);
    EXPECT_EQ(count, 0);
    // Emptying takes the placeholders too. The next task therefore gets 100001, where the first
    // task of a new project gets 100011.
    EXPECT_EQ(submitTask("Alpha", "First again"), 100001);
}

TEST_F(ProjectsTest, DiscoveryFindsTheStandinOnThisMachine)
{
    com::Variant servers(com::BstrArray{});
    const int found = ombrix()->DetectServer(&servers);
    ASSERT_EQ(found, 1);
    ASSERT_NE(servers.bstrs(), nullptr);
    // One server was found, yet the array has five entries: the first is filled and the second is
    // empty.
    ASSERT_EQ(servers.bstrs()->size(), 5u);
    EXPECT_FALSE(servers.bstrs()->at(0).empty());
    EXPECT_TRUE(servers.bstrs()->at(1).empty());
}

TEST_F(ProjectsTest, RestartKeepsEveryRecordTextAndLink)
{
    createProject("Alpha");
    const int a = submitTask("Alpha", "First", "first details");
    const int b = submitTask("Alpha", "Second");
    ombrix::PredecessorRecord link;
    link.reportNo = b;
    link.predecessors[0] = a;
    com::Variant record(ombrix::wire::encode(link, ombrix::wire::IntOrder::Host));
    ASSERT_EQ(ombrix()->SetPredecessor("Alpha", adminId(), adminPassword(), b, &record), -406);
    // Taken after the last change and before the stop, so the comparison below covers both tasks
    // as they were stored.
    const auto before = listReports("Alpha");

    ASSERT_EQ(m_standin->stop(), 0);
    m_standin->start();

    EXPECT_EQ(listReports("Alpha"), before);
    EXPECT_EQ(predecessorList("Alpha").size(), 1u);
    QString rep, res, ver;
    ASSERT_EQ(ombrix()->ReadReportDetails("Alpha", adminId(), adminPassword(), a, &rep, &res, &ver), -406);
    EXPECT_EQ(rep, "first details");
    EXPECT_EQ(integrityCheck(), "ok");
}

} // namespace
} // namespace standintest
