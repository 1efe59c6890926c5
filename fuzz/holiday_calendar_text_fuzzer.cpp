// The calendar text against raw text: the reader never fails, and the holidays it reads are written
// and read back the same.
#include <cstddef>
#include <cstdint>

#include "core/holiday_calendar_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using dravik::HolidayCalendarText;
    const QString raw = fuzzcheck::text(data, size);
    const dravik::HolidayLists lists = HolidayCalendarText::Read(raw).lists;
    // A weekly rule's weekday and flags stand at fixed places, one digit each.
    const auto digit = [](int n) { return n >= 0 && n <= 9; };
    bool representable = true;
    for (const dravik::MonthlyHoliday& h : lists.monthly) {
        representable = representable && digit(h.weekday) && fuzzcheck::plain(h.comment);
        for (const int flag : h.weekFlags)
            representable = representable && digit(flag);
    }
    for (const dravik::YearlyHoliday& h : lists.yearly)
        representable = representable && fuzzcheck::plain(h.comment);
    for (const dravik::DateHoliday& h : lists.dated)
        representable = representable && fuzzcheck::plain(h.comment);
    if (!representable)
        return 0;
    fuzzcheck::expectStable(
        "holidays", lists, [](const QString& t) { return HolidayCalendarText::Read(t).lists; },
        [](const dravik::HolidayLists& l) { return HolidayCalendarText::Write(l); });
    return 0;
}
