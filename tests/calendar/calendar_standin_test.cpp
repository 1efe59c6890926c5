// The calendar editor against the stand-in's demo project, through the registered module: a weekday
// made a weekly holiday is stored, and the working calendar follows it at once.
#include "calendar/calendar_config_dlg.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/model/work_calendar.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"

#include "calendar_app.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

namespace dravik {
namespace {

class CalendarOnStandin : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        calendartest::App();
        DemoProjectTest::SetUp();
        LogInToDemo(Session::kAdministrator);
    }
    QString Stored() const
    {
        QString rep, res, ver;
        EXPECT_EQ(
            ombrix()->ReadReportDetails(QStringLiteral("Demo"), adminId(), adminPassword(), 100001, &rep, &res, &ver),
            -406);
        return rep;
    }

    testsupport::ScriptedPrompt prompt;
    PromptScope promptScope{ prompt };
};

TEST_F(CalendarOnStandin, AWeeklyHolidayIsStoredAndTheWorkingCalendarFollows)
{
    const QDate saturday(2026, 5, 16);
    g_workCalendar.LoadFromServer(
        session().serverHost, session().serverPort, session().project, session().userId, session().password);
    const bool saturdayWasOff = g_workCalendar.IsNonWorkingDay(saturday);

    CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, QDate(2026, 5, 14));
    dlg.LoadCalendar();
    EXPECT_EQ(dlg.loadOutcome(), CalendarStore::LoadOutcome::Loaded) << prompt.texts().join('|').toStdString();
    const int rowsBefore = dlg.holidayList()->topLevelItemCount();

    QSignalSpy told(&openProject(), &COpenProject::calendarChanged);
    prompt.answerText(QStringLiteral("Weekend"));
    dlg.editor().ClickHeader(7);
    dlg.Refresh();
    dlg.OnApply();
    EXPECT_EQ(prompt.texts(), QStringList{ "The Calender was saved" });
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(Stored().contains(QStringLiteral("<7,1,1,1,1,1,1,Weekend>\n")));
    EXPECT_TRUE(g_workCalendar.IsNonWorkingDay(saturday));
    EXPECT_EQ(dlg.dayCell(dlg.editor().Grid().IndexOfDay(16))->text(), QStringLiteral("16 (w)"));
    EXPECT_EQ(dlg.holidayList()->topLevelItemCount(), rowsBefore + (saturdayWasOff ? 0 : 1));

    // Opened again, the editor shows what was stored.
    CCalendarConfigDlg again(dravik::openProject(), dravik::session(), nullptr, QDate(2026, 5, 14));
    again.LoadCalendar();
    EXPECT_TRUE(again.editor().Book().IsMonthlyHoliday(7, 3));
    EXPECT_EQ(again.editor().Text(), Stored());
}

} // namespace
} // namespace dravik
