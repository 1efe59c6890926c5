#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/store/account_store.h"

namespace standin {

class Database;

// User types of a project member.
namespace usertype {
inline constexpr std::int32_t kReviewer = 1;
inline constexpr std::int32_t kOwner = 2;
inline constexpr std::int32_t kTeamMember = 3;
inline constexpr std::int32_t kLeader = 8;
inline constexpr std::int32_t kManager = 9;
inline constexpr std::int32_t kAdministrator = 16;
// Types a member can be given (the administrator is the built-in account, never a member).
inline bool isMemberType(std::int32_t type)
{
    return (type >= kReviewer && type <= kTeamMember) || type == kLeader || type == kManager;
}
} // namespace usertype

struct Member {
    Account account;
    std::int32_t type = 0;
};

// Who belongs to which project, with which user type.
class MemberStore {
public:
    explicit MemberStore(Database& db)
        : m_db(db)
    {
    }

    std::optional<std::int32_t> typeOf(std::int64_t projectId, std::string_view userId);
    void set(std::int64_t projectId, std::string_view userId, std::int32_t type);
    bool remove(std::int64_t projectId, std::string_view userId);
    // In user id order.
    std::vector<Member> members(std::int64_t projectId);
    std::vector<std::int64_t> projectsOf(std::string_view userId);

private:
    Database& m_db;
};

} // namespace standin
