#pragma once

#include "tests/support/temp_dir.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace testsupport {

// A folder on a file system of its own, a few kilobytes large: a write past its room fails with "No
// space left on device", as on a full disk. Mounting it needs the privilege to; unavailable() then
// says why, for the test to skip with.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::string& unavailable() const { return unavailable_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::filesystem::path& name) const { return path_ / name; }

private:
    TempDir dir_;
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string unavailable_;
};

} // namespace testsupport
