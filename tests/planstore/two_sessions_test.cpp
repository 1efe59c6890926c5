#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QList>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_cost_ledger.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "core/prompt.h"
#include "core/session.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "planstore/task_merge.h"
#include "planstore/task_record_packer.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/unreadable_answer.h"
#include "core/model/task_list_helper.h"
#include "tests/planstore/memory_plan_server.h"
#include "tests/support/known_session.h"
#include "tests/support/plan_invariants.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CScheduleUpkeep;
using dravik::CTaskRecord;
using dravik::openProject;
using dravik::PlanSave;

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

// Dates, costs and successors follow an edit (which gives the position of the task it changed) as the
// plan window makes them follow: the tasks meeting the days it touched are priced once all have moved.
void followDates(const std::function<qsizetype()>& edit)
{
    dravik::TaskCostLedger ledger(tasks());
    const qsizetype pos = edit();
    CScheduleUpkeep upkeep(tasks(), openProject().workCalendar());
    upkeep.RollUpAncestors(pos);
    upkeep.RescheduleSuccessors(pos);
    upkeep.shareOutChanges(ledger, dravik::ResourceCosts(rates(), tasks(), openProject().workCalendar()));
}

// A date of the grid's row edited, as the grid's date cell takes it.
void editDate(int row, CScheduleUpkeep::DateColumn column, const QDateTime& date)
{
    followDates([&] {
        qsizetype pos = -1;
        CScheduleUpkeep(tasks(), openProject().workCalendar()).ApplyDateEdit(row, column, date, pos);
        return pos;
    });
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
    followDates([&] {
        const qsizetype pos = at(taskNo);
        tasks().edit(pos)->m_assignments.push_back({ resource, 1, 0.0, false });
        return pos;
    });
}

struct Edit {
    const char* name;
    std::function<void(const QString& who)> apply;
};

// The plan both sessions load: 1 Design, 2 Build after 1, 3 Test after 2, 4 Ship, two days each.
const Edit kRename{ "Rename", [](const QString& who) { tasks().edit(at(2))->m_strName = "Build by " + who; } };
const Edit kDuration{ "Duration", [](const QString&) { editDate(2, CScheduleUpkeep::DateColumn::End, day(9)); } };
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
class TwoSessionPlans : public testing::Test {
protected:
    struct Instance {
        QString userId;
        std::vector<CTaskRecord> plan;
        QList<int> deletedReports;
        QHash<int, CTaskRecord> deletedTasks;
    };

    TwoSessionPlans()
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
            m_server.put(dravik::TaskRecordPacker::pack(t, dravik::PackVariant::Modify, QStringLiteral("ann")),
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
    ~TwoSessionPlans() override { dravik::statusTables().clear(); }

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
    PlanSave::Outcome save() { return PlanSave(openProject(), dravik::session(), m_server).run(); }
    // Ship follows Test on the server, and both sessions load the plan again to see it.
    void linkShipAfterTest()
    {
        dravik::PredecessorRecord ship;
        ship.reportNo = 100014;
        ship.predecessors[0] = 100013;
        m_server.links.append(ship);
        for (Instance* i : { &m_ann, &m_bob }) {
            enter(*i);
            load();
            leave(*i);
        }
    }
    // What must hold of the plan the server keeps, whoever saved it last.
    std::vector<std::string> storedFaults()
    {
        testsupport::StoredPlan plan;
        int count = 0;
        EXPECT_TRUE(m_server.ListReports(plan.records, count));
        plan.links = m_server.links;
        int result = 0;
        plan.assignments = m_server.GetResourceAssignments(&result);
        plan.resources = m_server.rates;
        return testsupport::planInvariantFaults(plan);
    }

    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_scope;
    testsupport::ProgramStateGuard m_programState;
    testsupport::KnownSession m_session;
    planstoretest::MemoryPlanServer m_server;
    Instance m_ann{ QStringLiteral("ann"), {}, {}, {} };
    Instance m_bob{ QStringLiteral("bob"), {}, {}, {} };
};

class TwoSessions : public TwoSessionPlans, public testing::WithParamInterface<Case> { };

// Ann saves one edit, then Bob, who loaded before her save, saves his: only a true conflict is asked
// about, both keep what nobody else changed, Bob's plan is what the server holds, and the server's
// schedule agrees with itself.
TEST_P(TwoSessions, BothSavesKeepWhatTheOtherDidAndAskOnlyAboutTrueConflicts)
{
    const Case& c = GetParam();
    enter(m_ann);
    c.first.apply(m_ann.userId);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_ann);

