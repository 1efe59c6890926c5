// The calendar editor against the stand-in's demo project, through the registered module: a weekday
// made a weekly holiday is stored, and the working calendar follows it at once.
#include "calendar/calendar_config_dlg.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/model/work_calendar.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "calendar/calendar_import.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"

#include <QFile>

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

// Another session writes the calendar record between the file's reading and the import: a calendar the
// check refuses writes nothing over it; one it takes replaces the calendar text alone, as the user
// asked, and the record's other texts stay as that session left them.
TEST_F(CalendarOnStandin, AnImportChecksBeforeItWritesAndReplacesOnlyTheCalendar)
{
    testsupport::TempDir dir;
    const auto file = [&dir](const char* name, const QString& text) {
        const QString path = QString::fromStdString(dir.file(name).string());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
        return path;
    };
    QString noWorkingDay = QStringLiteral("<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n");
    for (int weekday = 1; weekday <= 7; ++weekday)
        noWorkingDay += QStringLiteral("<%1,1,1,1,1,1,1,Closed>\n").arg(weekday);
    noWorkingDay += QStringLiteral("<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n");
    const QString weekends = QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,Christmas>\n<ENDYEARLY>\n<MONTHLY>\n"
                                            "<1,1,1,1,1,1,1,Sunday>\n<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n"
                                            "<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n");
    const QString theirs = QStringLiteral("<CALENDER>\n<YEARLY>\n<5,1,Labour day>\n<ENDYEARLY>\n<MONTHLY>\n"
                                          "<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n");
    const auto texts = [] { return ReservedRecordIo::read(kCalendarRecord).value_or(ReservedTexts{}); };

    CalendarImport refused(dravik::openProject(), dravik::session());
    ASSERT_TRUE(refused.openFile(file("closed.cal", noWorkingDay)));
    ASSERT_EQ(ReservedRecordIo::write(kCalendarRecord, theirs, QString(), QStringLiteral("y"),
                  ReservedRecordIo::kRep | ReservedRecordIo::kVer),
        kServerOk);
    EXPECT_FALSE(refused.import());
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts()[0].startsWith(
        QStringLiteral("The calendar of closed.cal cannot be imported. The calendar leaves no working day")))
        << m_prompt.texts()[0].toStdString();
    EXPECT_EQ(texts().rep, theirs);
    EXPECT_EQ(texts().ver, QStringLiteral("y"));

    CalendarImport taken(dravik::openProject(), dravik::session());
    ASSERT_TRUE(taken.openFile(file("weekends.cal", weekends)));
    EXPECT_TRUE(taken.import());
    EXPECT_EQ(texts().rep, weekends);
    EXPECT_EQ(texts().ver, QStringLiteral("y"));
}

} // namespace
} // namespace dravik
