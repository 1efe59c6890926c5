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

    const std::string& unavailable() const { return m_unavailable; }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::filesystem::path& name) const { return m_path / name; }

private:
    TempDir m_dir;
    std::filesystem::path m_path;
    bool m_mounted = false;
    std::string m_unavailable;
};

} // namespace testsupport
