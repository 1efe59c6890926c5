#pragma once

namespace dravik::mailcmd {

// Commands of the mail dialogs, in the main frame's Options, Help and Want More menus.
inline constexpr int kMailingOptions = 32851;
inline constexpr int kCustomizeMails = 32927;
inline constexpr int kFeedback = 32848;
inline constexpr int kSurvey = 32955;
inline constexpr int kRecommend = 32954;

} // namespace dravik::mailcmd
