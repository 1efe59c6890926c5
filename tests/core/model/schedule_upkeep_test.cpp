#include "core/model/schedule_upkeep.h"
#include "core/model/cost_days.h"
#include "core/model/task_cost_ledger.h"

#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dravik {
namespace {

const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

QDateTime day(int month, int day)
{
    return QDate(2026, month, day).startOfDay();
}

CTaskRecord Task(int no, int level, QDateTime start, QDateTime end, int days)
{
    CTaskRecord t;
    t.m_nTaskNo = t.m_nRow = no;
    t.m_nLevel = level;
    t.m_strName = QStringLiteral("Task %1").arg(no);
    t.m_tPlannedStart = start;
    t.m_tPlannedEnd = end;
    t.m_strPlannedDays = QString::number(days);
    t.m_strCost = QStringLiteral("0.000");
    return t;
}

class ScheduleTest : public ::testing::Test {
protected:
    ScheduleTest() { calendar.loadFromText(QString::fromLatin1(kWeekends)); }
    const CTaskRecord& t(int no) const { return m_tasks.at(m_tasks.indexOfTaskNo(no)); }
    // Every task's span, days and cost are those of expected, row by row.
    void expectSpansAndCostsOf(const std::vector<CTaskRecord>& expected) const
    {
        for (qsizetype p = 0; p < m_tasks.count(); ++p) {
            SCOPED_TRACE(p + 1);
            EXPECT_EQ(m_tasks.at(p).m_tPlannedStart, expected[size_t(p)].m_tPlannedStart);
            EXPECT_EQ(m_tasks.at(p).m_tPlannedEnd, expected[size_t(p)].m_tPlannedEnd);
            EXPECT_EQ(m_tasks.at(p).m_strPlannedDays, expected[size_t(p)].m_strPlannedDays);
            EXPECT_EQ(m_tasks.at(p).m_strCost, expected[size_t(p)].m_strCost);
        }
    }

