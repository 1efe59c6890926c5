#pragma once

namespace dravik {

// Controls and menu commands of the calendar editor that code and tests refer to.
namespace calendar_id {
inline constexpr int kDialog = 195;
inline constexpr int kCommentDialog = 198;
inline constexpr int kImportDialog = 310;
inline constexpr int kMonthCaption = 1061;
inline constexpr int kFirstDayCell = 1019; // cell index k is 1019 + k
inline constexpr int kNext = 1003;
inline constexpr int kNextYear = 1063;
inline constexpr int kPrevious = 1065;
inline constexpr int kPreviousYear = 1064;
inline constexpr int kToday = 1139;
inline constexpr int kDateText = 1121;
inline constexpr int kHolidayCheck = 1140;
inline constexpr int kYearlyCheck = 1141;
inline constexpr int kWeeklyCheck = 1142;
inline constexpr int kHolidayList = 1143;
inline constexpr int kComment = 1144;
inline constexpr int kOkButton = 1004;
inline constexpr int kReset = 1206;
inline constexpr int kHelp = 1167;
inline constexpr int kOccursYearly = 32781;
inline constexpr int kOccursWeekly = 32782;
inline constexpr int kSetAsYearlyHoliday = 32783;
inline constexpr int kSetAsWeeklyHoliday = 32784;
inline constexpr int kSetAsHoliday = 32846;
inline constexpr int kHoliday = 32847;
inline constexpr int kRemoveHoliday = 32883;
// Weekday headers, Sunday to Saturday.
inline constexpr int kHeaders[7] = { 1013, 1085, 1086, 1087, 1088, 1089, 1090 };
} // namespace calendar_id

} // namespace dravik
