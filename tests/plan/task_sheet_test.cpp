/*
 * Exercises the rules behind the task sheet without opening a window: dates and name, predecessor
 * links, resource assignments, and the way between sheet values and the task list. Tests fill
 * m_tasks with small records, run one rule object over it and a calendar with free weekends, then
 * read back the result and the messages caught by m_prompt. The exchange tests follow the life of
 * a sheet: open() makes a TaskSheetValues from a row, the test edits it as the pages would, and
 * apply() writes it to the list. Rule objects are given the edited task's number and its dates
 * before a choice is made.
 */
#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "plan/general_page_rules.h"
#include "plan/predecessor_links.h"
#include "plan/resource_assignments.h"
#include "plan/task_sheet_exchange.h"
#include "plan/task_sheet_values.h"
#include "tests/plan/plan_fixture.h"
#include "planstore/task_saved_fields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace dravik;
using testing::ElementsAre;

// March 2024: Friday the 1st, weekends not worked.
const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

// The 4th, 11th and 18th are Mondays and the 8th and 15th Fridays, so a span such as d(8) to d(11)
// crosses a weekend and holds two worked days.
QDate d(int day)
{
    return QDate(2024, 3, day);
}

// The number of days is taken as given and not counted from the dates, so a caller must pass one
// that fits: plain(1, 4, 8, 5) is a full week from Monday to Friday.
CTaskRecord plain(int no, int start, int end, int days = 1)
{
    CTaskRecord t;
    t.m_nReportNo = 100 + no;
    // Row and task number agree, while the report number is kept apart from both (task 3 has 103),
    // so a lookup by the wrong one finds nothing.
    t.m_nTaskNo = t.m_nRow = no;
    t.m_strName = QStringLiteral("Task %1").arg(no);
    t.m_tPlannedStart = d(start).startOfDay();
    t.m_tPlannedEnd = d(end).startOfDay();
    t.m_strPlannedDays = QString::number(days);
    t.m_strCost = QStringLiteral("0.000");
    // Comes after the other fields are filled, so that it works on the finished dates, days and
    // cost; a test that changes the dates later has to call it again.
    dravik::setBaseAsWritten(t);
    return t;
}

// These tests give people kind 'h' and the crane kind 'o'. Availability is free text such as "8
// u/d", and most callers leave it empty.
ResourceRateRecord resource(const char* id, char kind, const char* cost, const char* availability = "")
{
    ResourceRateRecord r;
    r.id = QString::fromLatin1(id);
    r.kind = kind;
    r.cost = QString::fromLatin1(cost);
    r.availability = QString::fromLatin1(availability);
    return r;
}

// Each test gets its own empty list and its own calendar, so row and task numbers can be reused
// from test to test. The prompt the refusals land in is inherited.
class TaskSheetTest : public plantest::PlanTest {
protected:
    TaskSheetTest() { calendar.loadFromText(QString::fromLatin1(kWeekends)); }
    // Looks a task up by its number, not its index. The index found is not checked, so the task
    // must be in the list.
    const CTaskRecord& t(int no) const { return m_tasks.at(m_tasks.indexOfTaskNo(no)); }

    CTaskList m_tasks;
    CWorkCalendar calendar;
};

// ---- the General page ----

