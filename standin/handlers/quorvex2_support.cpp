/*
 * Helpers that send a counted text to the peer and build store keys from several parts.
 */
#include "standin/handlers/quorvex2_support.h"

#include "serverapi/wire/result_codes.h"

namespace standin::quorvex2 {

Reply sendTextReply(Exchange& ex, std::span<const std::uint8_t> text)
{
    ex.peer().sendInt(static_cast<std::int32_t>(text.size()));
    if (text.empty())
        return Reply::none();
    ex.peer().sendBlock(text);
    return Reply::result(ombrix::kServerOk);
}

std::string compoundKey(std::string_view kind, std::initializer_list<std::string_view> parts)
{
    std::string key(kind);
    for (const std::string_view part : parts) {
        key += '/';
        key += std::to_string(part.size());
        // The length keeps keys distinct when parts contain '/': "a/b", "c" gives "/3:a/b/1:c",
        // but "a", "b/c" gives "/1:a/3:b/c".
        key += ':';
        key += part;
    }
    return key;
}

} // namespace standin::quorvex2
