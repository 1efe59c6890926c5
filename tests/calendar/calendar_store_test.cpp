/*
 * Runs the load and save of CalendarStore against a fake server, whose state sets the results to
 * return and records the writes and lock calls. A save is given the text that was read, the new
 * text and the outcome of the load. The tests then compare what the server received, what the user
 * was told, whether calendarChanged was emitted and whether the working calendar moved. A save
 * that writes has to change all of these together; one that fails has to leave the server's text,
 * the signal and the working calendar alone.
 */
#include "calendar/calendar_store.h"
#include "core/model/open_project.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/work_calendar.h"
#include "serverapi/wire/result_codes.h"

#include "calendar_fixture.h"

#include <QSignalSpy>

namespace dravik {
namespace {

using calendartest::kEmptyCalendar;

// One weekly holiday: weekday 1 is Sunday, then come six flags for the weeks of a month, then the
// comment. All six flags are 1, so every Sunday is off, 3 May 2026 among them.
const char* const kSundays = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n<ENDMONTHLY>\n"
                             "<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

class CalendarStoreTest : public calendartest::CalendarFixture { };

TEST_F(CalendarStoreTest, ASaveStoresTheTextAloneThenReloadsTheWorkingCalendar)
{
    // Made before the save, because a spy counts only the signals emitted after it is connected.
    QSignalSpy told(&openProject(), &COpenProject::calendarChanged);
    EXPECT_EQ(CalendarStore::save(QString(), QString::fromLatin1(kSundays), CalendarStore::LoadOutcome::Loaded,
                  dravik::openProject(), dravik::session()),
        CalendarStore::SaveOutcome::Saved);
    ASSERT_EQ(m_state.writes.size(), 1u);
    const texts_fake::Write& w = m_state.writes[0];
    EXPECT_EQ(w.reportNo, 100001);
    EXPECT_EQ(w.rep, kSundays);
    // Only rep carries the calendar; text in res or ver would mean that the save also sends the
    // record's other texts.
    EXPECT_EQ(w.res, "");
    EXPECT_EQ(w.ver, "");
    EXPECT_EQ(w.writeIn, 1);
    EXPECT_EQ(m_prompt.texts(), QStringList{ "The Calender was saved" });
    // Asks the program-wide calendar, not the text passed in, so this holds only once the save has
    // brought the new calendar into it.
    EXPECT_TRUE(g_workCalendar.IsNonWorkingDay(QDate(2026, 5, 3))); // a Sunday
    EXPECT_EQ(told.count(), 1);
}

// One result the server can give for a failed write, with the words the first message to the user
// must begin with.
struct SaveFailure {
    const char* name;
    int result;
    const char* message;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
    // instead of the bytes of the struct.
    friend void PrintTo(const SaveFailure& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds only the parameter, as the fixture is a test class already;
// TestWithParam would bring in a second testing::Test base.
class CalendarSaveFailures : public CalendarStoreTest, public testing::WithParamInterface<SaveFailure> { };

TEST_P(CalendarSaveFailures, AreToldAndLeaveTheWorkingCalendarAlone)
{
    m_state.writeResult = GetParam().result;
    QSignalSpy told(&openProject(), &COpenProject::calendarChanged);
    EXPECT_EQ(CalendarStore::save(QString(), QString::fromLatin1(kSundays), CalendarStore::LoadOutcome::Loaded,
                  dravik::openProject(), dravik::session()),
        CalendarStore::SaveOutcome::Failed);
    ASSERT_FALSE(m_prompt.texts().isEmpty());
    EXPECT_TRUE(m_prompt.texts().first().startsWith(QString::fromLatin1(GetParam().message)))
        << m_prompt.texts().first().toStdString();
    EXPECT_EQ(told.count(), 0);
    // The text being saved has Sundays off, so a Sunday that is still a working day shows that the
    // failed save never reached this calendar.
    EXPECT_FALSE(g_workCalendar.IsNonWorkingDay(QDate(2026, 5, 3)));
}

INSTANTIATE_TEST_SUITE_P(Results, CalendarSaveFailures,
    testing::Values(SaveFailure{ "NoConnection", -3, "Could not established connection with Quorvex Server." },
        SaveFailure{ "OtherError", -1000, "The Calender could not be saved, the server returned error -1000" }));

TEST_F(CalendarStoreTest, ACalendarThePlanCannotFollowIsNeverStoredAndNothingChanges)
{
    // The plan's window answers as its schedule guard does for a calendar that would date a task past
    // what a record can carry.
    QList<bool> sundaysOff;
    // The check is handed the calendar about to be saved, and a text it returns is the reason for
    // refusing it. The lambda also notes what that calendar says of Sunday 3 May.
    openProject().setCalendarCheck([&sundaysOff](const CWorkCalendar& calendar) {
        sundaysOff << calendar.IsNonWorkingDay(QDate(2026, 5, 3));
        return QStringLiteral("Task 2 \"Handover\" would fall on Mon 01 Feb 2038, after 19 Jan 2038.");
    });
    QSignalSpy told(&openProject(), &COpenProject::calendarChanged);
    const CalendarStore::SaveOutcome outcome = CalendarStore::save(QString(), QString::fromLatin1(kSundays),
        CalendarStore::LoadOutcome::Loaded, dravik::openProject(), dravik::session());
    // The project outlives this test, while the check holds a reference to the local sundaysOff,
    // so it is taken out before the list goes.
    openProject().setCalendarCheck({});

    EXPECT_EQ(outcome, CalendarStore::SaveOutcome::Failed);
    // A single true: the check ran once and saw the new calendar, although the working calendar
    // below still has that Sunday as a working day.
    EXPECT_EQ(sundaysOff, QList<bool>{ true });
    EXPECT_TRUE(m_state.writes.empty());
    EXPECT_EQ(m_prompt.texts(),
        QStringList{
            "Task 2 \"Handover\" would fall on Mon 01 Feb 2038, after 19 Jan 2038. The calendar was not saved." });
    EXPECT_EQ(told.count(), 0);
    EXPECT_FALSE(g_workCalendar.IsNonWorkingDay(QDate(2026, 5, 3)));
}

TEST_F(CalendarStoreTest, TheReadAndTheWriteAreMadeUnderTheLockAndOnlyAWriteIsSaidToBeSaved)
{
    using Q = IQuorvex2;
    ASSERT_EQ(CalendarStore::save(QString(), QString::fromLatin1(kSundays), CalendarStore::LoadOutcome::Loaded,
                  dravik::openProject(), dravik::session()),
        CalendarStore::SaveOutcome::Saved);
    // The whole list is compared, so a lock left held or taken twice would fail here.
    EXPECT_EQ(m_state.lockCalls, (std::vector<int>{ Q::kLockUserUpdate, Q::kUnlockUserUpdate }));
    EXPECT_EQ(m_state.writes.size(), 1u);

    // The server already holds this calendar: nothing is written, and nothing is said to be.
    m_prompt.clear();
    // The text read and the new text are the same, so there is no change to store. Saved here
    // means that the server holds the calendar, not that a write took place, and the count of
    // writes stays at 1.
    EXPECT_EQ(CalendarStore::save(QString::fromLatin1(kSundays), QString::fromLatin1(kSundays),
                  CalendarStore::LoadOutcome::Loaded, dravik::openProject(), dravik::session()),
        CalendarStore::SaveOutcome::Saved);
    EXPECT_EQ(m_state.writes.size(), 1u);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join(u'|').toStdString();
}

TEST_F(CalendarStoreTest, ASaveAnotherUsersLockRefusesWritesNothingAndIsNotSaidToBeSaved)
{
    m_state.lockResult = kProjectLocked;
    QSignalSpy told(&openProject(), &COpenProject::calendarChanged);
    EXPECT_EQ(CalendarStore::save(QString(), QString::fromLatin1(kSundays), CalendarStore::LoadOutcome::Loaded,
                  dravik::openProject(), dravik::session()),
        CalendarStore::SaveOutcome::Failed);
    EXPECT_TRUE(m_state.writes.empty());
    // Only the first call is compared; what the save does after the refusal is left open.
    EXPECT_EQ(m_state.lockCalls.front(), IQuorvex2::kLockUserUpdate);
    EXPECT_FALSE(m_prompt.texts().contains(QStringLiteral("The Calender was saved")));
    EXPECT_EQ(told.count(), 0);

    // Once the other save is done, the same save goes through.
    m_state.lockResult = kServerOk;
    // Same arguments as before: the refusal leaves nothing behind that blocks another try, and the
    // single write counted below is this one's.
    EXPECT_EQ(CalendarStore::save(QString(), QString::fromLatin1(kSundays), CalendarStore::LoadOutcome::Loaded,
                  dravik::openProject(), dravik::session()),
        CalendarStore::SaveOutcome::Saved);
    EXPECT_EQ(m_state.writes.size(), 1u);
}

TEST_F(CalendarStoreTest, LoadReadsTheStoredText)
{
    stored() = kSundays;
    QString text;
    EXPECT_EQ(CalendarStore::load(text, dravik::session()), CalendarStore::LoadOutcome::Loaded);
    EXPECT_EQ(text, QString::fromLatin1(kSundays));
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

// An editor that could not read the stored calendar must not wipe it out: it says what it could not
// read and why, and writes nothing, whatever the user presses.
TEST_F(CalendarStoreTest, ACalendarThatFailedToLoadIsNeverWritten)
{
    stored() = kSundays;
    m_state.readResult = -1000;
    QString text;
    EXPECT_EQ(CalendarStore::load(text, dravik::session()), CalendarStore::LoadOutcome::Failed);
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts().first().startsWith(QStringLiteral("The calendar could not be read")));

    m_prompt.clear();
    // Both outcomes give Declined, which is kept apart from Failed because no write is tried. The
    // save adds no message of its own.
    for (const auto outcome : { CalendarStore::LoadOutcome::Failed, CalendarStore::LoadOutcome::Locked })
        EXPECT_EQ(CalendarStore::save(QString(), QString::fromLatin1(kEmptyCalendar), outcome, dravik::openProject(),
                      dravik::session()),
            CalendarStore::SaveOutcome::Declined);
    EXPECT_TRUE(m_prompt.texts().isEmpty());
    EXPECT_TRUE(m_state.writes.empty());
    EXPECT_EQ(stored(), kSundays);
}

} // namespace
} // namespace dravik
