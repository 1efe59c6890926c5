#include "tests/support/small_disk.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

namespace testsupport {

SmallDisk::SmallDisk(std::size_t bytes)
    : path_(dir_.file("disk"))
{
    std::filesystem::create_directory(path_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) == 0;
    if (!mounted_)
        unavailable_ = std::string("a small file system can't be mounted here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // Detached, so that a file a test left open never keeps the folder from going.
    if (mounted_)
        ::umount2(path_.c_str(), MNT_DETACH);
}

} // namespace testsupport
