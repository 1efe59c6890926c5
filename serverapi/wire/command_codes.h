/*
 * Gives each server command a fixed 32-bit number, plus the bounds of the two large number ranges.
 * The values are part of the protocol: sender and receiver must agree on them, so renumbering a
 * constant breaks any peer built with the old value. A receiver can first place a code in its
 * range to learn which record follows, then compare it with the single constants.
 */
#pragma once

#include <cstdint>

// The command code that opens every request, named for what the server does. The module sends them
// and the stand-in dispatches on them; the record that follows depends on the range (2000s: a user
// request record, 3000s: a report record, 4001: nothing).
namespace ombrix::command {

// Both bounds are inclusive and repeat the lowest and highest code named in the range: 2001 is
// kCreateProject, 2044 is kWriteOdbcConf. A code added past the end needs the bound moved as well,
// or a test against the bounds leaves it out.
inline constexpr std::int32_t kFirstUserRequest = 2001;
inline constexpr std::int32_t kLastUserRequest = 2044;
// Likewise from kSubmitReport, 3001, to kReadNextStatusValues, 3069. The two ranges do not
// overlap, so a code fits at most one of them and the kind of record is never ambiguous.
inline constexpr std::int32_t kFirstReportRequest = 3001;
inline constexpr std::int32_t kLastReportRequest = 3069;

// The numbering has holes: 2005, 2006, 2030 to 2034 and 2039 to 2041 have no name here. A code
// such as 2030 lies within the bounds and still matches no constant, so a range test alone does
// not show that a command is known.
inline constexpr std::int32_t kCreateProject = 2001;
inline constexpr std::int32_t kPurgeProject = 2002; // gone for good, with everything in it
inline constexpr std::int32_t kAddUser = 2003;
inline constexpr std::int32_t kDeleteUser = 2004;
inline constexpr std::int32_t kChangePassword = 2007;
inline constexpr std::int32_t kLogin = 2008;
inline constexpr std::int32_t kListUsers = 2009;
inline constexpr std::int32_t kAdministratorLogin = 2010;
inline constexpr std::int32_t kListProjects = 2011;
inline constexpr std::int32_t kModifyUserInfo = 2012;
inline constexpr std::int32_t kLockProject = 2013;
inline constexpr std::int32_t kUnlockProject = 2014;
inline constexpr std::int32_t kUndeleteProject = 2015;
inline constexpr std::int32_t kDeleteProject = 2016; // to the deleted state, from which it can come back
inline constexpr std::int32_t kHideProject = 2017;
inline constexpr std::int32_t kUnhideProject = 2018;
inline constexpr std::int32_t kGetOptMail = 2019;
inline constexpr std::int32_t kSetOptMail = 2020;
inline constexpr std::int32_t kSetProjectOption = 2021;
inline constexpr std::int32_t kGetUserInfo = 2022;
inline constexpr std::int32_t kSaveVersion = 2023;
inline constexpr std::int32_t kRetrieveVersion = 2024;
inline constexpr std::int32_t kDeleteVersion = 2025;
inline constexpr std::int32_t kGetVersionList = 2026;
inline constexpr std::int32_t kRenameVersion = 2027;
inline constexpr std::int32_t kEmptyProject = 2028;
inline constexpr std::int32_t kCreateVersion = 2029;
inline constexpr std::int32_t kLockUserUpdate = 2035;
inline constexpr std::int32_t kUnlockUserUpdate = 2036;
inline constexpr std::int32_t kGetLockStatus = 2037;
inline constexpr std::int32_t kGenerateNewPassword = 2038;
inline constexpr std::int32_t kImportXml = 2042;
inline constexpr std::int32_t kReadOdbcConf = 2043;
inline constexpr std::int32_t kWriteOdbcConf = 2044;

// Holes here too: 3014 to 3017, 3022, 3050 and 3057. A place in this list is therefore no offset
// from 3001: kReadTaskSetting comes right after kModifyCost, yet their values are 3018 and 3013.
inline constexpr std::int32_t kSubmitReport = 3001;
inline constexpr std::int32_t kAssignSolver = 3002;
inline constexpr std::int32_t kAssignVerifier = 3003;
inline constexpr std::int32_t kModifyReportStatus = 3004;
inline constexpr std::int32_t kModifyVerifyStatus = 3005;
inline constexpr std::int32_t kListReports = 3006;
inline constexpr std::int32_t kSimpleQuery = 3007;
inline constexpr std::int32_t kReadReportDetails = 3008;
inline constexpr std::int32_t kReadTemplates = 3009;
inline constexpr std::int32_t kWriteTemplate = 3010;
inline constexpr std::int32_t kCustomizeInterface = 3011;
inline constexpr std::int32_t kCheckUICfg = 3012;
inline constexpr std::int32_t kModifyCost = 3013;
inline constexpr std::int32_t kReadTaskSetting = 3018;
inline constexpr std::int32_t kTaskManagement = 3019;
inline constexpr std::int32_t kSetRGSetting = 3020;
inline constexpr std::int32_t kReadRGSetting = 3021;
inline constexpr std::int32_t kAddSubmitInfo = 3023;
inline constexpr std::int32_t kSetReminder = 3024;
inline constexpr std::int32_t kSetWarningStruct = 3025;
inline constexpr std::int32_t kGetWarningStruct = 3026;
inline constexpr std::int32_t kSetActivityPlan = 3027;
inline constexpr std::int32_t kModifyRecord = 3028;
inline constexpr std::int32_t kImportXL = 3029;
inline constexpr std::int32_t kReadAttachment = 3030;
inline constexpr std::int32_t kAttachFile = 3031;
inline constexpr std::int32_t kReadAttachmentList = 3032;
inline constexpr std::int32_t kComplexQuery = 3033;
inline constexpr std::int32_t kDeleteReport = 3034;
inline constexpr std::int32_t kUndeleteReport = 3035;
inline constexpr std::int32_t kRecordCount = 3036;
inline constexpr std::int32_t kRecordDetails = 3037;
inline constexpr std::int32_t kDeleteAttachment = 3038;
inline constexpr std::int32_t kGetPredecessor = 3039;
inline constexpr std::int32_t kGetPredecessorList = 3040;
inline constexpr std::int32_t kSetPredecessor = 3041;
inline constexpr std::int32_t kWriteReportInfo = 3042;
inline constexpr std::int32_t kListNReports = 3043;
inline constexpr std::int32_t kSendMailRequest = 3044;
inline constexpr std::int32_t kSetSignatureOrUrl = 3045;
inline constexpr std::int32_t kGetSignatureOrUrl = 3046;
inline constexpr std::int32_t kModifyRecords = 3047;
inline constexpr std::int32_t kSetPredecessorList = 3048;
inline constexpr std::int32_t kLastLogged = 3049;
inline constexpr std::int32_t kGetMapInfo = 3051;
inline constexpr std::int32_t kSetMapInfo = 3052;
inline constexpr std::int32_t kGetMailTemplate = 3053;
inline constexpr std::int32_t kSetMailTemplate = 3054;
inline constexpr std::int32_t kSetSecurityInfo = 3055;
inline constexpr std::int32_t kGetSecurityInfo = 3056;
// The leave commands exchange a LeaveRecord, 264 bytes, whose numbers stay little-endian on the
// wire.
inline constexpr std::int32_t kAddLeaveDetails = 3058;
inline constexpr std::int32_t kGetLeaveDetails = 3059;
inline constexpr std::int32_t kModifyLeaveDetails = 3060;
inline constexpr std::int32_t kStoreMiscData = 3061;
inline constexpr std::int32_t kFetchMiscData = 3062;
inline constexpr std::int32_t kDeleteMiscData = 3063;
inline constexpr std::int32_t kQueryWithDetails = 3064;
// An entry of an information list is an InfoListRecord of 608 bytes with big-endian integers, so
// three entries take 1824 bytes.
inline constexpr std::int32_t kSetInfoList = 3065;
inline constexpr std::int32_t kGetInfoList = 3066;
inline constexpr std::int32_t kRemoveInfoList = 3067;
inline constexpr std::int32_t kModifyInfoList = 3068;
inline constexpr std::int32_t kReadNextStatusValues = 3069;

// Lies above both ranges, so a test against either pair of bounds turns it down and it has to be
// matched by its own value.
inline constexpr std::int32_t kCheckVersion = 4001;

} // namespace ombrix::command
