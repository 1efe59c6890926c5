#include "platform/file/whole_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The most links followed from a user's path, as the system follows at most this many.
constexpr int kMostLinks = 40;

std::string systemReason(int error)
{
    return std::strerror(error);
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What a link at path leads to, as a path the system can reach from where the program runs.
bool readLink(const std::string& path, std::string* target)
{
    std::string text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            break;
        }
        text.resize(text.size() * 2);
    }
    *target = !text.empty() && text.front() == '/' ? text : folderOf(path) + "/" + text;
    return true;
}

std::string notAFileOfLink(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a link to a folder, not to a file";
    if (S_ISFIFO(mode))
        return "it is a link to a pipe, not to a file";
    if (S_ISSOCK(mode))
        return "it is a link to a socket, not to a file";
    return "it is a link to a device, not to a file";
}

FilePlace refused(std::string why)
{
    return FilePlace{ std::string(), std::move(why) };
}

// The longest name a folder takes; the common limit when the system can't say.
std::size_t longestName(const std::string& folder)
{
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : 255;
}

// The new file's name beside place: the place's name and suffix, the name cut short (never inside a
// character) where both would be longer than the folder takes, so that any name a file may have can
// be written.
std::string privateNameBeside(const std::string& place, const std::string& suffix)
{
    const std::size_t slash = place.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : place.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? place : place.substr(slash + 1);
    const std::size_t most = longestName(folder.empty() ? std::string(".") : folder);
    if (name.size() + suffix.size() > most) {
        std::size_t keep = most > suffix.size() ? most - suffix.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            --keep;
        name.resize(keep);
    }
    return folder + name + suffix;
}

// Where a file may be written (see placeToWrite); a user's link is followed only when followLinks.
FilePlace lookAtPlace(const std::string& path, FileOwner owner, bool followLinks)
{
    if (path.empty())
        return refused(systemReason(ENOENT));
    std::string place = path;
    for (int links = 0;; ++links) {
        struct stat st { };
        if (::lstat(place.c_str(), &st) != 0) {
            // Nothing there yet, or a user's link that leads to no file yet: the new file goes there.
            if (errno == ENOENT)
                return FilePlace{ place, std::string() };
            return refused(systemReason(errno));
        }
        // Another name of the program's own file would keep the old content, and a secret's narrowed
        // permissions would reach a file elsewhere that only shares it.
        if (S_ISREG(st.st_mode) && owner == FileOwner::Program && st.st_nlink > 1)
            return refused("it is a hard link to a file with other names, not a file of its own");
        if (S_ISREG(st.st_mode))
            return FilePlace{ place, std::string() };
        if (!S_ISLNK(st.st_mode))
            return refused(links == 0 ? whyNotAFile(st.st_mode) : notAFileOfLink(st.st_mode));
        // The program's own file replaced through a link would land wherever the link was made to
        // lead, a device or another user's file among them.
        if (owner == FileOwner::Program || !followLinks)
            return refused(whyNotAFile(st.st_mode));
        if (links == kMostLinks)
            return refused(systemReason(ELOOP));
        if (!readLink(place, &place))
            return refused(systemReason(errno));
    }
}

} // namespace

std::string whyNotAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a pipe, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    if (S_ISLNK(mode))
        return "it is a symbolic link, not a file";
    return "it is a device, not a file";
}

FilePlace placeToWrite(const std::string& path, FileOwner owner)
{
    return lookAtPlace(path, owner, true);
}

WholeFileWrite::WholeFileWrite(std::string path, WholeFileRule rule)
    : m_path(std::move(path))
    , m_rule(rule)
{
}

WholeFileWrite::~WholeFileWrite()
{
    discard();
}

bool WholeFileWrite::fail(const std::string& why)
{
    m_error = why;
    return false;
}

bool WholeFileWrite::failWithSystemReason(int error)
{
    return fail(systemReason(error));
}

bool WholeFileWrite::open()
{
    const FilePlace place = placeToWrite(m_path, m_rule.owner);
    if (place.path.empty())
        return fail(place.refusal);
    m_place = place.path;
    const char* name = m_place.c_str();
    // A secret's old file is narrowed first, so that a failed write never leaves it readable by others.
    if (m_rule.ownerOnly) {
        const int old = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (old < 0 && errno != ENOENT)
            return failWithSystemReason(errno);
        if (old >= 0) {
            struct stat st { };
            const bool narrowed = ::fstat(old, &st) == 0 && S_ISREG(st.st_mode)
                && ((st.st_mode & 0777) == 0600 || ::fchmod(old, 0600) == 0);
            ::close(old);
            if (!narrowed)
                return fail("its permissions can't be narrowed to its owner");
        }
    }
    // The new file keeps the old one's permissions; a new one gets the rule's, less the umask, which
    // the system applies as it creates it.
    struct stat old { };
    const bool replaces = ::lstat(name, &old) == 0 && S_ISREG(old.st_mode);
    mode_t mode = m_rule.ownerOnly ? 0600 : replaces ? (old.st_mode & 0777) : m_rule.newFileMode;
    if (m_rule.neverExecutable)
        mode &= ~mode_t(0111);
    static std::atomic<unsigned> counter{ 0 };
    for (int attempt = 0; m_fd < 0; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%d-%u.new", static_cast<int>(::getpid()), counter++);
        m_temp = privateNameBeside(m_place, suffix);
        // O_EXCL never opens what is there already, a link that another put in the way included.
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int why = errno;
            m_temp.clear();
            return failWithSystemReason(why);
        }
    }
    if (replaces && ::fchmod(m_fd, mode) != 0)
        return failWithSystemReason(errno);
    return true;
}

bool WholeFileWrite::write(const void* data, std::size_t size)
{
    if (m_fd < 0)
        return fail(systemReason(EBADF));
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, next, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failWithSystemReason(errno);
        if (n == 0)
            return failWithSystemReason(EIO);
        next += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WholeFileWrite::syncAndClose()
{
    if (m_fd < 0)
        return fail(systemReason(EBADF));
    // A file system that allocates late says only here that the disk is full.
    const bool synced = ::fsync(m_fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(std::exchange(m_fd, -1)) == 0;
    if (!synced)
        return failWithSystemReason(syncError);
    if (!closed)
        return failWithSystemReason(errno);
    return true;
}

bool WholeFileWrite::placeStillTakesAFile()
{
    // The place was looked at when the write began; what stands there now is what the rename replaces.
    const FilePlace now = lookAtPlace(m_place, m_rule.owner, false);
    if (now.path.empty())
        return fail(now.refusal);
    return true;
}

void WholeFileWrite::syncFolder() const
{
    // The rename itself should survive a crash too.
    const int folder = ::open(folderOf(m_place).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void WholeFileWrite::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
}

bool WholeFileWrite::commit()
{
    if (!syncAndClose() || !placeStillTakesAFile() || ::rename(m_temp.c_str(), m_place.c_str()) != 0) {
        if (m_error.empty())
            m_error = systemReason(errno);
        discard();
        return false;
    }
    m_temp.clear();
    syncFolder();
    return true;
}

bool WholeFileWrite::commitNew()
{
    // Unlike a rename, a link never replaces what is there, whatever it is.
    const bool linked = syncAndClose() && ::link(m_temp.c_str(), m_place.c_str()) == 0;
    if (!linked && m_error.empty())
        m_error = errno == EEXIST ? std::string() : systemReason(errno);
    discard();
    if (linked)
        syncFolder();
    return linked;
}

} // namespace platform
