#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "core/prompt.h"
#include "core/session.h"
#include "planstore/plan_commit.h"
#include "planstore/plan_loader.h"
#include "planstore/task_record_packer.h"
#include "tests/planstore/memory_plan_server.h"
#include "tests/support/known_session.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CPlanCommit;
using dravik::CScheduleUpkeep;
using dravik::CTaskRecord;
using dravik::openProject;

dravik::CTaskList& tasks()
{
    return openProject().taskList();
}

qsizetype at(int taskNo)
{
    return tasks().indexOfTaskNo(taskNo);
}

QDateTime day(int d)
{
    return QDateTime(QDate(2024, 3, d), QTime(0, 0));
}

QList<dravik::ResourceRateRecord> rates()
{
    QList<dravik::ResourceRateRecord> list;
    for (const auto& [id, cost] : { std::pair{ "erin", "100" }, std::pair{ "dave", "200" } }) {
        dravik::ResourceRateRecord r;
        r.id = QString::fromLatin1(id);
        r.kind = 'h';
        r.cost = QString::fromLatin1(cost);
        list.append(r);
    }
    return list;
}

// Dates, costs and successors follow an edit as the plan window makes them follow.
void followDates(qsizetype pos)
{
    CScheduleUpkeep upkeep(tasks(), openProject().workCalendar());
    upkeep.recostTask(pos, dravik::ResourceCosts(rates(), tasks(), openProject().workCalendar()));
    upkeep.RollUpAncestors(pos);
    upkeep.RescheduleSuccessors(pos);
}

void link(int taskNo, int predecessorNo)
{
    const CTaskRecord& predecessor = tasks().at(at(predecessorNo));
    const QString name = predecessor.m_strName;
    const dravik::CTaskList::TaskEdit task = tasks().edit(at(taskNo));
    const auto slot = std::find(task->m_preds.taskNo.begin(), task->m_preds.taskNo.end(), 0);
    *slot = predecessorNo;
    task->m_preds.setName(static_cast<int>(slot - task->m_preds.taskNo.begin()), name);
}

void assign(int taskNo, const QString& resource)
{
    const qsizetype pos = at(taskNo);
    tasks().edit(pos)->m_assignments.push_back({ resource, 1, 0.0, false });
    followDates(pos);
}

struct Edit {
    const char* name;
    std::function<void(const QString& who)> apply;
};

// The plan both sessions load: 1 Design, 2 Build after 1, 3 Test after 2, 4 Ship, two days each.
const Edit kRename{ "Rename", [](const QString& who) { tasks().edit(at(2))->m_strName = "Build by " + who; } };
const Edit kDuration{ "Duration", [](const QString&) {
                         qsizetype pos = -1;
                         CScheduleUpkeep(tasks(), openProject().workCalendar())
                             .ApplyDateEdit(2, CScheduleUpkeep::DateColumn::End, day(9), pos);
                         followDates(pos);
                     } };
const Edit kLinkDesign{ "LinkDesign", [](const QString&) { link(4, 1); } };
const Edit kLinkTest{ "LinkTest", [](const QString&) { link(4, 3); } };
const Edit kDelete{ "Delete", [](const QString&) {
                       const qsizetype pos = at(4);
                       openProject().deletedReports().append(tasks().at(pos).m_nReportNo);
                       openProject().deletedTasks().insert(tasks().at(pos).m_nReportNo, tasks().at(pos));
                       tasks().removeAt(pos);
                   } };
const Edit kRenameShip{ "RenameShip", [](const QString& who) { tasks().edit(at(4))->m_strName = "Ship by " + who; } };
const Edit kAssignErin{ "AssignErin", [](const QString&) { assign(2, QStringLiteral("erin")); } };
const Edit kAssignDave{ "AssignDave", [](const QString&) { assign(2, QStringLiteral("dave")); } };

