/*
 * Sorts a command code into a record kind, or none when no range holds it, and gives the number of
 * bytes still to read for that kind.
 */
#include "standin/network/request.h"

#include "serverapi/wire/command_codes.h"

namespace standin {

std::optional<RequestKind> requestKindOf(std::int32_t command)
{
    if (command >= ombrix::command::kFirstUserRequest && command <= ombrix::command::kLastUserRequest)
        return RequestKind::User;
    if (command >= ombrix::command::kFirstReportRequest && command <= ombrix::command::kLastReportRequest)
        return RequestKind::Report;
    if (command == ombrix::command::kCheckVersion)
        return RequestKind::Bare;
    return std::nullopt;
}

std::size_t requestRestSize(RequestKind kind)
{
    switch (kind) {
    case RequestKind::User:
        // The four-byte command code counts in kSize but is already read, so it is taken off here.
        return ombrix::UserRequestRecord::kSize - 4;
    case RequestKind::Report:
        return ombrix::ReportRecord::kSize - 4;
    case RequestKind::Bare:
        break;
    }
    return 0;
}

} // namespace standin
