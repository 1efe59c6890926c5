#pragma once

#include <cstdint>

// The stand-in's answers, named. The values are the server's result codes that the program knows by
// text; the stand-in picks, for each refusal, the one whose text tells the user what went wrong.
namespace standin::result {

inline constexpr std::int32_t kAccepted = 0; // the acknowledgement that lets a client go on
inline constexpr std::int32_t kOk = -406;

inline constexpr std::int32_t kProjectExists = -301;
inline constexpr std::int32_t kProjectNotFound = -302;
inline constexpr std::int32_t kUserExists = -307;
inline constexpr std::int32_t kWrongClient = -308;
inline constexpr std::int32_t kTooLarge = -310; // a size the stand-in will not take
inline constexpr std::int32_t kNoAccess = -311;
inline constexpr std::int32_t kProjectLocked = -312; // the project's lock flag: read-only for members
inline constexpr std::int32_t kNotAllowed = -315; // also an unknown command
inline constexpr std::int32_t kProjectDeleted = -317;
inline constexpr std::int32_t kInvalidUser = -318;
inline constexpr std::int32_t kDeletedRecord = -319;
inline constexpr std::int32_t kAuthenticationFailed = -401;
inline constexpr std::int32_t kBadQuery = -801;
inline constexpr std::int32_t kQueryNoValue = -802;
inline constexpr std::int32_t kQueryNoField = -803;
inline constexpr std::int32_t kQueryNoOperator = -804;
inline constexpr std::int32_t kQueryParenthesis = -805;
inline constexpr std::int32_t kQueryLogical = -807;
inline constexpr std::int32_t kQueryWrong = -808;
inline constexpr std::int32_t kDatabaseError = -999;
inline constexpr std::int32_t kUpdateLocked = -1511; // another user holds the update lock
inline constexpr std::int32_t kNotUpdateLocked = -1512;
inline constexpr std::int32_t kWrongReportNumber = -2101;
inline constexpr std::int32_t kInvalidUserStatus = -2202;
inline constexpr std::int32_t kInvalidUserId = -2203;
inline constexpr std::int32_t kWrongPassword = -2205;
inline constexpr std::int32_t kInvalidProjectId = -2401;
inline constexpr std::int32_t kWrongPredecessors = -2403;

} // namespace standin::result
