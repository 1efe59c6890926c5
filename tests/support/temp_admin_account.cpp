/*
 * Writes a user id and a random password to a file and points an environment variable at it until
 * the destructor puts the old value back. The environment is shared by the whole process, so
 * objects that overlap must go in the reverse order of their making.
 */
#include "temp_admin_account.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace testsupport {

namespace {

std::string randomPassword()
{
    static const char kLetters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    // Both bounds are included and sizeof counts the closing null: 56 letters give 57, so the last
    // index is 55.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string password;
    for (int i = 0; i < 12; ++i)
        password += kLetters[pick(device)];
    return password;
}

} // namespace

TempAdminAccount::TempAdminAccount(std::string userId)
    : m_userId(std::move(userId))
    , m_password(randomPassword())
{
    const auto file = m_dir.file("admin-account");
    {
        // The block closes the stream, so the contents are written before the variable names the
        // file.
        std::ofstream out(file);
        out << "user=" << m_userId << "\npassword=" << m_password << "\n";
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace);
    // Copied, since the setenv below may invalidate the pointer.
    if (const char* before = std::getenv("DRAVIK_ADMIN_ACCOUNT"))
        m_previous = before;
    ::setenv("DRAVIK_ADMIN_ACCOUNT", file.c_str(), 1);
}

TempAdminAccount::~TempAdminAccount()
{
    if (m_previous)
        ::setenv("DRAVIK_ADMIN_ACCOUNT", m_previous->c_str(), 1);
    else
        ::unsetenv("DRAVIK_ADMIN_ACCOUNT");
}

} // namespace testsupport
