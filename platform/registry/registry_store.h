#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "registry.h"
#include "registry_tree.h"

namespace registry::detail {

// The registry file on disk. Reads are served from the last parse while the file is unchanged
// (same inode, size and times), because the program resolves a class on every server call.
class FileStore {
public:
    // The file's keys; an empty tree when the file doesn't exist yet, nullptr when it can't be read
    // or understood.
    static std::shared_ptr<const Tree> read(const std::filesystem::path& file);
    // Why read gives nullptr for the file now ("line 3: a value without '='"); nullopt when it reads.
    static std::optional<std::string> refusedBecause(const std::filesystem::path& file);

    // Runs change on a copy of the current keys under the file's exclusive lock and, when it returns
    // Ok, replaces the file by a complete new one (temporary file, then rename). Anything else leaves
    // the file as it was. A file that can't be understood is never overwritten.
    static Status modify(const std::filesystem::path& file, const std::function<Status(Tree&)>& change);
};

} // namespace registry::detail
