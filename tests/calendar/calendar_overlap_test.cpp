// Two sessions, each a program of its own, add a holiday each and press Ok at the same instant, round
// after round, straight to the stand-in and through a relay that answers as a slow server does. With
// two users nothing is lost, and a save that met the other's lock is told so and is made again. Two
// sessions of one user are not kept apart by the server's lock: the rate at which one of them still
// loses the other's holiday is printed.
#include "core/prompt.h"
#include "core/server/ombrix7_client.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/holiday_calendar_text.h"
#include "tests/standin/standin_fixture.h"
#include "shell/login_process.h"
#include "tests/support/delaying_proxy.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

#include <QDate>
#include <QProcess>

#include <cstdio>
#include <memory>

namespace dravik {
namespace {

const QString kProject = QStringLiteral("Overlap");

// One session's program, driven line by line (tests/calendar/calendar_save_session.cpp).
class SaveSession {
public:
    SaveSession(std::uint16_t port, const QString& user)
    {
        m_process.start(QStringLiteral(CALENDAR_SAVE_SESSION_PATH),
            { QString::number(port), kProject, user, user + QStringLiteral("pw") });
        EXPECT_TRUE(m_process.waitForStarted(30000)) << m_process.errorString().toStdString();
    }
    ~SaveSession()
    {
        send("quit");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    // Sent at once: a line left in the process's buffer would reach it only when its reply is awaited,
    // which would make the two saves take turns.
    void send(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(30000);
    }
    // The next line it prints; empty when it printed none before its end (the test fails).
    QString reply()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000)) {
                ADD_FAILURE() << "the session said nothing: " << m_process.readAllStandardError().toStdString();
                return {};
            }
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
};

struct Tally {
    int holidays = 0;
    int lost = 0;
    int refused = 0;
};

class CalendarOverlap : public standintest::StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject(kProject);
        addUser(kProject, QStringLiteral("alice"), Session::kProjectManager, QStringLiteral("alicepw"));
        addUser(kProject, QStringLiteral("bob"), Session::kProjectManager, QStringLiteral("bobpw"));
    }

    QList<DateHoliday> stored() const
    {
        QString rep, res, ver;
        EXPECT_EQ(ombrix()->ReadReportDetails(kProject, adminId(), adminPassword(), 100001, &rep, &res, &ver), -406);
        return HolidayCalendarText::read(rep).lists.dated;
    }

    // rounds rounds of both sessions saving at once, through port (the stand-in's or a relay's).
    Tally race(std::uint16_t port, const QString& first, const QString& second, int rounds)
    {
        SaveSession a(port, first);
        SaveSession b(port, second);
        SaveSession* both[] = { &a, &b };
        Tally tally;
        for (int round = 0; round < rounds; ++round) {
            const QDate day = QDate(2027, 1, 4).addDays(2 * round);
            const QDate days[] = { day, day.addDays(1) };
            for (int i = 0; i < 2; ++i)
                both[i]->send("open " + days[i].toString(Qt::ISODate).toLatin1());
            for (SaveSession* s : both)
                EXPECT_EQ(s->reply(), QStringLiteral("ready"));
            for (SaveSession* s : both)
                s->send("go");
            QString replies[] = { a.reply(), b.reply() };
            for (int i = 0; i < 2; ++i) {
                // A save the other user's lock refused is told, keeps its holiday and is made again.
                for (int again = 0; replies[i].startsWith(QStringLiteral("refused")) && again < 5; ++again) {
                    ++tally.refused;
                    EXPECT_TRUE(replies[i].contains(QStringLiteral("locked"))) << replies[i].toStdString();
                    both[i]->send("go");
                    replies[i] = both[i]->reply();
                }
                EXPECT_TRUE(replies[i].startsWith(QStringLiteral("saved"))) << replies[i].toStdString();
            }
            const QList<DateHoliday> held = stored();
            for (const QDate& d : days) {
                ++tally.holidays;
                bool found = false;
                for (const DateHoliday& h : held)
                    found = found || QDate(h.year, h.month, h.day) == d;
                tally.lost += found ? 0 : 1;
            }
        }
        std::printf("%s and %s, %d rounds: %d of %d holidays lost, %d saves refused by the other's lock\n",
            qPrintable(first), qPrintable(second), rounds, tally.lost, tally.holidays, tally.refused);
        return tally;
    }
};

TEST_F(CalendarOverlap, TwoUsersSavingAtOneInstantLoseNothing)
{
    EXPECT_EQ(race(m_standin->port(), QStringLiteral("alice"), QStringLiteral("bob"), 50).lost, 0);
}

TEST_F(CalendarOverlap, TwoUsersSavingAtOneInstantThroughASlowServerLoseNothing)
{
    testsupport::DelayingProxy slow(m_standin->port(), std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    EXPECT_EQ(race(slow.port(), QStringLiteral("alice"), QStringLiteral("bob"), 50).lost, 0);
}

TEST_F(CalendarOverlap, TwoUsersSavingAtOneInstantThroughAVerySlowServerLoseNothing)
{
    testsupport::DelayingProxy slow(m_standin->port(), std::chrono::milliseconds(200), std::chrono::milliseconds(500));
    EXPECT_EQ(race(slow.port(), QStringLiteral("alice"), QStringLiteral("bob"), 4).lost, 0);
}

// The server's lock lets its holder's calls through, so it cannot part one user's two sessions; the
// read and the write are back to back, and what is left of the race is measured, not hidden.
TEST_F(CalendarOverlap, OneUsersTwoSessionsSavingAtOneInstantAreMeasured)
{
    const Tally direct = race(m_standin->port(), QStringLiteral("alice"), QStringLiteral("alice"), 50);
    testsupport::DelayingProxy slow(m_standin->port(), std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    const Tally delayed = race(slow.port(), QStringLiteral("alice"), QStringLiteral("alice"), 50);
    RecordProperty("lost_direct", direct.lost);
    RecordProperty("lost_delayed", delayed.lost);
    EXPECT_EQ(direct.refused + delayed.refused, 0);
}

// A program that died between taking the lock and giving it back would keep every other user out.
TEST_F(CalendarOverlap, ALockLeftBehindIsReleasedQuietlyAtTheSameUsersNextSignInAndOnlyThen)
{
    testsupport::ProgramStateGuard programState;
    testsupport::ScriptedPrompt told;
    const PromptScope scope(told);
    const testsupport::TempDir folder;
    const QString dvk = QString::fromStdString(folder.path().string());
    session().serverHost = QStringLiteral("127.0.0.1");
    session().serverPort = m_standin->port();
    ASSERT_EQ(quorvex2()->LockUserUpdate(kProject, QStringLiteral("alice"), QStringLiteral("alicepw")), kServerOk);
    const auto holder = [this] {
        QString user, machine;
        int since = 0;
        const int result = quorvex2()->GetLockStatus(kProject, adminId(), adminPassword(), &user, &machine, &since);
        return result == kServerOk ? user : QString();
    };

    ASSERT_TRUE(LoginProcess::run(kProject, QStringLiteral("bob"), QStringLiteral("bobpw"), false, dvk, {}));
    EXPECT_EQ(holder(), QStringLiteral("alice"));

    told.clear();
    ASSERT_TRUE(LoginProcess::run(kProject, QStringLiteral("alice"), QStringLiteral("alicepw"), false, dvk, {}));
    EXPECT_EQ(holder(), QString());
    EXPECT_TRUE(told.texts().isEmpty()) << told.texts().join(u'|').toStdString();
}

} // namespace
} // namespace dravik
