/*
 * Checks look-ups by row and by report number and the span of dates a plan covers, on small lists
 * built in memory. The look-ups report failure as position -1 or task number 0.
 */
#include "core/model/task_list_queries.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

CTaskRecord task(int reportNo, int taskNo, const QDateTime& start = {}, const QDateTime& end = {})
{
    CTaskRecord t;
    t.m_nReportNo = reportNo;
    t.m_nTaskNo = taskNo;
    t.m_nRow = taskNo;
    t.m_tPlannedStart = start;
    t.m_tPlannedEnd = end;
    return t;
}

QDateTime day(int d, int m)
{
    return QDateTime(QDate(2003, m, d), QTime(0, 0));
}

TEST(TaskHelpers, LookUpsByRowAndReportNumber)
{
    CTaskList list;
    list.append(task(100011, 1));
    list.append(task(100015, 2));
    // Starts at a value no look-up here returns, so the checks show that pos is written on success
    // and on failure.
    qsizetype pos = 99;
    EXPECT_TRUE(FindTaskById(2, pos, list));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(FindTaskById(3, pos, list));
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(TaskIdFromReportNo(100015, list), 2);
    EXPECT_EQ(TaskIdFromReportNo(100099, list), 0);
}

TEST(TaskHelpers, ProjectSpanCoversEveryTask)
{
    CTaskList list;
    list.append(task(100011, 1, day(3, 3), day(10, 3)));
    // Starts first but ends first too, so the span must take its start and end from different
    // tasks.
    list.append(task(100012, 2, day(20, 2), day(1, 3)));
    list.append(task(100013, 3, day(5, 3), day(2, 4)));
    list.append(task(-1, 4)); // no dates yet
    QDateTime start, end;
    ASSERT_TRUE(GetProjectSpan(start, end, list));
    EXPECT_EQ(start, day(20, 2));
    EXPECT_EQ(end, day(2, 4));
}

TEST(TaskHelpers, AnEmptyPlanSpansTenDaysFromNow)
{
    // The start comes from the clock, so it is checked against readings taken before and after the
    // call.
    const QDateTime before = QDateTime::currentDateTime();
    QDateTime start, end;
    ASSERT_TRUE(GetProjectSpan(start, end, CTaskList()));
    EXPECT_GE(start, before);
    EXPECT_LE(start, QDateTime::currentDateTime());
    EXPECT_EQ(end, start.addDays(10));
}

} // namespace
} // namespace dravik
