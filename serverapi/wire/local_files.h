#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace ombrix {

// Whole-file reads and writes for the methods that move files to and from the server.

// The file's size, with its bytes in contents (std::string keeps the terminating NUL that callers
// of text files rely on); kFileOpenFailed when it can't be opened; kLocalFailure when its size is
// unknown or too large, or the read fails.
int ReadWholeFile(const std::filesystem::path& path, std::string& contents);

// Replaces the file's whole content with data (a new file gets mode 0660 less the umask). The bytes
// go to a temporary file beside it that is renamed over it, so a failure never leaves a half-written
// file. kLinkOk on success; kFileOpenFailed when the place holds a link or anything but a regular
// file, or the temporary file can't be created; kLocalFailure when writing or renaming fails.
int WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data);

} // namespace ombrix
