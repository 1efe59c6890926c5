/*
 * Makes a folder with a unique name and, on destruction, gives its folders back their owner's
 * access and deletes the tree, ignoring errors.
 */
#include "temp_dir.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace testsupport {

TempDir::TempDir()
{
    // mkdtemp writes the name it chose over the six X, so pattern must be writable and is read
    // only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "dravik-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("can't create a temporary folder: " + std::string(std::strerror(errno)));
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // A test may have left a read-only folder behind; give write access back so it can be emptied.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    // Each folder is opened up before increment() steps into it. Links are left out, as the change
    // would reach their target outside.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_symlink(ec) && it->is_directory(ec))
            std::filesystem::permissions(
                it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

} // namespace testsupport
