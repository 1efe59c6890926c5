/*
 * Runs one request-and-reply conversation over a single link, with a small state machine guarding
 * each step. Opening moves the state from Fresh to Open, the send and receive helpers work only
 * while it is Open, and each ending goes through end(), which closes the link and records the
 * outcome. A helper that fails has already stored its code by the time it returns, so callers only
 * need to leave.
 */
#include "transaction.h"

#include <algorithm>
#include <limits>
#include <new>

#include "call_cancel.h"
#include "platform/memory/huge_pages.h"
#include "result_codes.h"
#include "windows1252.h"

namespace ombrix {

Transaction::Transaction(std::string_view hostUtf8, int port)
    : Transaction(hostUtf8, port, LinkSettings::load())
{
}

Transaction::Transaction(std::string_view hostUtf8, int port, const LinkSettings& settings)
    : m_host(utf8ToAnsi(hostUtf8))
    , m_port(port)
    , m_link(settings, CallCancel::current())
{
}

bool Transaction::open(std::span<const std::uint8_t> request)
{
    // A second call, whether the conversation is open or ended, changes nothing and leaves the
    // stored result alone.
    if (m_state != State::Fresh)
        return false;
    const int connected = m_link.Connect(m_host, m_port);
    if (connected != kLinkOk) {
        stop(connected == kHostNotResolved ? kNotReached : connected);
        return false;
    }
    // Must come before sendBlock and readInt below, which both refuse to work unless active().
    m_state = State::Open;
    if (m_link.SendAdapterAddress(CServerLink::GetAdapterAddress()) != kLinkOk) {
        stop(kNotReached);
        return false;
    }
    if (!sendBlock(request))
        return false;
    const auto ack = readInt();
    if (!ack)
        return false;
    if (*ack < 0) {
        stop(*ack);
        return false;
    }
    return true;
}

bool Transaction::sendBlock(std::span<const std::uint8_t> data)
{
    if (!active())
        return false;
    if (m_link.SendAll(data) != kLinkOk) {
        stop(kSendFailed);
        return false;
    }
    return true;
}

bool Transaction::sendText(std::string_view ansi)
{
    Bytes bytes(ansi.begin(), ansi.end());
    bytes.push_back(0);
    return sendBlock(bytes);
}

std::int32_t Transaction::textLength(std::string_view ansi)
{
    // Capping at kMax - 1 leaves room for the NUL, so the sum can't overflow: "abc" gives 4, an
    // oversized text gives 2147483647.
    constexpr std::size_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(ansi.size(), kMax - 1) + 1);
}

std::optional<std::int32_t> Transaction::readInt()
{
    if (!active())
        return std::nullopt;
    std::int32_t value = 0;
    if (!m_link.tryReadInt(value)) {
        stop(kReceiveFailed);
        return std::nullopt;
    }
    return value;
}

std::optional<Bytes> Transaction::receiveBlock(std::int64_t length)
{
    if (!active())
        return std::nullopt;
    // Checked while still signed: a negative length cast to size_t would become a huge one.
    if (length < 0 || length > settings().maxBlockBytes) {
        stop(kOutOfMemory);
        return std::nullopt;
    }
    Bytes block;
    try {
        // With the full capacity reserved, the resizes below never move the buffer, so the huge
        // page advice keeps applying to it.
        block.reserve(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        stop(kOutOfMemory);
        return std::nullopt;
    }
    platform::adviseHugePages(block.data(), block.capacity());
    // Grown a piece at a time as the bytes come: a piece is cleared while it is still in the cache
    // and filled at once, where clearing a list of a hundred thousand records whole before the first
    // byte arrived went through memory twice.
    constexpr std::size_t kPiece = 256 * 1024;
    const auto total = static_cast<std::size_t>(length);
    while (block.size() < total) {
        const std::size_t got = block.size();
        // 600 KiB arrives as pieces of 256, 256 and 88 KiB; a length of 0 skips the loop and
        // returns an empty block.
        block.resize(got + std::min(kPiece, total - got));
        if (m_link.RecvAll(std::span(block).subspan(got)) != kLinkOk) {
            stop(kReceiveFailed);
            return std::nullopt;
        }
    }
    return block;
}

std::optional<std::string> Transaction::receiveText(std::int32_t length)
{
    if (!active())
        return std::nullopt;
    if (length <= 0)
        return std::string();
    const auto block = receiveBlock(length);
    if (!block)
        return std::nullopt;
    // length is at least 1 here, so end() - 1 is valid. The last byte is dropped whatever it
    // holds.
    std::string text(block->begin(), block->end() - 1);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

std::optional<Bytes> Transaction::receiveList(std::int64_t byteCount, std::size_t recordSize)
{
    if (!active())
        return std::nullopt;
    auto block = receiveBlock(byteCount);
    if (!block)
        return std::nullopt;
    // Read before end() closes the link; if it can't be read, the block already received is
    // discarded too.
    if (!readInt())
        return std::nullopt;
    // For 308-byte records, 1000 bytes give 3 records and the block shrinks to 924. A record size
    // of 0 yields no records instead of a division by zero.
    const std::size_t records = recordSize == 0 ? 0 : block->size() / recordSize;
    block->resize(records * recordSize);
    end(static_cast<std::int32_t>(records), com::S_OK);
    return block;
}

std::int32_t Transaction::finish()
{
    // When nothing can be read, m_retval still holds the code of the step that failed.
    if (const auto result = readInt())
        end(*result, com::S_OK);
    return m_retval;
}

void Transaction::stop(std::int32_t code)
{
    end(code, com::S_FALSE);
}

void Transaction::end(std::int32_t code, com::HRESULT hr)
{
    m_link.Close();
    m_state = State::Ended;
    m_retval = code;
    m_hresult = hr;
}

} // namespace ombrix
