#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "call_cancel.h"
#include "link_settings.h"
#include "socket_handle.h"

namespace ombrix {

// The one TCP connection of a server transaction and its primitives. The link owns its socket and
// closes it once (Close, ReadInt on a negative value, or the destructor). Results follow the codes
// of result_codes.h; nothing here prints or ends the process.
//
// The whole conversation after Connect shares one deadline, the I/O time-out: a server that keeps
// the link busy with a byte now and then can't hold the caller longer than that. Bytes that do
// move earn a little more time (see kAllowancePerKiB), so a large block at a sound rate still
// arrives whole.
//
// A link given a CallCancel also ends its waits once that is cancelled, as it ends them at the
// deadline (errno ECANCELED).
class CServerLink {
public:
    explicit CServerLink(const LinkSettings& settings = LinkSettings{}, const CallCancel* cancel = nullptr);

    CServerLink(const CServerLink&) = delete;
    CServerLink& operator=(const CServerLink&) = delete;

    // host: a dotted IPv4 address (no lookup) or a host name, in the system's 8-bit text.
    // kLinkOk when connected; kHostNotResolved (errno EINVAL) when the name has no address;
    // kNoSocket when no socket can be created; kConnectFailed when refused, unreachable, out of the
    // port range or not done within the connect time-out (or cancelled).
    int Connect(std::string_view host, int port);

    void Close();
    bool isOpen() const { return m_socket.valid(); }

    // Time earned per KiB moved: a transfer slower than about 1 MiB/s gains nothing over the
    // time-out, one faster never runs out of time.
    static constexpr std::chrono::microseconds kAllowancePerKiB{ 1000 };

    // kLinkOk, or kSendFailed (also past the deadline or on a closed link). Never raises SIGPIPE.
    int SendAll(std::span<const std::uint8_t> data);

    // kLinkOk when all of buffer has arrived; kReceiveFailed on failure, past the deadline, or on a
    // close by the server before the buffer is full (the unfilled rest is then zero).
    int RecvAll(std::span<std::uint8_t> buffer);

    // A big-endian integer, or kReceiveFailed. A negative value closes the link: the server ends
    // the conversation with it.
    int ReadInt();

    // As ReadInt, but tells a receive failure apart from a server value: false on failure.
    bool tryReadInt(std::int32_t& value);

    // This machine's adapter address; six zeros when it has none.
    static std::array<std::uint8_t, 6> GetAdapterAddress();

    // kLinkOk, or kNotReached (-1) when the send fails.
    int SendAdapterAddress(const std::array<std::uint8_t, 6>& address);

    const LinkSettings& settings() const { return m_settings; }

private:
    using Clock = std::chrono::steady_clock;

    // Waits until the socket is ready for events; false once the deadline has passed or the call
    // was cancelled.
    bool waitReady(short events);
    void earn(std::size_t bytes);

    LinkSettings m_settings;
    const CallCancel* m_cancel;
    SocketHandle m_socket;
    Clock::time_point m_deadline{};
};

} // namespace ombrix
