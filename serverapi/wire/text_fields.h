#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ombrix {

// Fixed-width text fields of the wire records. Every copy is bounded by the field's width; a source
// is read up to its first NUL, as the C-string copies of the wire's other implementations do.

// Plain field: at most width bytes, NUL-padded; a text of the full width has no NUL.
void copyFixed(std::span<std::uint8_t> field, std::string_view source);

// Reads a field up to its first NUL, never past its width.
std::string readFixed(std::span<const std::uint8_t> field);

// Trimmed field: at most width - 1 characters, the last byte always NUL, and trailing blanks turned
// into NULs. Only blanks at the very end go: "Design (v2 )" keeps its closing parenthesis.
void CopyTrimmed(std::span<std::uint8_t> field, std::string_view source);

// The text CopyTrimmed would leave in a field of this width.
std::string trimmedText(std::string_view source, std::size_t width);

// The part of a path after its last '/', ':' or '\' (the whole path when there is none).
std::string StripPath(std::string_view path);

// 1 when name equals (case-sensitively) one of the first min(5, count) texts of list, else 0.
// Never looks past the end of list.
int IsInList(std::span<const std::string> list, std::string_view name, int count);

} // namespace ombrix
