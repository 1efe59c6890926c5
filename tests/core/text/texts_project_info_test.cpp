/*
 * Checks how a project's information is written as a header line and a run of tagged blocks, and
 * how such a text is read into a record that may already hold values. What the record held before
 * matters: for the same project, fields without a block keep their values, and for another project
 * they fall back to defaults. The tests therefore start from a filled record and compare the whole
 * of it afterwards. The last test covers moving the project's dates to those of the plan.
 */
#include "core/text/project_info_text.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// The values match kGolden below, so a change to one needs the same change to the other. The
// status is left unset because the text has no block for it.
CProjectInfo fixture()
{
    CProjectInfo info;
    info.id = QStringLiteral("P1");
    info.name = QStringLiteral("Bridge");
    info.type = QStringLiteral("Civil");
    info.scope = QStringLiteral("Span");
    info.purpose = QStringLiteral("Cross");
    info.assumptions = QStringLiteral("Dry weather\nSteel on time");
    info.otherInfo = QStringLiteral("None");
    info.defectProject = QStringLiteral("D1");
    info.minTeamSize = 3;
    info.maxTeamSize = 9;
    info.contract = QStringLiteral("C-7");
    info.customer = QStringLiteral("City\nHall");
    info.personMonths = 40;
    info.budget = 1234.5;
    info.start = QDateTime::fromSecsSinceEpoch(1046476800);
    info.end = QDateTime::fromSecsSinceEpoch(1049155200);
    return info;
}

// The exact bytes expected: a line end after the header only, apart from those inside values, and
// the budget with three decimals.
const QString kGolden = QStringLiteral(
    "<PROJECT_INFO>\n"
    "<[ID]>P1<[ID_END]><[NAME]>Bridge<[NAME_END]><[TYPE]>Civil<[TYPE_END]><[SCOPE]>Span<[SCOPE_END]>"
    "<[PURPOSE]>Cross<[PURPOSE_END]><[ASSUMPTION]>Dry weather\nSteel on time<[ASSUMPTION_END]>"
    "<[INFO]>None<[INFO_END]><[MAXTM]>9<[MAXTM_END]><[MINTM]>3<[MINTM_END]><[CONTRACT]>C-7<[CONTRACT_END]>"
    "<[CUSTOMER]>City\nHall<[CUSTOMER_END]><[PMONTH]>40<[PMONTH_END]><[BUDGET]>1234.500<[BUDGET_END]>"
    "<[START]>1046476800<[START_END]><[END]>1049155200<[END_END]><[DEFECTPROJ]>D1<[DEFECTPROJ_END]>");

TEST(ProjectInfoText, WritesSixteenBlocksMaximumBeforeMinimum)
{
    EXPECT_EQ(ProjectInfoText::format(fixture()), kGolden);
    // The new-project wizard stops before the defect-tracking block.
    const QString wizard = ProjectInfoText::format(fixture(), ProjectInfoText::kWizardBlockCount);
    // The end date is the fifteenth block, so the wizard's text closes there and leaves out the
    // sixteenth.
    EXPECT_TRUE(wizard.endsWith(QStringLiteral("<[END]>1049155200<[END_END]>")));
}

TEST(ProjectInfoText, MultiLineValuesComeBackUnchanged)
{
    CProjectInfo read = fixture();
    read.status = QStringLiteral("Open");
    // Cleared so that the two values can only come from the text; the status set above has to
    // outlive the read.
    read.name.clear();
    read.assumptions.clear();
    ASSERT_TRUE(ProjectInfoText::parse(kGolden, QStringLiteral("P1"), read));
    CProjectInfo expected = fixture();
    expected.status = QStringLiteral("Open");
    EXPECT_EQ(read, expected);
}

