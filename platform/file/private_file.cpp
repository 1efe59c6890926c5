/*
 * Creates missing folders from the top down, recursing until an ancestor exists.
 */
#include "private_file.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

bool makePrivateFolders(const std::filesystem::path& dir)
{
    if (dir.empty())
        return true;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // The root is its own parent, so comparing the two ends the recursion.
    if (dir.has_parent_path() && dir.parent_path() != dir && !makePrivateFolders(dir.parent_path()))
        return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace platform