// What a plan shows of each task: its fields, links and resources.
std::vector<std::string> picture()
{
    std::vector<std::string> lines;
    for (const CTaskRecord& t : tasks()) {
        std::string line = std::to_string(t.m_nTaskNo) + " " + t.m_strName.toStdString() + " "
            + t.m_strPlannedDays.toStdString() + " days " + t.m_tPlannedStart.date().toString(Qt::ISODate).toStdString()
            + " " + t.m_tPlannedEnd.date().toString(Qt::ISODate).toStdString() + " cost " + t.m_strCost.toStdString()
            + " after";
        for (int n : t.m_preds.taskNo)
            if (n > 0)
                line += " " + std::to_string(n);
        line += " with";
        std::vector<std::string> resources;
        for (const dravik::TaskResourceAssignment& a : t.m_assignments)
            resources.push_back(a.m_strResourceId.toStdString());
        std::sort(resources.begin(), resources.end());
        for (const std::string& r : resources)
            line += " " + r;
        lines.push_back(line);
    }
    return lines;
}

// What a plan must never show: a task starting before a predecessor ends, a task whose cost is not
// its resources' amounts.
std::vector<std::string> scheduleFaults()
{
    std::vector<std::string> faults;
    for (const CTaskRecord& t : tasks()) {
        for (int n : t.m_preds.taskNo)
            if (const qsizetype p = n > 0 ? at(n) : -1;
                p >= 0 && tasks().at(p).m_tPlannedEnd.date() >= t.m_tPlannedStart.date())
                faults.push_back(std::to_string(t.m_nTaskNo) + " starts before " + std::to_string(n) + " ends");
        if (t.m_assignments.empty())
            continue;
        double amounts = 0.0;
        for (const dravik::TaskResourceAssignment& a : t.m_assignments)
            amounts += a.m_dCost;
        if (std::abs(amounts - t.m_strCost.toDouble()) > 0.01)
            faults.push_back(std::to_string(t.m_nTaskNo) + " costs " + t.m_strCost.toStdString() + " for amounts "
                + std::to_string(amounts));
    }
    return faults;
}

struct Case {
    Edit first; // saved by ann
    Edit second; // then by bob, who loaded before ann saved
    int questions; // asked of bob, whose answer is the default: the server's version
    // What the server holds afterwards, as a fresh load shows it.
    std::function<void()> expect;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.first.name << " then " << c.second.name;
}

const CTaskRecord* task(int no)
{
    const qsizetype pos = at(no);
    return pos < 0 ? nullptr : &tasks().at(pos);
}

std::vector<Case> cases()
{
    const auto renamedAndLonger = [](const char* name) {
        return [name] {
            EXPECT_EQ(task(2)->m_strName, QString::fromLatin1(name));
            EXPECT_EQ(task(2)->m_tPlannedEnd.date(), day(9).date());
            EXPECT_GT(task(3)->m_tPlannedStart.date(), day(9).date());
        };
    };
    const auto bothLinks = [] {
        EXPECT_EQ(task(4)->m_preds.taskNo[0] + task(4)->m_preds.taskNo[1], 1 + 3);
        EXPECT_EQ(task(4)->m_preds.taskNo[2], 0);
    };
    const auto bothResources = [] {
        ASSERT_EQ(task(2)->m_assignments.size(), 2u);
        EXPECT_NE(task(2)->m_strCost.toDouble(), 0.0);
    };
    return {
        { kRename, kDuration, 0, renamedAndLonger("Build by ann") },
        { kDuration, kRename, 0, renamedAndLonger("Build by bob") },
        { kLinkDesign, kLinkTest, 0, bothLinks },
        { kLinkTest, kLinkDesign, 0, bothLinks },
        { kDelete, kRenameShip, 1, [] { EXPECT_EQ(task(4), nullptr); } },
        { kRenameShip, kDelete, 1,
            [] {
                ASSERT_NE(task(4), nullptr);
                EXPECT_EQ(task(4)->m_strName, QStringLiteral("Ship by ann"));
            } },
        { kAssignErin, kAssignDave, 0, bothResources },
        { kAssignDave, kAssignErin, 0, bothResources },
    };
}

