#pragma once

#include <QString>

#include <array>

namespace dravik {

// The words and row texts the calendar editor, its holiday list and the import preview show.
namespace HolidayNames {

// "January" .. "December"; "month" for any other number.
QString MonthName(int month);
// "Sunday" .. "Saturday" for 1..7; "day" for any other number.
QString WeekdayName(int weekday);

// "1," .. "6," for each week row whose flag is 1, then "weeks" (weeks 1 and 3: "1,3,weeks").
QString weeksText(const std::array<int, 6>& weekFlags);
// "March, 5, 2002"
QString dateText(int day, int month, int year);
// "December, 25"
QString dayOfMonthText(int day, int month);

} // namespace HolidayNames

} // namespace dravik
