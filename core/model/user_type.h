#pragma once

namespace dravik {

// A user's type, as the server's login hands it back and its user list carries it for each member.
// The server stores a number; the program compares types only through this enum.
enum class UserType {
    None, // 0: no one is logged in (a cancelled login)
    Reviewer,
    Owner,
    TeamMember,
    ProjectLeader,
    ProjectManager,
    Administrator,
    Unknown, // a number no type has
};

// The type a stored number stands for.
UserType userTypeOf(int stored);
// The number the server stores for a type; 0 for None and Unknown.
int storedUserType(UserType type);

} // namespace dravik
