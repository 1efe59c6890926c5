// A user's type and the number the server stores for it.
#include <gtest/gtest.h>

#include "core/model/user_type.h"

namespace dravik {
namespace {

TEST(UserType, EachStoredNumberStandsForOneType)
{
    const struct {
        int stored;
        UserType type;
    } known[] = {
        { 0, UserType::None },
        { 1, UserType::Reviewer },
        { 2, UserType::Owner },
        { 3, UserType::TeamMember },
        { 8, UserType::ProjectLeader },
        { 9, UserType::ProjectManager },
        { 16, UserType::Administrator },
    };
    // Checks each pair in both directions, so reading and storing cannot drift apart.
    for (const auto& c : known) {
        EXPECT_EQ(userTypeOf(c.stored), c.type) << c.stored;
        EXPECT_EQ(storedUserType(c.type), c.stored) << c.stored;
    }
    // Takes gaps between the known numbers, such as 4 and 10, as well as values beyond both ends.
    for (const int other : { -1, 4, 7, 10, 17 })
        EXPECT_EQ(userTypeOf(other), UserType::Unknown) << other;
    // The one type that does not survive a round trip: stored as 0, it reads back as None.
    EXPECT_EQ(storedUserType(UserType::Unknown), 0);
}

} // namespace
} // namespace dravik
