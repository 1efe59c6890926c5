#pragma once

namespace dravik::trackcmd {

// The task bar's buttons of the task report window.
inline constexpr int kReadAttachments = 1042;
inline constexpr int kOwnerResponse = 1044;
inline constexpr int kReviewerResponse = 1007; // its button stays hidden
inline constexpr int kModifyStatusButton = 1013;
inline constexpr int kReviewStatus = 1018; // its button stays hidden
inline constexpr int kTaskDetails = 1023;
inline constexpr int kModifyReviewStatus = 32794;
// The text view's context menu.
inline constexpr int kSendMail = 32854;
// The status menu of the status change form: 32800 + status index.
inline constexpr int kFirstStatus = 32800;

} // namespace dravik::trackcmd
