/*
 * Checks the functions that work on lists of server records: removing repeated task numbers,
 * looking up predecessors, measuring the planned span, comparing outline levels, filtering and
 * sorting. One table of duplicate cases runs through three tests, for the copying form, the
 * in-place form and both forms repeated, so the two forms are held to the same result. In these
 * tests a record's report number is 100 plus its position, which ties a queued number to its
 * record. The other tests build short lists by hand and mostly compare report numbers to see which
 * records remain and in what order.
 */
#include "planstore/task_records.h"

#include <gtest/gtest.h>

#include <QList>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace dravik {
namespace {

// The task number is passed as text, since the functions under test have to read it themselves,
// odd spellings included.
TaskListRecord record(int reportNo, const char* taskNumber, const char* name = "", char level = '1',
    int plannedStart = 0, int plannedEnd = 0)
{
    TaskListRecord r;
    r.reportNo = reportNo;
    r.taskNumber = QString::fromLatin1(taskNumber);
    r.name = QString::fromLatin1(name);
    r.outlineLevel = level;
    r.plannedStart = plannedStart;
    r.plannedEnd = plannedEnd;
    return r;
}

struct DuplicateCase {
    const char* name;
    std::vector<const char*> taskNumbers; // the records' task-number texts
    // False when no record has a usable number. Nothing is queued for deletion then, although no
    // record is kept either.
    bool ok;
    QList<int> kept; // positions of the surviving records
    QList<int> deleted; // report numbers, 100 + position

    friend void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }
};

class TaskRecordDuplicates : public testing::TestWithParam<DuplicateCase> { };

TEST_P(TaskRecordDuplicates, KeepsTheFirstOfEachNumber)
{
    const DuplicateCase& c = GetParam();
    std::vector<TaskListRecord> records;
    for (size_t i = 0; i < c.taskNumbers.size(); ++i)
        records.push_back(record(int(100 + i), c.taskNumbers[i], "name"));
    // The leftover record must be gone afterwards: the function replaces this list but appends to
    // the deleted numbers.
    QList<TaskListRecord> unique{ record(1, "1") };
    QList<int> deleted{ 7 }; // numbers queued earlier stay queued
    EXPECT_EQ(RemoveDuplicateTaskRecords(records, unique, deleted), c.ok);
    QList<TaskListRecord> kept;
    for (int pos : c.kept)
        kept.append(records[size_t(pos)]);
    EXPECT_EQ(unique, kept); // whole copies, in their order
    EXPECT_EQ(deleted, QList<int>{ 7 } + c.deleted);
}

TEST_P(TaskRecordDuplicates, KeepsTheSameInPlace)
{
    const DuplicateCase& c = GetParam();
    QList<TaskListRecord> records;
    for (size_t i = 0; i < c.taskNumbers.size(); ++i)
        records.append(record(int(100 + i), c.taskNumbers[i], "name"));
    QList<TaskListRecord> kept;
    for (int pos : c.kept)
        kept.append(records.at(pos));
    QList<TaskListRecord> dropped;
    // Rebuilds the dropped records from their numbers: 101 stands for position 1. They come out in
    // list order, which is also the order the queue must have.
    for (qsizetype i = 0; i < records.size(); ++i)
        if (c.deleted.contains(100 + int(i)))
            dropped.append(records.at(i));
    QList<int> deleted{ 7 };
    // Starts with a stale record to show that this list is replaced on each call, even on one that
    // returns false.
    QList<TaskListRecord> queued{ record(1, "1") };
    EXPECT_EQ(RemoveDuplicateTaskRecords(records, deleted, &queued), c.ok);
    EXPECT_EQ(records, kept);
    EXPECT_EQ(deleted, QList<int>{ 7 } + c.deleted);
    // The records queued, whole, for the user to be told which ones the next save removes.
    EXPECT_EQ(queued, dropped);
}

TEST_P(TaskRecordDuplicates, ALoadRepeatedQueuesNothingTwice)
{
    const DuplicateCase& c = GetParam();
    std::vector<TaskListRecord> records;
    for (size_t i = 0; i < c.taskNumbers.size(); ++i)
        records.push_back(record(int(100 + i), c.taskNumbers[i], "name"));
    // The list is shared by all four calls. In the first case it must still read 7, 101, 102 at
    // the end, so a number already queued is not added again.
    QList<int> deleted{ 7 };
    // Loaded twice by each form, as an administrator's login loads the plan twice.
    for (int load = 0; load < 2; ++load) {
        QList<TaskListRecord> unique;
        RemoveDuplicateTaskRecords(records, unique, deleted);
        QList<TaskListRecord> inPlace(records.begin(), records.end());
        RemoveDuplicateTaskRecords(inPlace, deleted);
    }
    EXPECT_EQ(deleted, QList<int>{ 7 } + c.deleted);
}

