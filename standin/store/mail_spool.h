#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace standin {

// The folder where the stand-in leaves the mail it is asked to deliver, one file per mail, for a
// person to read. A file appears whole or not at all: it is written under a hidden name and
// linked into place, never over an existing file.
class MailSpool {
public:
    explicit MailSpool(std::filesystem::path dir)
        : m_dir(std::move(dir))
    {
    }

    // Leaves `text` unchanged in a new file "<stem>-<n>.txt"; the file's path, or nullopt when it
    // could not be written.
    std::optional<std::filesystem::path> deliver(std::string_view stem, std::string_view text) const;

private:
    std::filesystem::path m_dir;
};

} // namespace standin