    CTaskList m_tasks;
    CWorkCalendar calendar;
    CScheduleUpkeep m_upkeep{ m_tasks, calendar };
};

// A task from Monday 9 to Friday 13 March 2026 (5 working days) or shorter, its start or end edited.
struct DateEditCase {
    const char* name;
    CScheduleUpkeep::DateColumn column;
    int days; // the task's duration before the edit (its end follows from it when positive)
    QDateTime edited;
    QDateTime start, end;
    int daysAfter;
    bool endUnset = false;
};

void PrintTo(const DateEditCase& c, std::ostream* os)
{
    *os << c.name;
}

class DateEditRule : public ScheduleTest, public testing::WithParamInterface<DateEditCase> { };

TEST_P(DateEditRule, AppliesTheEditByTheRule)
{
    const DateEditCase& c = GetParam();
    const QDateTime end = c.days > 1 ? day(3, 8 + c.days) : day(3, 9);
    m_tasks.append(Task(1, 0, day(3, 9), end, c.days));
    qsizetype pos = -1;
    ASSERT_EQ(m_upkeep.ApplyDateEdit(1, c.column, c.edited, pos), CScheduleUpkeep::kChanged);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(t(1).m_tPlannedStart, c.start);
    if (c.endUnset)
        EXPECT_FALSE(t(1).m_tPlannedEnd.isValid());
    else
        EXPECT_EQ(t(1).m_tPlannedEnd, c.end);
    EXPECT_EQ(t(1).m_strPlannedDays, QString::number(c.daysAfter));
}

using Col = CScheduleUpkeep::DateColumn;
INSTANTIATE_TEST_SUITE_P(Cases, DateEditRule,
    testing::Values(DateEditCase{ "StartEarlierKeepsTheEnd", Col::Start, 5, day(3, 5), day(3, 5), day(3, 13), 7 },
        DateEditCase{ "StartLaterKeepsTheDuration", Col::Start, 5, day(3, 16), day(3, 16), day(3, 20), 5 },
        DateEditCase{
            "StartLaterOfAOneDayTaskOnAWeekendMovesToMonday", Col::Start, 1, day(3, 14), day(3, 16), day(3, 16), 1 },
        DateEditCase{ "StartLaterOfAZeroDayTask", Col::Start, 0, day(3, 11), day(3, 11), day(3, 11), 1 },
        DateEditCase{ "StartLaterWithANegativeDurationUnsetsTheEnd", Col::Start, -1, day(3, 11), day(3, 11),
            QDateTime(), -1, true },
        DateEditCase{ "StartOnTheEnd", Col::Start, 5, day(3, 13), day(3, 13), day(3, 13), 1 },
        DateEditCase{ "EndLaterKeepsTheStart", Col::End, 5, day(3, 17), day(3, 9), day(3, 17), 7 },
        DateEditCase{ "EndLaterOnASundayMovesToMonday", Col::End, 5, day(3, 15), day(3, 9), day(3, 16), 6 },
        DateEditCase{ "StartEarlierOnASaturdayMovesToMonday", Col::Start, 5, day(3, 7), day(3, 9), day(3, 13), 5 },
        DateEditCase{ "EndEarlierKeepsTheDuration", Col::End, 3, day(3, 6), day(3, 4), day(3, 6), 3 },
        DateEditCase{ "EndEarlierOnASundayMovesToMondayFirst", Col::End, 3, day(3, 8), day(3, 5), day(3, 9), 3 },
        DateEditCase{ "EndEarlierOfAOneDayTask", Col::End, 1, day(3, 7), day(3, 9), day(3, 9), 1 },
        DateEditCase{
            "EndEarlierWithANegativeDurationKeepsTheStart", Col::End, -1, day(3, 5), day(3, 9), day(3, 5), -1 },
        DateEditCase{ "EndOnTheStart", Col::End, 5, day(3, 9), day(3, 9), day(3, 9), 1 }),
    [](const testing::TestParamInfo<DateEditCase>& info) { return std::string(info.param.name); });

TEST_F(ScheduleTest, AnEmptyRowChangesNothing)
{
    qsizetype pos = 7;
    EXPECT_EQ(m_upkeep.ApplyDateEdit(3, Col::Start, day(3, 9), pos), CScheduleUpkeep::kNoTask);
    EXPECT_EQ(pos, -1);
}

// T, X, Y, Z where X depends on T and Y, Y on T and Z on X, all under one summary: Z starts after X's
// final end, whatever order the links were found in, and the summary spans them all.
TEST_F(ScheduleTest, SuccessorsMoveInDependencyOrderAndSummariesRollUp)
{
    m_tasks.append(Task(1, 0, day(3, 2), day(3, 20), 15)); // summary
    m_tasks.append(Task(2, 1, day(3, 2), day(3, 3), 2)); // T
    CTaskRecord x = Task(3, 1, day(3, 4), day(3, 5), 2);
    x.m_preds.taskNo = { 2, 4 };
    CTaskRecord y = Task(4, 1, day(3, 4), day(3, 6), 3);
    y.m_preds.taskNo = { 2 };
    CTaskRecord z = Task(5, 1, day(3, 6), day(3, 6), 1);
    z.m_preds.taskNo = { 0, 0, 0, 0, 0, 3 }; // a link in the last slot counts like any other
    m_tasks.append(x);
    m_tasks.append(y);
    m_tasks.append(z);
    m_tasks.edit(0)->m_bSummary = true;

    qsizetype pos = -1;
    m_upkeep.ApplyDateEdit(2, Col::End, day(3, 10), pos); // T now ends Tuesday 10 March
    ASSERT_TRUE(m_upkeep.RescheduleSuccessors(pos));

    EXPECT_EQ(t(4).m_tPlannedStart, day(3, 11)); // Y after T
    EXPECT_EQ(t(4).m_tPlannedEnd, day(3, 13));
    EXPECT_EQ(t(3).m_tPlannedStart, day(3, 16)); // X after Y, the later of its predecessors
    EXPECT_EQ(t(3).m_tPlannedEnd, day(3, 17));
    EXPECT_EQ(t(5).m_tPlannedStart, day(3, 18)); // Z after X's final end
    EXPECT_EQ(t(5).m_tPlannedEnd, day(3, 18));
    EXPECT_EQ(t(1).m_tPlannedStart, day(3, 2));
    EXPECT_EQ(t(1).m_tPlannedEnd, day(3, 18));
    EXPECT_EQ(t(1).m_strPlannedDays, QStringLiteral("13"));
}

TEST_F(ScheduleTest, EveryAncestorChainOfEveryMovedTaskRollsUp)
{
    m_tasks.append(Task(1, 0, day(3, 2), day(3, 2), 1)); // two summaries with a successor under each
    m_tasks.append(Task(2, 1, day(3, 2), day(3, 2), 1));
    m_tasks.append(Task(3, 0, day(3, 2), day(3, 2), 1));
    CTaskRecord b = Task(4, 1, day(3, 3), day(3, 3), 1);
    b.m_preds.taskNo = { 2 };
    m_tasks.append(b);
    m_tasks.edit(0)->m_bSummary = true;
    m_tasks.edit(2)->m_bSummary = true;

    qsizetype pos = -1;
    m_upkeep.ApplyDateEdit(2, Col::Start, day(3, 9), pos);
    m_upkeep.RollUpAncestors(pos);
    ASSERT_TRUE(m_upkeep.RescheduleSuccessors(pos));
    EXPECT_EQ(t(4).m_tPlannedStart, day(3, 10));
    EXPECT_EQ(t(3).m_tPlannedEnd, day(3, 10)); // its summary follows, though its number is one higher
    EXPECT_EQ(t(1).m_tPlannedEnd, day(3, 9));
}

// A summary's duration counts the working days of the span its children give, as a task's duration
// counts its own: an end on a holiday (a template's tasks count calendar days) adds no day.
TEST_F(ScheduleTest, ASummaryCountsTheWorkingDaysOfItsSpan)
{
    struct Case {
        QDateTime start, end;
        int days;
    };
    const Case cases[] = {
        { day(3, 2), day(3, 7), 5 }, // Monday to Saturday
        { day(3, 2), day(3, 8), 5 }, // Monday to Sunday
        { day(3, 2), day(3, 6), 5 }, // Monday to Friday
        { day(3, 2), day(3, 9), 6 }, // Monday to the next Monday
        { day(3, 3), day(3, 8), 4 }, // Tuesday to Sunday
        { day(3, 7), day(3, 13), 5 }, // Saturday to Friday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.date().toString().toStdString());
        m_tasks.Clear();
        m_tasks.append(Task(1, 0, c.start, c.end, c.days));
        m_tasks.append(Task(2, 1, c.start, c.start.addDays(2), 3));
        m_tasks.append(Task(3, 1, c.start.addDays(3), c.end, 3));
        m_tasks.edit(0)->m_bSummary = true;
        ASSERT_TRUE(m_upkeep.RollUpAncestors(2));
        EXPECT_EQ(t(1).m_tPlannedStart, c.start);
        EXPECT_EQ(t(1).m_tPlannedEnd, c.end);
        EXPECT_EQ(t(1).m_strPlannedDays, QString::number(c.days));
    }

    // A task's end moved onto that Saturday by the duration rule goes on to the Monday, and its
    // summary counts the span it then has the same way.
    m_tasks.Clear();
    m_tasks.append(Task(1, 0, day(3, 2), day(3, 6), 5));
    m_tasks.append(Task(2, 1, day(3, 2), day(3, 6), 5));
    m_tasks.edit(0)->m_bSummary = true;
    qsizetype pos = -1;
    m_upkeep.ApplyDateEdit(2, Col::End, day(3, 7), pos);
    m_upkeep.RollUpAncestors(pos);
    EXPECT_EQ(t(2).m_tPlannedEnd, day(3, 9));
    EXPECT_EQ(t(1).m_tPlannedEnd, day(3, 9));
    EXPECT_EQ(t(1).m_strPlannedDays, t(2).m_strPlannedDays);
}

// A changed calendar: a task starting on what is now a holiday starts on the next working day, its
// successor follows, and its summary spans them; a summary's own dates come only from its children.
TEST_F(ScheduleTest, DatesFollowTheCalendarAcrossThePlan)
{
    m_tasks.append(Task(1, 0, day(3, 2), day(3, 2), 1));
    m_tasks.append(Task(2, 1, day(3, 7), day(3, 9), 2)); // starts on a Saturday
    CTaskRecord next = Task(3, 1, day(3, 10), day(3, 10), 1);
    next.m_preds.taskNo = { 2 };
    m_tasks.append(next);
    m_tasks.edit(0)->m_bSummary = true;

    m_upkeep.recomputeDatesFromCalendar();
    EXPECT_EQ(t(2).m_tPlannedStart, day(3, 9));
    EXPECT_EQ(t(2).m_tPlannedEnd, day(3, 10));
    EXPECT_EQ(t(3).m_tPlannedStart, day(3, 11));
    EXPECT_EQ(t(1).m_tPlannedStart, day(3, 9));
    EXPECT_EQ(t(1).m_tPlannedEnd, day(3, 11));
    EXPECT_EQ(t(1).m_strPlannedDays, QStringLiteral("3"));
}

// Tasks whose dates a merge took, their successors moved at once: one of them follows another, a task
// follows two of the chains, and a third chain stands apart. Every task and the summary end where
// moving each one's successors in turn puts them.
TEST_F(ScheduleTest, SeveralMovedTasksMoveTheirSuccessorsAsMovingEachInTurnDoes)
{
    const auto linked = [](int no, QDateTime start, QDateTime end, int days, std::array<int, 6> preds) {
        CTaskRecord t = Task(no, 1, start, end, days);
        t.m_preds.taskNo = preds;
        return t;
    };
    m_tasks.append(Task(1, 0, day(3, 2), day(3, 27), 20)); // summary
    m_tasks.append(Task(2, 1, day(3, 2), day(3, 3), 2)); // moved
    m_tasks.append(linked(3, day(3, 4), day(3, 5), 2, { 2 }));
    m_tasks.append(linked(4, day(3, 6), day(3, 6), 1, { 3 }));
    m_tasks.append(linked(5, day(3, 6), day(3, 9), 2, { 3 })); // moved, and follows task 2's chain
    m_tasks.append(linked(6, day(3, 10), day(3, 10), 1, { 4, 5 }));
    m_tasks.append(Task(7, 1, day(3, 2), day(3, 2), 1)); // moved, a chain apart
    m_tasks.append(linked(8, day(3, 11), day(3, 12), 2, { 7, 0, 0, 0, 0, 6 }));
    m_tasks.edit(0)->m_bSummary = true;
    std::vector<qsizetype> moved;
    for (const auto& [row, end] :
        { std::pair{ 2, day(3, 10) }, std::pair{ 5, day(3, 12) }, std::pair{ 7, day(3, 4) } }) {
        qsizetype pos = -1;
        ASSERT_EQ(m_upkeep.ApplyDateEdit(row, Col::End, end, pos), CScheduleUpkeep::kChanged);
        moved.push_back(pos);
    }
    const std::vector<CTaskRecord> edited(m_tasks.begin(), m_tasks.end());
    for (qsizetype pos : moved)
        m_upkeep.RescheduleSuccessors(pos);
    const std::vector<CTaskRecord> inTurn(m_tasks.begin(), m_tasks.end());

    m_tasks.Clear();
    for (const CTaskRecord& task : edited)
        m_tasks.append(task);
    ASSERT_TRUE(m_upkeep.rescheduleSuccessorsOf(moved));
    ASSERT_EQ(m_tasks.count(), qsizetype(inTurn.size()));
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(m_tasks.at(p).m_tPlannedStart, inTurn[size_t(p)].m_tPlannedStart);
        EXPECT_EQ(m_tasks.at(p).m_tPlannedEnd, inTurn[size_t(p)].m_tPlannedEnd);
        EXPECT_EQ(m_tasks.at(p).m_strPlannedDays, inTurn[size_t(p)].m_strPlannedDays);
    }
    EXPECT_EQ(t(5).m_tPlannedStart, day(3, 13)); // after task 3, which follows the moved task 2
    EXPECT_EQ(t(8).m_tPlannedStart, day(3, 23)); // after task 6, the later of its predecessors
    EXPECT_EQ(t(1).m_tPlannedEnd, t(8).m_tPlannedEnd);
}

