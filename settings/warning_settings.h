#pragma once

#include <QString>

#include <optional>

#include "core/server/server_records.h"

namespace dravik {

// The project's three task warnings as the Warning Messages dialog edits them. A warning that is
// off keeps no day count of its own: it reads and travels as 1.
struct WarningSettings {
    static constexpr int kMaxDaysBeforeEnd = 999999;
    static constexpr int kMaxInactiveDays = 99999;

    bool beforeEnd = false;
    int daysBeforeEnd = 1;
    bool inactive = false;
    int inactiveDays = 1;
    bool notComplete = false;

    static WarningSettings fromRecord(const WarningSettingsRecord& record);
    WarningSettingsRecord toRecord() const;

    // The range message of the first day count out of range (an off warning's count is not
    // looked at); nullopt when both may be sent.
    std::optional<QString> rangeError() const;

    bool operator==(const WarningSettings&) const = default;
};

// The dialog's server side: reading the settings when it opens and writing them on "Set Warnings",
// with the messages the user reads.
class WarningSettingsStore {
public:
    enum class Outcome {
        Set,
        NoConnection,
        Refused,
    };
    static const QString kSet;
    static const QString kNoConnection;

    // nullopt when the read failed.
    static std::optional<WarningSettings> read();
    static Outcome write(const WarningSettings& settings);
};

} // namespace dravik
