/*
 * Follows a reminder from the choice in the dialog to the server and back into the plan.
 * ReminderChoice turns a day and an hour into a time and judges whether it can be accepted and
 * stored; applyReminder then brings that time to the server, the list row and the plan's task. The
 * tests play server trouble through m_server.fail, and another session by changing a server record
 * directly. Questions and refusals are read from m_prompt, whose answers must be set before the
 * call that asks.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include <optional>

#include "core/model/task_list.h"
#include "core/session.h"
#include "planstore/task_merge.h"
#include "serverapi/wire/result_codes.h"
#include "tasklist/reminder.h"
#include "tasklist/reminder_dlg.h"
#include "tests/support/scoped_zone.h"
#include "tests/tasklist/tasklist_fixture.h"

namespace {

using dravik::ReminderChoice;

class ReminderTest : public tasklisttest::TaskListTest {
protected:
    // All these times lie in March 2024, so at(5, 14, 35) is 5 March, 14:35.
    static QDateTime at(int day, int hour, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
    }
};

TEST_F(ReminderTest, TheDialogOpensOnTheNextHourOrOnTheTasksReminder)
{
    // Without a reminder the box starts off and the hour is the next full one: 14:35 gives 15.
    const ReminderChoice fresh = ReminderChoice::initial(QDateTime(), at(5, 14, 35));
    EXPECT_FALSE(fresh.on);
    EXPECT_EQ(fresh.date, QDate(2024, 3, 5));
    EXPECT_EQ(fresh.hour, 15);

    // A reminder the task already has wins over the current time, and the box starts on.
    const ReminderChoice nine = ReminderChoice::initial(at(8, 9), at(5, 14, 35));
    EXPECT_TRUE(nine.on);
    EXPECT_EQ(nine.date, QDate(2024, 3, 8));
    EXPECT_EQ(nine.hour, 9);

    // Midnight is the last hour of the day before, and comes back as it was set.
    const ReminderChoice midnight = ReminderChoice::initial(at(8, 0), at(5, 14, 35));
    EXPECT_EQ(midnight.date, QDate(2024, 3, 7));
    EXPECT_EQ(midnight.hour, 24);
    EXPECT_EQ(midnight.time(), at(8, 0));
}

TEST_F(ReminderTest, EveryHourOfADayCanBeChosenButNotOneBeforeNow)
{
    const QDateTime now = at(5, 14, 35);
    struct Case {
        bool on;
        int day, hour;
        bool acceptable;
        QDateTime time;
    };
    // A choice is judged by the moment it stands for. With now at 14:35 on the 5th, hour 14 means
    // 14:00 and is refused while 15 is accepted; hour 24 of the 4th is the midnight that begins
    // the 5th, and is refused too.
    const Case cases[] = {
        { true, 5, 15, true, at(5, 15) }, { true, 5, 14, false, at(5, 14) },
        { true, 5, 24, true, at(6, 0) }, // midnight ending today
        { true, 4, 24, false, at(5, 0) }, { true, 6, 1, true, at(6, 1) },
        { false, 1, 3, true, QDateTime() }, // off: anything goes, and nothing is set
    };
    for (const Case& c : cases) {
        const ReminderChoice choice{ c.on, QDate(2024, 3, c.day), c.hour };
        EXPECT_EQ(choice.acceptable(now), c.acceptable) << c.day << " " << c.hour;
        EXPECT_EQ(choice.time(), c.time) << c.day << " " << c.hour;
    }
}

TEST_F(ReminderTest, AReminderPastTheLastDateTheServerStoresIsRefused)
{
    // Hour 24 belongs to the end of its day: on the 18th it means 19 Jan 00:00, on the 19th it
    // means 20 Jan 00:00, and the limit falls between the two.
    EXPECT_TRUE((ReminderChoice{ true, QDate(2038, 1, 18), 24 }.storable()));
    EXPECT_FALSE((ReminderChoice{ true, QDate(2038, 1, 19), 24 }.storable()));
    EXPECT_FALSE((ReminderChoice{ true, QDate(2040, 8, 3), 9 }.storable()));
    // A choice that is off has no time to store, so its date doesn't matter.
    EXPECT_TRUE((ReminderChoice{ false, QDate(2040, 8, 3), 9 }.storable()));
    EXPECT_TRUE(ReminderChoice::pastLastDateMessage().contains(QLatin1String("19 Jan 2038")));
}

// The last second a record carries, 19 Jan 2038 03:14:07 UTC, is still 18 January in New York.
TEST_F(ReminderTest, TheRefusalNamesTheLastDayOfTheUsersZone)
{
    // The zone must be set before the choices are turned into times. New York is five hours behind
    // UTC in January, so the limit is 22:14:07 on the 18th: hour 22 still fits and 23 doesn't.
    const testsupport::ScopedZone zone("America/New_York");
    EXPECT_TRUE((ReminderChoice{ true, QDate(2038, 1, 18), 22 }.storable()));
    EXPECT_FALSE((ReminderChoice{ true, QDate(2038, 1, 18), 23 }.storable()));
    EXPECT_EQ(ReminderChoice::pastLastDateMessage(),
        QStringLiteral("Reminder cannot be set after 18 Jan 2038, the last date the server can store"));
}

TEST_F(ReminderTest, TheServerTakesTheReminderFirst)
{
    // The server and the plan get the same two tasks, so that the second can show that a reminder
    // set on the first leaves it alone.
    for (int no = 1; no <= 2; ++no) {
        seed(Task(no, QStringLiteral("t"), 1, QStringLiteral("usr")));
        dravik::g_taskList.append(Task(no, QStringLiteral("t"), 1, QStringLiteral("usr")));
    }
    // The row is made from the first task and is separate from it, so the row and the plan are
    // each checked after every call.
    dravik::CTaskListItem row = dravik::CTaskListItem::fromTask(dravik::g_taskList.at(0));
    bool changed = false;

    ASSERT_TRUE(dravik::applyReminder(row, at(9, 15), dravik::Session::kProjectManager, changed, dravik::g_taskList));
    EXPECT_TRUE(changed);
    // The server keeps a reminder as whole seconds since the epoch, here under the report number
    // of task 1.
    EXPECT_EQ(m_server.reminders.at(100011), int(at(9, 15).toSecsSinceEpoch()));
    EXPECT_EQ(row.m_tReminder, at(9, 15));
    EXPECT_EQ(dravik::g_taskList.at(0).m_tReminder, at(9, 15));
    EXPECT_FALSE(dravik::g_taskList.at(1).m_tReminder.isValid());

    ASSERT_TRUE(dravik::applyReminder(row, QDateTime(), dravik::Session::kProjectManager, changed,
        dravik::g_taskList)); // the box cleared: 0, no reminder
    EXPECT_EQ(m_server.reminders.at(100011), 0);
    EXPECT_FALSE(dravik::g_taskList.at(0).m_tReminder.isValid());

    // The hook returns a code to make a call fail and nullopt to let it go on. It is set after the
    // two successful calls, so it affects just the third.
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        if (member == "SetReminder")
            return -1001;
        return std::nullopt;
    };
    EXPECT_FALSE(dravik::applyReminder(row, at(9, 16), dravik::Session::kProjectManager, changed, dravik::g_taskList));
    EXPECT_FALSE(changed);
    // The step before cleared the reminder, so an invalid time here shows that the refused one
    // reached neither the row nor the plan.
    EXPECT_FALSE(row.m_tReminder.isValid());
    EXPECT_FALSE(dravik::g_taskList.at(0).m_tReminder.isValid());
    EXPECT_EQ(m_prompt.messages().size(), 1u);
}

// Another session set the task's reminder after this window read it: the window asks before it sets
// its own over it, and No (the default) keeps the server's, which the row and the plan then show.
TEST_F(ReminderTest, AReminderAnotherSessionSetSinceTheReadIsNotOverwrittenUnasked)
{
    struct Case {
        const char* name;
        std::optional<QDateTime> theirs; // set by another session after the read; none: untouched
        std::optional<dravik::PromptAnswer> answer; // the question's answer; none: no question
        QDateTime kept; // on the server, in the row and in the plan afterwards
    };
    const Case cases[] = {
        { "untouched", std::nullopt, std::nullopt, at(9, 15) },
        { "set since, No", at(8, 10), dravik::PromptAnswer::No, at(8, 10) },
        { "set since, Yes", at(8, 10), dravik::PromptAnswer::Yes, at(9, 15) },
        { "removed since, No", QDateTime(), dravik::PromptAnswer::No, QDateTime() },
        { "set since to the same", at(9, 15), std::nullopt, at(9, 15) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dravik::CTaskRecord task = Task(1, QStringLiteral("t"), 1, QStringLiteral("usr"));
        task.m_tReminder = at(7, 9);
        // The task becomes its own base with the 7 March reminder already in it, then goes to the
        // server, the plan and the row. All of them start equal, so a difference found later comes
        // from the other session.
        task = asBase(task);
        seed(task);
        // The cases share one fixture, so each starts by emptying the plan, and further down the
        // prompt, of what the case before left.
        dravik::g_taskList.Clear();
        dravik::g_taskList.append(task);
        dravik::CTaskListItem row = dravik::CTaskListItem::fromTask(task);
        // Changing the record directly plays the other session. An absent value leaves the record
        // alone, while an invalid time is a removal and is stored as 0. Slot 4 is the one
        // applyReminder uses for a project manager.
        if (c.theirs)
            m_server.records[100011].reminderTimes[4] = c.theirs->isValid() ? int(c.theirs->toSecsSinceEpoch()) : 0;
        m_prompt.clear();
        // No answer is set where no question is expected; the count of messages below catches one
        // asked needlessly.
        if (c.answer)
            m_prompt.answer(*c.answer);

        bool changed = false;
        // The call succeeds in all cases, since keeping the server's reminder after No isn't a
        // failure.
        ASSERT_TRUE(
            dravik::applyReminder(row, at(9, 15), dravik::Session::kProjectManager, changed, dravik::g_taskList));
        // This must hold before front() is used below, which needs at least one message.
        ASSERT_EQ(m_prompt.messages().size(), c.answer ? 1u : 0u) << m_prompt.texts().join('|').toStdString();
        if (c.answer) {
            EXPECT_EQ(m_prompt.messages().front().defaultAnswer, dravik::PromptAnswer::No);
            EXPECT_TRUE(m_prompt.messages().front().text.contains(QStringLiteral("task 1")))
                << m_prompt.texts()[0].toStdString();
        }
        EXPECT_EQ(m_server.records[100011].reminderTimes[4], c.kept.isValid() ? int(c.kept.toSecsSinceEpoch()) : 0);
        EXPECT_EQ(row.m_tReminder, c.kept);
        EXPECT_EQ(dravik::g_taskList.at(0).m_tReminder, c.kept);
        // The plan holds what the server holds: its next save has nothing of the reminder to write.
        EXPECT_FALSE(dravik::TaskMerge::changedInMine(dravik::g_taskList.at(0))
                         .test(dravik::indexOf(dravik::SavedField::Reminder)));
    }
}

TEST_F(ReminderTest, ARecordThatCannotBeReadAgainSetsNothing)
{
    seed(Task(1, QStringLiteral("t"), 1, QStringLiteral("usr")));
    dravik::g_taskList.append(Task(1, QStringLiteral("t"), 1, QStringLiteral("usr")));
    dravik::CTaskListItem row = dravik::CTaskListItem::fromTask(dravik::g_taskList.at(0));
    // Just the reading of the record fails and setting would still work, so the result shows that
    // applyReminder reads first and stops there.
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "RecordDetails" ? std::optional<int>(-1001) : std::nullopt;
    };
    // Starting from true shows that the call itself writes false.
    bool changed = true;
    EXPECT_FALSE(dravik::applyReminder(row, at(9, 15), dravik::Session::kProjectManager, changed, dravik::g_taskList));
    EXPECT_FALSE(changed);
    // No entry at all means the reminder was never sent, not even as 0.
    EXPECT_FALSE(m_server.reminders.contains(100011));
    EXPECT_FALSE(row.m_tReminder.isValid());
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(m_prompt.texts()[0].contains(QStringLiteral("could not be read")));
}

TEST_F(ReminderTest, ATaskNotYetOnTheServerKeepsItsRecord)
{
    dravik::CTaskRecord fresh = Task(1, QStringLiteral("new"), 1, QStringLiteral("usr"));
    // A report number of -1 marks a task the server doesn't have yet.
    fresh.m_nReportNo = -1;
    dravik::g_taskList.append(fresh);
    dravik::CTaskListItem row = dravik::CTaskListItem::fromTask(fresh);
    // Every server call would be answered with success, so a refusal can't be what keeps the plan
    // unchanged here.
    m_server.fail = [](const std::string&, int) -> std::optional<int> { return ombrix::kServerOk; };
    bool changed = true;
    ASSERT_TRUE(dravik::applyReminder(row, at(9, 15), dravik::Session::kProjectManager, changed, dravik::g_taskList));
    EXPECT_FALSE(changed);
    // The row shows the new reminder, while the plan's task stays without one and changed is
    // false.
    EXPECT_EQ(row.m_tReminder, at(9, 15));
    EXPECT_FALSE(dravik::g_taskList.at(0).m_tReminder.isValid());
}

TEST_F(ReminderTest, TheDialogRefusesATimeBeforeNowAndStaysOpen)
{
    dravik::CReminderDlg dialog(ReminderChoice::initial(QDateTime(), at(5, 14, 35)), 7);
    // The dialog asks this clock when it is accepted. With the real time, every hour offered for
    // 2024 would already be past.
    dialog.setClock([this] { return at(5, 14, 35); });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Task : 7 "));
    EXPECT_FALSE(dialog.reminderOn()->isChecked());
    // The date can't be edited until the box is checked.
    EXPECT_FALSE(dialog.dateEdit()->isEnabled());
    EXPECT_EQ(dialog.hourList()->currentText(), QStringLiteral("15"));
    // The hours run from 1 to 24; there is no 0, because midnight is hour 24 of the day before.
    EXPECT_EQ(dialog.hourList()->count(), 24);
    dialog.reminderOn()->setChecked(true);
    EXPECT_TRUE(dialog.dateEdit()->isEnabled());
    EXPECT_TRUE(dialog.hourList()->isEnabled());

    // Hour 14 means 14:00, which is 35 minutes before the dialog's clock.
    dialog.hourList()->setCurrentText(QStringLiteral("14"));
    dialog.accept();
    // Rejected is also the result a dialog starts with, so this shows that accept() didn't go
    // through.
    EXPECT_EQ(dialog.result(), QDialog::Rejected); // still open
    EXPECT_EQ(m_prompt.texts(), QStringList({ ReminderChoice::kBeforeNowMessage }));

    dialog.hourList()->setCurrentText(QStringLiteral("24"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Hour 24 of 5 March is 00:00 on 6 March.
    EXPECT_EQ(dialog.choice().time(), at(6, 0));
}

} // namespace