struct DateCase {
    const char* name;
    // The dates the sheet opens with; startAfter and endAfter below are what the rule must leave.
    QDate start, end;
    const char* duration;
    // Decides which one of the three rule methods the case calls. Start and End read chosen;
    // Duration reads typed, and its chosen date stays an invalid QDate().
    enum {
        Start,
        End,
        Duration
    } edit;
    QDate chosen;
    const char* typed; // for a duration edit
    QDate startAfter, endAfter;
    const char* durationAfter;
    // How many messages the edit must bring. Any number but zero also requires the first text to
    // be the one about a negative duration.
    int messages;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeneralPageDates : public TaskSheetTest, public testing::WithParamInterface<DateCase> { };

// One edit is made on a freshly opened sheet, and all three fields are compared afterwards,
// because a change to one of start, end and duration may rework the other two.
TEST_P(GeneralPageDates, StayConsistentOnTheCalendar)
{
    const DateCase& c = GetParam();
    TaskSheetValues v;
    v.start = c.start;
    v.end = c.end;
    // Both durations start out equal, as on a sheet where nothing has been typed yet.
    v.duration = v.openedDuration = QString::fromLatin1(c.duration);
    // The rules write into v itself: the checks below read the results from it, so v has to
    // outlive them.
    CGeneralPageRules rules(v, calendar);
    if (c.edit == DateCase::Start)
        rules.startChosen(c.chosen);
    else if (c.edit == DateCase::End)
        rules.endChosen(c.chosen);
    else
        rules.durationTyped(QString::fromLatin1(c.typed));
    EXPECT_EQ(v.start, c.startAfter);
    EXPECT_EQ(v.end, c.endAfter);
    EXPECT_EQ(v.duration, QString::fromLatin1(c.durationAfter));
    EXPECT_EQ(int(m_prompt.messages().size()), c.messages);
    if (c.messages)
        EXPECT_EQ(m_prompt.texts().front(), CGeneralPageRules::kNegativeDuration);
}

// Days are counted with both ends included and weekends left out. Five days from Tuesday the 12th
// are the 12th to 15th and Monday the 18th; the 4th to the 12th make 5 + 2 = 7. The two edits that
// make start and end equal differ: a start put on the end gives "1", an end put on the start gives
// "0". An end before the start keeps the 5 days and counts back from the 8th to the 4th.
INSTANTIATE_TEST_SUITE_P(Cases, GeneralPageDates,
    testing::Values(
        // A 5-day task's start moved past its end keeps 5 days from the new start.
        DateCase{ "StartPastEnd", d(4), d(8), "5", DateCase::Start, d(12), "", d(12), d(18), "5", 0 },
        DateCase{ "StartBeforeEndCountsDays", d(4), d(8), "5", DateCase::Start, d(6), "", d(6), d(8), "3", 0 },
        // A start on the end day makes one day, both moved to a working day.
        DateCase{ "StartEqualToEnd", d(4), d(9), "5", DateCase::Start, d(9), "", d(11), d(11), "1", 0 },
        DateCase{ "EndEqualToStart", d(4), d(8), "5", DateCase::End, d(4), "", d(4), d(4), "0", 0 },
        DateCase{ "EndBeforeStartCountsBack", d(11), d(15), "5", DateCase::End, d(8), "", d(4), d(8), "5", 0 },
        DateCase{ "EndAfterStartCountsDays", d(4), d(5), "2", DateCase::End, d(12), "", d(4), d(12), "7", 0 },
        DateCase{ "DurationMovesTheEnd", d(4), d(4), "1", DateCase::Duration, QDate(), "6", d(4), d(11), "6", 0 },
        // Typing takes digits only, but a pasted text reaches the rule.
        DateCase{ "NegativePastedDuration", d(4), d(8), "5", DateCase::Duration, QDate(), "-3", d(4), d(4), "0", 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskSheetTest, GeneralPageWantsANameButTakesBlanksAsAnEmptyOne)
{
    // The name is left empty and only the dates are set, so the one message expected can come from
    // nothing but the name.
    TaskSheetValues v;
    v.start = v.end = d(4);
    CGeneralPageRules rules(v, calendar);
    EXPECT_FALSE(rules.leave());
    EXPECT_THAT(m_prompt.texts(), ElementsAre(CGeneralPageRules::kNameMissing));

    v.name = QStringLiteral("   ");
    EXPECT_TRUE(rules.leave());
    EXPECT_TRUE(v.name.isEmpty());
    // Leaving the page marks both dates as changed although no edit was made to either.
    EXPECT_TRUE(v.startChanged && v.endChanged);

    // A blank name stores nothing: no task is made for the empty row.
    v.row = 3;
    EXPECT_FALSE(CTaskSheetExchange(m_tasks, calendar, dravik::openProject()).apply(v, QList<ResourceRateRecord>{}));
    EXPECT_TRUE(m_tasks.isEmpty());
}

// A task's name goes into the risk log, whose readers find its tags anywhere: a name ending with the
// start of one is refused, with the sheet left open on the name.
TEST_F(TaskSheetTest, GeneralPageRefusesANameTheRiskLogWouldTakeForATag)
{
    TaskSheetValues v;
    v.start = v.end = d(4);
    // Neither the absent ">" nor the blank at the end lets the name through: the message quotes
    // the tag's start without that blank.
    v.name = QStringLiteral("Pour the slab<ENDRISK ");
    CGeneralPageRules rules(v, calendar);
    EXPECT_FALSE(rules.leave());
    EXPECT_THAT(m_prompt.texts(), ElementsAre(QStringLiteral("The task name cannot end with \"<ENDRISK\".")));
}

// ---- the Predecessors page ----

TEST_F(TaskSheetTest, TheEditedTaskAndSummariesAreNotOffered)
{
    // Task 1 drops out as a summary and task 3 as the edited task, which leaves 2 and 4 in list
    // order.
    m_tasks.append(plain(1, 4, 8, 5));
    m_tasks.edit(0)->m_bSummary = true;
    m_tasks.append(plain(2, 4, 4));
    m_tasks.append(plain(3, 5, 5));
    m_tasks.append(plain(4, 6, 6));
    std::vector<int> offered;
    for (const auto& choice : CPredecessorLinks::choices(m_tasks, 3))
        offered.push_back(choice.taskNo);
    EXPECT_THAT(offered, ElementsAre(2, 4));
    EXPECT_EQ(CPredecessorLinks::choices(m_tasks, 3).front().text, QStringLiteral("2 - Task 2"));
}

TEST_F(TaskSheetTest, ALinkClosingACircleIsRefusedOnce)
{
    // 1 -> 2 -> 3: task 3 follows task 1 through task 2.
    m_tasks.append(plain(1, 4, 4));
    // edit() takes a list index while the predecessor slots hold task numbers, so edit(1) below is
    // task 2, and its first slot names task 1.
    m_tasks.append(plain(2, 5, 5));
    m_tasks.append(plain(3, 6, 6));
    m_tasks.edit(1)->m_preds.taskNo[0] = 1;
    m_tasks.edit(2)->m_preds.taskNo[0] = 2;
    CPredecessorLinks links(m_tasks, calendar, 1);
    links.setTask(d(4), d(4), 1);
    // Task 1 after task 3 would give 1 -> 2 -> 3 -> 1. The refused row goes back to empty, and the
    // page then holds the user once.
    EXPECT_EQ(links.choose(0, 3), CPredecessorLinks::Pick::Circle);
    EXPECT_THAT(m_prompt.texts(), ElementsAre(CPredecessorLinks::kCircle));
    EXPECT_TRUE(links.rows()[0].number.isEmpty());
    EXPECT_TRUE(links.refuseLeave());
    // The second argument is the would-be predecessor and the third the task that follows it. Task
    // 3 after task 1 only repeats the chain's direction; task 1 after task 2 turns it round, and a
    // task after itself is a circle of one.
    EXPECT_FALSE(CPredecessorLinks::closesCircle(m_tasks, 1, 3));
    EXPECT_TRUE(CPredecessorLinks::closesCircle(m_tasks, 2, 1));
    EXPECT_TRUE(CPredecessorLinks::closesCircle(m_tasks, 1, 1));
}

struct LinkCase {
    const char* name;
    int predEnd; // the chosen task's end day
    int days; // the edited task's duration
    // The dates expected after the link, not those the task starts with.
    QDate start, end;
    bool moved;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class PredecessorLink : public TaskSheetTest, public testing::WithParamInterface<LinkCase> { };

// The edited task starts Monday the 11th.
TEST_P(PredecessorLink, MovesTheTaskAfterItsLatestPredecessor)
{
    const LinkCase& c = GetParam();
    m_tasks.append(plain(1, 4, c.predEnd));
    // Adding days to the start gives the right end only while the span meets no weekend: three
    // days from Monday the 11th end on Wednesday the 13th.
    m_tasks.append(plain(2, 11, 11 + c.days - 1, c.days));
    CPredecessorLinks links(m_tasks, calendar, 2);
    // The dates go in before the choice, since the link compares the predecessor's end with them
    // and moves them when needed.
    links.setTask(d(11), d(11 + c.days - 1), c.days);
    EXPECT_EQ(links.choose(0, 1), CPredecessorLinks::Pick::Linked);
    EXPECT_EQ(links.rows()[0].name, QStringLiteral("Task 1"));
    EXPECT_EQ(links.datesChanged(), c.moved);
    EXPECT_EQ(links.start(), c.start);
    EXPECT_EQ(links.end(), c.end);
    EXPECT_EQ(links.packed({}).taskNo[0], 1);
}

// A predecessor that ends on the task's own start day is accepted as it is. Only a later end
// pushes the task, to the next worked day, with its duration kept.
INSTANTIATE_TEST_SUITE_P(Cases, PredecessorLink,
    testing::Values(LinkCase{ "EndingOnTheStartDayMovesNothing", 11, 3, d(11), d(13), false },
        // Ending on Wednesday the 13th: Thursday the 14th, three days to Monday the 18th.
        LinkCase{ "EndingLaterMovesStartAndEnd", 13, 3, d(14), d(18), true },
        // Ending on Friday the 15th: a one-day task moves to Monday the 18th.
        LinkCase{ "AFridayEndGivesAMondayStart", 15, 1, d(18), d(18), true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskSheetTest, PredecessorsArePackedInRowOrder)
{
    m_tasks.append(plain(1, 4, 4));
    m_tasks.append(plain(2, 4, 4));
    m_tasks.append(plain(9, 20, 20));
    TaskPredecessors preds;
    // Slots 1 and 2 are empty between the two links. Loading already closes the gap, so task 2
    // shows in the second row, and packing writes it back to slot 1 with its name beside it.
    preds.taskNo = { 1, 0, 0, 2, 0, 0 };
    preds.name = { QStringLiteral("Task 1"), {}, {}, QStringLiteral("Task 2"), {}, {} };
    CPredecessorLinks links(m_tasks, calendar, 9);
    links.load(preds);
    EXPECT_EQ(links.rows()[1].number, QStringLiteral("2"));
    const TaskPredecessors packed = links.packed(preds);
    EXPECT_THAT(packed.taskNo, ElementsAre(1, 2, 0, 0, 0, 0));
    EXPECT_EQ(packed.name[1], QStringLiteral("Task 2"));
}

// ---- the Resources page ----

struct ShareCase {
    // The number of tasks that have the person on the same days; 0 and 1 both mean the whole day
    // but are written differently, "100%" and "100.0%". Three sharers give 100 / 3, shown as 33.3.
    int sharers;
    const char* text;
};

class ShareText : public testing::TestWithParam<ShareCase> { };

TEST_P(ShareText, ShowsThePersonsPartOfTheDay)
{
    EXPECT_EQ(CResourceAssignments::shareText(GetParam().sharers), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareText,
    testing::Values(ShareCase{ 0, "1 (100%)" }, ShareCase{ 1, "1 (100.0%)" }, ShareCase{ 3, "1 (33.3%)" }));

TEST_F(TaskSheetTest, APersonSharedByThreeTasksShowsAThirdAndTheOwnerFillsTheFirstEmptyRow)
{
    // The fields are the resource, its units, its cost and whether it is the owner.
    const std::vector<TaskResourceAssignment> ann{ { QStringLiteral("ann"), 1, 0.0, false } };
    for (int no = 1; no <= 3; ++no) {
        m_tasks.append(plain(no, 4, 8, 5));
        m_tasks.edit(no - 1)->m_assignments = ann;
    }
    // Built once the three tasks hold ann, because her share is worked out from the assignments in
    // the list.
    const ResourceCosts costs({ resource("ann", 'h', "90"), resource("bob", 'h', "50") }, m_tasks, calendar);
    CResourceAssignments page(m_tasks, costs, 3);
    // The owner is passed apart from the assignments. bob is not among them, so he takes the row
    // after ann's.
    page.load(ann, QStringLiteral("bob"), d(4), d(8));
    EXPECT_EQ(page.rows()[0].id, QStringLiteral("ann"));
    EXPECT_EQ(page.rows()[0].units, QStringLiteral("1 (33.3%)"));
    // bob is alone on his days.
    EXPECT_EQ(page.rows()[1].id, QStringLiteral("bob"));
    EXPECT_EQ(page.rows()[1].units, QStringLiteral("1 (100.0%)"));
    // The rate of 50 with three decimals: it is not multiplied by the five days of the task.
    EXPECT_EQ(page.rows()[1].cost, QStringLiteral("50.000"));
    EXPECT_TRUE(page.rows()[1].owner);
    EXPECT_TRUE(m_prompt.texts().isEmpty());

    // Rows ann, bob come back as bob, ann, the owner marked.
    const auto result = page.result();
    // A fatal check, because the lines after it index both entries.
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].m_strResourceId, QStringLiteral("bob"));
    EXPECT_TRUE(result[0].m_bOwner);
    EXPECT_EQ(result[1].m_strResourceId, QStringLiteral("ann"));
    EXPECT_EQ(page.owner(), QStringLiteral("bob"));
}

struct AvailabilityCase {
    const char* name;
    const char* availability;
    // Units held by task 1, which runs from the 4th to the 8th and so covers the 6th, the edited
    // task's only day.
    int usedByOther;
    const char* typed;
    const char* units; // after the units were typed; empty when the row was cleared
    // An empty text means that no message at all may appear.
    const char* message;
};

void PrintTo(const AvailabilityCase& c, std::ostream* os)
{
    *os << c.name;
}

class MaterialAvailability : public TaskSheetTest, public testing::WithParamInterface<AvailabilityCase> { };

// What can be given is the availability less the units of overlapping tasks: 8 - 6 = 2, so 2 typed
// stays 2 and 5 typed is cut to 2. With 4 - 4 = 0 left the row ends up empty.
TEST_P(MaterialAvailability, LimitsTheUnits)
{
    const AvailabilityCase& c = GetParam();
    m_tasks.append(plain(1, 4, 8, 5));
    m_tasks.edit(0)->m_assignments = { { QStringLiteral("crane"), c.usedByOther, 0.0, false } };
    m_tasks.append(plain(2, 6, 6));
    const ResourceCosts costs({ resource("crane", 'o', "10", c.availability) }, m_tasks, calendar);
    CResourceAssignments page(m_tasks, costs, 2);
    // The page needs the edited task's dates before a resource is chosen, for they decide which
    // other tasks overlap.
    page.load({}, QString(), d(6), d(6));
    page.chooseResource(0, QStringLiteral("crane"));
    page.typeUnits(0, QString::fromLatin1(c.typed));
    EXPECT_EQ(page.rows()[0].units, QString::fromLatin1(c.units));
    // Asks only that the message is among those shown, not that it is the sole one.
    if (*c.message)
        EXPECT_THAT(m_prompt.texts(), testing::Contains(QString::fromLatin1(c.message)));
    else
        EXPECT_TRUE(m_prompt.texts().isEmpty());
}

// In the last case a bare "4", with nothing after the number, sets no limit: 40 units are in use
// elsewhere and 7 more are still granted.
INSTANTIATE_TEST_SUITE_P(Cases, MaterialAvailability,
    testing::Values(AvailabilityCase{ "WithinWhatIsLeft", "8 u/d", 6, "2", "2", "" },
        // 8 available, 6 used by the overlapping task: 5 asked, 2 given.
        AvailabilityCase{ "MoreThanIsLeftGivesWhatIsLeft", "8 u/d", 6, "5", "2",
            "You are trying to allocate more resource units than available, the maximum units available will be used" },
        AvailabilityCase{ "NothingLeft", "4 u/d", 4, "1", "",
            "The resource you have choosen has already been exhausted, so you cannot add this as a resource to this "
            "task." },
        AvailabilityCase{ "ShortTextIsUnlimited", "4", 40, "7", "7", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskSheetTest, AnExhaustedOwnerIsListedWithoutUnitsOrCost)
{
    m_tasks.append(plain(1, 4, 8, 5));
    m_tasks.edit(0)->m_assignments = { { QStringLiteral("crane"), 4, 0.0, false } };
    const ResourceCosts costs({ resource("crane", 'o', "10", "4 u/d") }, m_tasks, calendar);
    CResourceAssignments page(m_tasks, costs, 2);
    // Loading alone brings the message, with nothing chosen by the user. The owner keeps a row
    // even so, since dropping it would lose who owns the task.
    page.load({}, QStringLiteral("crane"), d(5), d(5));
    EXPECT_THAT(m_prompt.texts(), ElementsAre(CResourceAssignments::kExhausted));
    EXPECT_EQ(page.rows()[0].id, QStringLiteral("crane"));
    EXPECT_TRUE(page.rows()[0].owner);
    EXPECT_TRUE(page.rows()[0].units.isEmpty());
    EXPECT_TRUE(page.rows()[0].cost.isEmpty());
}

TEST_F(TaskSheetTest, TheOwnerCannotBeAddedTwiceAndAResourceMissingFromTheListIsDropped)
{
    m_tasks.append(plain(1, 4, 4));
    const ResourceCosts costs({ resource("ann", 'h', "90") }, m_tasks, calendar);
    CResourceAssignments page(m_tasks, costs, 1);
    // "gone" has no rate in costs. Its row is not left blank: ann moves up to the first row, and
    // its cost of 5 stays out of the total, which is 90.000 and not 95.000.
    page.load({ { QStringLiteral("gone"), 1, 5.0, false }, { QStringLiteral("ann"), 1, 90.0, true } },
        QStringLiteral("ann"), d(4), d(4));
    EXPECT_EQ(page.rows()[0].id, QStringLiteral("ann"));
    page.chooseResource(1, QStringLiteral("ann"));
    EXPECT_THAT(m_prompt.texts(), ElementsAre(CResourceAssignments::kOwnerAlready));
    EXPECT_TRUE(page.rows()[1].id.isEmpty());
    ASSERT_EQ(page.result().size(), 1u);
    EXPECT_EQ(page.totalCost(), QStringLiteral("90.000"));
}

// ---- the exchange with the plan ----

TEST_F(TaskSheetTest, OpeningFillsTheSheetFromTheRow)
{
    // Task 1 becomes a summary with task 2 one level below it, so one list serves both kinds of
    // row.
    m_tasks.append(plain(1, 4, 8, 5));
    m_tasks.append(plain(2, 4, 4));
    m_tasks.edit(0)->m_bSummary = true;
    m_tasks.edit(1)->m_nLevel = 1;
    const CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    const QList<ResourceRateRecord> rates;

    // Row 5 holds no task, so the typed letter becomes the new name. Row 2 does hold one, and
    // there the same letter is ignored in favour of the stored name.
    EXPECT_EQ(exchange.open(5, 2, QChar('x'), false, rates).name, QStringLiteral("x"));
    const TaskSheetValues named = exchange.open(2, 2, QChar('x'), false, rates);
    EXPECT_EQ(named.name, QStringLiteral("Task 2"));
    EXPECT_EQ(named.start, d(4));
    EXPECT_EQ(named.firstPage, TaskSheetValues::kGeneral);
    // The column clicked picks the first page: 10 opens Resources, 7 Predecessors and 2 General. A
    // summary has no link pages, so column 10 falls back to General.
    EXPECT_EQ(exchange.open(2, 10, std::nullopt, false, rates).firstPage, TaskSheetValues::kResources);
    EXPECT_EQ(exchange.open(2, 7, std::nullopt, false, rates).firstPage, TaskSheetValues::kPredecessors);
    const TaskSheetValues summary = exchange.open(1, 10, std::nullopt, false, rates);
    EXPECT_FALSE(summary.linkPages);
    EXPECT_TRUE(summary.summary);
    EXPECT_EQ(summary.firstPage, TaskSheetValues::kGeneral);
}

struct DefaultPredCase {
    const char* name;
    int row;
    bool aboveIsSummary;
    // Passed to open() as its fourth argument; when it is false no predecessor is proposed.
    bool setting;
    // The task number expected in the first slot, 0 for none.
    int pred;
};

void PrintTo(const DefaultPredCase& c, std::ostream* os)
{
    *os << c.name;
}

class DefaultPredecessor : public TaskSheetTest, public testing::WithParamInterface<DefaultPredCase> { };

TEST_P(DefaultPredecessor, FollowsThePlainTaskAbove)
{
    const DefaultPredCase& c = GetParam();
    m_tasks.append(plain(5, 8, 8)); // starts Friday the 8th
    m_tasks.edit(0)->m_bSummary = c.aboveIsSummary;
    const TaskSheetValues v
        = CTaskSheetExchange(m_tasks, calendar, dravik::openProject()).open(c.row, 2, QChar('n'), c.setting, {});
    EXPECT_EQ(v.preds.taskNo[0], c.pred);
    if (c.pred) {
        EXPECT_EQ(v.preds.name[0], QStringLiteral("Task 5"));
        // Task 5 ends on Friday the 8th, so the proposed one-day task starts and ends on Monday
        // the 11th.
        EXPECT_EQ(v.start, d(11));
        EXPECT_EQ(v.end, d(11));
    }
}

// Row 6 lies right under task 5, which is in row 5. Each of the other cases takes away one
// condition: the task above is a summary, there is no row above, or the setting is off.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultPredecessor,
    testing::Values(DefaultPredCase{ "UnderAPlainTask", 6, false, true, 5 },
        DefaultPredCase{ "UnderASummary", 6, true, true, 0 }, DefaultPredCase{ "InRowOne", 1, false, true, 0 },
        DefaultPredCase{ "SettingOff", 6, false, false, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskSheetTest, OkKeepsTheReviewerAndMovesTheTaskAfterAFridayPredecessor)
{
    m_tasks.append(plain(3, 11, 15, 5)); // ends Friday the 15th
    m_tasks.append(plain(4, 4, 4));
    m_tasks.edit(1)->m_strReviewer = QStringLiteral("rita");
    CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(4, 2, std::nullopt, false, QList<ResourceRateRecord>{});
    v.preds.taskNo[0] = 3;
    v.startChanged = v.endChanged = true;
    // The 5th lies before the predecessor's end on Friday the 15th, so apply() overrides the
    // chosen date and puts the one-day task on Monday the 18th.
    v.start = v.end = d(5);
    ASSERT_TRUE(exchange.apply(v, QList<ResourceRateRecord>{}));
    EXPECT_EQ(t(4).m_strReviewer, QStringLiteral("rita"));
    EXPECT_EQ(t(4).m_tPlannedStart.date(), d(18));
    EXPECT_EQ(t(4).m_tPlannedEnd.date(), d(18));
    EXPECT_TRUE(openProject().isPlanModified());
}

TEST_F(TaskSheetTest, APredecessorNamedTwiceKeepsTheOldLinksButStoresTheRest)
{
    for (int no = 1; no <= 5; ++no)
        m_tasks.append(plain(no, 4, 4));
    m_tasks.edit(4)->m_preds.taskNo[0] = 1;
    CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(5, 2, std::nullopt, false, QList<ResourceRateRecord>{});
    // Task 3 stands in the first and third slots. The whole new set of links is turned down, task
    // 4 included, and the old link to task 1 stays, yet apply() still returns true and stores the
    // name.
    v.preds.taskNo = { 3, 4, 3, 0, 0, 0 };
    v.name = QStringLiteral("Renamed");
    v.duration = QStringLiteral("1");
    ASSERT_TRUE(exchange.apply(v, QList<ResourceRateRecord>{}));
    EXPECT_THAT(m_prompt.texts(), ElementsAre(CPredecessorLinks::kTwice));
    EXPECT_THAT(t(5).m_preds.taskNo, ElementsAre(1, 0, 0, 0, 0, 0));
    EXPECT_EQ(t(5).m_strName, QStringLiteral("Renamed"));
}

TEST_F(TaskSheetTest, UnreadableResourcesLeaveTheAssignmentsAndOwnerAlone)
{
    m_tasks.append(plain(1, 4, 4));
    const std::vector<TaskResourceAssignment> kept{ { QStringLiteral("ann"), 1, 90.0, true } };
    m_tasks.edit(0)->m_assignments = kept;
    m_tasks.edit(0)->m_strOwner = QStringLiteral("ann");
    m_tasks.edit(0)->m_strCost = QStringLiteral("90.000");
    CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    // nullopt stands for a resource list that could not be read, which is not the same as the
    // empty list the other tests pass.
    TaskSheetValues v = exchange.open(1, 10, std::nullopt, false, std::nullopt);
    EXPECT_FALSE(v.ratesReadable);
    // What an emptied page would hand back must not reach the task.
    v.assignments.clear();
    v.owner.clear();
    v.cost = QStringLiteral("0.000");
    v.name = QStringLiteral("Renamed");
    ASSERT_TRUE(exchange.apply(v, std::nullopt));
    EXPECT_EQ(t(1).m_assignments, kept);
    EXPECT_EQ(t(1).m_strOwner, QStringLiteral("ann"));
    EXPECT_EQ(t(1).m_strCost, QStringLiteral("90.000"));
    EXPECT_EQ(t(1).m_strName, QStringLiteral("Renamed"));
}

TEST_F(TaskSheetTest, ANewRowBecomesATaskBeforeTheTaskBelowAtItsLevel)
{
    m_tasks.append(plain(1, 4, 4));
    m_tasks.append(plain(3, 4, 4));
    // Only the task below is at level 1 and the one above is not, so the new task's level shows
    // which neighbour it was taken from.
    m_tasks.edit(1)->m_nLevel = 1;
    CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(2, 2, QChar('n'), false, QList<ResourceRateRecord>{});
    ASSERT_TRUE(exchange.apply(v, QList<ResourceRateRecord>{}));
    ASSERT_EQ(m_tasks.count(), 3);
    EXPECT_EQ(m_tasks.at(1).m_nTaskNo, 2);
    EXPECT_EQ(m_tasks.at(1).m_strName, QStringLiteral("n"));
    EXPECT_EQ(m_tasks.at(1).m_nLevel, 1);
    // A task made by the sheet carries -1 here, unlike the 101 and 103 of its neighbours.
    EXPECT_EQ(m_tasks.at(1).m_nReportNo, -1);
}

} // namespace
