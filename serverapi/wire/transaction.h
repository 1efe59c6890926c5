#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bytes.h"
#include "field_codec.h"
#include "link_settings.h"
#include "platform/com/hresult.h"
#include "server_link.h"

namespace ombrix {

// One method call's conversation with the server, written once for every method: open() runs the
// standard opening (connect, adapter address, request, acknowledgement), the data-phase helpers
// follow in the method's own order, finish() takes the final result. The first step that fails ends
// the transaction: retval() holds its code, hresult() is S_FALSE, the link is closed, and every later
// step does nothing and returns false or nullopt. A method body checks each step and, once ended,
// returns retval() and hresult().
//
// The link watches the cancel of the call running on the constructing thread (CallCancel::current).
class Transaction {
public:
    // Reads the link settings from the registry once, for this transaction.
    Transaction(std::string_view hostUtf8, int port);
    Transaction(std::string_view hostUtf8, int port, const LinkSettings& settings);

    // Connect to the host (converted to Windows-1252): a failure ends with Connect's code, an
    // unresolved host with kNotReached. Adapter address (six zeros when there is none; failure:
    // kNotReached). The request (kSendFailed). The acknowledgement: a negative one ends with its
    // value (kReceiveFailed when it can't be read).
    bool open(std::span<const std::uint8_t> request);

    template <wire::WireRecord R> bool open(const R& request) { return open(wire::encode(request)); }

    bool sendBlock(std::span<const std::uint8_t> data); // kSendFailed

    // Text pattern "out, with NUL": the Windows-1252 bytes and their NUL; textLength is what travels
    // as its length (bytes + 1).
    bool sendText(std::string_view ansi);
    static std::int32_t textLength(std::string_view ansi);

    // A big-endian integer (kReceiveFailed). A negative value is handed back; the server has then
    // closed the conversation, so the caller usually ends with stop(value).
    std::optional<std::int32_t> readInt();

    // A block of length bytes. A length that is negative or above the settings' cap is refused
    // before anything is allocated (kOutOfMemory), as is one that can't be allocated; a failed or
    // short receive gives kReceiveFailed.
    std::optional<Bytes> receiveBlock(std::int64_t length);

    // Text pattern "in, cleaned": length bytes whose NULs become blanks and whose last byte is the
    // terminator, so the text has length - 1 bytes (Windows-1252). A length of 0 or less gives an
    // empty text and receives nothing.
    std::optional<std::string> receiveText(std::int32_t length);

    // List pattern, after the caller has read the byte count and decided what a count <= 0 means:
    // the block, the final result (not used) and the close. Only whole records are kept;
    // retval() = the number of records, S_OK. The caller computes byteCount in 64 bits when the
    // server sends a record count.
    std::optional<Bytes> receiveList(std::int64_t byteCount, std::size_t recordSize);

    // Reads the final result and closes: retval() = that result, S_OK. Returns retval().
    std::int32_t finish();

    // Ends the transaction early: retval() = code, S_FALSE, link closed.
    void stop(std::int32_t code);
    // Ends it with a result and HRESULT of the method's own choosing; the link is closed.
    void end(std::int32_t code, com::HRESULT hr);

    bool active() const { return m_state == State::Open; }
    std::int32_t retval() const { return m_retval; }
    com::HRESULT hresult() const { return m_hresult; }
    const LinkSettings& settings() const { return m_link.settings(); }

private:
    enum class State {
        Fresh,
        Open,
        Ended
    };

    std::string m_host;
    int m_port;
    CServerLink m_link;
    State m_state = State::Fresh;
    std::int32_t m_retval = 0;
    com::HRESULT m_hresult = com::S_FALSE;
};

} // namespace ombrix
