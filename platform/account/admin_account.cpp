#include "admin_account.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file/private_file.h"
#include "platform/file/whole_file.h"

namespace platform {

namespace {

constexpr std::size_t passwordLength = 12;
// Far above any sound account file; a bigger one is not this setting.
constexpr off_t maxFileSize = 64 * 1024;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what)
{
    throw std::runtime_error("administrator account file " + file.string() + ": " + what);
}

std::string errnoText()
{
    return std::strerror(errno);
}

std::string randomPassword(const std::filesystem::path& file)
{
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Fd fd(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        fail(file, "no random source: " + errnoText());
    std::string password;
    while (password.size() < passwordLength) {
        unsigned char buf[32];
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(file, "random source unreadable");
        for (ssize_t i = 0; i < n && password.size() < passwordLength; ++i) {
            // Bytes past the last whole multiple of 62 are dropped so every character is equally likely.
            if (buf[i] >= 248)
                continue;
            password += alphabet[buf[i] % alphabet.size()];
        }
    }
    return password;
}

// The setting holds a password: readable by its owner alone, and never written through a link.
constexpr WholeFileRule kRule{ .ownerOnly = true };

// Writes the new file under a temporary name and links it into place, so a reader never sees a
// half-written file and a concurrent creator's file is never replaced.
void createFile(const std::filesystem::path& file)
{
    if (!makePrivateFolders(file.parent_path()))
        fail(file, "can't create its folder: " + errnoText());
    // The password is drawn first, so a failing random source leaves no temporary file behind.
    const std::string text = "user=admin\npassword=" + randomPassword(file) + "\n";
    WholeFileWrite write(file.string(), kRule);
    if (!write.open())
        fail(file, "can't create: " + write.error());
    if (!write.write(text.data(), text.size()))
        fail(file, "can't write: " + write.error());
    if (!write.commitNew() && !write.error().empty())
        fail(file, "can't create: " + write.error());
}

std::string readFile(const std::filesystem::path& file)
{
    // A pipe or a device in the file's place opens at once and is refused below: no read waits on it.
    // A file reached through a link is read, but it is someone else's to narrow.
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int opened = ::open(file.c_str(), flags | O_NOFOLLOW);
    const bool throughLink = opened < 0 && errno == ELOOP;
    if (throughLink)
        opened = ::open(file.c_str(), flags);
    Fd fd(opened);
    if (fd.get() < 0)
        fail(file, "can't open: " + errnoText());
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        fail(file, "can't read: " + errnoText());
    if (!S_ISREG(st.st_mode))
        fail(file, whyNotAFile(st.st_mode));
    if (st.st_size > maxFileSize)
        fail(file, "too large");
    // Nobody else should be able to read the password; narrow the file's mode when it is ours to change.
    if ((st.st_mode & 077) != 0 && !throughLink)
        ::fchmod(fd.get(), st.st_mode & 0600);
    std::string text;
    char buf[4096];
    while (true) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(file, "can't read: " + errnoText());
        if (n == 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(maxFileSize))
            fail(file, "too large");
    }
    return text;
}

AdminAccount parse(const std::filesystem::path& file, std::string_view text)
{
    AdminAccount account{ "admin", "" };
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with("user="))
            account.userId = line.substr(5);
        else if (line.starts_with("password="))
            account.password = line.substr(9);
    }
    if (account.userId.empty())
        fail(file, "empty user id");
    if (account.password.empty())
        fail(file, "no password");
    return account;
}

} // namespace

std::filesystem::path adminAccountFile()
{
    if (const char* p = std::getenv("DRAVIK_ADMIN_ACCOUNT"); p && *p)
        return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::filesystem::path(x) / "dravik" / "admin-account";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "dravik" / "admin-account";
}

AdminAccount loadAdminAccount()
{
    const std::filesystem::path file = adminAccountFile();
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno != ENOENT)
            fail(file, "can't read: " + errnoText());
        createFile(file);
    }
    return parse(file, readFile(file));
}

void saveAdminPassword(const std::string& password)
{
    const std::filesystem::path file = adminAccountFile();
    if (password.empty() || password.find_first_of("\r\n") != std::string::npos)
        fail(file, "unusable password");
    const AdminAccount account = loadAdminAccount();
    const std::string text = "user=" + account.userId + "\npassword=" + password + "\n";
    WholeFileWrite write(file.string(), kRule);
    if (!write.open())
        fail(file, "can't replace: " + write.error());
    if (!write.write(text.data(), text.size()))
        fail(file, "can't write: " + write.error());
    if (!write.commit())
        fail(file, "can't replace: " + write.error());
}

} // namespace platform
