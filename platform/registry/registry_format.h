#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "registry_tree.h"

namespace registry::detail {

// The registry file's text, close to the .reg form so a person can read and mend it:
//
//   [HKEY_CLASSES_ROOT\Some.Class\CLSID]
//   @="{...}"                    the key's default value
//   "ThreadingModel"="Apartment"
//   "Count"=dword:0000002a       a 32-bit integer in hexadecimal
//
// Every key has its own header line, so empty keys survive. Inside quotes, '\\', '\"', '\n', '\r',
// '\t' and '\xHH' stand for the bytes that can't be written as they are. Lines starting with ';'
// are comments.
std::string serialize(const Tree& tree);

// nullopt when any line can't be understood: a file that isn't understood whole is never rewritten.
// error, when given, then says which line and why. Linear in the text: keys are found through a hash
// of (parent, name) and sorted once at the end, so many siblings or values in one key cost no more
// than many lines.
std::optional<Tree> parse(std::string_view text, std::string* error = nullptr);

} // namespace registry::detail
