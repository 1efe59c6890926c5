#pragma once

namespace dravik::graphcmd {

// Commands of the cost graph and usage windows, and the project graphs' combo; their Refresh is the
// one several windows share (cmd::kRefresh).
inline constexpr int kToggleScale = 32892; // the Scale button
inline constexpr int kScaleDaily = 32893;
inline constexpr int kScaleWeekly = 32894;
inline constexpr int kScaleMonthly = 32895;
inline constexpr int kScaleYearly = 32896;
inline constexpr int kLineGraph = 32877;
inline constexpr int kBarGraph = 32878;
inline constexpr int kToggleType = 32903; // the cost window's Type button
inline constexpr int kUsageType = 32874; // the usage window's Type button
inline constexpr int kUsageSpare = 32873; // a usage toolbar button without a command

} // namespace dravik::graphcmd