// After a merge: task 1's dates were taken (a start given); task 2 after it still holds dates a longer
// task 1 gave it, which the merge discarded (derived); tasks 3 and 4 after task 2 hold starts set by
// hand (held), task 4's before task 2 now ends; task 5 after task 3 is reached from them.
TEST_F(ScheduleTest, AfterAMergeDerivedDatesFollowTheirPredecessorsAndHeldStartsStayWhereTheyFit)
{
    const auto linked = [](int no, QDateTime start, QDateTime end, int days, int pred) {
        CTaskRecord t = Task(no, 0, start, end, days);
        t.m_preds.taskNo[0] = pred;
        return t;
    };
    m_tasks.append(Task(1, 0, day(3, 2), day(3, 4), 3));
    m_tasks.append(linked(2, day(3, 12), day(3, 13), 2, 1));
    m_tasks.append(linked(3, day(3, 16), day(3, 16), 1, 2));
    m_tasks.append(linked(4, day(3, 5), day(3, 5), 1, 2));
    m_tasks.append(linked(5, day(3, 20), day(3, 20), 1, 3));

    m_upkeep.rescheduleMerged({ 0 }, { 1 }, [](qsizetype pos) { return pos == 2 || pos == 3; });
    EXPECT_EQ(t(1).m_tPlannedStart, day(3, 2));
    EXPECT_EQ(t(2).m_tPlannedStart, day(3, 5)); // earlier, right after task 1
    EXPECT_EQ(t(2).m_tPlannedEnd, day(3, 6));
    EXPECT_EQ(t(3).m_tPlannedStart, day(3, 16)); // after task 2 already
    EXPECT_EQ(t(4).m_tPlannedStart, day(3, 9)); // on the first working day after task 2
    EXPECT_EQ(t(5).m_tPlannedStart, day(3, 17)); // right after task 3, as any successor moves
}