// Two sessions of one plan on a server held in memory: no server, no module, no connection.
class TwoSessions : public testing::TestWithParam<Case> {
protected:
    struct Instance {
        QString userId;
        std::vector<CTaskRecord> plan;
        QList<int> deletedReports;
        QHash<int, CTaskRecord> deletedTasks;
    };

    TwoSessions()
        : m_scope(m_prompt)
    {
        dravik::session().userRole = dravik::Session::kProjectManager;
        dravik::statusTables().fillDefaults();
        m_server.rates = rates();
        const char* names[] = { "Design", "Build", "Test", "Ship" };
        for (int no = 1; no <= 4; ++no) {
            CTaskRecord t;
            t.m_nReportNo = 100010 + no;
            t.m_nTaskNo = t.m_nRow = no;
            t.m_strName = QString::fromLatin1(names[no - 1]);
            t.m_strCost = QStringLiteral("0.000");
            t.m_tPlannedStart = day(2 * no + 2);
            t.m_tPlannedEnd = day(2 * no + 3);
            t.m_strPlannedDays = QStringLiteral("2");
            m_server.put(dravik::CTaskRecordPacker::pack(t, dravik::PackVariant::Modify, QStringLiteral("ann")),
                QStringLiteral("ann"));
        }
        for (int no = 2; no <= 3; ++no) {
            dravik::PredecessorRecord link;
            link.reportNo = 100010 + no;
            link.predecessors[0] = 100010 + no - 1;
            m_server.links.append(link);
        }
        for (Instance* i : { &m_ann, &m_bob }) {
            enter(*i);
            load();
            leave(*i);
        }
    }
    ~TwoSessions() override { dravik::statusTables().clear(); }

    void enter(const Instance& i)
    {
        dravik::session().userId = i.userId;
        m_server.callAs(i.userId, dravik::Session::kProjectManager);
        tasks().Clear();
        for (const CTaskRecord& t : i.plan)
            tasks().append(t);
        openProject().deletedReports() = i.deletedReports;
        openProject().deletedTasks() = i.deletedTasks;
        m_prompt.clear();
    }
    static void leave(Instance& i)
    {
        i.plan.assign(tasks().begin(), tasks().end());
        i.deletedReports = openProject().deletedReports();
        i.deletedTasks = openProject().deletedTasks();
    }
    void load()
    {
        dravik::PlanLoader(tasks(), openProject().deletedReports(), dravik::session().userRole, m_server).load();
    }
    CPlanCommit::Outcome save() { return CPlanCommit(openProject(), dravik::session(), m_server).run(); }

    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_scope;
    testsupport::ProgramStateGuard m_programState;
    testsupport::KnownSession m_session;
    planstoretest::MemoryPlanServer m_server;
    Instance m_ann{ QStringLiteral("ann"), {}, {}, {} };
    Instance m_bob{ QStringLiteral("bob"), {}, {}, {} };
};

// Ann saves one edit, then Bob, who loaded before her save, saves his: only a true conflict is asked
// about, both keep what nobody else changed, Bob's plan is what the server holds, and the server's
// schedule agrees with itself.
TEST_P(TwoSessions, BothSavesKeepWhatTheOtherDidAndAskOnlyAboutTrueConflicts)
{
    const Case& c = GetParam();
    enter(m_ann);
    c.first.apply(m_ann.userId);
    ASSERT_EQ(save(), CPlanCommit::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_ann);

    enter(m_bob);
    c.second.apply(m_bob.userId);
    for (int i = 0; i < c.questions; ++i)
        m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_EQ(save(), CPlanCommit::Outcome::Saved);
    EXPECT_EQ(static_cast<int>(m_prompt.messages().size()), c.questions) << m_prompt.texts().join('|').toStdString();
    const std::vector<std::string> bobs = picture();

    load();
    EXPECT_EQ(picture(), bobs);
    EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
    c.expect();
}

INSTANTIATE_TEST_SUITE_P(
    EditAgainstEdit, TwoSessions, testing::ValuesIn(cases()), [](const testing::TestParamInfo<Case>& info) {
        return std::string(info.param.first.name) + "Then" + info.param.second.name;
    });

} // namespace
