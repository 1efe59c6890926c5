#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "serverapi/wire/report_record.h"
#include "serverapi/wire/user_request_record.h"

namespace standin {

// The record kind follows from the command code: 2001-2044 send a user request record, 3001-3069 a
// report record, 4001 nothing but the code.
enum class RequestKind {
    User,
    Report,
    Bare
};

std::optional<RequestKind> requestKindOf(std::int32_t command);
// The bytes that follow the command code for that kind.
std::size_t requestRestSize(RequestKind kind);

// What opened a connection: the client's adapter address and its decoded request.
struct Request {
    std::array<std::uint8_t, 6> adapter{};
    std::int32_t command = 0;
    RequestKind kind = RequestKind::Bare;
    ombrix::UserRequestRecord user; // kind User
    ombrix::ReportRecord report; // kind Report
};

} // namespace standin
