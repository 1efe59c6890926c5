#pragma once

#include "core/server/record_read.h"

#include <QString>

#include <optional>

namespace dravik {

// The reserved records that keep a project's data beside its tasks.
inline constexpr int kCalendarRecord = 100001; // calendar, user rights, baseline flag
inline constexpr int kResourceRecord = 100002; // resource list, resource costs
inline constexpr int kAssignmentRecord = 100003; // resource assignments
inline constexpr int kProjectInfoRecord = 100004; // project information and its document
inline constexpr int kRiskRecord = 100005; // risk database, risk log
inline constexpr int kPhaseRecord = 100006; // phases and documents, phase notes

// The three texts of a reserved record.
struct ReservedTexts {
    QString rep;
    QString res;
    QString ver;
};

// How every reader and writer of a reserved record talks to the server: a read through the
// server call (which shows nothing but the locked-project message, and that only while a project
// is open), a write straight through a fresh client object with a mask saying which of the three
// texts (all always sent) the server stores.
class ReservedRecordIo {
public:
    enum WriteIn : int {
        kRep = 1,
        kRes = 2,
        kVer = 4
    };

    // The texts; nullopt when the server did not answer -406. result, when given, gets the code.
    static std::optional<ReservedTexts> read(int reportNo, int* result = nullptr);
    // The texts, or why they could not be read.
    static RecordRead<ReservedTexts> readTexts(int reportNo);

    // The server's result; nullopt when no client object could be had (that failure has been
    // shown in a box). Texts whose bit is clear travel as the filler each writer sends.
    static std::optional<int> write(
        int reportNo, const QString& rep, const QString& res, const QString& ver, int writeIn);
};

} // namespace dravik
