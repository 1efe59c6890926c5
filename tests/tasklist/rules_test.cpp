#include <gtest/gtest.h>

#include "core/session.h"
#include "tasklist/task_list_rules.h"

namespace {

using dravik::Session;
using dravik::TaskListRules;

TEST(TaskListRules, WhoMayChangeAStatusAndSetAReminder)
{
    struct Case {
        int role;
        const char* owner;
        bool modify;
        bool remind;
    };
    // The user is "ann" in project "prj".
    const Case cases[] = {
        { 3, "bob", false, false }, // a team member on another user's task
        { 3, "ann", true, true },
        { 3, "ANN", true, false }, // the status goes by the id without case, the reminder exactly
        { 3, "", false, false },
        { Session::kProjectLeader, "bob", true, false },
        { Session::kProjectLeader, "ann", true, true },
        { Session::kProjectManager, "bob", true, false },
        { Session::kAdministrator, "ann", true, false }, // never the administrator's reminder
        { 0, "ann", true, true },
    };
    for (const Case& c : cases) {
        const QString owner = QString::fromLatin1(c.owner);
        EXPECT_EQ(TaskListRules::mayModifyTaskStatus(c.role, QStringLiteral("ann"), owner), c.modify)
            << c.role << " " << c.owner;
        EXPECT_EQ(TaskListRules::maySetReminder(QStringLiteral("prj"), c.role, QStringLiteral("ann"), owner), c.remind)
            << c.role << " " << c.owner;
    }
    EXPECT_FALSE(TaskListRules::maySetReminder(QString(), 3, QStringLiteral("ann"), QStringLiteral("ann")));
}

} // namespace
