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
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string password;
    for (int i = 0; i < 12; ++i)
        password += kLetters[pick(device)];
    return password;
}

} // namespace

TempAdminAccount::TempAdminAccount(std::string userId)
    : userId_(std::move(userId))
    , password_(randomPassword())
{
    const auto file = dir_.file("admin-account");
    {
        std::ofstream out(file);
        out << "user=" << userId_ << "\npassword=" << password_ << "\n";
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace);
    if (const char* before = std::getenv("DRAVIK_ADMIN_ACCOUNT"))
        previous_ = before;
    ::setenv("DRAVIK_ADMIN_ACCOUNT", file.c_str(), 1);
}

TempAdminAccount::~TempAdminAccount()
{
    if (previous_)
        ::setenv("DRAVIK_ADMIN_ACCOUNT", previous_->c_str(), 1);
    else
        ::unsetenv("DRAVIK_ADMIN_ACCOUNT");
}

} // namespace testsupport
