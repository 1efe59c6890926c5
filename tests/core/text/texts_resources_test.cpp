/*
 * Pins down the exact layout of the resource text and the resource cost text, and what is built
 * from the two together. Both readers return the last entry first, and the cost writer expects its
 * tables in that order, so reading and writing cancel out and an untouched cost text stays the
 * same. The resource writer keeps the order it is given instead. The rates join both texts by
 * resource ID, and the last tests check whether a resource is still in use by an assignment or an
 * owner.
 */
#include "core/text/resource_text.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Times are stored as whole seconds since the epoch, so small numbers such as 1000 are enough to
// tell periods apart.
QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

// Has the two flags set the opposite way to crane(), so a reader or writer that swaps them is
// caught.
CResourceRecord ann()
{
    return { "R1", "Ann", "Team Member", "8", "100.000 /d", "ann@x.org", true, false };
}

// The only field that may hold commas is the e-mail, the line's last.
CResourceRecord crane()
{
    return { "M1", "Crane", "Machine", "1 u/d", "50.000 /u", "a@b.c,d@e.f", false, true };
}

// The leading letter is h for a team member and o for a machine. The two flags come before the
// e-mail in the line, although the record holds them after it.
const QString kResourceGolden = QStringLiteral("<RE-SOURCE>\n"
                                               "<h,R1,Ann,Team Member,8,100.000 /d,y,n,ann@x.org>\n"
                                               "<o,M1,Crane,Machine,1 u/d,50.000 /u,n,y,a@b.c,d@e.f>\n"
                                               "<RE-SOURCE_END>\n");

TEST(ResourceText, WritesOneLinePerResourceWithItsKind)
{
    EXPECT_EQ(formatResourceText({ ann(), crane() }), kResourceGolden);
}

// Callers that need the order of the text must turn the list round themselves.
TEST(ResourceText, ReadsTheLinesInReverseOrder)
{
    const QList<CResourceRecord> expected{ crane(), ann() };
    EXPECT_EQ(ParseResourceText(kResourceGolden), expected);
}

TEST(ResourceText, EmptyOrUntaggedTextsGiveNoResources)
{
    EXPECT_TRUE(ParseResourceText(QStringLiteral("<RE-SOURCE>\n<RE-SOURCE_END>\n")).isEmpty());
    EXPECT_TRUE(ParseResourceText(QString()).isEmpty());
    EXPECT_TRUE(ParseResourceText(QStringLiteral("<h,R1,Ann,Team Member,8,1,y,n,a>\n")).isEmpty());
    // Tags of this text are compared without regard to case; a missing end tag ends at the end.
    const auto lower = ParseResourceText(QStringLiteral("<re-source>\n<h,R1,Ann,Team Member,8,1,y,n,a>\n"));
    // ASSERT and not EXPECT, because first() on an empty list would abort the whole run.
    ASSERT_EQ(lower.size(), 1);
    EXPECT_EQ(lower.first().id, QStringLiteral("R1"));
}

TEST(ResourceText, MaterialResourcesKeepTheRestOfTheirLine)
{
    const auto materials = parseMaterialResources(kResourceGolden);
    ASSERT_EQ(materials.size(), 1);
    // Ann's line is left out, as she is not a material. The entry holds type, name and ID, and
    // then everything after the cost as one unsplit piece, so the commas in the e-mail need no
    // care.
    EXPECT_EQ(materials.first(), (MaterialResourceEntry{ "Machine", "Crane", "M1", "n,y,a@b.c,d@e.f" }));
}

TEST(ResourceCostText, WritesABlockPerResourceNewestPeriodFirst)
{
    // As the readers hand them over: last block first. Periods in any order.
    const QList<ResourceCostTable> tables{
        { "R9", {} }, // no periods: no block
        { "M2", { { at(1000), at(2000), 1.0 } } },
        { "M1", { { at(1000), at(2000), 5.5 }, { at(3000), at(4000), 7.0 }, { at(2000), at(3000), 6.25 } } },
    };
    // M1 is last in the list and so comes first in the text. Its periods are sorted by date,
    // latest first, whatever their order in the table: 3000, 2000, 1000.
    EXPECT_EQ(formatResourceCostText(tables),
        QStringLiteral("<RESOURCE_COST>\n"
                       "<res_name>\n"
                       "M1\n"
                       "<3000,4000,7.000>\n"
                       "<2000,3000,6.250>\n"
                       "<1000,2000,5.500>\n"
                       "<res_name_end>\n"
                       "<res_name>\n"
                       "M2\n"
                       "<1000,2000,1.000>\n"
                       "<res_name_end>\n"
                       "<RESOURCE_COST_END>\n"));
}

