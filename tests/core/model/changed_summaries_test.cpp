#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>
#include <string>
#include <vector>

namespace dravik {
namespace {

const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

CTaskRecord task(int no, int level, int startDay, int days, double cost)
{
    CTaskRecord t;
    t.m_nTaskNo = t.m_nRow = no;
    t.m_nLevel = level;
    t.m_strName = QStringLiteral("Task %1").arg(no);
    t.m_tPlannedStart = QDate(2026, 3, 1).addDays(startDay).startOfDay();
    // Now and then a task that ends before it starts: the summaries above it keep what they have.
    t.m_tPlannedEnd = t.m_tPlannedStart.addDays(days);
    t.m_strPlannedDays = QString::number(qMax(days, 0));
    t.m_strCost = QString::number(cost, 'f', 3);
    return t;
}

// A plan of several trees, three levels deep, its summaries added up.
void fillPlan(CTaskList& list, const CWorkCalendar& calendar)
{
    const std::vector<int> levels = { 0, 1, 2, 2, 1, 2, 0, 0, 1, 1, 2, 3, 3, 2, 0, 1, 2, 2, 2, 1, 0, 0, 1, 2 };
    for (size_t i = 0; i < levels.size(); ++i)
        list.append(task(int(i) + 1, levels[i], int(i % 7), int(i % 5) + 1, double(i * 10)));
    CScheduleUpkeep(list, calendar).rollUpSummaries();
}

std::string shownAs(const CTaskList& list)
{
    std::string text;
    for (const CTaskRecord& t : list)
        text += QStringLiteral("%1 L%2 %3..%4 %5d %6\n")
                    .arg(t.m_nTaskNo)
                    .arg(t.m_nLevel)
                    .arg(t.m_tPlannedStart.date().toString(Qt::ISODate), t.m_tPlannedEnd.date().toString(Qt::ISODate),
                        t.m_strPlannedDays, t.m_strCost)
                    .toStdString();
    return text;
}

// One change a command may make to the plan, applied alike to two copies of it.
using Change = std::function<void(CTaskList&)>;

Change randomChange(QRandomGenerator& random, qsizetype count)
{
    const qsizetype pos = qsizetype(random.bounded(int(count)));
    const int value = int(random.bounded(9));
    switch (random.bounded(7)) {
    case 0: // new dates and cost, sometimes ending before they start
        return [=](CTaskList& l) {
            const CTaskList::TaskEdit t = l.edit(pos);
            t->m_tPlannedStart = QDate(2026, 3, 1).addDays(value).startOfDay();
            t->m_tPlannedEnd = t->m_tPlannedStart.addDays(value == 0 ? -2 : value);
            t->m_strCost = QString::number(value * 7.5, 'f', 3);
        };
    case 1: // indent or outdent
        return [=](CTaskList& l) { l.setLevel(pos, qMax(0, l.at(pos).m_nLevel + (value % 2 ? 1 : -1))); };
    case 2: // a task put in, at any level
        return [=](CTaskList& l) { l.insert(pos, task(1000 + value, value % 4, value, value + 1, value * 3.0)); };
    case 3: // several tasks taken out
        return [=](CTaskList& l) {
            std::vector<qsizetype> out;
            for (qsizetype p = pos; p < l.count() && p < pos + 1 + value % 3; ++p)
                out.push_back(p);
            if (l.count() > qsizetype(out.size()) + 4)
                l.removeAt(out);
        };
    case 4: // a row opened, renumbering what lies below
        return [=](CTaskList& l) { l.openRowAt(l.at(pos).m_nRow); };
    case 5: // rows put in as a paste does
        return [=](CTaskList& l) {
            l.insert(pos,
                std::vector<CTaskRecord>{ task(2000, value % 3, 1, 2, 5.0), task(2001, value % 3 + 1, 2, 3, 6.0) });
        };
    default: // a task taken out alone
        return [=](CTaskList& l) {
            if (l.count() > 5)
                l.removeAt(pos);
        };
    }
}

// Whatever a run of commands changes, adding up the trees the changes reached leaves every summary as
// adding up the whole plan after each command would.
TEST(ChangedSummaries, LeaveThePlanAsAWholeRollUpDoes)
{
    CWorkCalendar calendar;
    calendar.loadFromText(QString::fromLatin1(kWeekends));
    for (quint32 seed = 1; seed <= 60; ++seed) {
        QRandomGenerator random(seed);
        CTaskList reached, whole;
        fillPlan(reached, calendar);
        fillPlan(whole, calendar);
        for (int step = 0; step < 40; ++step) {
            const Change change = randomChange(random, reached.count());
            change(reached);
            change(whole);
            CScheduleUpkeep(reached, calendar).rollUpChangedSummaries();
            CScheduleUpkeep(whole, calendar).rollUpSummaries();
            ASSERT_EQ(shownAs(reached), shownAs(whole)) << "seed " << seed << ", step " << step;
            EXPECT_TRUE(reached.unrolledSpan().isEmpty());
        }
    }
}

// A summary spoiled by a change is added up again; one no change reached keeps what it holds, even
// where it does not add up (as a plan loaded from the server may hold it).
TEST(ChangedSummaries, ReachOnlyTheTreesOfTheChange)
{
    CWorkCalendar calendar;
    calendar.loadFromText(QString::fromLatin1(kWeekends));
    CTaskList list;
    fillPlan(list, calendar);
    const qsizetype firstTree = 0, lastTree = 21; // summaries of the first and the last tree
    const QString firstCost = list.at(firstTree).m_strCost;
    // Spoiled behind the list's back, so that only a roll-up that reaches the tree mends it.
    const_cast<CTaskRecord&>(list.at(lastTree)).m_strCost = QStringLiteral("987654.000");
    list.edit(2)->m_strCost = QStringLiteral("1.000");
    EXPECT_FALSE(list.unrolledSpan().isEmpty());
    CScheduleUpkeep(list, calendar).rollUpChangedSummaries();
    EXPECT_NE(list.at(firstTree).m_strCost, firstCost);
    EXPECT_EQ(list.at(lastTree).m_strCost, QStringLiteral("987654.000"));
    CScheduleUpkeep(list, calendar).rollUpSummaries();
    EXPECT_NE(list.at(lastTree).m_strCost, QStringLiteral("987654.000"));
}

} // namespace
} // namespace dravik
