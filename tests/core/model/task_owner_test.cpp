// The owner's flag among a task's resources follows the task's owner.
#include <gtest/gtest.h>

#include "core/model/task_owner.h"

#include <vector>

namespace dravik {
namespace {

using Resources = std::vector<TaskResourceAssignment>;

TEST(OwnedBy, FlagsTheOwnerAloneAndAddsAnOwnerMissingFromTheResources)
{
    const TaskResourceAssignment ann{ QStringLiteral("ann"), 2, 10.0, false };
    // Bob starts out flagged and no case names him as owner, so every expected list that holds him
    // also checks that an old flag is cleared.
    const TaskResourceAssignment bob{ QStringLiteral("bob"), 1, 5.0, true };
    // The empty id equals the empty owner of the last case, yet it must stay unflagged.
    const TaskResourceAssignment nobody{ QString(), 1, 0.0, false };
    const auto flagged = [](TaskResourceAssignment a, bool owner) {
        a.m_bOwner = owner;
        return a;
    };
    const struct {
        const char* name;
        Resources resources;
        QString owner;
        Resources expected;
    } cases[] = {
        { "the owner among them", { ann, bob }, QStringLiteral("ann"), { flagged(ann, true), flagged(bob, false) } },
        { "the owner not among them", { bob }, QStringLiteral("cy"),
            { TaskResourceAssignment{ QStringLiteral("cy"), 1, 0.0, true }, flagged(bob, false) } },
        { "no resources", {}, QStringLiteral("cy"), { TaskResourceAssignment{ QStringLiteral("cy"), 1, 0.0, true } } },
        { "no owner", { bob, nobody }, QString(), { flagged(bob, false), nobody } },
    };
    for (const auto& c : cases) {
        Resources resources = c.resources;
        // The list is changed in place. Whole lists are compared, so order counts: an owner
        // already listed keeps its place and other values, while a missing one goes in at the
        // front with 1 and 0.0.
        ownedBy(resources, c.owner);
        EXPECT_EQ(resources, c.expected) << c.name;
    }
}

} // namespace
} // namespace dravik