TEST(ResourceCostText, ReadsPeriodsInDateOrderAndWritesAnUntouchedTextUnchanged)
{
    const QString text = QStringLiteral("<RESOURCE_COST>\n"
                                        "<res_name>\nA\n<300,400,3.500>\n<200,300,2.000>\n<100,200,1.000>\n"
                                        "<res_name_end>\n"
                                        "<res_name>\nB\n<100,200,1.000>\n<res_name_end>\n"
                                        "<RESOURCE_COST_END>\n");
    // Listed in ascending order, which is how the reader returns the periods although the text has
    // the latest one first.
    const RatePeriod p1{ at(100), at(200), 1.0 }, p2{ at(200), at(300), 2.0 }, p3{ at(300), at(400), 3.5 };
    const QList<ResourceCostTable> tables = ParseResourceCostText(text);
    EXPECT_EQ(tables, (QList<ResourceCostTable>{ { "B", { p1 } }, { "A", { p1, p2, p3 } } }));
    EXPECT_EQ(formatResourceCostText(tables), text);
    // A text written oldest first is written back newest first once, and is stable from then on.
    const QString oldestFirst = QStringLiteral("<RESOURCE_COST>\n<res_name>\nA\n<100,200,1.000>\n<300,400,3.500>\n"
                                               "<res_name_end>\n<RESOURCE_COST_END>\n");
    const QString once = formatResourceCostText(ParseResourceCostText(oldestFirst));
    EXPECT_EQ(once,
        QStringLiteral("<RESOURCE_COST>\n<res_name>\nA\n<300,400,3.500>\n<100,200,1.000>\n"
                       "<res_name_end>\n<RESOURCE_COST_END>\n"));
    EXPECT_EQ(formatResourceCostText(ParseResourceCostText(once)), once);
    // Without the opening tag nothing is read, even if a block follows.
    EXPECT_TRUE(ParseResourceCostText(QStringLiteral("<res_name>\nA\n<1,2,3.000>\n")).isEmpty());
}

TEST(ResourceRates, KindComesFromTheTypeAndPeriodsFromTheCostText)
{
    // Ann's line starts with h, but her type is in lower case; the expected kind below shows that
    // the type decides and not the letter. Her second flag says that her cost varies, yet the cost
    // text has no block for her.
    const QString resources = QStringLiteral("<RE-SOURCE>\n"
                                             "<h,R1,Ann,team member,8,100.000 /d,y,y,ann@x.org>\n"
                                             "<h,R2,Bob,Project Leader,8,90.000 /d,n,n,bob@x.org>\n"
                                             "<o,M1,Crane,Machine,1 u/d,50.000 /u,n,y,>\n"
                                             "<RE-SOURCE_END>\n");
    const QString costs = QStringLiteral("<RESOURCE_COST>\n<res_name>\nM1\n<10,20,4.000>\n<20,30,4.500>\n"
                                         "<res_name_end>\n<RESOURCE_COST_END>\n");
    const auto rates = buildResourceRates(resources, costs);
    ASSERT_EQ(rates.size(), 3);
    // Reverse order of the lines.
    EXPECT_EQ(rates[0].id, QStringLiteral("M1"));
    EXPECT_EQ(rates[0].kind, 'o');
    EXPECT_TRUE(rates[0].costVaries);
    // The text lists the period from 10 to 20 first, and here it comes last. ParseResourceCostText
    // returns periods the other way round, in ascending order, so the two results cannot be used
    // interchangeably.
    EXPECT_EQ(rates[0].periods, (QList<RatePeriod>{ { at(20), at(30), 4.5 }, { at(10), at(20), 4.0 } }));
    EXPECT_EQ(rates[1].kind, 'h');
    EXPECT_FALSE(rates[1].sharable);
    // A lower-case people type is not a person; cost varies without a block is cleared.
    EXPECT_EQ(rates[2].kind, 'o');
    EXPECT_TRUE(rates[2].sharable);
    EXPECT_FALSE(rates[2].costVaries);
    EXPECT_TRUE(rates[2].periods.isEmpty());
}

struct InUseCase {
    const char* id;
    bool inUse;
};

// GoogleTest finds this function through the namespace of its argument and uses it to show the
// parameter. Without it, a failing case would be printed as raw bytes.
void PrintTo(const InUseCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.id));
}

class ResourceInUseTest : public ::testing::TestWithParam<InUseCase> { };

TEST_P(ResourceInUseTest, LooksAtTheResourceFieldAndTheOwners)
{
    // The resource is the second field of a line and its units are the third, so "30" occurs in
    // the text but names no resource.
    const QString assignments = QStringLiteral("<RES>\n100012,R7,2,12.500,y\n100013,M1,30,1.000,n\n<RES_END>\n");
    const QStringList owners{ QStringLiteral("bob") };
    // "bob" has no assignment and is found only through the owners. Spaces around an ID are
    // ignored, but an ID of nothing but spaces matches nothing.
    EXPECT_EQ(IsResourceInUse(assignments, QString::fromLatin1(GetParam().id), owners), GetParam().inUse);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResourceInUseTest,
    ::testing::Values(InUseCase{ "R7", true }, InUseCase{ " M1 ", true }, InUseCase{ "bob", true },
        // A number equal to some line's units is not a resource there.
        InUseCase{ "2", false }, InUseCase{ "30", false },
        // Neither part of an id nor another case matches.
        InUseCase{ "R", false }, InUseCase{ "r7", false }, InUseCase{ "  ", false }));

} // namespace
} // namespace dravik
