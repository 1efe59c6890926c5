// The working calendar's arithmetic on any rules and dates: every computation ends within its walk
// (the fuzzer's time-out catches one that doesn't), what it gives back is a working day, and the
// computations agree with each other: counting the working days of a span found by counting forward
// or back gives the number that was asked for.
#include <fuzzer/FuzzedDataProvider.h>

#include <QDate>
#include <QDateTime>

#include <cstddef>
#include <cstdint>

#include "core/text/holiday_calendar_text.h"
#include "core/model/work_calendar.h"
#include "fuzz_check.h"

namespace {

using dravik::CWorkCalendar;

QDateTime dateFrom(FuzzedDataProvider& in)
{
    // Around the dates plans use, with a few far outside them.
    const int year = in.ConsumeBool() ? in.ConsumeIntegralInRange(1900, 2200) : in.ConsumeIntegralInRange(-5000, 9999);
    const QDate day(year, in.ConsumeIntegralInRange(1, 12), in.ConsumeIntegralInRange(1, 31));
    const QTime time(in.ConsumeIntegralInRange(0, 23), in.ConsumeIntegralInRange(0, 59));
    return in.ConsumeBool() ? QDateTime() : QDateTime(day, time);
}

CWorkCalendar calendarFrom(FuzzedDataProvider& in)
{
    CWorkCalendar calendar;
    if (in.ConsumeBool()) {
        calendar.loadFromText(QString::fromUtf8(in.ConsumeRandomLengthString(2000)));
        return calendar;
    }
    for (int rules = in.ConsumeIntegralInRange(0, 40); rules > 0; --rules) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            dravik::WeeklyRule rule;
            rule.m_nWeekday = in.ConsumeIntegralInRange(-1, 8);
            for (int& flag : rule.m_nWeekFlags)
                flag = in.ConsumeIntegralInRange(0, 1);
            calendar.AddRule(rule);
            break;
        }
        case 1:
            calendar.AddRule(
                dravik::YearlyDate{ in.ConsumeIntegralInRange(-1, 32), in.ConsumeIntegralInRange(-1, 13) });
            break;
        default:
            calendar.AddRule(dravik::OneOffDate{ in.ConsumeIntegralInRange(0, 31), in.ConsumeIntegralInRange(0, 12),
                in.ConsumeIntegralInRange(1900, 2200) });
            break;
        }
    }
    return calendar;
}

// Times are seconds since 1970 in the plans: the calendar takes an earlier one for no date at all.
bool countable(const QDateTime& start)
{
    return start.toSecsSinceEpoch() >= 0;
}

bool isWorkingDay(const CWorkCalendar& calendar, const QDateTime& date)
{
    return date.isValid() && !calendar.IsNonWorkingDay(date.date());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const CWorkCalendar calendar = calendarFrom(in);
    const QDateTime from = dateFrom(in);
    const int days = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 400) : in.ConsumeIntegral<int>();

    QDateTime skipped = from;
    if (calendar.SkipNonWorkingDays(skipped, in.ConsumeIntegralInRange(0, 1)))
        FUZZ_CHECK(isWorkingDay(calendar, skipped));

    // Forward from a start, then the span counted.
    QDateTime start = from, end;
    int forward = days;
    if (calendar.ComputeSchedule(start, end, forward)) {
        FUZZ_CHECK(isWorkingDay(calendar, start) && isWorkingDay(calendar, end) && start <= end);
        int counted = -1;
        QDateTime countStart = start, countEnd = end;
        FUZZ_CHECK(calendar.ComputeSchedule(countStart, countEnd, counted));
        FUZZ_CHECK(countStart == start && countEnd == end);
        FUZZ_CHECK(counted == (days == 1 ? 0 : days)); // a span of one day counts as none
    }

    // Back from an end, then the span counted.
    QDateTime backStart, backEnd = from;
    int back = days;
    if (calendar.ComputeStartDate(backStart, backEnd, back)) {
        FUZZ_CHECK(isWorkingDay(calendar, backStart) && isWorkingDay(calendar, backEnd) && backStart <= backEnd);
        if (countable(backStart)) {
            int counted = -1;
            QDateTime countStart = backStart, countEnd = backEnd;
            FUZZ_CHECK(calendar.ComputeSchedule(countStart, countEnd, counted));
            FUZZ_CHECK(counted == (days == 1 ? 0 : days));
        }
    }

    // A span given by both ends.
    QDateTime spanStart = from, spanEnd = dateFrom(in);
    int spanDays = -1;
    if (calendar.ComputeSchedule(spanStart, spanEnd, spanDays))
        FUZZ_CHECK(spanDays >= 0 && spanDays <= CWorkCalendar::kMaxWalkDays + 1);
    return 0;
}
