/*
 * Sorts a command number into a request kind by fixed inclusive ranges, then turns that kind into
 * a byte count: its record's size less 4, or 0 for Bare.
 */
#include "request.h"

namespace standin {

std::optional<RequestKind> requestKindOf(std::int32_t command)
{
    if (command >= 2001 && command <= 2044)
        return RequestKind::User;
    if (command >= 3001 && command <= 3069)
        return RequestKind::Report;
    if (command == 4001)
        return RequestKind::Bare;
    // Numbers in the gaps, such as 2045 or 3000, have no kind.
    return std::nullopt;
}

std::size_t requestRestSize(RequestKind kind)
{
    switch (kind) {
    case RequestKind::User:
        return ombrix::UserRequestRecord::kSize - 4;
    case RequestKind::Report:
        return ombrix::ReportRecord::kSize - 4;
    case RequestKind::Bare:
        break;
    }
    return 0;
}

} // namespace standin
