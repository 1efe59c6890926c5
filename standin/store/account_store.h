#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Database;

// A user account of the server. The password is kept only as its hash.
struct Account {
    std::string userId;
    std::string realName;
    std::string email;
    std::int32_t status = 0; // the type last given to the user
    std::int32_t mailOption = 0;
    std::string passwordHash;
    std::int64_t lastLogin = 0;

    bool operator==(const Account&) const = default;
};

class AccountStore {
public:
    explicit AccountStore(Database& db)
        : m_db(db)
    {
    }

    // User ids compare exactly, letter case included.
    std::optional<Account> find(std::string_view userId);
    void add(const Account& account);
    // Real name, e-mail, status and mail option.
    void update(const Account& account);
    void setPasswordHash(std::string_view userId, std::string_view hash);
    void setLastLogin(std::string_view userId, std::int64_t time);
    // Also ends the account's memberships.
    bool remove(std::string_view userId);

private:
    Database& m_db;
};

} // namespace standin