// Numbers are compared by value, not by text: "012" repeats "12", and " 6" counts as 6. Zero,
// negative numbers and text such as "x" are unusable, and their records are queued like repeats.
INSTANTIATE_TEST_SUITE_P(Cases, TaskRecordDuplicates,
    testing::Values(
        DuplicateCase{ "LaterDuplicateAndZeroQueued", { "3", "3", "0", "4" }, true, { 0, 3 }, { 101, 102 } },
        DuplicateCase{ "NegativeAndTextQueued", { "-2", "5", "x", " 6" }, true, { 1, 3 }, { 100, 102 } },
        DuplicateCase{ "SameNumberWrittenTwoWays", { "12", "012" }, true, { 0 }, { 101 } },
        DuplicateCase{ "SortedAsALoadHandsThem", { "0", "2", "2", "5", "5", "5", "7" }, true, { 1, 3, 6 },
            { 100, 102, 104, 105 } },
        DuplicateCase{ "AnEarlierNumberAfterALaterOne", { "2", "5", "2", "5" }, true, { 0, 1 }, { 102, 103 } },
        DuplicateCase{ "AllZero", { "0", "0" }, false, {}, {} }, DuplicateCase{ "NoRecords", {}, false, {}, {} }),
    [](const testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

QList<int> reportNumbers(const QList<TaskListRecord>& records)
{
    QList<int> numbers;
    for (const auto& r : records)
        numbers.append(r.reportNo);
    return numbers;
}

TEST(TaskRecords, QueriesOverServerRecords)
{
    // The blank-named record has the earliest start and the latest end, so counting it would
    // change both results. The zeros in the last two records mean no date; taken as a time, the
    // start of 0 would become the earliest.
    const std::vector<TaskListRecord> records = {
        record(100011, "1", "Plan", '1', 1000, 5000),
        record(100012, "2", "   ", '2', 10, 90000), // a blank name is left out of the span
        record(100013, "3", "Build", '2', 2000, 0),
        record(100014, "4", "Ship", '3', 0, 7000),
    };
    std::vector<PredecessorRecord> links(2);
    links[0].reportNo = 100012;
    links[0].predecessors = { 100011 };
    links[1].reportNo = 100014;
    // Links hold report numbers, while the result holds task numbers. Slots keep their places:
    // 100013 becomes 3 in the first, 100011 becomes 1 in the third, and the empty one between them
    // stays 0.
    links[1].predecessors = { 100013, 0, 100011, 0, 0, 0 };

    TaskPredecessors out;
    ASSERT_TRUE(GetPredecessorsFromRecords(records, 100014, out, links));
    EXPECT_EQ(out.taskNo, (std::array<int, 6>{ 3, 0, 1, 0, 0, 0 }));
    EXPECT_EQ(out.name[0], QStringLiteral("Build"));
    EXPECT_EQ(out.name[2], QStringLiteral("Plan"));
    EXPECT_FALSE(GetPredecessorsFromRecords(records, 100013, out, links)); // no link
    EXPECT_FALSE(GetPredecessorsFromRecords(records, 100005, out, links)); // reserved
    EXPECT_FALSE(GetPredecessorsFromRecords(records, 100014, out, {}));

    qint64 earliest = 0;
    qint64 latest = 0;
    // The return value is the latest end, 7000, and not the distance of 6000 between the two
    // dates.
    EXPECT_EQ(GetRecordsSpan(records, earliest, latest), 7000);
    EXPECT_EQ(earliest, 1000);
    EXPECT_EQ(latest, 7000);
    EXPECT_EQ(GetRecordsSpan({}, earliest, latest), 0);
    // With no records the earliest start stays at the largest 32-bit value, so a caller has to
    // look at the returned 0 before using it.
    EXPECT_EQ(earliest, 2147483647);

    // The given level is compared with that of the record after the index. After index 0 comes a
    // '2', deeper than '1'; after index 1 comes another '2', which is not deeper than '2'.
    EXPECT_TRUE(IsNextRecordDeeper(records, 0, '1'));
    EXPECT_FALSE(IsNextRecordDeeper(records, 1, '2'));
    EXPECT_TRUE(IsNextRecordDeeper(records, 2, '2'));
    EXPECT_FALSE(IsNextRecordDeeper(records, 3, '1')); // last record
    EXPECT_FALSE(IsNextRecordDeeper(records, -5, '0'));
}

TEST(TaskRecords, FilterKeepsOnlyTaskRecords)
{
    // Report numbers 100001 to 100010 are reserved, so 100003 goes and 100011 is the first to
    // stay.
    QList<TaskListRecord> records{ record(100003, "0"), record(100011, "1"), record(100012, "2") };
    ASSERT_TRUE(FilterTaskRecords(records));
    EXPECT_EQ(reportNumbers(records), (QList<int>{ 100011, 100012 }));

    QList<TaskListRecord> reserved;
    for (int n = 100001; n <= 100010; ++n)
        reserved.append(record(n, "0"));
    const auto before = reserved;
    // When no task record would remain, the list is left as it was instead of being emptied, and
    // only the result tells the caller.
    EXPECT_FALSE(FilterTaskRecords(reserved));
    EXPECT_EQ(reserved, before);
    QList<TaskListRecord> none;
    EXPECT_FALSE(FilterTaskRecords(none));
}

TEST(TaskRecords, SortByTaskNumberAsTheLoaderAlwaysHas)
{
    QList<TaskListRecord> records{ record(1, "3"), record(2, "1"), record(3, "2") };
    SortTaskRecordsById(records);
    EXPECT_EQ(reportNumbers(records), (QList<int>{ 2, 3, 1 }));

    // Equal numbers are never swapped with each other, but the exchange with a smaller one moves them.
    records = { record(1, "2"), record(2, "2"), record(3, "1") };
    // The first "2" changes places with the "1" at the end and so lands behind the second "2". A
    // stable sort would give 3, 1, 2 instead, so swapping one in would change the order of equal
    // numbers.
    SortTaskRecordsById(records);
    EXPECT_EQ(reportNumbers(records), (QList<int>{ 3, 2, 1 }));

    // The texts are read as numbers: " 10x" counts as 10 and the empty one as 0, giving 0, 9, 10.
    // Compared as text, " 10x" would come before "9".
    records = { record(1, " 10x"), record(2, "9"), record(3, "") };
    SortTaskRecordsById(records);
    EXPECT_EQ(reportNumbers(records), (QList<int>{ 3, 2, 1 }));
}

} // namespace
} // namespace dravik
