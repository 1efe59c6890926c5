// Loading the working calendar from the project's calendar record, against fake module classes.
#include "core/model/work_calendar.h"

#include "core/server/ombrix7_client.h"
#include "core/prompt.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "tests/core/server/client_fake_module.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using testsupport::FakeModule;

// The rule's leading 1 is the weekday, Sunday, and the six ones after it switch on each week row
// of a month.
const char* const kSundays
    = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n";
// Falls in the second week row of January 2026, as the month begins on a Thursday.
const QDate kSunday(2026, 1, 4);

struct LoadCase {
    const char* name;
    const char* project;
    int result; // the server's answer to the read
    const char* text; // the calendar text that comes back
    bool ok;
    bool sundayOff;
    int boxes; // message boxes shown
    // Left empty where only the number of boxes is checked, not the wording.
    QString firstBox;

    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class WorkCalendarLoad : public testing::TestWithParam<LoadCase> {
protected:
    WorkCalendarLoad()
        : m_scope(m_prompt)
    {
        session().project = QStringLiteral("prj"); // the locked-project message asks about it
        session().userId = QStringLiteral("usr");
    }

    FakeModule m_module;
    testsupport::ScriptedPrompt m_prompt;

private:
    // Declared after m_prompt because it is built from it: members are constructed in declaration
    // order and destroyed in reverse, so the scope ends before its prompt does. The guard below is
    // likewise built before the constructor body changes session().
    PromptScope m_scope;
    testsupport::ProgramStateGuard m_programState;
};

TEST_P(WorkCalendarLoad, ReadsTheCalendarRecord)
{
    const LoadCase& c = GetParam();
    const std::string text = c.text;
    // The fake returns the case's result code and puts the text into the fifth argument, whatever
    // the code is. The refused case therefore has a usable calendar at hand, and Sunday staying a
    // working day shows that it was not loaded.
    m_module.on(FakeModule::Class::Ombrix7, IOmbrix7::kReadReportDetails,
        { c.result, [text](std::vector<com::Variant>& args) { *args[4].refBstr() = text; } });

    CWorkCalendar calendar;
    // 1 January 2026 is a Thursday, which no loaded text covers. It must be a working day
    // afterwards in every case, so the old rules go even when the load fails.
    calendar.AddRule(YearlyDate{ 1, 1 }); // whatever was loaded before goes
    const bool ok = calendar.LoadFromServer(
        QStringLiteral("127.0.0.1"), 6900, QString::fromLatin1(c.project), QStringLiteral("usr"), QStringLiteral("pw"));
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(calendar.IsNonWorkingDay(kSunday), c.sundayOff);
    EXPECT_FALSE(calendar.IsNonWorkingDay(QDate(2026, 1, 1)));
    // Stops the test on a wrong count, so that the first message is read only when there is one.
    ASSERT_EQ(int(m_prompt.messages().size()), c.boxes) << m_prompt.texts().join(u'|').toStdString();
    if (c.boxes > 0 && !c.firstBox.isEmpty())
        EXPECT_EQ(m_prompt.messages()[0].text, c.firstBox);

    // One fresh object: Port, then Host, then the read of record 100001.
    const auto& calls = m_module.invocations();
    // Stops here if calls are missing, since the checks below index the first three.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].dispid, IOmbrix7::kPort);
    EXPECT_EQ(calls[0].args, "i4:6900");
    EXPECT_EQ(calls[1].dispid, IOmbrix7::kHost);
    EXPECT_EQ(calls[1].args, "s:127.0.0.1");
    EXPECT_EQ(calls[2].dispid, IOmbrix7::kReadReportDetails);
    // rfind with position 0 finds a match only at the very start, so this is a prefix test that
    // leaves the remaining arguments open.
    EXPECT_EQ(calls[2].args.rfind("s:" + std::string(c.project) + ", s:usr, s:pw, i4:100001, ", 0), 0u);
    EXPECT_EQ(calls[2].object, 1);
}

// Code -406 loads without a box, -1511 shows one and still loads, and -3 with a project fails with
// the server's message. Text that is no calendar counts as a successful load without rules.
INSTANTIATE_TEST_SUITE_P(Cases, WorkCalendarLoad,
    testing::Values(LoadCase{ "Read", "prj", -406, kSundays, true, true, 0, {} },
        LoadCase{ "NotACalendar", "prj", -406, "something else", true, false, 0, {} },
        LoadCase{ "LockedProjectIsToldAndRead", "prj", -1511, kSundays, true, true, 1, {} },
        LoadCase{ "RefusalIsShown", "prj", -3, kSundays, false, false, 1, CServerError::message(-3) },
        LoadCase{ "NoProjectReadsSilently", "", -3, kSundays, true, true, 0, {} }),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace dravik
