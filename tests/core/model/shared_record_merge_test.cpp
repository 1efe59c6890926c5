/*
 * Checks three-way merging of record texts: a base, my version and theirs go into an EntryMerge,
 * which reports its conflicts and gives the merged text. The table cases run through one
 * parameterized test using the entry rules built by lines(), while the last test uses a default
 * RecordEntries, which treats the text as a whole. Both read text(false) for their side of a
 * conflict, and the table also reads text(true) for mine.
 */
#include "core/model/shared_record_merge.h"
#include "tests/core/model/line_entries.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dravik {
namespace {

// Entries as "key=value" lines, some of which gather notes or are numbered by the program.
RecordEntries lines()
{
    RecordEntries entries = lineEntries();
    // Lets additions to the same notes join: from "x", "x;mine" and "x;theirs" give
    // "x;theirs;mine". Replacing "x" with "y" is no addition, so it still conflicts.
    entries.appendsNotes = [](const QString& key) { return key == u"notes"; };
    // Gives an entry the number after the highest one held, keeping its text: with 1 and 2 held it
    // becomes 3, and with nothing held 1. A key that is not a number counts as 0 through toInt.
    entries.renumber = [](const RecordEntry& entry, const QList<RecordEntry>& held) {
        int highest = 0;
        for (const RecordEntry& e : held)
            highest = std::max(highest, e.key.toInt());
        return RecordEntry{ QString::number(highest + 1), entry.text };
    };
    return entries;
}

struct MergeCase {
    // Used as the test name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* base;
    const char* mine;
    const char* theirs;
    const char* merged; // conflicts settled as the server has them
    int conflicts;
    // Equals merged whenever conflicts is 0, as there is then no side to choose.
    const char* mergedKeepingMine;
};

class EntryMergeTest : public ::testing::TestWithParam<MergeCase> { };

TEST_P(EntryMergeTest, KeepsEachSidesChangesAndAsksOnlyAboutTrueConflicts)
{
    const MergeCase& c = GetParam();
    const RecordEntries entries = lines();
    const EntryMerge merge(
        entries, QString::fromLatin1(c.base), QString::fromLatin1(c.mine), QString::fromLatin1(c.theirs));
    EXPECT_EQ(merge.conflicts().size(), c.conflicts);
    EXPECT_EQ(merge.text(false), QString::fromLatin1(c.merged));
    EXPECT_EQ(merge.text(true), QString::fromLatin1(c.mergedKeepingMine));
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryMergeTest,
    testing::Values(
        MergeCase{ "DifferentEntries", "1=a\n2=b\n", "1=A\n2=b\n", "1=a\n2=B\n", "1=A\n2=B\n", 0, "1=A\n2=B\n" },
        MergeCase{ "OneEntryTwoValues", "1=a\n", "1=mine\n", "1=theirs\n", "1=theirs\n", 1, "1=mine\n" },
        MergeCase{ "SameChangeOnBothSides", "1=a\n", "1=x\n", "1=x\n", "1=x\n", 0, "1=x\n" },
        MergeCase{ "NewEntriesUnderOneNumberAreRenumbered", "1=a\n", "1=a\n2=mine\n", "1=a\n2=theirs\n",
            "1=a\n2=theirs\n3=mine\n", 0, "1=a\n2=theirs\n3=mine\n" },
        MergeCase{
            "RemovedInMineUnchangedInTheirs", "1=a\n2=b\n", "1=a\n", "1=a\n2=b\n3=c\n", "1=a\n3=c\n", 0, "1=a\n3=c\n" },
        MergeCase{ "RemovedInMineChangedInTheirs", "1=a\n2=b\n", "1=a\n", "1=a\n2=B\n", "1=a\n2=B\n", 1, "1=a\n" },
        MergeCase{ "EntriesOfOneKeyMeetInTheirOrder", "1=a\n1=b\n", "1=a\n1=B\n", "1=a\n1=b\n2=c\n", "1=a\n1=B\n2=c\n",
            0, "1=a\n1=B\n2=c\n" },
        MergeCase{ "NotesAppendedOnBothSidesAreBothKept", "notes=x\n", "notes=x;mine\n", "notes=x;theirs\n",
            "notes=x;theirs;mine\n", 0, "notes=x;theirs;mine\n" },
        MergeCase{ "NotesRewrittenAreAConflict", "notes=x\n", "notes=y\n", "notes=x;theirs\n", "notes=x;theirs\n", 1,
            "notes=y\n" }),
    [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// A record of one text: any change on both sides is asked about.
TEST(EntryMergeOneText, AnyChangeOnBothSidesIsAConflict)
{
    const RecordEntries whole;
    // Theirs still equals the base, so my change wins even with text(false).
    EXPECT_EQ(EntryMerge(whole, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")).text(false),
        QStringLiteral("b"));
    const EntryMerge both(whole, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    // Must stop the test on failure, because the lines below index the first conflict.
    ASSERT_EQ(both.conflicts().size(), 1);
    EXPECT_EQ(both.conflicts()[0].mine, QStringLiteral("b"));
    EXPECT_EQ(both.conflicts()[0].theirs, QStringLiteral("c"));
    EXPECT_EQ(both.text(false), QStringLiteral("c"));
}

} // namespace
} // namespace dravik