// Tasks whose dates a merge took, in outlines of several shapes: rolling up their summaries all at
// once leaves the plan as rolling up each task's ancestors in turn does. A task in `backwards` ends
// before it starts, so the summary above it, its only child, fails: the summaries above that keep what
// they have unless another task's climb reaches them.
struct TakenRollUpCase {
    const char* name;
    std::vector<int> levels;
    std::vector<qsizetype> taken;
    std::vector<qsizetype> backwards;
    qsizetype kept = -1; // a summary the failure leaves as it was
};

TEST_F(ScheduleTest, TheAncestorsOfSeveralTasksRollUpAsEachTasksInTurnDo)
{
    const TakenRollUpCase cases[] = {
        { "two phases and a task at the top", { 0, 1, 2, 2, 1, 2, 0, 1, 2, 2, 0 }, { 3, 5, 8, 10 }, {} },
        { "one deep chain, a summary among the tasks", { 0, 1, 2, 3, 4, 4 }, { 5, 2, 4 }, {} },
        { "a failure under one branch, the other reaching the top", { 0, 1, 2, 1, 2 }, { 2, 4 }, { 2 } },
        { "the same taken the other way round", { 0, 1, 2, 1, 2 }, { 4, 2 }, { 2 } },
        { "a failure with nothing else above", { 0, 1, 2, 0, 1 }, { 2, 4 }, { 2 }, 0 },
        { "a failure deep in a chain", { 0, 1, 2, 3, 2 }, { 3 }, { 3 }, 1 },
    };
    for (const TakenRollUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_tasks.Clear();
        for (int no = 1; no <= int(c.levels.size()); ++no)
            m_tasks.append(Task(no, c.levels[size_t(no - 1)], day(3, 2), day(3, 3), 2));
        // Every summary holds a cost of its own that its children do not add up to: one rolled up shows it.
        for (qsizetype p = 0; p + 1 < m_tasks.count(); ++p)
            if (m_tasks.at(p + 1).m_nLevel > m_tasks.at(p).m_nLevel) {
                const CTaskList::TaskEdit edit = m_tasks.edit(p);
                edit->m_bSummary = true;
                edit->m_strCost = QStringLiteral("%1.000").arg(90 + p);
            }
        for (qsizetype pos : c.taken) {
            const CTaskList::TaskEdit edit = m_tasks.edit(pos);
            edit->m_tPlannedEnd = day(3, 10 + int(pos));
            edit->m_strCost = QStringLiteral("%1.000").arg(pos * 10);
        }
        for (qsizetype pos : c.backwards)
            m_tasks.edit(pos)->m_tPlannedStart = day(3, 28);
        const std::vector<CTaskRecord> edited(m_tasks.begin(), m_tasks.end());
        for (qsizetype pos : c.taken)
            m_upkeep.RollUpAncestors(pos);
        const std::vector<CTaskRecord> inTurn(m_tasks.begin(), m_tasks.end());

        m_tasks.Clear();
        for (const CTaskRecord& task : edited)
            m_tasks.append(task);
        m_upkeep.rollUpAncestorsOf(c.taken);
        expectSpansAndCostsOf(inTurn);
        if (c.kept >= 0) {
            EXPECT_EQ(m_tasks.at(c.kept).m_tPlannedEnd, edited[size_t(c.kept)].m_tPlannedEnd);
            EXPECT_EQ(m_tasks.at(c.kept).m_strCost, edited[size_t(c.kept)].m_strCost);
        }
    }
}

// Outlines of several shapes, each task with a cost and span of its own: rolling up every summary of
// the plan in one pass leaves it as climbing from each task in turn, from the last, does. A summary
// adds up its direct children only, however deep the tasks under them lie.
TEST_F(ScheduleTest, EverySummaryOfThePlanRollsUpAsClimbingFromEachTaskDoes)
{
    const std::vector<std::vector<int>> shapes = {
        { 0, 1, 2, 2, 1, 2, 3, 3, 0, 1 },
        { 0, 2, 2, 1, 0, 1 },
        { 0, 1, 2, 3, 4, 3, 2, 1, 0 },
        { 0, 1, 1, 0, 0, 1, 2, 2, 2 },
    };
    for (const std::vector<int>& levels : shapes) {
        SCOPED_TRACE(::testing::PrintToString(levels));
        m_tasks.Clear();
        for (int no = 1; no <= int(levels.size()); ++no) {
            CTaskRecord task = Task(no, levels[size_t(no - 1)], day(3, 2 + no), day(3, 4 + 2 * no), 3);
            task.m_strCost = QStringLiteral("%1.000").arg(no * 10);
            m_tasks.append(task);
        }
        const std::vector<CTaskRecord> plan(m_tasks.begin(), m_tasks.end());
        for (qsizetype p = m_tasks.count() - 1; p >= 0; --p)
            m_upkeep.RollUpAncestors(p);
        const std::vector<CTaskRecord> climbed(m_tasks.begin(), m_tasks.end());

        m_tasks.Clear();
        for (const CTaskRecord& task : plan)
            m_tasks.append(task);
        m_upkeep.rollUpSummaries();
        expectSpansAndCostsOf(climbed);
    }
}

