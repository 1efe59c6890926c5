/*
 * Checks how stored records, predecessor links and assignment lines become the task list. The
 * first fixtures hand records straight to buildTaskList() and attachAssignments(), with no server;
 * the later ones run load() against a scripted module or a plan held in memory, where the boxes
 * shown, the deletions queued and the order of reads count too. attachAssignments() works on tasks
 * already in the list, so a build has to come before it. Results are read from the global
 * g_taskList through task(), except where a loader is given a list of its own.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <QTime>

#include "core/model/open_project.h"
#include "core/server/ombrix7_client.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "planstore/plan_loader.h"
#include "planstore/queued_record_removals.h"
#include "planstore/stored_link_check.h"
#include "tests/planstore/journal_progress.h"
#include "tests/planstore/memory_plan_server.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scoped_locale.h"

namespace {

using dravik::CTaskRecord;
using dravik::PlanLoader;
using dravik::TaskListRecord;
using shelltest::taskRecord;

// Fills the predecessor slots from the front and leaves the rest at their default. The numbers are
// report numbers, not task numbers, and there may be no more of them than the array has slots.
dravik::PredecessorRecord link(int reportNo, std::initializer_list<int> preds)
{
    dravik::PredecessorRecord l;
    l.reportNo = reportNo;
    std::size_t i = 0;
    for (int p : preds)
        l.predecessors[i++] = p;
    return l;
}

// Building tasks from records, without a server.
class PlanBuild : public shelltest::ShellTest {
protected:
    const CTaskRecord& task(qsizetype pos) const { return dravik::g_taskList.at(pos); }
    // Runs the build step alone, so nothing is read from a server and no assignment lines are
    // attached. The default role, 16, has no reminder slot, so tasks built with it carry no
    // reminder.
    void build(const QList<TaskListRecord>& records, const QList<dravik::PredecessorRecord>& links = {}, int role = 16)
    {
        PlanLoader(dravik::openProject()).buildTaskList(records, links, role);
    }
};

TEST_F(PlanBuild, ADeeperNextRecordMakesASummaryWithoutOwnerOrPredecessors)
{
    // The second record's level byte is deeper than the first's, and that alone makes the first a
    // summary. The owner R1 and the link given to it here must both be gone after the build.
    build({ taskRecord(100011, QStringLiteral("1"), '1', QStringLiteral("Phase"), QStringLiteral("R1")),
              taskRecord(100012, QStringLiteral("2"), '2', QStringLiteral("Work"), QStringLiteral("R2")) },
        { link(100011, { 100012 }) });
    ASSERT_EQ(dravik::g_taskList.count(), 2);
    EXPECT_TRUE(task(0).m_bSummary);
    EXPECT_TRUE(task(0).m_strOwner.isEmpty());
    // Its base holds no owner either, so a save does not take the missing one for a change.
    EXPECT_EQ(task(0).m_baseFields.text(dravik::SavedField::Owner), QString());
    EXPECT_EQ(task(0).m_preds, dravik::TaskPredecessors());
    EXPECT_FALSE(task(1).m_bSummary);
    EXPECT_EQ(task(1).m_nLevel, 1);
}

// The level bytes of two neighbouring records and what they should load as. A level is the byte
// less '1', so '3' gives 2 and 'C' gives 18; a byte out of range gives 0.
struct LevelCase {
    const char* name;
    char first;
    char second;
    bool firstIsSummary;
    int secondLevel;
};

// GoogleTest finds this overload through the namespace of the type and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutlineLevels : public PlanBuild, public ::testing::WithParamInterface<LevelCase> { };

TEST_P(OutlineLevels, BytesOutsideTheTenLevelsLoadAsTheTopLevel)
{
    build({ taskRecord(100011, QStringLiteral("1"), GetParam().first),
        taskRecord(100012, QStringLiteral("2"), GetParam().second) });
    // The first record is a summary only if the second one's level, once corrected, is deeper.
    // With '1' and 'D' the second falls back to 0, which is no deeper than 0, so the first stays
    // an ordinary task.
    EXPECT_EQ(task(0).m_bSummary, GetParam().firstIsSummary);
    EXPECT_EQ(task(1).m_nLevel, GetParam().secondLevel);
    EXPECT_FALSE(task(1).m_bSummary) << "the last record is never a summary";
    for (const CTaskRecord& t : dravik::g_taskList)
        EXPECT_GE(t.m_nLevel, 0);
}

// FirstOutOfRange puts the bad byte in the first record: 0x80 loads as level 0, and '2' as level 1
// below it, so the first becomes a summary. The lambda's names become part of the test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bytes, OutlineLevels,
    ::testing::Values(LevelCase{ "Deeper", '1', '3', true, 2 }, LevelCase{ "Same", '2', '2', false, 1 },
        LevelCase{ "TopC", '1', 'C', true, 'C' - '1' }, LevelCase{ "AboveC", '1', 'D', false, 0 },
        LevelCase{ "BelowOne", '2', '0', false, 0 }, LevelCase{ "Nul", '1', '\0', false, 0 },
        LevelCase{ "HighBit", '1', static_cast<char>(0xC1), false, 0 },
        LevelCase{ "FirstOutOfRange", static_cast<char>(0x80), '2', true, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanBuild, LinksToSummaryOrUnknownTasksAreDropped)
{
    // Task 1 is a summary because task 2 lies deeper. Of the first link's three predecessors,
    // 100011 is that summary and 999999 belongs to no record, so only 100013 is left. The second
    // link for 100014 is not read, as the first one given for a report number counts.
    build({ taskRecord(100011, QStringLiteral("1"), '1'), taskRecord(100012, QStringLiteral("2"), '2'),
              taskRecord(100013, QStringLiteral("7"), '2', QStringLiteral("Seven")),
              taskRecord(100014, QStringLiteral("8"), '2') },
        { link(100014, { 100011, 999999, 100013 }), link(100014, { 100012 }) });
    const CTaskRecord& t = task(3);
    // The slots hold task numbers, not report numbers: 100013 has become 7. It moves up to the
    // first slot, so dropped predecessors leave no gap before it.
    EXPECT_EQ(t.m_preds.taskNo, (std::array<int, 6>{ 7, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(t.m_preds.name[0], QStringLiteral("Seven"));
    EXPECT_TRUE(t.m_preds.name[1].isEmpty());
}

// A report number held by two tasks names the first of them, a link given twice counts once, and
// report numbers far apart from the rest find their tasks and links as near ones do.
TEST_F(PlanBuild, EachReportNumberNamesItsFirstTaskAndItsFirstLink)
{
    // Near the top of a 32-bit int, and so far from the other report numbers that a table indexed
    // by the distance between them would be huge.
    const int far = 2000000000;
    build({ taskRecord(100011, QStringLiteral("1"), '1', QStringLiteral("One")),
              taskRecord(100011, QStringLiteral("2"), '1', QStringLiteral("Two")),
              taskRecord(far, QStringLiteral("3"), '1', QStringLiteral("Far")),
              taskRecord(100012, QStringLiteral("4"), '1'), taskRecord(100013, QStringLiteral("5"), '1') },
        { link(100012, { 100011, far }), link(100012, { 100013 }), link(far, { 100011 }), link(100013, { far }) });
    // 100011 is held by tasks 1 and 2 and resolves to 1; far resolves to 3. The later link of
    // 100012 to 100013 would have added a 5 and must not show.
    EXPECT_EQ(task(3).m_preds.taskNo, (std::array<int, 6>{ 1, 3, 0, 0, 0, 0 }));
    EXPECT_EQ(task(3).m_preds.name[0], QStringLiteral("One"));
    EXPECT_EQ(task(2).m_preds.taskNo, (std::array<int, 6>{ 1, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(task(4).m_preds.taskNo, (std::array<int, 6>{ 3, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(task(1).m_preds, dravik::TaskPredecessors());
}

TEST_F(PlanBuild, FieldsAreConvertedFromTheRecord)
{
    // The task number is read past leading spaces and up to the first character that is no digit,
    // so this text gives 3.
    TaskListRecord r = taskRecord(100011, QStringLiteral("  3xyz"), '1', QStringLiteral("Build"), QStringLiteral("R1"));
    r.cost = QStringLiteral("12.5");
    // The two records take these codes from both sides of their ranges. A code in range loads as
    // its distance from '1': priority '9' is 8, status 'D' is 19, review status '3' is 2. Priority
    // '0', status 'E' and review status '4' lie outside and load as 0.
    r.priority = '0';
    r.status = 'E';
    r.reviewStatus = '4';
    r.milestone = '1';
    r.plannedDuration = QStringLiteral("D5");
    // The time of day is there to be lost from the task's own planned start, which keeps the date
    // at midnight, and to be found again in the base fields, which keep 09:30.
    r.plannedStart = static_cast<qint32>(QDateTime(QDate(2024, 3, 5), QTime(9, 30)).toSecsSinceEpoch());
    // A stored time of 0 means no date, so the planned end must come out invalid and not as the
    // start of 1970.
    r.plannedEnd = 0;
    r.attachments = 'y';
    TaskListRecord s = taskRecord(100012, QStringLiteral("4"), '1');
    s.priority = '9';
    s.status = 'D';
    s.reviewStatus = '3';
    build({ r, s });
    const CTaskRecord& t = task(0);
    EXPECT_EQ(t.m_nTaskNo, 3);
    EXPECT_EQ(t.m_nRow, 3);
    EXPECT_EQ(t.m_strCost, QStringLiteral("12.500"));
    EXPECT_EQ(task(1).m_strCost, QStringLiteral("0.000"));
    EXPECT_EQ(t.m_nPriority, 0);
    EXPECT_EQ(t.m_nStatus, 0);
    EXPECT_EQ(t.m_nReviewStatus, 0);
    EXPECT_EQ(task(1).m_nPriority, 8);
    EXPECT_EQ(task(1).m_nStatus, 19);
    EXPECT_EQ(task(1).m_nReviewStatus, 2);
    EXPECT_TRUE(t.m_bMilestone);
    EXPECT_EQ(t.m_strPlannedDays, QStringLiteral("5"));
    EXPECT_EQ(t.m_tPlannedStart, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(t.m_baseFields.exactTime(dravik::SavedField::PlannedStart), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    EXPECT_FALSE(t.m_tPlannedEnd.isValid());
    EXPECT_TRUE(t.m_bHasAttachments);
}

// A user's decimal-comma locale must not change a cost: read by the locale, "12.5" would load as 12
// and the next save would write 12.000 to the server.
TEST_F(PlanBuild, CostKeepsItsDecimalsUnderADecimalCommaLocale)
{
    const testsupport::ScopedLocale german("de_DE.UTF-8");
    // Without this check the test would pass on a machine that lacks the locale, since the cost
    // would then be read with a decimal point anyway.
    ASSERT_TRUE(german.active());
    TaskListRecord r = taskRecord(100011, QStringLiteral("1"));
    r.cost = QStringLiteral("12.5");
    build({ r });
    EXPECT_EQ(task(0).m_strCost, QStringLiteral("12.500"));
}

// A cost shows in the form a save writes, whatever form the record holds it in; one already in that
// form is kept to the last digit.
TEST_F(PlanBuild, ACostShowsInTheFormASaveWritesIt)
{
    // Each stored text with the text shown for it. A leading zero or space goes, text after the
    // number is dropped, an empty cost becomes 0.000, and there are three decimals in every case.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = { { "12.500", "12.500" }, { "0.125", "0.125" }, { "999999999999.999", "999999999999.999" },
        { "12.5", "12.500" }, { "012.500", "12.500" }, { "-3.000", "-3.000" }, { "7", "7.000" }, { "", "0.000" },
        { "1.2345", "1.234" }, { " 4.000", "4.000" }, { "4.000 /d", "4.000" } };
    QList<TaskListRecord> records;
    for (const auto& c : cases) {
        // Task numbers rise with the index, so the task at position i belongs to cases[i], which
        // the loop below relies on.
        records.append(taskRecord(100011 + int(records.size()), QString::number(records.size() + 1)));
        records.back().cost = QString::fromLatin1(c.stored);
    }
    build(records);
    // The count is asserted first because task(i) would read past the end of the list if a record
    // had been left out.
    ASSERT_EQ(dravik::g_taskList.count(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i)
        EXPECT_EQ(task(i).m_strCost.toStdString(), cases[i].shown) << cases[i].stored;
}

// A user type and the index of the reminder time it should read.
struct ReminderCase {
    const char* name;
    int role;
    int slot; // -1: no reminder
};

void PrintTo(const ReminderCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reminders : public PlanBuild, public ::testing::WithParamInterface<ReminderCase> { };

TEST_P(Reminders, EachUserTypeReadsItsOwnSlot)
{
    // Each slot holds a different time, slot i being 1000000 * (i + 1), so the loaded time tells
    // which slot was read: a manager, slot 4, must get 5000000.
    TaskListRecord r = taskRecord(100011, QStringLiteral("1"));
    for (int i = 0; i < 5; ++i)
        r.reminderTimes[static_cast<std::size_t>(i)] = 1000000 * (i + 1);
    TaskListRecord negative = taskRecord(100012, QStringLiteral("2"));
    // A time below zero is no reminder for any of the types, so every slot gets one and the second
    // task must stay without.
    negative.reminderTimes.fill(-5);
    build({ r, negative }, {}, GetParam().role);
    if (GetParam().slot < 0)
        EXPECT_FALSE(task(0).m_tReminder.isValid());
    else
        EXPECT_EQ(task(0).m_tReminder.toSecsSinceEpoch(), 1000000 * (GetParam().slot + 1));
    EXPECT_FALSE(task(1).m_tReminder.isValid());
}

INSTANTIATE_TEST_SUITE_P(Types, Reminders,
    ::testing::Values(ReminderCase{ "Manager", 9, 4 }, ReminderCase{ "Leader", 8, 3 },
        ReminderCase{ "TeamMember", 3, 1 }, ReminderCase{ "Administrator", 16, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

// The owner stored with the task, the assignment text, and the assignments expected from the two
// together. The last member of a node says whether that resource is the task's owner.
struct AssignmentCase {
    const char* name;
    QString owner;
    std::string text;
    std::vector<dravik::TaskResourceAssignment> nodes;
};

void PrintTo(const AssignmentCase& c, std::ostream* os)
{
    *os << c.name;
}

class Assignments : public PlanBuild, public ::testing::WithParamInterface<AssignmentCase> { };

TEST_P(Assignments, ComeInTheOrderOfTheLinesWithTheOwnerAmongThem)
{
    build({ taskRecord(12, QStringLiteral("1"), '1', QStringLiteral("T"), GetParam().owner) });
    // A second loader can carry on where build() left off because the tasks are in the open
    // project's list, not in the loader.
    PlanLoader(dravik::openProject())
        .attachAssignments(dravik::parseAssignmentText(QString::fromStdString(GetParam().text)));
    EXPECT_EQ(task(0).m_assignments, GetParam().nodes);
}

using Node = dravik::TaskResourceAssignment;
// The owner mark comes from the task's owner, not from the y or n that ends a line: in OwnerListed
// R1 has y and is not the owner, R2 has n and is. An owner with no line is put in front with 1 and
// 0.0. A line one field short, such as 12,R1,3,y, keeps its resource but gets 0 for both numbers.
// The start tag may be in lower case, but without one no line is read.
INSTANTIATE_TEST_SUITE_P(Texts, Assignments,
    ::testing::Values(
        AssignmentCase{ "OwnerListed", QStringLiteral("R2"), "<res>\n12,R1,2,30.5,y\n12,R2,1,0.000,n\n<RES_END>\n",
            { Node{ QStringLiteral("R1"), 2, 30.5, false }, Node{ QStringLiteral("R2"), 1, 0.0, true } } },
        AssignmentCase{ "OwnerAddedInFront", QStringLiteral("R9"),
            "<RES>\n12,R1,2,30.5,y\n12,R2,1,0.000,n\n<RES_END>\n",
            { Node{ QStringLiteral("R9"), 1, 0.0, true }, Node{ QStringLiteral("R1"), 2, 30.5, false },
                Node{ QStringLiteral("R2"), 1, 0.0, false } } },
        AssignmentCase{ "UnitsOnlyWithAThirdComma", QString(), "<RES>\n12,R1,3,y\n<RES_END>\n",
            { Node{ QStringLiteral("R1"), 0, 0.0, false } } },
        AssignmentCase{
            "NoStartTag", QStringLiteral("R9"), "12,R1,2,30.5,y\n", { Node{ QStringLiteral("R9"), 1, 0.0, true } } },
        AssignmentCase{ "OtherTasksLinesIgnored", QString(), "<RES>\n13,R1,2,1.0,y\n<RES_END>\n", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanBuild, ATaskWithoutLinesLeavesTheNextTasksLinesToIt)
{
    build({ taskRecord(12, QStringLiteral("1"), '1', QStringLiteral("T")),
        taskRecord(13, QStringLiteral("2"), '1', QStringLiteral("U")) });
    // No line is for task 12, and report number 11 belongs to no task. Neither may shift the line
    // of 13 to another task or stop it from being found.
    PlanLoader(dravik::openProject())
        .attachAssignments(
            dravik::parseAssignmentText(QStringLiteral("<RES>\n13,R1,2,1.0,n\n11,R2,1,0.0,n\n<RES_END>\n")));
    EXPECT_TRUE(task(0).m_assignments.empty());
    EXPECT_EQ(task(1).m_assignments, std::vector<Node>({ Node{ QStringLiteral("R1"), 2, 1.0, false } }));
}

TEST_F(PlanBuild, TasksOutOfReportOrderTakeTheirOwnLinesWhereverTheLinesStand)
{
    build({ taskRecord(14, QStringLiteral("1"), '1', QStringLiteral("T")),
        taskRecord(12, QStringLiteral("2"), '1', QStringLiteral("U")),
        taskRecord(13, QStringLiteral("3"), '1', QStringLiteral("V")) });
    // The two lines of 12 are parted by the line of 14, and the tasks stand in the order 14, 12,
    // 13. Each task must gather its lines by report number and keep them in the order of the text.
    PlanLoader(dravik::openProject())
        .attachAssignments(dravik::parseAssignmentText(
            QStringLiteral("<RES>\n12,R1,1,1.0,n\n14,R2,2,2.0,n\n12,R3,3,3.0,n\n13,R4,4,4.0,n\n<RES_END>\n")));
    EXPECT_EQ(task(0).m_assignments, std::vector<Node>({ Node{ QStringLiteral("R2"), 2, 2.0, false } }));
    EXPECT_EQ(task(1).m_assignments,
        std::vector<Node>(
            { Node{ QStringLiteral("R1"), 1, 1.0, false }, Node{ QStringLiteral("R3"), 3, 3.0, false } }));
    EXPECT_EQ(task(2).m_assignments, std::vector<Node>({ Node{ QStringLiteral("R4"), 4, 4.0, false } }));
    // The base copy is taken after the lines are attached; were it taken earlier, a comparison
    // with it would show the assignments as changed though nobody had edited them.
    EXPECT_EQ(task(1).m_baseAssignments, task(1).m_assignments);
}

TEST_F(PlanBuild, ReportNumbersFarApartTakeTheirLinesToo)
{
    // The large number comes first in the plan and its lines stand on both sides of the line of
    // 12, so neither sorted nor closely spaced numbers can be assumed.
    build({ taskRecord(2000000000, QStringLiteral("1"), '1', QStringLiteral("T")),
        taskRecord(12, QStringLiteral("2"), '1', QStringLiteral("U")) });
    PlanLoader(dravik::openProject())
        .attachAssignments(dravik::parseAssignmentText(
            QStringLiteral("<RES>\n2000000000,R1,1,1.0,n\n12,R2,2,2.0,n\n2000000000,R3,3,3.0,n\n<RES_END>\n")));
    EXPECT_EQ(task(0).m_assignments,
        std::vector<Node>(
            { Node{ QStringLiteral("R1"), 1, 1.0, false }, Node{ QStringLiteral("R3"), 3, 3.0, false } }));
    EXPECT_EQ(task(1).m_assignments, std::vector<Node>({ Node{ QStringLiteral("R2"), 2, 2.0, false } }));
}

// The whole load against the fake module.
class PlanLoad : public PlanBuild {
protected:
    // Sets the records that the fake module's task list call gives to the next load.
    void serve(const QList<TaskListRecord>& records) { scriptList(dravik::IOmbrix7::kListReports, records); }
};

TEST_F(PlanLoad, ReservedRecordsAreSkippedTasksSortedAndDuplicatesQueuedForDeletion)
{
    // The ten reserved records come first, so the tasks start at index 10, where the loop below
    // moves their report numbers up by 100000.
    QList<TaskListRecord> records = shelltest::reservedRecords();
    records << taskRecord(200, QStringLiteral("4"), '1', QStringLiteral("Four"), QStringLiteral("R4"))
            << taskRecord(201, QStringLiteral("2"), '1', QStringLiteral("Two"))
            << taskRecord(202, QStringLiteral("2"), '1', QStringLiteral("Two again"))
            << taskRecord(203, QStringLiteral("0"), '1', QStringLiteral("Zero"));
    // Report numbers here are below the reserved ones only to tell them apart; tasks are above 100010.
    for (qsizetype i = 10; i < records.size(); ++i)
        records[i].reportNo += 100000;
    serve(records);
    // Both records numbered 2 are named as predecessors, so whichever of them is dropped, one link
    // is left to task 2 and one has to be reported.
    scriptList(
        dravik::IOmbrix7::kGetPredecessorList, QList<dravik::PredecessorRecord>{ link(100200, { 100201, 100202 }) });
    // The assignment lines are the text of reserved record 100003. Its one line names R5, so the
    // owner R4 has to be added in front of it.
    scriptReservedText(100003, "<RES>\n100200,R5,2,10.000,n\n<RES_END>\n");
    // A deletion already waiting before the load must still be there afterwards, beside the two
    // that the load adds.
    dravik::openProject().deletedReports() = { 7 };

    PlanLoader(dravik::openProject()).load();

    ASSERT_EQ(dravik::g_taskList.count(), 2);
    // One of the two records numbered 2 is kept (the sort decides which); the other and the record
    // numbered 0 wait to be deleted at the next save.
    EXPECT_EQ(task(0).m_nTaskNo, 2);
    EXPECT_EQ(task(1).m_strName, QStringLiteral("Four"));
    EXPECT_EQ(task(1).m_preds.taskNo, (std::array<int, 6>{ 2, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(task(1).m_assignments,
        (std::vector<Node>{
            Node{ QStringLiteral("R4"), 1, 0.0, true }, Node{ QStringLiteral("R5"), 2, 10.0, false } }));
    // The sum of the two report numbers less the one kept gives the one dropped: with 100201 kept
    // it is 100202.
    const int dropped = 100201 + 100202 - task(0).m_nReportNo;
    QList<int> deleted = dravik::openProject().deletedReports();
    // Sorted because the order in which the records are queued is not part of what is checked.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (QList<int>{ 7, dropped, 100203 }));
    // In one box: each record the next save removes, by its number as stored and its name, then the
    // link to the record that goes, none of them dropped without a word.
    const QString droppedName = dropped == 100201 ? QStringLiteral("Two") : QStringLiteral("Two again");
    EXPECT_EQ(m_prompt.texts(),
        QStringList{ dravik::QueuedRecordRemovals::kLead
            + QStringLiteral("\nRecord 100203, task number \"0\", \"Zero\": a task number must be above 0."
                             "\nRecord %1, task number \"2\", \"%2\": another record holds task 2.\n\n")
                  .arg(dropped)
                  .arg(droppedName)
            + dravik::StoredLinkCheck::kLead
            + QStringLiteral("\n\nTask 4 \"Four\" follows record %1, which is no task of the plan.\n").arg(dropped)
            + dravik::StoredLinkCheck::kLeftOut });
}

// A loader handed its own list, deleted reports and role reads and writes those alone: the open
// project and the session are left as they were.
TEST_F(PlanLoad, ALoaderUsesTheListDeletionsAndRoleItWasGiven)
{
    QList<TaskListRecord> records = shelltest::reservedRecords();
    records << taskRecord(100011, QStringLiteral("1"), '1', QStringLiteral("One"))
            << taskRecord(100012, QStringLiteral("1"), '1', QStringLiteral("One again"));
    // Only the project manager's slot is filled, while the session below is an administrator's, a
    // role without a reminder. A reminder on the loaded task therefore proves that the loader used
    // the role it was given.
    const qint32 remindAt = 1767225600;
    for (qsizetype i = 10; i < records.size(); ++i)
        records[i].reminderTimes[4] = remindAt; // the project manager's slot
    serve(records);
    dravik::openProject().deletedReports() = { 7 };
    dravik::session().userRole = dravik::Session::kAdministrator;

    dravik::CTaskList list;
    QList<int> deleted;
    PlanLoader(list, deleted, dravik::Session::kProjectManager).load();

    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0).m_tReminder, QDateTime::fromSecsSinceEpoch(remindAt));
    // The two records share task number 1, so one is queued for deletion in the list handed in,
    // while the open project keeps just its 7.
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_TRUE(dravik::g_taskList.isEmpty());
    EXPECT_EQ(dravik::openProject().deletedReports(), QList<int>{ 7 });
}

TEST_F(PlanLoad, TheQuietPredecessorReadStillLoadsThePlan)
{
    QList<TaskListRecord> records = shelltest::reservedRecords();
    records << taskRecord(100011, QStringLiteral("1"));
    serve(records);
    // A failed read of the links is passed over: the task loads without predecessors and no box is
    // shown, unlike a failed read of the task list.
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kGetPredecessorList, -2);
    PlanLoader(dravik::openProject()).load();
    EXPECT_EQ(dravik::g_taskList.count(), 1);
    EXPECT_TRUE(m_prompt.messages().empty());
}

// A plan held in memory whose reads are written into a journal.
class JournalPlanServer final : public planstoretest::MemoryPlanServer {
public:
    // Keeps a reference, so the journal must outlive the server.
    explicit JournalPlanServer(std::vector<std::string>& journal)
        : m_journal(journal)
    {
    }
    // Noted before the call is passed on, so the entry stands ahead of anything the read itself
    // may lead to.
    bool ListReports(QList<TaskListRecord>& list, int& count) override
    {
        m_journal.push_back("ListReports");
        return MemoryPlanServer::ListReports(list, count);
    }
    bool GetPredecessorList(QList<dravik::PredecessorRecord>& list, int& count, bool quiet) override
    {
        m_journal.push_back("GetPredecessorList");
        return MemoryPlanServer::GetPredecessorList(list, count, quiet);
    }

private:
    std::vector<std::string>& m_journal;
};

// The load's progress is up before its first read and closed at its end, and a box the load shows
// comes with the progress out of its way.
TEST_F(PlanLoad, TheProgressShowsBeforeTheFirstReadAndStepsAsideForABox)
{
    // Server, progress and prompt write into this one journal, which is what makes the order
    // between reads, progress and boxes visible.
    std::vector<std::string> journal;
    JournalPlanServer server(journal);
    planstoretest::JournalProgress progress(journal);
    // Boxes are noted in the journal and still reach m_prompt, where their texts are checked
    // below.
    planstoretest::JournalPrompt boxes(journal, m_prompt);
    const dravik::PromptScope scope(boxes);
    // Each run clears the journal first and returns a copy, so the second load is compared without
    // the entries of the first.
    const auto load = [&] {
        journal.clear();
        QList<int> deleted;
        PlanLoader loader(dravik::g_taskList, deleted, dravik::Session::kProjectManager, server);
        // The progress has to be set before load(), as it must be up before the first read.
        loader.setProgress(&progress);
        loader.load();
        return journal;
    };

    // No task yet: the load says so.
    EXPECT_EQ(load(),
        (std::vector<std::string>{ "progress up: Reading the predecessor links", "GetPredecessorList", "ListReports",
            "progress aside", "box", "progress back", "progress closed" }));
    EXPECT_EQ(m_prompt.texts(), QStringList{ PlanLoader::kNoTasks });

    // With a task to load there is no box, so the progress is never put aside and goes straight
    // from the reads to its close.
    server.put(taskRecord(100011, QStringLiteral("1"), '1', QStringLiteral("One")), QStringLiteral("ann"));
    EXPECT_EQ(load(),
        (std::vector<std::string>{
            "progress up: Reading the predecessor links", "GetPredecessorList", "ListReports", "progress closed" }));
    EXPECT_EQ(dravik::g_taskList.count(), 1);
}

// How many reserved records the server gives, with no task among them, and the message expected.
// None at all and the full ten both mean a plan without tasks; one to nine mean that it is no
// plan.
struct CountCase {
    const char* name;
    int reserved;
    QString message;
};

void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordCounts : public PlanLoad, public ::testing::WithParamInterface<CountCase> { };

TEST_P(RecordCounts, WithoutTasksTheListStaysEmpty)
{
    // A task left from an earlier plan: finding the list empty afterwards shows that the load
    // cleared it and did not merely add nothing.
    dravik::g_taskList.append(CTaskRecord());
    serve(shelltest::reservedRecords(GetParam().reserved));
    PlanLoader(dravik::openProject()).load();
    EXPECT_TRUE(dravik::g_taskList.isEmpty());
    EXPECT_EQ(m_prompt.texts(), QStringList{ GetParam().message });
}

INSTANTIATE_TEST_SUITE_P(Counts, RecordCounts,
    ::testing::Values(CountCase{ "None", 0, PlanLoader::kNoTasks }, CountCase{ "One", 1, PlanLoader::kNotAPlan },
        CountCase{ "Nine", 9, PlanLoader::kNotAPlan }, CountCase{ "OnlyReserved", 10, PlanLoader::kNoTasks }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanLoad, ALockedProjectNamesItsHolder)
{
    dravik::g_taskList.append(CTaskRecord());
    // This result from the list read makes the load ask who holds the lock. The scripted answer
    // below gives the user in argument 3 and the machine in argument 4, and both must appear in
    // the box.
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kListReports, -1511);
    m_module.on(Class::Quorvex2, dravik::IQuorvex2::kGetLockStatus, { -406, [](std::vector<com::Variant>& args) {
                                                                         *args[3].refBstr() = "maria";
                                                                         *args[4].refBstr() = "PC-12";
                                                                         *args[5].refI4() = 0;
                                                                     } });
    PlanLoader(dravik::openProject()).load();
    EXPECT_TRUE(dravik::g_taskList.isEmpty());
    // Asserted, not just expected, because the lines below index the first message.
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(m_prompt.texts()[0].contains(QStringLiteral("locked by user 'maria'"))) << shown()[0];
    EXPECT_TRUE(m_prompt.texts()[0].contains(QStringLiteral("PC-12")));
}

TEST_F(PlanLoad, AnyOtherFailureSaysTheTaskListCouldNotBeRead)
{
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kListReports, -305);
    PlanLoader(dravik::openProject()).load();
    QString text;
    // The expected text is made by the same call that words server errors, so the test fixes the
    // lead and the code passed on, not the wording for -305.
    dravik::CServerError().ReportServerError(-305, 0, text);
    EXPECT_EQ(m_prompt.texts(), QStringList{ QStringLiteral("Could not get task list from server.\r\n") + text });
}

// A plan loaded without its resource assignments would write them away at its next save: a record
// the server did not answer for (its deadline, or the user's Cancel) fails the load as the task
// list's does, while one the server refused loads the tasks with their owners alone.
struct AssignmentReadCase {
    const char* name;
    // What the fake module returns for the read of the record that holds the assignment text.
    int code;
    // True if the tasks should still load, with their owners as the only assignments.
    bool loads;
};

void PrintTo(const AssignmentReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class AssignmentReads : public PlanLoad, public ::testing::WithParamInterface<AssignmentReadCase> { };

TEST_P(AssignmentReads, AnUnansweredReadFailsTheLoadARefusedOneKeepsTheOwners)
{
    QList<TaskListRecord> records = shelltest::reservedRecords();
    records << taskRecord(100011, QStringLiteral("1"), '1', QStringLiteral("One"), QStringLiteral("R1"));
    serve(records);
    // The task list itself is served without error, so any failure of the load comes from the
    // assignment read alone.
    m_module.returns(Class::Ombrix7, dravik::IOmbrix7::kReadReportDetails, GetParam().code);

    PlanLoader(dravik::openProject()).load();

    if (GetParam().loads) {
        ASSERT_EQ(dravik::g_taskList.count(), 1);
        // No line was read, so the owner R1 stands alone with the values given to an owner without
        // a line, 1 and 0.0. The refusal is not shown to the user.
        EXPECT_EQ(task(0).m_assignments, (std::vector<Node>{ Node{ QStringLiteral("R1"), 1, 0.0, true } }));
        EXPECT_TRUE(m_prompt.messages().empty()) << shown().front();
        return;
    }
    EXPECT_TRUE(dravik::g_taskList.isEmpty());
    // A failed load must queue nothing either, or a later save could delete records on the
    // strength of a plan that was never loaded.
    EXPECT_TRUE(dravik::openProject().deletedReports().isEmpty());
    QString text;
    dravik::CServerError().ReportServerError(GetParam().code, 0, text);
    EXPECT_EQ(m_prompt.texts(), QStringList{ QStringLiteral("Could not get task list from server.\r\n") + text });
}

// -2101 is an answer from the server, a refusal, and the load goes on. The other three mean that
// no answer came, so it cannot be known whether there are assignments, and the load stops.
INSTANTIATE_TEST_SUITE_P(Codes, AssignmentReads,
    ::testing::Values(AssignmentReadCase{ "Refused", -2101, true },
        AssignmentReadCase{ "NotAnsweredInTime", -6, false }, AssignmentReadCase{ "ReceiveFailed", -4, false },
        AssignmentReadCase{ "NotConnected", -3, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
