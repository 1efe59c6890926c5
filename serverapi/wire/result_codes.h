#pragma once

#include <cstdint>

namespace ombrix {

// The server's usual success result.
inline constexpr std::int32_t kServerOk = -406;

// The acknowledgement a server sends after a request it takes, before the rest of the exchange.
inline constexpr std::int32_t kAccepted = 0;

// A link primitive that succeeded.
inline constexpr std::int32_t kLinkOk = 1;

// Results the module produces itself; every other negative result is the server's.
inline constexpr std::int32_t kHostNotResolved = 0; // Connect only
inline constexpr std::int32_t kNotReached = -1; // adapter address not sent, or host not resolved
inline constexpr std::int32_t kNoSocket = -2;
inline constexpr std::int32_t kConnectFailed = -3; // refused, unreachable or timed out
inline constexpr std::int32_t kReceiveFailed = -4; // failed, timed out, or closed before complete
inline constexpr std::int32_t kSendFailed = -5;
// Never returned by the module: the program's own reading of a failed receive or send that came only
// once the link's time-out had run out, the server having stopped answering.
inline constexpr std::int32_t kNoAnswerInTime = -6;
inline constexpr std::int32_t kFileOpenFailed = -7;
inline constexpr std::int32_t kOutOfMemory = -8; // also a size from the server above the cap
// Never returned by the module: the user stopped waiting for the call (the waiting window's Cancel),
// or for an earlier call of the same command, so the call ended or never started.
inline constexpr std::int32_t kWaitCancelled = -9;
// Never returned by the module: another program of this user on this machine held the project's update
// lock for a save of its own until the wait for it ended.
inline constexpr std::int32_t kHeldByOwnProgram = -10;
// Never returned by the module: a save of the program's that stopped asking, each answer having found
// what it asked about saved anew by another session. It wrote nothing and has told the user that the
// changes are kept.
inline constexpr std::int32_t kSaveStopped = -16;
// Never returned by the module: the user stopped waiting for another program of this user to finish its
// update of the project; nothing was asked of the server.
inline constexpr std::int32_t kOwnProgramWaitCancelled = -17;
inline constexpr std::int32_t kLocalFailure = -999999; // any other local failure

// The older socket layer's failures, which the program still reads as "no connection".
inline constexpr std::int32_t kSocketReadFailed = -11;
inline constexpr std::int32_t kSocketWriteFailed = -12;
inline constexpr std::int32_t kSocketCreateFailed = -13;
inline constexpr std::int32_t kSocketBindFailed = -14;
inline constexpr std::int32_t kSocketAcceptFailed = -15;

// The server's refusals that the program, the module or the stand-in tell apart by name.
inline constexpr std::int32_t kProjectExists = -301;
inline constexpr std::int32_t kProjectNotFound = -302;
inline constexpr std::int32_t kUserExists = -307;
inline constexpr std::int32_t kWrongClient = -308;
inline constexpr std::int32_t kNameNotPresent = -309; // a named item or user that isn't kept
inline constexpr std::int32_t kTooLarge = -310; // a size the server will not take
inline constexpr std::int32_t kNoAccess = -311;
inline constexpr std::int32_t kProjectReadOnly = -312; // the project's lock flag is set: members may only read
inline constexpr std::int32_t kNotAllowed = -315; // also an unknown command
inline constexpr std::int32_t kProjectDeleted = -317;
inline constexpr std::int32_t kInvalidUser = -318;
inline constexpr std::int32_t kDeletedRecord = -319; // the record is deleted on the server's side
inline constexpr std::int32_t kVersionMissing = -322;
inline constexpr std::int32_t kVersionExists = -323;
inline constexpr std::int32_t kAuthenticationFailed = -401;
inline constexpr std::int32_t kBadQuery = -801;
inline constexpr std::int32_t kQueryNoValue = -802;
inline constexpr std::int32_t kQueryNoField = -803;
inline constexpr std::int32_t kQueryNoOperator = -804;
inline constexpr std::int32_t kQueryParenthesis = -805;
inline constexpr std::int32_t kQueryLogical = -807;
inline constexpr std::int32_t kQueryWrong = -808;
inline constexpr std::int32_t kAttachmentMissing = -901;
inline constexpr std::int32_t kTooManyAttachments = -903;
inline constexpr std::int32_t kDatabaseError = -999; // a failure the server says no more about
inline constexpr std::int32_t kProjectLocked = -1511; // another user holds the project's update lock
inline constexpr std::int32_t kProjectNotLocked = -1512; // nobody holds it
inline constexpr std::int32_t kWrongReportNumber = -2101;
inline constexpr std::int32_t kWrongPriority = -2105;
inline constexpr std::int32_t kWrongStatus = -2107;
inline constexpr std::int32_t kFileSizeWrong = -2113;
inline constexpr std::int32_t kInvalidUserStatus = -2202;
inline constexpr std::int32_t kInvalidUserId = -2203;
inline constexpr std::int32_t kWrongPassword = -2205;
inline constexpr std::int32_t kBadRecipient = -2206; // the user's mail address is not usable
inline constexpr std::int32_t kMailNotSent = -2208;
inline constexpr std::int32_t kInvalidProjectId = -2401;
inline constexpr std::int32_t kWrongPredecessors = -2403;
inline constexpr std::int32_t kWrongVersionName = -2404;

} // namespace ombrix
