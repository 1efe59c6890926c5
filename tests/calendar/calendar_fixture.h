#pragma once

// The session of a project manager on a project whose calendar record lives in a fake module, and a
// scripted prompt for every question.

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "tests/core/texts_fake_ombrix.h"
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

    std::string& stored() { return state.records[kCalendarRecord][0]; }

    texts_fake::State state;
    texts_fake::Registration registration{ state };
    testsupport::ScriptedPrompt prompt;
    dravik::PromptScope promptScope{ prompt };
    testsupport::ProgramStateGuard programState;
};

} // namespace calendartest