// Links in a circle (stored data can hold them; a task naming itself is the smallest) are kept but
// not followed: a task moves only after its predecessors outside the circle, and a second pass, or a
// pass over the whole plan, moves nothing more.
TEST_F(ScheduleTest, LinksInACircleAreKeptButMoveNoTaskAtAnyPass)
{
    m_tasks.append(Task(1, 0, day(3, 2), day(3, 4), 3));
    CTaskRecord second = Task(2, 0, day(3, 3), day(3, 3), 1);
    second.m_preds.taskNo = { 1, 3 };
    m_tasks.append(second);
    CTaskRecord third = Task(3, 0, day(3, 4), day(3, 4), 1);
    third.m_preds.taskNo = { 2 };
    m_tasks.append(third);
    CTaskRecord fourth = Task(4, 0, day(3, 5), day(3, 5), 1);
    fourth.m_preds.taskNo = { 3 };
    m_tasks.append(fourth);
    CTaskRecord self = Task(5, 0, day(3, 3), day(3, 3), 1);
    self.m_preds.taskNo = { 5, 1 };
    m_tasks.append(self);

    const auto dates = [this] {
        std::vector<std::pair<QDateTime, QDateTime>> all;
        for (const CTaskRecord& task : m_tasks)
            all.emplace_back(task.m_tPlannedStart, task.m_tPlannedEnd);
        return all;
    };
    m_upkeep.RescheduleSuccessors(0);
    EXPECT_EQ(t(2).m_tPlannedStart, day(3, 5)); // after task 1, not after task 3
    EXPECT_EQ(t(3).m_tPlannedStart, day(3, 4));
    EXPECT_EQ(t(4).m_tPlannedStart, day(3, 5));
    EXPECT_EQ(t(5).m_tPlannedStart, day(3, 5));
    EXPECT_EQ(t(5).m_preds.taskNo[0], 5);
    EXPECT_EQ(t(2).m_preds.taskNo[1], 3);

    const auto settled = dates();
    m_upkeep.RescheduleSuccessors(0);
    EXPECT_EQ(dates(), settled);
    m_upkeep.rescheduleSuccessorsOf({ 1, 2 });
    EXPECT_EQ(dates(), settled);
    m_upkeep.recomputeDatesFromCalendar();
    EXPECT_EQ(dates(), settled);
}

ResourceRateRecord person(const char* cost)
{
    ResourceRateRecord r;
    r.id = QStringLiteral("ann");
    r.kind = 'h';
    r.cost = QString::fromLatin1(cost);
    return r;
}

CTaskRecord usingDays(int no, QDateTime start, QDateTime end)
{
    CTaskRecord t = Task(no, 0, start, end, 1);
    t.m_assignments = { { QStringLiteral("ann"), 1, 0.0, true } };
    return t;
}

// The shares of a person's day add up to the day's rate, counted over every task using him that day.
TEST_F(ScheduleTest, APersonsDayIsSharedSoThatTheSharesSumToTheRate)
{
    const ResourceCosts costs({ person("90") }, m_tasks, calendar);
    TaskCostLedger ledger(m_tasks);
    m_tasks.append(usingDays(1, day(3, 2), day(3, 4))); // Monday to Wednesday
    m_tasks.append(usingDays(2, day(3, 2), day(3, 4)));
    m_upkeep.shareOutChanges(ledger, costs);
    EXPECT_EQ(t(1).m_strCost, QStringLiteral("135.000")); // half of three days
    EXPECT_EQ(t(2).m_strCost, QStringLiteral("135.000"));

    m_tasks.append(usingDays(3, day(3, 4), day(3, 6))); // shares Wednesday with both
    m_upkeep.shareOutChanges(ledger, costs);
    EXPECT_EQ(t(1).m_strCost, QStringLiteral("120.000")); // 45 + 45 + 30
    EXPECT_EQ(t(2).m_strCost, QStringLiteral("120.000"));
    EXPECT_EQ(t(3).m_strCost, QStringLiteral("210.000")); // 30 + 90 + 90
    // Task 3's later days are outside task 1's span, yet they count for the whole day.
    EXPECT_DOUBLE_EQ(
        t(1).m_assignments[0].m_dCost + t(2).m_assignments[0].m_dCost + t(3).m_assignments[0].m_dCost, 90.0 * 5);
}

