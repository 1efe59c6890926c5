/*
 * Puts a link, a pipe or a folder at a path and later tells whether it still stands there as it
 * was made. The constructor keeps what a link leads to and the bytes expected in the file
 * elsewhere, and changed() compares both with the disk. A device, pipe or link that the system
 * refuses leaves its reason in m_unavailable, so a test has to look there before it relies on
 * changed().
 */
#include "tests/support/taken_place.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The null device's numbers: reading gives nothing and writing takes anything, should a write reach it.
const dev_t kDeviceNumbers = makedev(1, 3);
constexpr const char* kInsideFolder = "inside";
constexpr const char* kInsideBytes = "a file in the folder\n";

// A file that can't be opened reads as empty, so changed() reports a missing file in the folder as
// changed.
std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it is flushed and closed by the end of the statement, so the bytes
// can be read back at once.
void put(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Empty when path isn't a link or can't be read, which never equals the target of a link made
// here.
std::string linkOf(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    return error ? std::string() : target.string();
}

} // namespace

const char* TakenPlace::name(By by)
{
    switch (by) {
    case By::LinkToFileElsewhere:
        return "a link to a file elsewhere";
    case By::LinkToDevice:
        return "a link to a device";
    case By::Pipe:
        return "a pipe";
    case By::Folder:
        return "a folder";
    }
    return "?";
}

TakenPlace::TakenPlace(By by, const std::filesystem::path& path, const std::string& elsewhereBytes)
    : m_by(by)
    , m_path(path)
    , m_elsewhereBytes(elsewhereBytes)
{
    std::filesystem::create_directories(path.parent_path());
    // Reads errno, so it has to be called right after the call that failed.
    const auto refused = [this](const char* what) { m_unavailable = std::string(what) + ": " + std::strerror(errno); };
    switch (by) {
    case By::LinkToFileElsewhere:
        m_target = m_elsewhere.file("someone's file");
        put(m_target, m_elsewhereBytes);
        break;
    case By::LinkToDevice:
        // For "out/plan.txt" this is "out/device beside plan.txt".
        m_target = path.parent_path() / ("device beside " + path.filename().string());
        if (::mknod(m_target.c_str(), S_IFCHR | 0666, kDeviceNumbers) != 0) {
            refused("a device node can't be made here");
            return;
        }
        break;
    case By::Pipe:
        if (::mkfifo(path.c_str(), 0600) != 0)
            refused("a pipe can't be made here");
        // A pipe or a folder stands at the path itself, so both cases return before the link is
        // made.
        return;
    case By::Folder:
        std::filesystem::create_directory(path);
        put(path / kInsideFolder, kInsideBytes);
        return;
    }
    // Reached by the two link kinds alone, once their target exists.
    if (::symlink(m_target.c_str(), path.c_str()) != 0)
        refused("a link can't be made here");
}

std::string TakenPlace::changed(Elsewhere elsewhere) const
{
    struct stat st { };
    // lstat looks at the link itself; stat would follow it and describe the target.
    if (::lstat(m_path.c_str(), &st) != 0)
        return "nothing is in its place any more";
    switch (m_by) {
    case By::LinkToFileElsewhere:
    case By::LinkToDevice: {
        // A link that leads elsewhere counts as replaced, just like a file in its place.
        if (!S_ISLNK(st.st_mode) || linkOf(m_path) != m_target.string())
            return "the link was replaced";
        struct stat target { };
        if (::lstat(m_target.c_str(), &target) != 0)
            return "what the link leads to is gone";
        // Both are needed: a regular file written over the device fails the type check, another
        // device the numbers.
        if (m_by == By::LinkToDevice)
            return S_ISCHR(target.st_mode) && target.st_rdev == kDeviceNumbers ? std::string()
                                                                               : "the device was replaced";
        // Comes before the bytes, since MayBeWritten allows new contents but not another kind of
        // file.
        if (!S_ISREG(target.st_mode))
            return "the file elsewhere was replaced";
        if (elsewhere == Elsewhere::MayBeWritten || bytesOf(m_target) == m_elsewhereBytes)
            return std::string();
        return "the file elsewhere was written";
    }
    case By::Pipe:
        return S_ISFIFO(st.st_mode) ? std::string() : "the pipe was replaced";
    case By::Folder:
        if (!S_ISDIR(st.st_mode))
            return "the folder was replaced";
        return bytesOf(m_path / kInsideFolder) == kInsideBytes ? std::string() : "the folder's file was changed";
    }
    return "?";
}

std::string TakenPlace::elsewhereBytes() const
{
    return m_by == By::LinkToFileElsewhere ? bytesOf(m_target) : std::string();
}

} // namespace testsupport
