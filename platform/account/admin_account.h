#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The built-in administrator account: one setting shared by the module's users, the program and the
// stand-in server, kept in a file only its owner can read. The password is never shown or logged.
struct AdminAccount {
    std::string userId;
    std::string password;
};

// DRAVIK_ADMIN_ACCOUNT when set, else $XDG_CONFIG_HOME/dravik/admin-account
// (~/.config/dravik/admin-account).
std::filesystem::path adminAccountFile();

// Reads the file (lines "user=..." and "password=..."; the user id defaults to "admin"). When the file
// doesn't exist it is created (mode 0600, new folders 0700) with user id "admin" and a fresh random
// 12-character password, so no password is built in anywhere. A file others could read is narrowed to
// mode 0600. Throws std::runtime_error, naming the file but never the password, when the file can't
// be created or read or holds no password.
AdminAccount loadAdminAccount();

// Puts a new password into the file, keeping its user id: the new file is written beside it (mode
// 0600) and moved into place, so a reader sees the old or the new password, never half of one.
// Throws std::runtime_error (naming the file, never a password) when the file can't be read or
// written, or the password is empty or holds a line break.
void saveAdminPassword(const std::string& password);

} // namespace platform
