#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "field_codec.h"

namespace ombrix {

// One server record as the server lists it and as a whole-record change sends it. All its integers
// are big-endian on the wire; the copies handed to the program hold them in host order
// (wire::IntOrder::Host).
struct TaskListRecord {
    static constexpr std::size_t kSize = 308;

    std::int32_t recordNumber = 0;
    std::string taskNumber; // decimal text
    std::string savedBy; // user id of the last user who saved the record
    std::int32_t creationTime = 0;
    std::int32_t firstTime = 0;
    std::string owner;
    std::int32_t secondTime = 0;
    std::string reviewer;
    std::int32_t thirdTime = 0;
    std::string cost;
    char milestone = 0;
    char priority = 0;
    char status = 0;
    char outlineLevel = 0;
    char reviewStatus = 0;
    char flags = 0;
    std::string name;
    std::string functionalArea;
    std::string summary; // "summary" for a summary task, else empty
    std::array<std::int32_t, 5> reminderTimes{}; // one per kind of user
    std::string actualDuration;
    std::string plannedDuration; // "D" and the number of working days
    std::int32_t actualStart = 0;
    std::int32_t actualEnd = 0;
    std::int32_t plannedStart = 0;
    std::int32_t plannedEnd = 0;
    char attachments = 0; // 'y' when the record has attachments

    bool operator==(const TaskListRecord&) const = default;

    static constexpr auto fields()
    {
        using R = TaskListRecord;
        return std::tuple{
            wire::intBE(0, &R::recordNumber),
            wire::text(4, 15, &R::taskNumber),
            wire::text(19, 15, &R::savedBy),
            wire::intBE(36, &R::creationTime),
            wire::intBE(40, &R::firstTime),
            wire::text(44, 15, &R::owner),
            wire::intBE(60, &R::secondTime),
            wire::text(64, 15, &R::reviewer),
            wire::intBE(80, &R::thirdTime),
            wire::text(84, 20, &R::cost),
            wire::code(104, &R::milestone),
            wire::code(105, &R::priority),
            wire::code(106, &R::status),
            wire::code(107, &R::outlineLevel),
            wire::code(108, &R::reviewStatus),
            wire::code(109, &R::flags),
            wire::text(110, 90, &R::name),
            wire::text(200, 15, &R::functionalArea),
            wire::text(215, 10, &R::summary),
            wire::intBE(228, &R::reminderTimes),
            wire::text(248, 20, &R::actualDuration),
            wire::text(268, 20, &R::plannedDuration),
            wire::intBE(288, &R::actualStart),
            wire::intBE(292, &R::actualEnd),
            wire::intBE(296, &R::plannedStart),
            wire::intBE(300, &R::plannedEnd),
            wire::code(304, &R::attachments),
        };
    }
};

static_assert(wire::layoutIsSound<TaskListRecord>());

} // namespace ombrix
