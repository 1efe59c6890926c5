// The task list's reminder against the stand-in, with two project managers of the demo project, who
// share the reminder their user type keeps in a task's record.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <vector>

#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/prompt.h"
#include "core/session.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "tasklist/reminder.h"
#include "tasklist/task_list_item.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "tests/tasklist/tasklist_fixture.h"

namespace {

using dravik::CTaskRecord;
using dravik::session;

class ReminderOnStandin : public standintest::DemoProjectTest {
protected:
    struct Instance {
        QString userId, password;
        std::vector<CTaskRecord> plan;
    };

    void SetUp() override
    {
        tasklisttest::app();
        DemoProjectTest::SetUp();
        logInToDemo(dravik::Session::kProjectManager);
        for (Instance* i : { &m_zoe, &m_yan }) {
            addUser(QStringLiteral("Demo"), i->userId, dravik::Session::kProjectManager, i->password);
            enter(*i);
            dravik::PlanLoader(dravik::openProject()).load();
            ASSERT_FALSE(tasks().isEmpty()) << m_prompt.texts().join('|').toStdString();
            leave(*i);
        }
    }

    static dravik::CTaskList& tasks() { return dravik::openProject().taskList(); }
    void enter(const Instance& i)
    {
        session().userId = i.userId;
        session().password = i.password;
        tasks().Clear();
        for (const CTaskRecord& t : i.plan)
            tasks().append(t);
        m_prompt.clear();
    }
    static void leave(Instance& i) { i.plan.assign(tasks().begin(), tasks().end()); }

    // The reminder a project manager finds in the stored record.
    int stored(int reportNo) const
    {
        const std::optional<ombrix::TaskListRecord> r = recordDetails(QStringLiteral("Demo"), reportNo);
        return r ? r->reminderTimes[4] : -1;
    }
    // The task list's Set Reminder on the plan's task 4.
    bool setReminder(const QDateTime& reminder)
    {
        dravik::CTaskListItem row = dravik::CTaskListItem::fromTask(tasks().at(tasks().indexOfTaskNo(4)));
        bool changed = false;
        return dravik::applyReminder(row, reminder, session().userRole, changed, tasks());
    }

    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
    Instance m_zoe{ QStringLiteral("zoe"), QStringLiteral("zoe-pw"), {} };
    Instance m_yan{ QStringLiteral("yan"), QStringLiteral("yan-pw"), {} };
};

// Zoe sets task 4's reminder in the task list; Yan, whose list was read before, sets another: he is
// asked, and No keeps Zoe's on the server and shows it in his list. Yan's plan then saves without
// writing his old reminder back or asking about it.
TEST_F(ReminderOnStandin, AReminderSetInTheTaskListFromAStaleListAsksBeforeItOverwrites)
{
    const QDateTime zoes(QDate(2027, 3, 8), QTime(9, 0));
    const QDateTime yans(QDate(2027, 3, 9), QTime(15, 0));

    enter(m_zoe);
    const int reportNo = tasks().at(tasks().indexOfTaskNo(4)).m_nReportNo;
    ASSERT_TRUE(setReminder(zoes));
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_zoe);
    ASSERT_EQ(stored(reportNo), int(zoes.toSecsSinceEpoch()));

    enter(m_yan);
    m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_TRUE(setReminder(yans));
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(m_prompt.texts()[0].contains(QStringLiteral("08 Mar 2027 09:00"))) << m_prompt.texts()[0].toStdString();
    EXPECT_EQ(stored(reportNo), int(zoes.toSecsSinceEpoch()));
    EXPECT_EQ(tasks().at(tasks().indexOfTaskNo(4)).m_tReminder, zoes);

    m_prompt.clear();
    tasks().edit(tasks().indexOfTaskNo(5))->m_strName = QStringLiteral("Yan's task");
    ASSERT_EQ(dravik::PlanSave(dravik::openProject(), session()).run(), dravik::PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(stored(reportNo), int(zoes.toSecsSinceEpoch()));

    // Asked again, Yes sets his.
    m_prompt.clear();
    leave(m_yan);
    enter(m_zoe);
    ASSERT_TRUE(setReminder(zoes.addDays(1)));
    leave(m_zoe);
    enter(m_yan);
    m_prompt.answer(dravik::PromptAnswer::Yes);
    ASSERT_TRUE(setReminder(yans));
    EXPECT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(stored(reportNo), int(yans.toSecsSinceEpoch()));
}

} // namespace
