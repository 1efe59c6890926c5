// A record list from the server as a list call takes it: the count the server answered and the array
// the module filled, both whatever the peer sent. The list never holds more records than the count
// or the whole records of the array, a refused count changes nothing, and each record of the list
// reads as a read of its own bytes alone would read it (the list reads its texts in place and shares
// the texts its records repeat; the single read goes through the wire layer's strings). A record
// written back and read again stays what it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

#include "core/server/server_call_internal.h"
#include "core/server/server_records.h"
#include "fuzz_check.h"
#include "platform/com/variant.h"

namespace {

template <class R> void exercise(int answered, std::span<const std::uint8_t> array)
{
    const com::Variant out(com::ByteArray(array.begin(), array.end()));
    const R untouched{};
    QList<R> records{ untouched };
    int count = -2;
    const bool taken = dravik::server_call_detail::takeList(out, answered, records, count);
    FUZZ_CHECK(count <= answered || answered < 0);
    if (!taken) {
        FUZZ_CHECK(answered < 0 && count == answered);
        FUZZ_CHECK(records.size() == 1 && records.front() == untouched);
        return;
    }
    const std::size_t whole = array.size() / R::kSize;
    const std::size_t expected = std::min(whole, static_cast<std::size_t>(answered));
    FUZZ_CHECK(static_cast<std::size_t>(records.size()) == expected);
    FUZZ_CHECK(count == static_cast<int>(expected));

    // The array's own bytes, so that a read of one record can overrun only what the module handed over.
    const com::ByteArray& received = *out.bytes();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto one = std::span<const std::uint8_t>(received).subspan(std::size_t(i) * R::kSize, R::kSize);
        FUZZ_CHECK(records.at(i) == dravik::decodeRecord<R>(one));
        fuzzcheck::expectStable(
            "record", records.at(i), [](const ombrix::Bytes& b) { return dravik::decodeRecord<R>(b); },
            [](const R& r) { return dravik::encodeRecord(r); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The record type, then the count the server answered (host order, as the module hands it on),
    // then the array.
    if (size < 5)
        return 0;
    std::int32_t answered = 0;
    std::memcpy(&answered, data + 1, sizeof answered);
    const std::span<const std::uint8_t> array(data + 5, size - 5);
    // The first byte picks the kind of record the list holds.
    using Exercise = void (*)(int, std::span<const std::uint8_t>);
    constexpr Exercise kKinds[]
        = { exercise<dravik::TaskListRecord>, exercise<dravik::UserRecord>, exercise<dravik::ProjectDetailsRecord>,
              exercise<dravik::VersionRecord>, exercise<dravik::AttachmentRecord>, exercise<dravik::PredecessorRecord>,
              exercise<dravik::WarningSettingsRecord>, exercise<dravik::UIConfigRecord> };
    kKinds[data[0] % std::size(kKinds)](answered, array);
    return 0;
}
