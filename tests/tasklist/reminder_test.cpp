#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include "core/model/task_list.h"
#include "serverapi/wire/result_codes.h"
#include "tasklist/reminder.h"
#include "tasklist/reminder_dlg.h"
#include "tests/tasklist/tasklist_fixture.h"

namespace {

using dravik::ReminderChoice;

class ReminderTest : public tasklisttest::TaskListTest {
protected:
    static QDateTime at(int day, int hour, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
    }
};

TEST_F(ReminderTest, TheDialogOpensOnTheNextHourOrOnTheTasksReminder)
{
    const ReminderChoice fresh = ReminderChoice::initial(QDateTime(), at(5, 14, 35));
    EXPECT_FALSE(fresh.on);
    EXPECT_EQ(fresh.date, QDate(2024, 3, 5));
    EXPECT_EQ(fresh.hour, 15);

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
    EXPECT_TRUE((ReminderChoice{ true, QDate(2038, 1, 18), 24 }.storable()));
    EXPECT_FALSE((ReminderChoice{ true, QDate(2038, 1, 19), 24 }.storable()));
    EXPECT_FALSE((ReminderChoice{ true, QDate(2040, 8, 3), 9 }.storable()));
    EXPECT_TRUE((ReminderChoice{ false, QDate(2040, 8, 3), 9 }.storable()));
    EXPECT_TRUE(ReminderChoice::pastLastDateMessage().contains(QLatin1String("19 Jan 2038")));
}

TEST_F(ReminderTest, TheServerTakesTheReminderFirst)
{
    for (int no = 1; no <= 2; ++no) {
        seed(Task(no, QStringLiteral("t"), 1, QStringLiteral("usr")));
        dravik::g_taskList.append(Task(no, QStringLiteral("t"), 1, QStringLiteral("usr")));
    }
    dravik::CTaskListItem row = dravik::CTaskListItem::fromTask(dravik::g_taskList.at(0));
    bool changed = false;

    ASSERT_TRUE(dravik::applyReminder(row, at(9, 15), changed, dravik::g_taskList));
    EXPECT_TRUE(changed);
    EXPECT_EQ(m_server.reminders.at(100011), int(at(9, 15).toSecsSinceEpoch()));
    EXPECT_EQ(row.m_tReminder, at(9, 15));
    EXPECT_EQ(dravik::g_taskList.at(0).m_tReminder, at(9, 15));
    EXPECT_FALSE(dravik::g_taskList.at(1).m_tReminder.isValid());

    ASSERT_TRUE(
        dravik::applyReminder(row, QDateTime(), changed, dravik::g_taskList)); // the box cleared: 0, no reminder
    EXPECT_EQ(m_server.reminders.at(100011), 0);
    EXPECT_FALSE(dravik::g_taskList.at(0).m_tReminder.isValid());

    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        if (member == "SetReminder")
            return -1001;
        return std::nullopt;
    };
    EXPECT_FALSE(dravik::applyReminder(row, at(9, 16), changed, dravik::g_taskList));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(row.m_tReminder.isValid());
    EXPECT_FALSE(dravik::g_taskList.at(0).m_tReminder.isValid());
    EXPECT_EQ(m_prompt.messages().size(), 1u);
}

TEST_F(ReminderTest, ATaskNotYetOnTheServerKeepsItsRecord)
{
    dravik::CTaskRecord fresh = Task(1, QStringLiteral("new"), 1, QStringLiteral("usr"));
    fresh.m_nReportNo = -1;
    dravik::g_taskList.append(fresh);
    dravik::CTaskListItem row = dravik::CTaskListItem::fromTask(fresh);
    m_server.fail = [](const std::string&, int) -> std::optional<int> { return ombrix::kServerOk; };
    bool changed = true;
    ASSERT_TRUE(dravik::applyReminder(row, at(9, 15), changed, dravik::g_taskList));
    EXPECT_FALSE(changed);
    EXPECT_EQ(row.m_tReminder, at(9, 15));
    EXPECT_FALSE(dravik::g_taskList.at(0).m_tReminder.isValid());
}

TEST_F(ReminderTest, TheDialogRefusesATimeBeforeNowAndStaysOpen)
{
    dravik::CReminderDlg dialog(ReminderChoice::initial(QDateTime(), at(5, 14, 35)), 7);
    dialog.setClock([this] { return at(5, 14, 35); });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Task : 7 "));
    EXPECT_FALSE(dialog.reminderOn()->isChecked());
    EXPECT_FALSE(dialog.dateEdit()->isEnabled());
    EXPECT_EQ(dialog.hourList()->currentText(), QStringLiteral("15"));
    EXPECT_EQ(dialog.hourList()->count(), 24);
    dialog.reminderOn()->setChecked(true);
    EXPECT_TRUE(dialog.dateEdit()->isEnabled());
    EXPECT_TRUE(dialog.hourList()->isEnabled());

    dialog.hourList()->setCurrentText(QStringLiteral("14"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected); // still open
    EXPECT_EQ(m_prompt.texts(), QStringList({ ReminderChoice::kBeforeNowMessage }));

    dialog.hourList()->setCurrentText(QStringLiteral("24"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.choice().time(), at(6, 0));
}

} // namespace
