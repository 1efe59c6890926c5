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
        calendartest::app();
        DemoProjectTest::SetUp();
        logInToDemo(Session::kAdministrator);
    }
    QString stored() const
    {
        QString rep, res, ver;
        EXPECT_EQ(
            ombrix()->ReadReportDetails(QStringLiteral("Demo"), adminId(), adminPassword(), 100001, &rep, &res, &ver),
            -406);
        return rep;
    }

    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
};

TEST_F(CalendarOnStandin, AWeeklyHolidayIsStoredAndTheWorkingCalendarFollows)
{
    const QDate saturday(2026, 5, 16);
    g_workCalendar.LoadFromServer(
        session().serverHost, session().serverPort, session().project, session().userId, session().password);
    const bool saturdayWasOff = g_workCalendar.IsNonWorkingDay(saturday);

    CCalendarConfigDlg dlg(dravik::openProject(), dravik::session(), nullptr, QDate(2026, 5, 14));
    dlg.LoadCalendar();
    EXPECT_EQ(dlg.loadOutcome(), CalendarStore::LoadOutcome::Loaded) << m_prompt.texts().join('|').toStdString();
    const int rowsBefore = dlg.holidayList()->topLevelItemCount();

    QSignalSpy told(&openProject(), &COpenProject::calendarChanged);
    m_prompt.answerText(QStringLiteral("Weekend"));
    dlg.editor().clickHeader(7);
    dlg.refresh();
    dlg.OnApply();
    // A calendar the server already held is not written, and not said to be saved.
    EXPECT_EQ(m_prompt.texts(), saturdayWasOff ? QStringList() : QStringList{ "The Calender was saved" });
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(stored().contains(QStringLiteral("<7,1,1,1,1,1,1,Weekend>\n")));
    EXPECT_TRUE(g_workCalendar.IsNonWorkingDay(saturday));
    EXPECT_EQ(dlg.dayCell(dlg.editor().grid().indexOfDay(16))->text(), QStringLiteral("16 (w)"));
    EXPECT_EQ(dlg.holidayList()->topLevelItemCount(), rowsBefore + (saturdayWasOff ? 0 : 1));

    // Opened again, the editor shows what was stored.
    CCalendarConfigDlg again(dravik::openProject(), dravik::session(), nullptr, QDate(2026, 5, 14));
    again.LoadCalendar();
    EXPECT_TRUE(again.editor().book().IsMonthlyHoliday(7, 3));
    EXPECT_EQ(again.editor().text(), stored());
}

} // namespace
} // namespace dravik
