#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "field_codec.h"

namespace ombrix {

// One attachment of a record, as the attachment list carries it. Its integers are big-endian on the
// wire and in host order in the list the module hands on; the server fills them and nothing on the
// client interprets them, hence their neutral names.
struct AttachmentRecord {
    static constexpr std::size_t kSize = 276;

    char type = 0; // 'm' an attached file, 'v' the link list, any other letter is the server's
    char index = 0; // among the record's attachments of this type; passed back to fetch or delete it
    std::int32_t value4 = 0;
    std::string fileName; // NUL-terminated within its 256 bytes
    std::int32_t value264 = 0;
    std::int32_t value268 = 0;
    char state = 0; // 'l' when the attachment was deleted

    bool operator==(const AttachmentRecord&) const = default;

    static constexpr auto fields()
    {
        using R = AttachmentRecord;
        return std::tuple{
            wire::code(0, &R::type),
            wire::code(1, &R::index),
            wire::intBE(4, &R::value4),
            wire::text(8, 256, &R::fileName),
            wire::intBE(264, &R::value264),
            wire::intBE(268, &R::value268),
            wire::code(272, &R::state),
        };
    }
};

static_assert(wire::layoutIsSound<AttachmentRecord>());

} // namespace ombrix
