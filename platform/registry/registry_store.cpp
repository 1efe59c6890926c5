#include "registry_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file/private_file.h"
#include "platform/file/whole_file.h"
#include "registry_format.h"

namespace registry::detail {

namespace {

using platform::Fd;

struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

Stamp stampOf(const struct stat& st)
{
    return Stamp{ st.st_dev, st.st_ino, st.st_size,
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
        static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec };
}

struct Cache {
    std::mutex mutex;
    std::filesystem::path file;
    Stamp stamp;
    std::shared_ptr<const Tree> tree;
};

Cache& cache()
{
    static Cache c;
    return c;
}

const std::shared_ptr<const Tree>& emptyTree()
{
    static const std::shared_ptr<const Tree> t = std::make_shared<const Tree>();
    return t;
}

// A registry this program writes holds a few dozen keys; a file many times larger than any it could
// have written is not read at all.
constexpr off_t maxFileSize = 16 << 20;

// Reads at most limit + 1 bytes, so a file that grew since its size was looked at still stops.
bool readAll(int fd, std::string& out, off_t limit)
{
    char buf[16384];
    while (out.size() <= static_cast<std::size_t>(limit)) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// The last file that could not be read, and why, for whoever reports it to the user.
struct Refusal {
    std::mutex mutex;
    std::filesystem::path file;
    Stamp stamp;
    std::string why;
};

Refusal& refusal()
{
    static Refusal r;
    return r;
}

// The file that could not be read is named once on standard error (the registry is read on every
// server call, and a message per call would bury everything else), and again once it changes.
void tellOnce(const std::filesystem::path& file, const Stamp& stamp, const std::string& why)
{
    Refusal& r = refusal();
    std::lock_guard lock(r.mutex);
    if (r.file == file && r.stamp == stamp && r.why == why)
        return;
    r.file = file;
    r.stamp = stamp;
    r.why = why;
    std::fprintf(stderr,
        "dravik: the registry file %s was not read (%s); its keys are not used and it is left as it is\n", file.c_str(),
        why.c_str());
}

// "17.0 MB": the size the refusal names, in the unit its limit is stated in.
std::string megabytes(long long bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

std::string tooLarge(long long bytes)
{
    return "it holds " + megabytes(bytes) + ", more than the " + std::to_string(maxFileSize >> 20)
        + " MB a registry file may hold";
}

std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

void remember(const std::filesystem::path& file, const Stamp& stamp, std::shared_ptr<const Tree> tree)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.file = file;
    c.stamp = stamp;
    c.tree = std::move(tree);
}

// Puts a complete new registry in the file's place. The registry is the program's own file and
// holds no secret, but only its user has any business reading it.
bool replaceFile(const std::filesystem::path& file, std::string_view text)
{
    platform::WholeFileWrite write(file.string(), platform::WholeFileRule{ .ownerOnly = true });
    if (write.open() && write.write(text.data(), text.size()) && write.commit())
        return true;
    std::fprintf(stderr, "dravik: the registry file %s was not written (%s); it is left as it was\n", file.c_str(),
        write.error().c_str());
    return false;
}

} // namespace

std::shared_ptr<const Tree> FileStore::read(const std::filesystem::path& file)
{
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return emptyTree();
        tellOnce(file, Stamp{}, systemError("it cannot be looked at"));
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        tellOnce(file, stampOf(st), platform::whyNotAFile(st.st_mode));
        return nullptr;
    }
    {
        Cache& c = cache();
        std::lock_guard lock(c.mutex);
        if (c.tree && c.file == file && c.stamp == stampOf(st))
            return c.tree;
    }
    // Swapped for a pipe since the look above, the file still opens at once and is refused below.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return emptyTree();
        tellOnce(file, stampOf(st), systemError("it cannot be opened"));
        return nullptr;
    }
    // The stamp of the file actually read, in case it was replaced since the stat above.
    if (::fstat(fd.get(), &st) != 0) {
        tellOnce(file, Stamp{}, systemError("it cannot be looked at"));
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        tellOnce(file, stampOf(st), platform::whyNotAFile(st.st_mode));
        return nullptr;
    }
    std::string text;
    std::string error;
    std::optional<Tree> parsed;
    if (st.st_size > maxFileSize)
        error = tooLarge(st.st_size);
    else if (!readAll(fd.get(), text, maxFileSize))
        error = std::strerror(errno); // the message around it says already that the file could not be read
    else if (text.size() > maxFileSize)
        error = "it grew past the " + std::to_string(maxFileSize >> 20)
            + " MB a registry file may hold while it was read";
    else
        parsed = parse(text, &error);
    if (!parsed) {
        tellOnce(file, stampOf(st), error);
        return nullptr;
    }
    auto tree = std::make_shared<const Tree>(std::move(*parsed));
    remember(file, stampOf(st), tree);
    return tree;
}

std::optional<std::string> FileStore::refusedBecause(const std::filesystem::path& file)
{
    if (read(file))
        return std::nullopt;
    Refusal& r = refusal();
    std::lock_guard lock(r.mutex);
    return r.file == file ? r.why : std::string("no reason was kept");
}

Status FileStore::modify(const std::filesystem::path& file, const std::function<Status(Tree&)>& change)
{
    if (!platform::makePrivateFolders(file.parent_path()))
        return Status::IoError;
    const std::string lockPath = file.string() + ".lock";
    Fd lockFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lockFd.get() < 0)
        return Status::IoError;
    while (::flock(lockFd.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return Status::IoError;

    std::shared_ptr<const Tree> current = read(file);
    if (!current)
        return Status::IoError;
    auto updated = std::make_shared<Tree>(*current);
    if (Status s = change(*updated); s != Status::Ok)
        return s;
    if (!replaceFile(file, serialize(*updated)))
        return Status::IoError;

    struct stat st;
    if (::stat(file.c_str(), &st) == 0)
        remember(file, stampOf(st), std::move(updated));
    return Status::Ok;
    // The lock goes with lockFd.
}

} // namespace registry::detail
