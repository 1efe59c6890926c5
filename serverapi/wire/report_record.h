#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "field_codec.h"

namespace ombrix {

// The request of every 3000-range command. Offsets 20 to 234 carry a server record's fields in the
// order and widths of TaskListRecord 0 to 214.
struct ReportRecord {
    static constexpr std::size_t kSize = 568;

    std::int32_t command = 0;
    std::string project;
    std::int32_t recordNumber = 0; // a length or size for a few commands
    std::string version; // a task's task number
    std::string submitter;
    std::int32_t creationTime = 0;
    std::int32_t firstTime = 0;
    std::string solver; // a task's owner
    std::int32_t secondTime = 0; // the list type of the info-list commands
    std::string verifier; // a task's reviewer
    std::int32_t thirdTime = 0;
    std::string cost; // "%.3f"
    char criticality = 0; // single-character codes are '0' + n
    char priority = 0;
    char status = 0;
    char type = 0; // also a one-character kind or selector argument
    char reviewStatus = 0;
    char phase = 0; // also the attachment index
    std::string description;
    std::string functionalArea;
    std::int32_t reminderTime = 0;
    std::string duration; // "%c%.1f": kind letter and amount
    std::int32_t startTime = 0;
    std::int32_t endTime = 0;
    std::int32_t number = 0; // by command: a text length, a record count, write_in bits, a scope
    std::string fileName; // file name, data extension or local path, by command
    std::string release;
    std::string userId;
    std::string password;

    bool operator==(const ReportRecord&) const = default;

    static constexpr auto fields()
    {
        using R = ReportRecord;
        return std::tuple{
            wire::intBE(0, &R::command),
            wire::text(4, 15, &R::project),
            wire::intBE(20, &R::recordNumber),
            wire::text(24, 15, &R::version),
            wire::text(39, 15, &R::submitter),
            wire::intBE(56, &R::creationTime),
            wire::intBE(60, &R::firstTime),
            wire::text(64, 15, &R::solver),
            wire::intBE(80, &R::secondTime),
            wire::text(84, 15, &R::verifier),
            wire::intBE(100, &R::thirdTime),
            wire::text(104, 20, &R::cost),
            wire::code(124, &R::criticality),
            wire::code(125, &R::priority),
            wire::code(126, &R::status),
            wire::code(127, &R::type),
            wire::code(128, &R::reviewStatus),
            wire::code(129, &R::phase),
            wire::text(130, 90, &R::description),
            wire::text(220, 15, &R::functionalArea),
            wire::intBE(236, &R::reminderTime),
            wire::text(240, 20, &R::duration),
            wire::intBE(260, &R::startTime),
            wire::intBE(264, &R::endTime),
            wire::intBE(268, &R::number),
            wire::text(272, 256, &R::fileName),
            wire::text(528, 10, &R::release),
            wire::text(538, 15, &R::userId),
            wire::text(553, 15, &R::password),
        };
    }
};

static_assert(wire::layoutIsSound<ReportRecord>());

} // namespace ombrix
