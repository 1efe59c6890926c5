#pragma once

#include <cstddef>
#include <string>
#include <tuple>

#include "field_codec.h"

namespace ombrix {

// One project: what creating a project and changing its options send, and what the project list
// holds. It has no integers, so the module passes listed records on byte for byte.
struct ProjectDetailsRecord {
    static constexpr std::size_t kSize = 446;
    // The program keeps its client-type letter ('a' a plan of its own, 'b' a problem-tracking
    // project) as the comment's character at position 198, inside the comments field.
    static constexpr std::size_t kClientTypeOffset = 439;

    std::string name;
    std::string projectId; // a deleted project's id starts with "*"
    std::string description;
    std::string startDate; // the program writes "%d/%m/%Y"
    std::string software;
    std::string hardware;
    std::string status;
    std::string comments;
    char locked = 0; // 'y' or 'n', as are the three flags below
    char hidden = 0;
    char security = 0;
    char activity = 0;

    bool operator==(const ProjectDetailsRecord&) const = default;

    static constexpr auto fields()
    {
        using R = ProjectDetailsRecord;
        return std::tuple{
            wire::text(0, 50, &R::name),
            wire::text(50, 15, &R::projectId),
            wire::text(65, 90, &R::description),
            wire::text(155, 11, &R::startDate),
            wire::text(166, 30, &R::software),
            wire::text(196, 30, &R::hardware),
            wire::text(226, 15, &R::status),
            wire::text(241, 200, &R::comments),
            wire::code(441, &R::locked),
            wire::code(442, &R::hidden),
            wire::code(443, &R::security),
            wire::code(444, &R::activity),
        };
    }
};

static_assert(wire::layoutIsSound<ProjectDetailsRecord>());

} // namespace ombrix
