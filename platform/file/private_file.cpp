#include "private_file.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool makePrivateFolders(const std::filesystem::path& dir)
{
    if (dir.empty())
        return true;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (dir.has_parent_path() && dir.parent_path() != dir && !makePrivateFolders(dir.parent_path()))
        return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

PrivateTemp writePrivateTemp(const std::filesystem::path& file, std::string_view text)
{
    PrivateTemp temp;
    std::string path = file.string() + ".XXXXXX";
    Fd fd(::mkostemp(path.data(), O_CLOEXEC)); // mkostemp creates the file with mode 0600
    if (fd.get() < 0)
        return temp;
    bool ok = ::fchmod(fd.get(), 0600) == 0 && writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    ok = ::close(fd.release()) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
        temp.status = PrivateTemp::Status::NotWritten;
        return temp;
    }
    temp.status = PrivateTemp::Status::Written;
    temp.path = std::move(path);
    return temp;
}

} // namespace platform