// A change reprices tasks in trees far from its own: their summaries add up again, and a tree between
// them that neither the change nor its pricing reached keeps what it holds, even where it does not add
// up (as a plan loaded from the server may hold it).
TEST_F(ScheduleTest, PricingAddsUpTheTreesItRepricedAndNoTreeBetweenThem)
{
    const auto summary = [](int no) {
        CTaskRecord s = Task(no, 0, day(3, 2), day(3, 4), 3);
        s.m_bSummary = true;
        return s;
    };
    CTaskRecord untouched = Task(4, 1, day(3, 2), day(3, 4), 3);
    untouched.m_strCost = QStringLiteral("10.000");
    const ResourceCosts costs({ person("90") }, m_tasks, calendar);
    {
        TaskCostLedger ledger(m_tasks);
        for (CTaskRecord task : { summary(1), usingDays(2, day(3, 2), day(3, 4)), summary(3), untouched, summary(5),
                 usingDays(6, day(3, 2), day(3, 4)) }) {
            task.m_nLevel = task.m_bSummary ? 0 : 1;
            m_tasks.append(task);
        }
        m_upkeep.shareOutChanges(ledger, costs);
        m_upkeep.rollUpSummaries();
    }
    ASSERT_EQ(t(1).m_strCost, QStringLiteral("135.000"));
    ASSERT_EQ(t(3).m_strCost, QStringLiteral("10.000"));
    ASSERT_EQ(t(5).m_strCost, QStringLiteral("135.000"));
    // Spoiled behind the list's back, so that only a roll-up that reaches the tree mends it.
    const_cast<CTaskRecord&>(t(3)).m_strCost = QStringLiteral("987654.000");

    TaskCostLedger ledger(m_tasks);
    m_tasks.edit(m_tasks.indexOfTaskNo(2))->m_tPlannedEnd = day(3, 3); // now Monday and Tuesday
    m_upkeep.shareOutChanges(ledger, costs);
    m_upkeep.rollUpChangedSummaries(); // as the command's end does
    EXPECT_EQ(t(1).m_strCost, QStringLiteral("90.000"));
    EXPECT_EQ(t(5).m_strCost, QStringLiteral("180.000")); // 45 + 45 + 90
    EXPECT_EQ(t(3).m_strCost, QStringLiteral("987654.000"));
    EXPECT_TRUE(m_tasks.unrolledSpan().isEmpty());
}

TEST_F(ScheduleTest, ASharableResourcesDayShareLeavesTheEditedTaskOut)
{
    ResourceRateRecord van;
    van.id = QStringLiteral("van");
    van.cost = QStringLiteral("60");
    van.sharable = true;
    CTaskRecord a = Task(1, 0, day(3, 2), day(3, 4), 3);
    a.m_assignments = { { QStringLiteral("van"), 1, 0.0, false } };
    CTaskRecord b = Task(2, 0, day(3, 3), day(3, 5), 3);
    b.m_assignments = a.m_assignments;
    const ResourceCosts costs({ van }, m_tasks, calendar);
    TaskCostLedger ledger(m_tasks);
    m_tasks.append(a);
    m_tasks.append(b);
    m_upkeep.shareOutChanges(ledger, costs);
    EXPECT_EQ(t(1).m_assignments[0].m_dCost, 60.0); // alone on its start day
    EXPECT_EQ(t(2).m_assignments[0].m_dCost, 60.0); // the edited task is not counted
}

TEST_F(ScheduleTest, DeletedResourcesLeaveEveryTaskWithTheRest)
{
    m_tasks.append(Task(1, 0, day(3, 2), day(3, 3), 2)); // summary
    CTaskRecord a = Task(2, 1, day(3, 2), day(3, 3), 2);
    a.m_strOwner = QStringLiteral("ann");
    a.m_assignments = { { QStringLiteral("ann"), 1, 10.0, true }, { QStringLiteral("van"), 1, 5.0, false },
        { QStringLiteral("bob"), 1, 7.0, false } };
    CTaskRecord b = Task(3, 1, day(3, 2), day(3, 3), 2);
    b.m_strCost = QStringLiteral("3.000");
    b.m_assignments = { { QStringLiteral("eve"), 1, 3.0, false } };
    m_tasks.append(a);
    m_tasks.append(b);
    m_tasks.edit(0)->m_bSummary = true;

    ASSERT_TRUE(m_upkeep.deleteResources({ QStringLiteral("ann"), QStringLiteral("van") }, {}));
    ASSERT_EQ(t(2).m_assignments.size(), 1u);
    EXPECT_EQ(t(2).m_assignments[0].m_strResourceId, QStringLiteral("bob"));
    EXPECT_TRUE(t(2).m_strOwner.isEmpty());
    EXPECT_EQ(t(2).m_strCost, QStringLiteral("7.000"));
    EXPECT_EQ(t(3).m_strCost, QStringLiteral("3.000")); // untouched
    EXPECT_EQ(t(1).m_strCost, QStringLiteral("10.000")); // rolled up
    EXPECT_FALSE(m_upkeep.deleteResources({ QStringLiteral("nobody") }, {}));
}

TEST_F(ScheduleTest, CostFromResourcesGivesAnOwnerOnlyTaskItsOwner)
{
    CTaskRecord owned = usingDays(1, day(3, 2), day(3, 3));
    owned.m_assignments.clear();
    owned.m_strOwner = QStringLiteral("ann");
    CTaskRecord bare = Task(2, 0, day(3, 2), day(3, 3), 2);
    bare.m_strCost = QStringLiteral("7.000");
    m_tasks.append(owned);
    m_tasks.append(bare);
    const ResourceCosts costs({ person("90") }, m_tasks, calendar);
    int steps = 0;
    m_upkeep.updateCostFromResources(costs, [&steps](int, int) { ++steps; });
    ASSERT_EQ(t(1).m_assignments.size(), 1u);
    EXPECT_TRUE(t(1).m_assignments[0].m_bOwner);
    EXPECT_EQ(t(1).m_strCost, QStringLiteral("180.000"));
    EXPECT_EQ(t(2).m_strCost, QStringLiteral("7.000")); // neither owner nor resources: kept
    EXPECT_EQ(steps, 2);
}