TEST(ProjectInfoText, MissingBlocksLeaveTheirFieldsAndTheIdBecomesTheProject)
{
    CProjectInfo info = fixture();
    info.id = QStringLiteral("p1"); // the same project, in other letters
    ASSERT_TRUE(ProjectInfoText::parse(
        QStringLiteral("<PROJECT_INFO>\n<[NAME]>Tunnel<[NAME_END]>"), QStringLiteral("P1"), info));
    // The expected id is P1 from the fixture: the lower-case p1 matched the project asked for and
    // was then replaced by its spelling.
    CProjectInfo expected = fixture();
    expected.name = QStringLiteral("Tunnel");
    EXPECT_EQ(info, expected);
}

TEST(ProjectInfoText, ABlockBeforeAnEarlierFoundOneIsNotSeen)
{
    // Blocks are looked for in writing order, each search going on from the last block found.
    // MAXTM is found first, so the MINTM before it is passed over and the minimum stays at the
    // fixture's 3 instead of 5.
    CProjectInfo info = fixture();
    ASSERT_TRUE(ProjectInfoText::parse(
        QStringLiteral("<PROJECT_INFO>\n<[MINTM]>5<[MINTM_END]><[MAXTM]>12<[MAXTM_END]>"), QStringLiteral("P1"), info));
    EXPECT_EQ(info.maxTeamSize, 12);
    EXPECT_EQ(info.minTeamSize, 3);
}

TEST(ProjectInfoText, AnotherProjectsValuesDoNotCarryOver)
{
    CProjectInfo info = fixture(); // still holds project P1
    info.status = QStringLiteral("Open");
    ASSERT_TRUE(
        ProjectInfoText::parse(QStringLiteral("<PROJECT_INFO>\n<[NAME]>Road<[NAME_END]>"), QStringLiteral("P2"), info));
    // Everything P1 held except the status has to give way to the defaults for P2, or its budget
    // and dates would show up in the other project.
    CProjectInfo expected = ProjectInfoText::unreadDefaults(QStringLiteral("P2"));
    expected.name = QStringLiteral("Road");
    expected.status = QStringLiteral("Open"); // the status comes from the server's list, not the text
    EXPECT_EQ(info, expected);
}

TEST(ProjectInfoText, ATextWithoutTheHeaderIsNotRead)
{
    CProjectInfo info = fixture();
    EXPECT_FALSE(ProjectInfoText::parse(QStringLiteral("<[NAME]>Road<[NAME_END]>"), QStringLiteral("P1"), info));
    // The header tag alone is not enough: without the line end after it the text is refused as
    // well.
    EXPECT_FALSE(
        ProjectInfoText::parse(QStringLiteral("<PROJECT_INFO><[NAME]>Road<[NAME_END]>"), QStringLiteral("P1"), info));
    // Neither refused read may have touched the record, not even in part.
    EXPECT_EQ(info, fixture());

    const CProjectInfo fresh = ProjectInfoText::headerlessDefaults(QStringLiteral("P1"));
    EXPECT_EQ(fresh.id, QStringLiteral("P1"));
    EXPECT_EQ(fresh.assumptions, QStringLiteral("None"));
    EXPECT_EQ(fresh.customer, QStringLiteral("None"));
    EXPECT_TRUE(fresh.name.isEmpty());
    EXPECT_EQ(fresh.minTeamSize, 1);
    EXPECT_EQ(fresh.maxTeamSize, 1);
    EXPECT_TRUE(fresh.modified);
}

TEST(ProjectInfoText, DatesFollowThePlan)
{
    const QDateTime march1(QDate(2003, 3, 1), QTime(0, 0));
    const QDateTime feb20(QDate(2003, 2, 20), QTime(0, 0));
    const QDateTime may1(QDate(2003, 5, 1), QTime(0, 0));
    const QDateTime june1(QDate(2003, 6, 1), QTime(0, 0));
    CProjectInfo info;
    info.start = march1;
    info.end = june1;
    // Both ends are replaced, not merely widened: the start moves back from 1 March to 20
    // February, and the end is pulled in from 1 June to 1 May.
    ProjectInfoText::applyPlanSpan(info, feb20, may1);
    EXPECT_EQ(info.start, feb20);
    EXPECT_EQ(info.end, may1);
}

} // namespace
} // namespace dravik
