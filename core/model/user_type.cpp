#include "core/model/user_type.h"

#include "core/session.h"

#include <array>
#include <utility>

namespace dravik {

namespace {

// The numbers the server stores, each for one type; the session names those of the login's result.
constexpr std::array<std::pair<int, UserType>, 6> kStored = { {
    { 1, UserType::Reviewer },
    { 2, UserType::Owner },
    { 3, UserType::TeamMember },
    { Session::kProjectLeader, UserType::ProjectLeader },
    { Session::kProjectManager, UserType::ProjectManager },
    { Session::kAdministrator, UserType::Administrator },
} };

} // namespace

UserType userTypeOf(int stored)
{
    if (stored == 0)
        return UserType::None;
    for (const auto& [number, type] : kStored)
        if (number == stored)
            return type;
    return UserType::Unknown;
}

int storedUserType(UserType type)
{
    for (const auto& [number, known] : kStored)
        if (known == type)
            return number;
    return 0;
}

} // namespace dravik
