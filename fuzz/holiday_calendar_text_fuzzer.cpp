// The calendar text against raw text: the reader never fails, and the holidays it reads are written
// and read back the same.
#include <cstddef>
#include <cstdint>

#include "core/text/holiday_calendar_text.h"
#include "fuzz_check.h"

namespace {

// A weekly rule's weekday and flags stand at fixed places, one digit each; no comment holds markup.
bool representable(const dravik::HolidayLists& lists)
{
    const auto digit = [](int n) { return n >= 0 && n <= 9; };
    for (const dravik::MonthlyHoliday& h : lists.monthly) {
        if (!digit(h.weekday) || !fuzzcheck::plain(h.comment))
            return false;
        for (const int flag : h.weekFlags)
            if (!digit(flag))
                return false;
    }
    for (const dravik::YearlyHoliday& h : lists.yearly)
        if (!fuzzcheck::plain(h.comment))
            return false;
    for (const dravik::DateHoliday& h : lists.dated)
        if (!fuzzcheck::plain(h.comment))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using dravik::HolidayCalendarText;
    const QString raw = fuzzcheck::text(data, size);
    fuzzcheck::expectStable(
        "holidays", HolidayCalendarText::read(raw).lists,
        [](const QString& t) { return HolidayCalendarText::read(t).lists; },
        [](const dravik::HolidayLists& l) { return HolidayCalendarText::write(l); }, representable);
    return 0;
}