// A plan in which everything the cost rules look at varies: people at a fixed and at a dated rate, a
// sharable and an unsharable resource, one without a rate, overlapping spans of one to eight days
// across weekends and a holiday, a one-day task, summaries, units, tasks whose only resource is an
// owner added by the command itself, a task with no end and one that ends before it starts.
class CostPlan : public ScheduleTest {
protected:
    CostPlan()
    {
        calendar.loadFromText(QStringLiteral("<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                                             "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<3,11,2026,Holiday>\n"
                                             "<ENDOTHER>\n<ENDCALENDER>\n"));
        const QString ids[] = { QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("van"),
            QStringLiteral("lathe"), QStringLiteral("ghost") };
        for (int no = 1; no <= 40; ++no) {
            const QDateTime start = day(3, 1 + (no * 7) % 19);
            CTaskRecord t = Task(no, no % 10 == 1 ? 0 : 1, start, start.addDays((no * 5) % 8), 1);
            t.m_bSummary = no % 10 == 1;
            t.m_strCost = QStringLiteral("%1.000").arg(no);
            if (no % 6 == 0) {
                t.m_strOwner = ids[(no / 6) % 2]; // only an owner: the command assigns him
            } else if (!t.m_bSummary) {
                for (int k = 0; k < 1 + no % 3; ++k)
                    t.m_assignments.push_back({ ids[(no + k * 2) % 5], 1 + k, 0.5 * no, k == 0 });
                t.m_strOwner = t.m_assignments.front().m_strResourceId;
            }
            if (no == 17)
                t.m_tPlannedEnd = QDateTime();
            if (no == 23)
                t.m_tPlannedEnd = start.addDays(-2);
            m_tasks.append(t);
        }
        ResourceRateRecord ann = person("90");
        ResourceRateRecord bob = person("0");
        bob.id = QStringLiteral("bob");
        bob.costVaries = true;
        bob.periods = { { day(3, 1), day(3, 9), 70.0 }, { day(3, 10), day(4, 30), 110.0 } };
        ResourceRateRecord van;
        van.id = QStringLiteral("van");
        van.cost = QStringLiteral("60");
        van.sharable = true;
        ResourceRateRecord lathe;
        lathe.id = QStringLiteral("lathe");
        lathe.cost = QStringLiteral("40");
        m_rates = { ann, bob, van, lathe };
    }

    // Every task's cost text and each of its resources' amounts, to the last bit of the double.
    QString costsText() const
    {
        QString out;
        for (const CTaskRecord& t : m_tasks) {
            out += QStringLiteral("%1:%2").arg(t.m_nTaskNo).arg(t.m_strCost);
            for (const TaskResourceAssignment& a : t.m_assignments)
                out += QStringLiteral(" %1=%2").arg(a.m_strResourceId, QString::number(a.m_dCost, 'g', 17));
            out += QLatin1Char('\n');
        }
        return out;
    }

    QList<ResourceRateRecord> m_rates;
};

// What the cost update gives that plan: each task's cost text, then its resources and amounts.
const char* const kCostsAfterUpdate = "1:1.000\n"
                                      "2:186.000 van=20 ghost=1 bob=165\n"
                                      "3:3.000 lathe=1.5\n"
                                      "4:102.833 ghost=2 bob=100.83333333333333\n"
                                      "5:137.500 ann=75 van=60 ghost=2.5\n"
                                      "6:106.667 bob=106.66666666666666\n"
                                      "7:63.500 van=60 ghost=3.5\n"
                                      "8:79.000 lathe=4 ann=45 van=30\n"
                                      "9:9.000 ghost=4.5\n"
                                      "10:75.000 ann=45 van=30\n"
                                      "11:11.000\n"
                                      "12:88.500 ann=88.5\n"
                                      "13:81.500 lathe=6.5 ann=75\n"
                                      "14:144.000 ghost=7 bob=130 lathe=7\n"
                                      "15:52.500 ann=52.5\n"
                                      "16:118.000 bob=110 lathe=8\n"
                                      "17:38.500 van=30 ghost=8.5 bob=0\n"
                                      "18:27.500 bob=27.5\n"
                                      "19:137.833 ghost=9.5 bob=128.33333333333331\n"
                                      "20:98.500 ann=58.5 van=30 ghost=10\n"
                                      "21:21.000\n"
                                      "22:71.000 van=60 ghost=11\n"
                                      "23:71.500 lathe=11.5 ann=0 van=60\n"
                                      "24:30.000 ann=30\n"
                                      "25:141.000 ann=111 van=30\n"
                                      "26:129.667 bob=64.166666666666657 lathe=13 ann=52.5\n"
                                      "27:30.000 van=30\n"
                                      "28:50.000 lathe=14 ann=36\n"
                                      "29:29.000 ghost=14.5 bob=0 lathe=14.5\n"
                                      "30:128.333 bob=128.33333333333331\n"
                                      "31:31.000\n"
                                      "32:101.000 van=30 ghost=16 bob=55\n"
                                      "33:33.000 lathe=16.5\n"
                                      "34:81.167 ghost=17 bob=64.166666666666657\n"
                                      "35:527.500 ann=450 van=60 ghost=17.5\n"
                                      "36:66.000 ann=66\n"
                                      "37:48.500 van=30 ghost=18.5\n"
                                      "38:424.000 lathe=19 ann=345 van=60\n"
                                      "39:39.000 ghost=19.5\n"
                                      "40:20.000 ann=0 van=20\n";

TEST_F(CostPlan, UpdatingCostsFromResourcesSharesEachDayAmongTheTasksOnIt)
{
    const ResourceCosts costs(m_rates, m_tasks, calendar);
    m_upkeep.updateCostFromResources(costs, {});
    EXPECT_EQ(costsText().toStdString(), std::string(kCostsAfterUpdate));
}

