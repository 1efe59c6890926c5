#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "serverapi/wire/bytes.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/user_request_record.h"

namespace standintest {

// A bare loopback client for what the module never sends: truncated requests, huge sizes, garbage,
// a client that stops or goes away half-way. Every receive waits at most the client's time-out.
class RawClient {
public:
    // source: the loopback address the client connects from (any of 127.0.0.0/8), so a test can
    // play several hosts.
    explicit RawClient(
        std::uint16_t port, std::chrono::milliseconds timeout = std::chrono::seconds(10), const char* source = nullptr);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void send(std::span<const std::uint8_t> bytes);
    void sendInt(std::int32_t value);
    // Six zero bytes of adapter address, then the encoded request.
    void sendRequest(const ombrix::ReportRecord& request);
    void sendRequest(const ombrix::UserRequestRecord& request);

    // A big-endian integer; nullopt when the server closed the connection or nothing came in time.
    std::optional<std::int32_t> readInt();
    std::optional<ombrix::Bytes> read(std::size_t n);
    // True when the server has closed its side (the next read ends at once without data).
    bool closedByServer();

    void close();

private:
    int m_socket = -1;
    std::chrono::milliseconds m_timeout;
};

} // namespace standintest
