#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "core/model/late_rule.h"
#include "core/model/status_tables.h"

namespace {

class LateRule : public ::testing::Test {
protected:
    LateRule() { dravik::statusTables().fillDefaults(); }
    ~LateRule() override { dravik::statusTables().clear(); }
};

TEST_F(LateRule, OpenClassTasksAreLateFromADayAfterTheirPlannedEnd)
{
    const QDateTime end(QDate(2024, 3, 4), QTime(0, 0));
    const QDateTime dayAfter = end.addSecs(86400);
    struct Case {
        int status;
        QDateTime plannedEnd;
        QDateTime now;
        bool late;
    };
    const Case cases[] = {
        { 1, end, dayAfter, false }, // exactly one day after: not yet
        { 1, end, dayAfter.addSecs(1), true }, { 0, end, dayAfter.addSecs(1), true }, // "New Task" is of the open class
        { 16, end, dayAfter.addSecs(1), true }, { 17, end, dayAfter.addSecs(1), false }, // "Obsolete" closes
        { 18, end, dayAfter.addSecs(1), false },
        { 20, end, dayAfter.addSecs(1), false }, // no such status, no class letter
        { -1, end, dayAfter.addSecs(1), false }, { 1, QDateTime(), dayAfter.addSecs(1), false }, // no planned end
    };
    for (const Case& c : cases)
        EXPECT_EQ(dravik::isTaskLate(c.status, c.plannedEnd, c.now), c.late)
            << "status " << c.status << " end " << c.plannedEnd.toString().toStdString();
}

TEST_F(LateRule, ADayIsACalendarDayAcrossSummerTime)
{
    // Planned to end on the day the clocks go forward: the next day begins 23 hours later.
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime end(QDate(2026, 3, 29), QTime(0, 0), berlin);
    const QDateTime nextMidnight(QDate(2026, 3, 30), QTime(0, 0), berlin);
    ASSERT_EQ(end.secsTo(nextMidnight), 23 * 3600);
    EXPECT_FALSE(dravik::isTaskLate(1, end, nextMidnight));
    EXPECT_TRUE(dravik::isTaskLate(1, end, nextMidnight.addSecs(30 * 60)));
}

TEST_F(LateRule, FollowsTheClassLetterOfTheWorkingTable)
{
    dravik::statusTables().clear(); // before a login no status has a class
    const QDateTime end(QDate(2024, 3, 4), QTime(0, 0));
    EXPECT_FALSE(dravik::isTaskLate(1, end, end.addDays(5)));
}

} // namespace
