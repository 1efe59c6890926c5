/*
 * Gives the version tests a running server with a small project and a session that points at it.
 * SetUp starts the base fixture, creates the project and its tasks there, and then copies the
 * connection data into the session that the code under test uses. The helpers read straight from
 * the server, so a test can compare its state with what the program believes.
 */
#pragma once

#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

#include "versions_app.h"

#include <QList>

namespace versionstest {

// A stand-in holding a project of three tasks, and the session logged in to it as its manager.
class VersionsOnStandin : public standintest::StandinTest {
protected:
    void SetUp() override
    {
        app();
        // The server must be running before a project can be created or its port read.
        StandinTest::SetUp();
        createProject(QStringLiteral("Ver"));
        for (const char* name : { "Design", "Build", "Test" })
            m_tasks.append(submitTask(QStringLiteral("Ver"), QString::fromLatin1(name)));
        dravik::Session& s = dravik::session();
        s.serverHost = QStringLiteral("127.0.0.1");
        s.serverPort = m_standin->port();
        s.project = QStringLiteral("Ver");
        s.userId = adminId();
        s.password = adminPassword();
        s.userRole = dravik::Session::kProjectManager;
        dravik::statusTables().fillDefaults();
    }

    // One of the three texts of a reserved record as the server keeps it.
    dravik::ReservedTexts stored(int record) const
    {
        // EXPECT is used because the ASSERT macros need a function that returns void. After a
        // failed read the texts are still returned.
        dravik::ReservedTexts texts;
        EXPECT_EQ(ombrix()->ReadReportDetails(
                      QStringLiteral("Ver"), adminId(), adminPassword(), record, &texts.rep, &texts.res, &texts.ver),
            -406);
        return texts;
    }
    QString taskName(int number) const
    {
        const auto record = recordDetails(QStringLiteral("Ver"), number);
        return record ? QString::fromStdString(record->name) : QString();
    }

    // Holds the task numbers in the order of creation, so m_tasks[1] is "Build".
    QList<int> m_tasks;
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

} // namespace versionstest
