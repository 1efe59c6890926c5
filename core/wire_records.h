#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "serverapi/wire/field_codec.h"

// Layouts of the records the server calls carry that the module's codec does not declare (yet), in
// the codec's own style: a plain struct and one field table. Texts are Windows-1252 bytes here; the
// program's values with QString texts are in server_records.h. In the byte arrays that cross the
// dispatch boundary the integers are in host order (ombrix::wire::IntOrder::Host).
namespace dravik::wire {

using ombrix::wire::code;
using ombrix::wire::intBE;
using ombrix::wire::raw;
using ombrix::wire::text;

// One user of the server's user list.
struct UserRecord {
    static constexpr std::size_t kSize = 112;

    std::string userId; // '*' first when the user is not listed
    std::string realName;
    std::int32_t status = 0;
    std::string eMail;
    std::int32_t mailOption = 0;

    static constexpr auto fields()
    {
        using R = UserRecord;
        return std::tuple {
            text(0, 15, &R::userId),
            text(30, 15, &R::realName),
            intBE(48, &R::status),
            text(52, 50, &R::eMail),
            intBE(104, &R::mailOption),
        };
    }
};
static_assert(ombrix::wire::layoutIsSound<UserRecord>());

// One project of the server's project list. The client type is the comment's character at
// position 198 (offset 439); it is read and written apart from the table because it lies inside
// the comment field.
struct ProjectDetailsRecord {
    static constexpr std::size_t kSize = 446;
    static constexpr std::size_t kClientTypeOffset = 439;

    std::string name;
    std::string projectId; // '*' first when deleted
    std::string description;
    std::string startDate;
    std::string software;
    std::string hardware;
    std::string status;
    std::string comments;
    char locked = 0;
    char hidden = 0;
    char security = 0;
    char activity = 0;

    static constexpr auto fields()
    {
        using R = ProjectDetailsRecord;
        return std::tuple {
            text(0, 50, &R::name),
            text(50, 15, &R::projectId),
            text(65, 90, &R::description),
            text(155, 11, &R::startDate),
            text(166, 30, &R::software),
            text(196, 30, &R::hardware),
            text(226, 15, &R::status),
            text(241, 200, &R::comments),
            code(441, &R::locked),
            code(442, &R::hidden),
            code(443, &R::security),
            code(444, &R::activity),
        };
    }
};
static_assert(ombrix::wire::layoutIsSound<ProjectDetailsRecord>());

// One saved version of the plan.
struct VersionRecord {
    static constexpr std::size_t kSize = 80;

    std::string name; // '*' first when hidden; "Baseline" for the baseline
    std::string description;
    std::int32_t created = 0;
    std::int32_t saved = 0;

    static constexpr auto fields()
    {
        using R = VersionRecord;
        return std::tuple {
            text(0, 15, &R::name),
            text(15, 50, &R::description),
            intBE(68, &R::created),
            intBE(72, &R::saved),
        };
    }
};
static_assert(ombrix::wire::layoutIsSound<VersionRecord>());

// One attachment of a record.
struct AttachmentRecord {
    static constexpr std::size_t kSize = 276;

    char type = 0; // 'm' a file, 'v' the link list, another letter another category
    char index = 0; // passed back unchanged to fetch or delete the attachment
    std::int32_t value4 = 0;
    std::string fileName; // packed files end in ".gz"
    std::int32_t size = 0;
    std::int32_t attachedAt = 0;
    char state = 0; // 'l' when the attachment was deleted

    static constexpr auto fields()
    {
        using R = AttachmentRecord;
        return std::tuple {
            code(0, &R::type),
            code(1, &R::index),
            intBE(4, &R::value4),
            text(8, 256, &R::fileName),
            intBE(264, &R::size),
            intBE(268, &R::attachedAt),
            code(272, &R::state),
        };
    }
};
static_assert(ombrix::wire::layoutIsSound<AttachmentRecord>());

// A task's report number and the report numbers of its six predecessors (0 = empty slot).
struct PredecessorRecord {
    static constexpr std::size_t kSize = 32;

    std::int32_t reportNo = 0;
    std::array<std::int32_t, 6> predecessors {};
    std::string tail; // the last four bytes, kept as they came

    static constexpr auto fields()
    {
        using R = PredecessorRecord;
        return std::tuple {
            intBE(0, &R::reportNo),
            intBE(4, &R::predecessors),
            raw(28, 4, &R::tail),
        };
    }

    friend bool operator==(const PredecessorRecord&, const PredecessorRecord&) = default;
};
static_assert(ombrix::wire::layoutIsSound<PredecessorRecord>());

// The project's three warning switches ('y' or 'n') and two day counts.
struct WarningSettingsRecord {
    static constexpr std::size_t kSize = 20;

    char warnBeforeEnd = 0;
    std::int32_t daysBeforeEnd = 0;
    char warnInactive = 0;
    std::int32_t inactiveDays = 0;
    char warnNotComplete = 0;

    static constexpr auto fields()
    {
        using R = WarningSettingsRecord;
        return std::tuple {
            code(0, &R::warnBeforeEnd),
            intBE(4, &R::daysBeforeEnd),
            code(8, &R::warnInactive),
            intBE(12, &R::inactiveDays),
            code(16, &R::warnNotComplete),
        };
    }

    friend bool operator==(const WarningSettingsRecord&, const WarningSettingsRecord&) = default;
};
static_assert(ombrix::wire::layoutIsSound<WarningSettingsRecord>());

// A project's interface configuration; the program sends and receives it unchanged.
struct UIConfigRecord {
    static constexpr std::size_t kSize = 5192;

    std::string bytes;

    static constexpr auto fields()
    {
        using R = UIConfigRecord;
        return std::tuple { raw(0, kSize, &R::bytes) };
    }

    friend bool operator==(const UIConfigRecord&, const UIConfigRecord&) = default;
};
static_assert(ombrix::wire::layoutIsSound<UIConfigRecord>());

} // namespace dravik::wire
