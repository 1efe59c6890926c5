#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "temp_dir.h"

namespace testsupport {

// Points DRAVIK_REGISTRY at a fresh, empty registry file for one test and puts the previous value
// back afterwards, so a test's registrations never reach another test or the build tree's registry.
class TempRegistry {
public:
    TempRegistry();
    ~TempRegistry();
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    // The registry file (it exists once something was written).
    const std::filesystem::path& file() const { return m_file; }

private:
    TempDir m_dir;
    std::filesystem::path m_file;
    std::optional<std::string> m_previous;
};

} // namespace testsupport
