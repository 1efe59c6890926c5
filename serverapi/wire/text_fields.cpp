#include "text_fields.h"

#include <algorithm>

namespace ombrix {
namespace {

// Length of source up to its first NUL, at most limit.
std::size_t boundedLength(std::string_view source, std::size_t limit)
{
    const std::size_t nul = source.find('\0');
    const std::size_t length = nul == std::string_view::npos ? source.size() : nul;
    return std::min(length, limit);
}

} // namespace

void copyFixed(std::span<std::uint8_t> field, std::string_view source)
{
    const std::size_t n = boundedLength(source, field.size());
    std::copy_n(source.data(), n, field.data());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), std::uint8_t{ 0 });
}

std::string readFixed(std::span<const std::uint8_t> field)
{
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{ 0 });
    return std::string(field.begin(), end);
}

std::string trimmedText(std::string_view source, std::size_t width)
{
    if (width == 0)
        return {};
    std::size_t n = boundedLength(source, width - 1);
    while (n > 0 && source[n - 1] == ' ')
        --n;
    return std::string(source.substr(0, n));
}

void CopyTrimmed(std::span<std::uint8_t> field, std::string_view source)
{
    // The trimmed text is shorter than the field, so the plain copy pads it and leaves the last
    // byte NUL.
    copyFixed(field, trimmedText(source, field.size()));
}

std::string StripPath(std::string_view path)
{
    const std::size_t cut = path.find_last_of("/:\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

int IsInList(std::span<const std::string> list, std::string_view name, int count)
{
    const std::size_t n = std::min<std::size_t>({ list.size(), 5, static_cast<std::size_t>(std::max(count, 0)) });
    for (std::size_t i = 0; i < n; ++i) {
        if (list[i] == name)
            return 1;
    }
    return 0;
}

} // namespace ombrix