    enter(m_bob);
    c.second.apply(m_bob.userId);
    for (int i = 0; i < c.questions; ++i)
        m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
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

// Test put under Build as the plan's Indent does: Build becomes a summary without links, owner or
// resources, spanning Test, and Test, as no task may follow a summary, loses its link to it.
void indentTest()
{
    tasks().edit(at(3))->m_nLevel = 1;
    {
        const dravik::CTaskList::TaskEdit build = tasks().edit(at(2));
        build->m_bSummary = true;
        build->m_strOwner.clear();
        build->m_strCost = QStringLiteral("0.000");
        build->m_assignments.clear();
        build->m_preds = dravik::TaskPredecessors{};
    }
    tasks().edit(at(3))->m_preds = dravik::TaskPredecessors{};
    CScheduleUpkeep(tasks(), openProject().workCalendar()).RollUpAncestors(at(3));
}

// A task's dates as the plan shows them.
std::string datesOf(int no)
{
    const CTaskRecord* t = task(no);
    return t
        ? (t->m_tPlannedStart.date().toString(Qt::ISODate) + " to " + t->m_tPlannedEnd.date().toString(Qt::ISODate))
              .toStdString()
        : std::string("gone");
}

struct DerivedCase {
    const char* name;
    std::function<void()> annsEdit; // saved first
    bool shipByHand; // Bob puts Ship's start a week later by hand after his edit
    dravik::PromptAnswer answer; // to the question about Build
};

void PrintTo(const DerivedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Design, Build after it, Test after Build, Ship after Test. Ann changes Build and saves; Bob, stale,
// makes Build longer still, and his plan's schedule moves Test and Ship after it. His save asks about
// Build. The dates his schedule gave the tasks after Build go with his Build: at No they are worked out
// again from Ann's Build (where the server held them), at Yes they stay after his; a date he set by hand
// stays either way.
class DerivedDates : public TwoSessionPlans, public testing::WithParamInterface<DerivedCase> {
protected:
    DerivedDates() { linkShipAfterTest(); }
};

TEST_P(DerivedDates, DatesDerivedFromAnAnsweredChangeFollowTheVersionKept)
{
    const DerivedCase& c = GetParam();
    enter(m_ann);
    c.annsEdit();
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    load();
    const std::vector<std::string> anns = { datesOf(2), datesOf(3), datesOf(4) };
    leave(m_ann);

    enter(m_bob);
    editDate(2, CScheduleUpkeep::DateColumn::End, day(13));
    if (c.shipByHand)
        editDate(4, CScheduleUpkeep::DateColumn::Start, task(4)->m_tPlannedStart.addDays(7));
    const std::vector<std::string> bobs = { datesOf(2), datesOf(3), datesOf(4) };
    ASSERT_NE(bobs[1], anns[1]) << "Bob's schedule did not move Test";
    m_prompt.answer(c.answer);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.messages()[0].text.contains(QStringLiteral("Task 2")))
        << m_prompt.texts().join('|').toStdString();
    const std::vector<std::string> bobShows = picture();

    load();
    EXPECT_EQ(picture(), bobShows);
    EXPECT_EQ(storedFaults(), std::vector<std::string>{});
    EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
    const std::vector<std::string>& kept = c.answer == dravik::PromptAnswer::Yes ? bobs : anns;
    EXPECT_EQ(datesOf(2), kept[0]) << "Build";
    EXPECT_EQ(datesOf(3), kept[1]) << "Test";
    EXPECT_EQ(datesOf(4), c.shipByHand ? bobs[2] : kept[2]) << "Ship";
}

std::vector<DerivedCase> derivedCases()
{
    const auto longer = [] { kDuration.apply(QStringLiteral("ann")); };
    return {
        { "DurationNo", longer, false, dravik::PromptAnswer::No },
        { "DurationYes", longer, false, dravik::PromptAnswer::Yes },
        { "IndentNo", indentTest, false, dravik::PromptAnswer::No },
        { "IndentYes", indentTest, false, dravik::PromptAnswer::Yes },
        { "IndentNoShipByHand", indentTest, true, dravik::PromptAnswer::No },
        { "IndentYesShipByHand", indentTest, true, dravik::PromptAnswer::Yes },
    };
}

INSTANTIATE_TEST_SUITE_P(AnsweredChanges, DerivedDates, testing::ValuesIn(derivedCases()),
    [](const testing::TestParamInfo<DerivedCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A Prompt that lets another session act while the first question is open, then gives its answers in
// turn through the script, which records every question.
class ActWhileAsked final : public dravik::Prompt {
public:
    ActWhileAsked(
        testsupport::ScriptedPrompt& script, std::function<void()> act, std::vector<dravik::PromptAnswer> answers)
        : m_script(script)
        , m_act(std::move(act))
        , m_answers(std::move(answers))
    {
    }
    using dravik::Prompt::message;
    dravik::PromptAnswer message(const QString& caption, const QString& text, dravik::PromptButtons buttons,
        dravik::PromptIcon icon, dravik::PromptAnswer defaultAnswer) override
    {
        if (m_act)
            std::exchange(m_act, nullptr)();
        if (m_next < m_answers.size())
            m_script.answer(m_answers[m_next++]);
        return m_script.message(caption, text, buttons, icon, defaultAnswer);
    }
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override
    {
        return m_script.askText(caption, label, initial);
    }

private:
    testsupport::ScriptedPrompt& m_script;
    std::function<void()> m_act;
    std::vector<dravik::PromptAnswer> m_answers;
    std::size_t m_next = 0;
};

// Saves that overlap: a question left open while another session saves, another user's lock, and
// the whole records a save writes only where they differ.
class OverlappingSaves : public TwoSessionPlans {
protected:
    // Ann's edit saved through her own plan while Bob's save waits for his answer; Bob's program
    // state is put back exactly as it was, as his save goes on with it.
    std::function<void()> annSaves(const Edit& edit)
    {
        return [this, edit] {
            EXPECT_TRUE(m_server.lockHolder.isEmpty()) << "the lock is held while the user is asked";
            Instance bob = m_bob;
            leave(bob);
            enter(m_ann);
            edit.apply(m_ann.userId);
            m_annSaved = save();
            leave(m_ann);
            enter(bob);
        };
    }
    std::vector<std::string> calls() const
    {
        std::vector<std::string> names;
        for (const QString& c : m_server.calls)
            names.push_back(c.toStdString());
        return names;
    }

    void answerWhileAnnSaves(dravik::PromptAnswer answer);

    PlanSave::Outcome m_annSaved = PlanSave::Outcome::Stopped;
};

// Both rename Ship, Ann has saved hers; while Bob is asked about it, Ann links Ship after Design and
// saves. Bob's save reads again after his answer: Ann's link stays, and he is not asked again.
void OverlappingSaves::answerWhileAnnSaves(dravik::PromptAnswer answer)
{
    enter(m_ann);
    kRenameShip.apply(m_ann.userId);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    load();
    leave(m_ann);

    enter(m_bob);
    kRenameShip.apply(m_bob.userId);
    ActWhileAsked asked(m_prompt, annSaves(kLinkDesign), { answer });
    dravik::PromptScope scope(asked);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_EQ(m_annSaved, PlanSave::Outcome::Saved);
    EXPECT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    const std::vector<std::string> bobs = picture();
    load();
    EXPECT_EQ(picture(), bobs);
    EXPECT_EQ(task(4)->m_strName,
        answer == dravik::PromptAnswer::No ? QStringLiteral("Ship by ann") : QStringLiteral("Ship by bob"));
    EXPECT_EQ(task(4)->m_preds.taskNo[0], 1) << "Ann's link, saved while Bob was asked, is gone";
}

TEST_F(OverlappingSaves, AChangeSavedWhileTheQuestionIsOpenIsKeptWhenTheAnswerIsTheirs)
{
    answerWhileAnnSaves(dravik::PromptAnswer::No);
}

TEST_F(OverlappingSaves, AChangeSavedWhileTheQuestionIsOpenIsKeptWhenTheAnswerIsMine)
{
    answerWhileAnnSaves(dravik::PromptAnswer::Yes);
}

TEST_F(OverlappingSaves, OnlyAConflictThatIsNewAfterTheAnswerIsAskedAgain)
{
    enter(m_bob);
    kRenameShip.apply(m_bob.userId);
    tasks().edit(at(2))->m_strName = QStringLiteral("Build by bob");
    leave(m_bob);
    enter(m_ann);
    kRenameShip.apply(m_ann.userId);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    leave(m_ann);

    // While Bob is asked about Ship, Ann renames Build too: a conflict that is new, asked about alone.
    enter(m_bob);
    ActWhileAsked asked(m_prompt, annSaves(kRename), { dravik::PromptAnswer::Yes, dravik::PromptAnswer::No });
    dravik::PromptScope scope(asked);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 2u) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.messages()[0].text.contains(QStringLiteral("Ship by ann")));
    EXPECT_TRUE(m_prompt.messages()[1].text.contains(QStringLiteral("Build by ann")));
    EXPECT_FALSE(m_prompt.messages()[1].text.contains(QStringLiteral("Ship")));
    load();
    EXPECT_EQ(task(4)->m_strName, QStringLiteral("Ship by bob"));
    EXPECT_EQ(task(2)->m_strName, QStringLiteral("Build by ann"));
}

TEST_F(OverlappingSaves, AnotherUsersLockKeepsTheSaveOutAndTheNextSaveStoresEverything)
{
    enter(m_bob);
    kRenameShip.apply(m_bob.userId);
    kLinkTest.apply(m_bob.userId);
    m_server.lockHolder = QStringLiteral("carl");
    m_server.calls.clear();

    EXPECT_EQ(save(), PlanSave::Outcome::Locked);
    EXPECT_EQ(calls(), (std::vector<std::string>{ "LockUserUpdate" }));
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    const QString told = m_prompt.messages()[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("'carl'"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Your changes to the plan were not saved"))) << told.toStdString();
    EXPECT_EQ(task(4)->m_strName, QStringLiteral("Ship by bob"));
    EXPECT_TRUE(dravik::TaskMerge::changedInMine(*task(4)).any()) << "the plan no longer counts as modified";

    m_server.lockHolder.clear();
    m_prompt.clear();
    EXPECT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_server.lockHolder.isEmpty());
    load();
    EXPECT_EQ(task(4)->m_strName, QStringLiteral("Ship by bob"));
    EXPECT_EQ(task(4)->m_preds.taskNo[0], 3);
}

// The lock refuses the save, and the answer to who holds it names nobody this program can trust: the
// refusal tells of another user, never of nobody, and never of the name an unreadable answer carried.
TEST_F(OverlappingSaves, ARefusalWhoseHolderTheServerDidNotNameTellsOfAnotherUser)
{
    const std::pair<int, QString> answers[] = {
        { ombrix::kServerOk, QString() },
        { ombrix::kUnreadableAnswer, QStringLiteral("carl") },
        { ombrix::kProjectNotLocked, QString() },
    };
    enter(m_bob);
    kRenameShip.apply(m_bob.userId);
    m_server.lockHolder = QStringLiteral("carl");
    for (const auto& answer : answers) {
        m_server.lockStatusAnswer = answer;
        m_prompt.clear();
        EXPECT_EQ(save(), PlanSave::Outcome::Locked) << answer.first;
        ASSERT_EQ(m_prompt.messages().size(), 1u) << answer.first;
        const QString told = m_prompt.messages()[0].text;
        EXPECT_TRUE(told.contains(QStringLiteral("Another user is updating the project"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("'carl'"))) << told.toStdString();
        EXPECT_EQ(m_server.lockHolder, QStringLiteral("carl"));
    }
}

TEST_F(OverlappingSaves, ARenameOnlySaveWritesNeitherTheLinksNorTheAssignments)
{
    enter(m_bob);
    kAssignErin.apply(m_bob.userId);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    m_server.calls.clear();

    kRenameShip.apply(m_bob.userId);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_EQ(calls(), (std::vector<std::string>{ "LockUserUpdate", "ModifyRecord", "UnlockUserUpdate" }));
}

TEST_F(OverlappingSaves, TheLinesAndLinksTheServerHoldsKeepTheirOrder)
{
    // Lines and links in an order no plan writes: Test's lines before Build's, Test's link first.
    m_server.assignmentText = QStringLiteral("<RES>\n100013,dave,1,0.000,n\n100012,erin,1,0.000,n\n"
                                             "100012,dave,2,0.000,n\n<RES_END>\n");
    std::reverse(m_server.links.begin(), m_server.links.end());
    const QList<dravik::PredecessorRecord> links = m_server.links;
    enter(m_bob);
    load();
    m_server.calls.clear();

    // A save that changes neither moves neither.
    tasks().edit(at(1))->m_strName = QStringLiteral("Design it");
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_EQ(calls(), (std::vector<std::string>{ "LockUserUpdate", "ModifyRecord", "UnlockUserUpdate" }));

    // A resource and a link more: only they are added, after what the server holds.
    assign(1, QStringLiteral("erin"));
    link(4, 2);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    // The amounts are those of the plan's days (the link moved a task); the lines keep their order.
    static const QRegularExpression amount(QStringLiteral(",[0-9.]+,([yn])\n"));
    EXPECT_TRUE(
        QString(m_server.assignmentText)
            .replace(amount, QStringLiteral(",\\1\n"))
            .startsWith(QStringLiteral("<RES>\n100013,dave,1,n\n100012,erin,1,n\n100012,dave,2,n\n100011,erin,1,")))
        << m_server.assignmentText.toStdString();
    EXPECT_EQ(m_server.assignmentText.count(QLatin1Char('\n')), 6);
    ASSERT_EQ(m_server.links.size(), 3);
    EXPECT_EQ(m_server.links.mid(0, 2), links);
    EXPECT_EQ(m_server.links[2].reportNo, 100014);
}

// Task 3 "Test" deleted as the plan deletes a row: the links to it go, and the tasks below it move
// up one number, links and all.
void deleteTest()
{
    const qsizetype pos = at(3);
    const CTaskRecord gone = tasks().at(pos);
    openProject().deletedReports().append(gone.m_nReportNo);
    openProject().deletedTasks().insert(gone.m_nReportNo, gone);
    tasks().removeAt(pos);
    for (qsizetype p = 0; p < tasks().count(); ++p) {
        const CTaskRecord t = tasks().at(p);
        dravik::TaskPredecessors preds;
        std::size_t slot = 0;
        for (int n : t.m_preds.taskNo)
            if (n > 0 && n != 3)
                preds.taskNo[slot++] = n > 3 ? n - 1 : n;
        tasks().edit(p)->m_preds = preds;
        if (t.m_nTaskNo > 3)
            tasks().renumber(p, t.m_nTaskNo - 1, t.m_nRow - 1);
    }
    dravik::CTaskListHelper(tasks()).FillPredecessorNames();
}

struct DeletedCase {
    const char* name;
    bool shipFollowsTest; // as both sessions loaded the plan
    std::function<void()> bobsEdit; // to his stale plan, in which Test is still task 3
    const char* heading; // the question's line for Test, up to who deleted it
    const char* yours;
    dravik::PromptAnswer answer;
};

void PrintTo(const DeletedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Ann deletes Test; Bob, who loaded before, changed Test or linked Ship after it. His save asks about
// Test, names who deleted it and when, and the link of Ship to it, which stays with Test at Yes and
// goes with it at No; either way the server's plan holds together and Bob's plan is what it holds.
class DeletedInTheirsQuestion : public TwoSessionPlans, public testing::WithParamInterface<DeletedCase> { };

TEST_P(DeletedInTheirsQuestion, TheQuestionNamesWhoDeletedItWhenAndTheLinksToItThatGoWithIt)
{
    const DeletedCase& c = GetParam();
    if (c.shipFollowsTest)
        linkShipAfterTest();
    enter(m_ann);
    deleteTest();
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    leave(m_ann);
    ASSERT_TRUE(m_server.deleted.contains(100013));
    const QString when = QLocale::c().toString(
        QDateTime::fromSecsSinceEpoch(m_server.records.at(100013).secondTime), QStringLiteral("dd MMM yyyy hh:mm"));

    enter(m_bob);
    c.bobsEdit();
    m_prompt.answer(c.answer);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_THAT(m_prompt.messages()[0].text.toStdString(),
        testing::HasSubstr(QStringLiteral("\n\n%1, deleted by ann on %2\n    Yours: %3\n    Theirs: deleted\n"
                                          "    linked after it: task 4 \"Ship\" (Yes keeps these links, No removes "
                                          "them)\n\n")
                               .arg(QLatin1String(c.heading), when, QLatin1String(c.yours))
                               .toStdString()));
    const std::vector<std::string> bobs = picture();
    load();
    EXPECT_EQ(picture(), bobs);
    EXPECT_EQ(storedFaults(), std::vector<std::string>{});
    if (c.answer == dravik::PromptAnswer::Yes) {
        ASSERT_EQ(tasks().count(), 4);
        EXPECT_EQ(task(3)->m_nReportNo, 100013);
        EXPECT_EQ(task(4)->m_preds.taskNo[0], 3);
        EXPECT_EQ(task(3)->m_preds.taskNo[0], 2);
    } else {
        ASSERT_EQ(tasks().count(), 3);
        EXPECT_EQ(task(3)->m_strName, QStringLiteral("Ship"));
        EXPECT_EQ(task(3)->m_preds.taskNo[0], 0);
    }
}

std::vector<DeletedCase> deletedCases()
{
    const auto renamed = [] { tasks().edit(at(3))->m_strName = QStringLiteral("Test by bob"); };
    const auto linked = [] { link(4, 3); };
    std::vector<DeletedCase> cases;
    for (const dravik::PromptAnswer answer : { dravik::PromptAnswer::No, dravik::PromptAnswer::Yes }) {
        const bool yes = answer == dravik::PromptAnswer::Yes;
        cases.push_back({ yes ? "RenamedYes" : "RenamedNo", true, renamed, "Task 3", "\"Test by bob\"", answer });
        cases.push_back({ yes ? "LinkedAfterItYes" : "LinkedAfterItNo", false, linked, "Task 3 \"Test\"",
            "task 4 \"Ship\" now follows it", answer });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EditAgainstDelete, DeletedInTheirsQuestion, testing::ValuesIn(deletedCases()),
    [](const testing::TestParamInfo<DeletedCase>& info) { return std::string(info.param.name); });

// While Bob is asked about Test, which Ann deleted and he linked Ship after, Ann renames Build and
// saves. Bob's Yes is followed by another read: Ann's new name stays, Test comes back with both its
// links, and nothing is asked twice.
TEST_F(OverlappingSaves, ATaskBroughtBackKeepsItsLinksWhenAnotherSaveCameBetweenTheQuestionAndTheWrite)
{
    enter(m_ann);
    deleteTest();
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    load();
    leave(m_ann);

    enter(m_bob);
    link(4, 3);
    ActWhileAsked asked(m_prompt, annSaves(kRename), { dravik::PromptAnswer::Yes });
    dravik::PromptScope scope(asked);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_EQ(m_annSaved, PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.messages()[0].text.contains(QStringLiteral("Task 3 \"Test\", deleted by ann on ")))
        << m_prompt.messages()[0].text.toStdString();
    const std::vector<std::string> bobs = picture();
    load();
    EXPECT_EQ(picture(), bobs);
    EXPECT_EQ(storedFaults(), std::vector<std::string>{});
    ASSERT_EQ(tasks().count(), 4);
    EXPECT_EQ(task(2)->m_strName, QStringLiteral("Build by ann"));
    EXPECT_EQ(task(3)->m_nReportNo, 100013);
    EXPECT_EQ(task(3)->m_preds.taskNo[0], 2);
    EXPECT_EQ(task(4)->m_preds.taskNo[0], 3);
}

// A server whose task write fails by an exception, as memory running out does.
class ThrowingServer final : public planstoretest::MemoryPlanServer {
public:
    explicit ThrowingServer(const planstoretest::MemoryPlanServer& held)
        : MemoryPlanServer(held)
    {
    }
    bool ModifyRecord(const dravik::TaskListRecord&, int&) override { throw std::bad_alloc(); }
};

TEST_F(OverlappingSaves, TheLockIsLetGoWhenTheSaveEndsByAnException)
{
    enter(m_bob);
    kRenameShip.apply(m_bob.userId);
    ThrowingServer server(m_server);
    server.callAs(m_bob.userId, dravik::Session::kProjectManager);
    EXPECT_THROW(PlanSave(openProject(), dravik::session(), server).run(), std::bad_alloc);
    EXPECT_TRUE(server.lockHolder.isEmpty());
    ASSERT_FALSE(server.calls.isEmpty());
    EXPECT_EQ(server.calls.back(), QStringLiteral("UnlockUserUpdate"));
}

// A server that stops a save on the way: its lock refused by another user, the wait for it cancelled,
// or its reads lost with the connection.
class StoppingServer final : public planstoretest::MemoryPlanServer {
public:
    explicit StoppingServer(const planstoretest::MemoryPlanServer& held)
        : MemoryPlanServer(held)
    {
    }
    bool LockUserUpdate(int& result) override
    {
        if (lockAnswer == 0)
            return MemoryPlanServer::LockUserUpdate(result);
        calls.append(QStringLiteral("LockUserUpdate"));
        result = lockAnswer;
        return false;
    }
    bool ListReports(QList<dravik::TaskListRecord>& list, int& count) override
    {
        return !connectionLost && MemoryPlanServer::ListReports(list, count);
    }

    int lockAnswer = 0; // the lock's refusal, 0: none
    bool connectionLost = false;
};

struct StopCase {
    const char* name;
    std::function<void(StoppingServer&)> stop; // while the user is asked
    PlanSave::Outcome outcome;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoppedAfterARound : public TwoSessionPlans, public testing::WithParamInterface<StopCase> { };

// Ann renamed Build and Ship and another session stored a holiday; Bob, who deleted Ship and staffed
// Build, is asked about Ship, and his save stops at the read after his answer. His plan, calendar and
// deletion queue are as he left them and no window hears of a calendar; his next save asks again,
// merges as an unbroken save would, and tells the windows of the calendar it took.
TEST_P(StoppedAfterARound, LeavesThePlanAsItWasAndTheNextSaveMergesIt)
{
    enter(m_ann);
    kRename.apply(m_ann.userId);
    kRenameShip.apply(m_ann.userId);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    leave(m_ann);
    m_server.calendar.AddRule(dravik::OneOffDate{ 7, 3, 2024 });

    StoppingServer server(m_server);
    server.callAs(m_bob.userId, dravik::Session::kProjectManager);
    const auto bobSaves = [&server] { return PlanSave(openProject(), dravik::session(), server).run(); };
    enter(m_bob);
    kDelete.apply(m_bob.userId);
    kAssignErin.apply(m_bob.userId);
    const std::vector<std::string> shown = picture();
    const std::vector<CTaskRecord> plan(tasks().begin(), tasks().end());
    const dravik::CWorkCalendar calendar = openProject().workCalendar();
    const QList<int> queued = openProject().deletedReports();
    const QHash<int, CTaskRecord> deleted = openProject().deletedTasks();
    QSignalSpy calendarTold(&openProject(), &dravik::COpenProject::calendarChanged);

    ActWhileAsked asked(m_prompt, [&server, stop = GetParam().stop] { stop(server); }, { dravik::PromptAnswer::No });
    dravik::PromptScope scope(asked);
    ASSERT_EQ(bobSaves(), GetParam().outcome);
    ASSERT_EQ(m_prompt.messages().size(), 2u) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.messages()[0].text.contains(QStringLiteral("Ship by ann")));
    EXPECT_EQ(picture(), shown);
    EXPECT_TRUE(std::equal(tasks().begin(), tasks().end(), plan.begin(), plan.end())) << "a task is not as it was";
    EXPECT_TRUE(openProject().workCalendar() == calendar) << "the calendar is not as it was";
    EXPECT_EQ(openProject().deletedReports(), queued);
    EXPECT_TRUE(openProject().deletedTasks() == deleted) << "the deleted tasks are not as they were";
    EXPECT_EQ(calendarTold.count(), 0);

    server.lockAnswer = 0;
    server.lockHolder.clear();
    server.connectionLost = false;
    m_prompt.clear();
    m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_EQ(bobSaves(), PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.messages()[0].text.contains(QStringLiteral("Ship by ann")));
    EXPECT_EQ(calendarTold.count(), 1);
    EXPECT_TRUE(openProject().workCalendar() == server.calendar) << "the server's calendar is not taken";
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
    ASSERT_NE(task(4), nullptr);
    EXPECT_EQ(task(4)->m_strName, QStringLiteral("Ship by ann"));
    EXPECT_EQ(task(2)->m_strName, QStringLiteral("Build by ann"));
    ASSERT_EQ(task(2)->m_assignments.size(), 1u);
    EXPECT_EQ(scheduleFaults(), std::vector<std::string>{});
    const std::vector<std::string> bobs = picture();
    dravik::PlanLoader(tasks(), openProject().deletedReports(), dravik::session().userRole, server).load();
    EXPECT_EQ(picture(), bobs);
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedAfterARound,
    testing::Values(StopCase{ "AnotherUsersLock", [](StoppingServer& s) { s.lockHolder = QStringLiteral("carl"); },
                        PlanSave::Outcome::Locked },
        StopCase{ "TheWaitCancelled", [](StoppingServer& s) { s.lockAnswer = ombrix::kWaitCancelled; },
            PlanSave::Outcome::Stopped },
        StopCase{
            "TheConnectionLost", [](StoppingServer& s) { s.connectionLost = true; }, PlanSave::Outcome::Stopped }),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A Yes to a delete against a change is the save's answer for that read: the read after it does not
// ask again, whichever side deleted.
TEST_F(OverlappingSaves, AnAnsweredDeleteIsNotAskedAgainAtTheReadAfterTheAnswer)
{
    for (const auto& [first, second] : { std::pair{ kDelete, kRenameShip }, std::pair{ kRenameShip, kDelete } }) {
        SCOPED_TRACE(std::string(first.name) + " then " + second.name);
        m_ann = { QStringLiteral("ann"), {}, {}, {} };
        m_bob = { QStringLiteral("bob"), {}, {}, {} };
        m_server.deleted.clear();
        for (Instance* i : { &m_ann, &m_bob }) {
            enter(*i);
            load();
            leave(*i);
        }
        enter(m_ann);
        first.apply(m_ann.userId);
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        leave(m_ann);

        enter(m_bob);
        second.apply(m_bob.userId);
        m_prompt.answer(dravik::PromptAnswer::Yes);
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        EXPECT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
        load();
        // Bob's version: his renamed Ship back, or Ship deleted over Ann's name.
        if (second.name == kRenameShip.name) {
            ASSERT_NE(task(4), nullptr);
            EXPECT_EQ(task(4)->m_strName, QStringLiteral("Ship by bob"));
        } else {
            EXPECT_EQ(task(4), nullptr);
        }
        leave(m_bob);
    }
}

} // namespace
