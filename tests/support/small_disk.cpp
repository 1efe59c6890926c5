#include "tests/support/small_disk.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

namespace testsupport {

SmallDisk::SmallDisk(std::size_t bytes)
    : m_path(m_dir.file("disk"))
{
    std::filesystem::create_directory(m_path);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) == 0;
    if (!m_mounted)
        m_unavailable = std::string("a small file system can't be mounted here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // Detached, so that a file a test left open never keeps the folder from going.
    if (m_mounted)
        ::umount2(m_path.c_str(), MNT_DETACH);
}

} // namespace testsupport