// Tasks priced at once, as a merge prices those whose cost both sessions moved, give every task what
// pricing each in turn gives: people at fixed and dated rates, the sharable van, a summary, a task
// without an end and one ending before it starts among them.
TEST_F(CostPlan, PricingSeveralTasksAtOnceGivesWhatPricingEachInTurnGives)
{
    const std::vector<CTaskRecord> plan(m_tasks.begin(), m_tasks.end());
    std::vector<qsizetype> positions;
    for (qsizetype p = 0; p < m_tasks.count(); p += 2)
        positions.push_back(p);
    positions.push_back(16); // task 17, without an end
    positions.push_back(22); // task 23, ending before it starts
    const ResourceCosts costs(m_rates, m_tasks, calendar);
    // Every task of each resource the tasks at the positions use, priced over all its days.
    const auto everyDayOf = [this](const std::vector<qsizetype>& at) {
        CostDays days;
        for (qsizetype pos : at)
            if (!m_tasks.at(pos).m_bSummary)
                for (const QString& id : CostInputs::of(m_tasks.at(pos)).resources)
                    days.addEveryDay(id);
        return days;
    };
    for (qsizetype pos : positions)
        m_upkeep.shareOutDays(everyDayOf({ pos }), costs);
    const QString inTurn = costsText();

    m_tasks.Clear();
    for (const CTaskRecord& task : plan)
        m_tasks.append(task);
    m_upkeep.shareOutDays(everyDayOf(positions), costs);
    EXPECT_EQ(costsText().toStdString(), inTurn.toStdString());
}

// A plan of each crowded shape gives what one spread after another over the whole plan gives:
// hundreds of tasks over a few weeks, many only owned, some without an end or ending before they
// start; and every task on the same few days with the sharable van, some twice, some owned by it,
// some sharing their task number.
TEST_F(CostPlan, UpdatingCostsOfACrowdedPlanGivesWhatEachSpreadInTurnGives)
{
    // ghost has no rate: the owner is assigned, yet no spread follows.
    const QString ids[] = { QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("van"),
        QStringLiteral("lathe"), QStringLiteral("ghost") };
    const QString van = QStringLiteral("van");
    struct Shape {
        const char* name;
        std::function<CTaskRecord(int no)> task;
    };
    const Shape shapes[] = {
        { "crowded weeks",
            [&](int no) {
                const QDateTime start = day(3, 1 + (no * 13) % 28);
                CTaskRecord t = Task(no, no % 25 == 1 ? 0 : 1, start, start.addDays((no * 7) % 11), 1);
                t.m_bSummary = no % 25 == 1;
                if (no % 3 == 0) {
                    t.m_strOwner = ids[(no / 3) % 5]; // only an owner: the command assigns him
                } else if (!t.m_bSummary) {
                    for (int k = 0; k < 1 + no % 3; ++k)
                        t.m_assignments.push_back({ ids[(no + k) % 4], 1, 1.0, k == 0 });
                    t.m_strOwner = t.m_assignments.front().m_strResourceId;
                }
                if (no % 97 == 0)
                    t.m_tPlannedEnd = QDateTime();
                if (no % 89 == 0)
                    t.m_tPlannedEnd = start.addDays(-3);
                return t;
            } },
        { "everyone on the van's days",
            [&](int no) {
                const QDateTime start = day(3, 1 + no / 25 + no % 2);
                CTaskRecord t = Task(no % 50 == 7 ? no - 1 : no, 1, start, start.addDays(no % 5), 1);
                if (no % 40 == 0) {
                    t.m_strOwner = van;
                    return t;
                }
                t.m_assignments.push_back({ van, 1, 1.0, true });
                if (no % 30 == 0)
                    t.m_assignments.push_back({ van, 2, 1.0, false });
                if (no % 4 == 0)
                    t.m_assignments.push_back({ ids[no % 2], 1, 1.0, false });
                t.m_strOwner = van;
                if (no % 97 == 0)
                    t.m_tPlannedEnd = QDateTime();
                if (no % 89 == 0)
                    t.m_tPlannedEnd = start.addDays(-3);
                if (no % 83 == 0)
                    t.m_tPlannedStart = QDateTime();
                return t;
            } },
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::vector<CTaskRecord> plan;
        for (int no = 1; no <= 600; ++no)
            plan.push_back(shape.task(no));
        const auto loadPlan = [&] {
            m_tasks.Clear();
            for (const CTaskRecord& t : plan)
                m_tasks.append(t);
        };
        const ResourceCosts costs(m_rates, m_tasks, calendar);

        loadPlan();
        for (qsizetype p = 0; p < m_tasks.count(); ++p) {
            const CTaskRecord task = m_tasks.at(p);
            const QDate start = task.m_tPlannedStart.date(), end = task.m_tPlannedEnd.date();
            if (task.m_assignments.empty()) {
                if (!task.m_strOwner.isEmpty()) {
                    m_tasks.edit(p)->m_assignments.push_back({ task.m_strOwner, 1, 0.0, true });
                    m_upkeep.SpreadHumanResourceCost(costs, task.m_strOwner, start, end, task.m_nTaskNo);
                }
                continue;
            }
            for (const TaskResourceAssignment& a : task.m_assignments) {
                const ResourceRateRecord* resource = costs.find(a.m_strResourceId);
                if (resource && resource->kind == 'h')
                    m_upkeep.SpreadHumanResourceCost(costs, a.m_strResourceId, start, end, task.m_nTaskNo);
                else if (resource)
                    m_upkeep.SpreadSharedResourceCost(costs, a.m_strResourceId, start, end, task.m_nTaskNo);
            }
        }
        const QString spreadInTurn = costsText();

        loadPlan();
        m_upkeep.updateCostFromResources(costs, {});
        EXPECT_EQ(costsText().toStdString(), spreadInTurn.toStdString());
    }
}

} // namespace
} // namespace dravik
