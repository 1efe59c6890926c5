#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <ostream>
#include <string>

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "tests/core/server/client_fake_module.h"
#include "tests/support/known_session.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

// Readable texts in failure messages (internal linkage: each test file has its own).
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << ::testing::PrintToString(text.toStdString());
}

namespace testsupport {

// Server calls against the fake classes, with a scripted prompt and a known session: project
// "prj", user "usr", password "pw", server 127.0.0.1 port 6900. Local time is UTC for the length
// of a test so lock times read the same everywhere.
class ServerCallTest : public ::testing::Test {
protected:
    using Class = FakeModule::Class;

    ServerCallTest()
        : m_scope(m_prompt)
    {
    }

    // The texts the prompt showed, as UTF-8 strings for readable failures.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const auto& m : m_prompt.messages())
            out.push_back(m.text.toStdString());
        return out;
    }

    FakeModule m_module;
    ScriptedPrompt m_prompt;

private:
    dravik::PromptScope m_scope;
    ProgramStateGuard m_programState;
    KnownSession m_session;
};

} // namespace testsupport
