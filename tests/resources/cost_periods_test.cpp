// The Cost page's periods: the first period over the project, closing a period early, any number of
// periods, and the dates kept as dates whatever the locale shows.
#include "resources/cost_period_table.h"
#include <QAbstractItemModelTester>
#include <QLocale>

#include <gtest/gtest.h>

namespace dravik {
namespace {

const QDate kStart(2026, 3, 1);
// Inside the tests a plain kEnd is this date, while CostPeriodTable::kEnd is the column number of
// the end date.
const QDate kEnd(2026, 6, 30);

// Both ends are held as the start of their day, so a one-day period has equal ends. Expected
// periods must be built the same way to compare equal.
RatePeriod period(QDate from, QDate to, double rate)
{
    return RatePeriod{ from.startOfDay(), to.startOfDay(), rate };
}

TEST(CostPeriods, TheFirstPeriodRunsOverTheProject)
{
    CostPeriodTable table(kStart, kEnd);
    // Watches the model's signals from here on and aborts the test program on a breach of the
    // model rules, so it is attached before the table is changed.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(table.rowCount(), 19);
    table.writeFirstPeriod(10);
    EXPECT_EQ(table.data(table.index(0, 0)).toString(), QStringLiteral("Sun, 01 Mar 2026"));
    EXPECT_EQ(table.data(table.index(0, 1)).toString(), QStringLiteral("Tue, 30 Jun 2026"));
    EXPECT_EQ(table.data(table.index(0, 2)).toString(), QStringLiteral("10.000"));
    EXPECT_EQ(table.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Cost"));
}

TEST(CostPeriods, ClosingAPeriodEarlyOpensTheNextToTheProjectsEnd)
{
    CostPeriodTable table(kStart, kEnd);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.writeFirstPeriod(10);
    table.setRate(2, "5"); // no period there: nothing
    // Goes through the model interface, as a cell editor would. Closing row 0 on 15 April opens
    // row 1 from 16 April to the project's end and carries the rate over.
    ASSERT_TRUE(table.setData(table.index(0, CostPeriodTable::kEnd), QDate(2026, 4, 15)));
    EXPECT_EQ(table.rows()[1].start, QDate(2026, 4, 16));
    EXPECT_EQ(table.rows()[1].end, kEnd);
    EXPECT_EQ(table.rows()[1].rate, QStringLiteral("10.000"));
    EXPECT_TRUE(table.rows()[2].isEmpty());
    // Only the last period's end moves.
    EXPECT_FALSE(table.mayChangeEnd(0));
    EXPECT_TRUE(table.mayChangeEnd(1));
    EXPECT_FALSE(table.flags(table.index(0, CostPeriodTable::kEnd)).testFlag(Qt::ItemIsEditable));

    table.setEnd(1, QDate(2026, 7, 10)); // beyond the project's end: no next period
    EXPECT_TRUE(table.rows()[2].isEmpty());
    // Ends before the project does, so row 2 opens on 2 May, and the next line opens row 3 on 1
    // June. That gives Clear several rows to remove.
    table.setEnd(1, QDate(2026, 5, 1));
    table.setEnd(2, QDate(2026, 5, 31));
    // The argument is a rate, not a row: one period is left, at 3.000.
    table.Clear(3);
    EXPECT_EQ(table.rows()[0].rate, QStringLiteral("3.000"));
    EXPECT_TRUE(table.rows()[1].isEmpty());
}

TEST(CostPeriods, PeriodsComeBackInTheReverseOrderOfTheRows)
{
    CostPeriodTable table(kStart, kEnd);
    table.writeFirstPeriod(10);
    table.setEnd(0, QDate(2026, 3, 31));
    table.setEnd(1, QDate(2026, 4, 30));
    table.setRate(1, "");
    table.setRate(2, "2.5");
    // The argument stands in for a blank rate, so April, whose rate was emptied above, comes back
    // with 7. The other two keep their own rates.
    EXPECT_EQ(table.periods(7),
        (QList<RatePeriod>{ period(QDate(2026, 5, 1), kEnd, 2.5), period(QDate(2026, 4, 1), QDate(2026, 4, 30), 7),
            period(kStart, QDate(2026, 3, 31), 10) }));
}

TEST(CostPeriods, MorePeriodsThanTheGridsRowsFit)
{
    QList<RatePeriod> periods;
    for (int i = 0; i < 30; ++i)
        periods.append(period(kStart.addDays(i), kStart.addDays(i), 0.5 + i));
    CostPeriodTable table(kStart, kEnd);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.fill(periods);
    // Thirty periods and one empty row below them.
    EXPECT_EQ(table.rowCount(), 31);
    EXPECT_EQ(table.data(table.index(0, 2)).toString(), QStringLiteral(".500"));
    EXPECT_EQ(table.data(table.index(29, 2)).toString(), QStringLiteral("29.500"));
    // fill puts the first period in row 0, whereas periods starts from the last filled row, so a
    // round trip turns the list around.
    QList<RatePeriod> reversed(periods.rbegin(), periods.rend());
    EXPECT_EQ(table.periods(0), reversed);
    // A click on the last row's end adds a row below it.
    table.growAt(30);
    EXPECT_EQ(table.rowCount(), 32);
}

TEST(CostPeriods, DatesDoNotDependOnTheLocale)
{
    const QLocale before;
    // The default locale holds for the whole process, so it is put back at the end, or later tests
    // would run with German settings. The checks in between are EXPECTs, which do not leave the
    // test early.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CostPeriodTable table(kStart, kEnd);
    table.writeFirstPeriod(1);
    EXPECT_EQ(table.data(table.index(0, 0)).toString(), QStringLiteral("Sun, 01 Mar 2026"));
    EXPECT_EQ(table.periods(0).first().from.date(), kStart);
    QLocale::setDefault(before);
}

} // namespace
} // namespace dravik
