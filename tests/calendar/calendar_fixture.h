#pragma once

// The session of a project manager on a project whose calendar record lives in a fake module, and a
// scripted prompt for every question.

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "tests/core/server/texts_fake_ombrix.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace calendartest {

inline constexpr int kCalendarRecord = 100001;
inline const char* const kEmptyCalendar
    = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

class CalendarFixture : public ::testing::Test {
protected:
    CalendarFixture()
    {
        dravik::session().serverHost = QStringLiteral("127.0.0.1");
        dravik::session().serverPort = 6900;
        dravik::session().project = QStringLiteral("P1");
        dravik::session().userId = QStringLiteral("ann");
        dravik::session().password = QStringLiteral("pw");
        dravik::session().userRole = dravik::Session::kProjectManager;
    }

    std::string& stored() { return m_state.records[kCalendarRecord][0]; }

    texts_fake::State m_state;
    texts_fake::Registration m_registration{ m_state };
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
    testsupport::ProgramStateGuard m_programState;
};

} // namespace calendartest
