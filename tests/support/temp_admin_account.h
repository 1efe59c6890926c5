#pragma once

#include <optional>
#include <string>

#include "temp_dir.h"

namespace testsupport {

// Points DRAVIK_ADMIN_ACCOUNT at a fresh administrator account setting for one test (a private file
// with a user id and a random password) and puts the previous value back afterwards. The stand-in
// started while it lives, and the module in this process, both take their administrator from it.
class TempAdminAccount {
public:
    explicit TempAdminAccount(std::string userId = "admin");
    ~TempAdminAccount();
    TempAdminAccount(const TempAdminAccount&) = delete;
    TempAdminAccount& operator=(const TempAdminAccount&) = delete;

    const std::string& userId() const { return m_userId; }
    const std::string& password() const { return m_password; }

private:
    TempDir m_dir;
    std::string m_userId;
    std::string m_password;
    std::optional<std::string> m_previous;
};

} // namespace testsupport
