/*
 * Writes a mail to a hidden temporary file, then gives it a visible name with a hard link. That
 * name joins the cleaned stem and the first free number. The hidden name is unlinked whether or
 * not the mail was placed, and a mail that can't be written or placed gives nullopt.
 */
#include "standin/store/mail_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace standin {

namespace {

// A file name made of the stem's letters and digits; anything else becomes '_', so a project or
// user id can't lead the file out of the folder.
std::string safeStem(std::string_view stem)
{
    std::string out;
    for (const char c : stem) {
        // The dash is kept too: "../a-b" becomes "___a-b".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("mail") : out;
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> MailSpool::deliver(std::string_view stem, std::string_view text) const
{
    // The temporary file sits in the target folder because a hard link can't cross file systems.
    std::string temp = (m_dir / ".mail-XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return std::nullopt;
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    std::optional<std::filesystem::path> placed;
    if (written && closed) {
        const std::string base = safeStem(stem);
        for (int n = 1; n < 10'000 && !placed; ++n) {
            const std::filesystem::path target = m_dir / (base + "-" + std::to_string(n) + ".txt");
            // link() fails with EEXIST instead of replacing a file: with x-1.txt present, the mail
            // becomes x-2.txt. Other errors end the search.
            if (::link(temp.c_str(), target.c_str()) == 0)
                placed = target;
            else if (errno != EEXIST)
                break;
        }
    }
    ::unlink(temp.c_str());
    return placed;
}

} // namespace standin
