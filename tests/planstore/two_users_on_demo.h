#pragma once

#include "core/model/status_tables.h"
#include "core/session.h"
#include "tests/shell/shell_fixture.h"
#include "tests/standin/standin_fixture.h"

namespace planstoretest {

// The stand-in's demo project with a second user, the project manager zoe, for the other session;
// this process signed in as the administrator.
class TwoUsersOnDemo : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        shelltest::app();
        DemoProjectTest::SetUp();
        addUser(
            QStringLiteral("Demo"), QStringLiteral("zoe"), dravik::Session::kProjectManager, QStringLiteral("zoe-pw"));
        logInToDemo(dravik::Session::kAdministrator);
    }
    void TearDown() override { dravik::statusTables().clear(); }
};

} // namespace planstoretest
