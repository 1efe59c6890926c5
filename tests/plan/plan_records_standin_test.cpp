// Records on the stand-in that must agree with each other after every load and save of the plan:
// links read from the server, and what the plan holds of them.
#include <gtest/gtest.h>

#include <QDate>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_references.h"
#include "planstore/version_cost_agreement.h"
#include "core/server/reserved_record_io.h"
#include "core/text/resource_text.h"
#include "serverapi/wire/result_codes.h"
#include "planstore/queued_record_removals.h"
#include "planstore/stored_link_check.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_date_edit.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/work_calendar.h"
#include "tests/plan/plan_widget_fixture.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/plan_invariants.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CTaskRecord;
using dravik::g_taskList;
using dravik::openProject;
using dravik::PlanSave;
using dravik::session;

class PlanRecords : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        plantest::app();
        DemoProjectTest::SetUp();
        logInToDemo(dravik::Session::kAdministrator);
    }
    void load() { dravik::PlanLoader(openProject()).load(); }
    PlanSave::Outcome save() { return PlanSave(openProject(), session()).run(); }
    static const CTaskRecord& task(int no) { return g_taskList.at(g_taskList.indexOfTaskNo(no)); }
    static int reportOf(int no) { return task(no).m_nReportNo; }

    // The server's links with the given task's record replaced (or added).
    static void setLinks(int reportNo, std::vector<int> predecessors)
    {
        QList<dravik::PredecessorRecord> links;
        int count = 0;
        ASSERT_TRUE(dravik::CServerCall().GetPredecessorList(links, count));
        links.removeIf([reportNo](const dravik::PredecessorRecord& l) { return l.reportNo == reportNo; });
        dravik::PredecessorRecord link;
        link.reportNo = reportNo;
        for (std::size_t i = 0; i < predecessors.size(); ++i)
            link.predecessors[i] = predecessors[i];
        links.append(link);
        int result = 0;
        ASSERT_TRUE(dravik::CServerCall().SetPredecessorList(links, result)) << result;
    }

    // The project's calendar read into the program's, as a login reads it, and its resource rates.
    QList<dravik::ResourceRateRecord> calendarAndRates()
    {
        const dravik::Session& s = session();
        EXPECT_TRUE(dravik::g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
        const auto rates = dravik::readResourceRates();
        EXPECT_TRUE(rates.has_value());
        return rates.value_or(QList<dravik::ResourceRateRecord>{});
    }
    // Each task's dates as the server holds them, one line each.
    std::vector<std::string> storedDates()
    {
        std::vector<std::string> out;
        for (const auto& r : listReports(QStringLiteral("Demo")))
            out.push_back(std::to_string(r.recordNumber) + " " + std::to_string(r.plannedStart) + " "
                + std::to_string(r.plannedEnd));
        return out;
    }
    // The report numbers the server holds as the task's predecessors.
    std::vector<int> storedLinks(int reportNo)
    {
        for (const auto& l : predecessorList(QStringLiteral("Demo")))
            if (l.reportNo == reportNo) {
                std::vector<int> out;
                for (int p : l.predecessors)
                    if (p != 0)
                        out.push_back(p);
                return out;
            }
        return {};
    }

    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
};

// Two tasks stored as each other's predecessor are named at the load, and kept; an edit before them
// moves what follows it once, and no later save moves a task because of the circle.
TEST_F(PlanRecords, ACircleOfLinksReadFromTheServerIsNamedAndMovesNoTaskAtAnySave)
{
    load();
    const int tests = reportOf(35), defects = reportOf(36);
    // System tests (35) after Fix defects (36), which follows it already.
    setLinks(tests, { reportOf(29), reportOf(33), defects });
    const QList<dravik::ResourceRateRecord> rates = calendarAndRates();
    m_prompt.clear();
    load();
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.texts().front().toStdString(),
        (dravik::StoredLinkCheck::kLead
            + QStringLiteral(
                "\n\nTask 35 \"System tests\" and task 36 \"Fix defects\" follow one another in a circle.\n")
            + dravik::StoredLinkCheck::kCircleKept)
            .toStdString());

    // Test data (33) two days longer: what follows it moves once.
    m_prompt.clear();
    const QDate end = task(33).m_tPlannedEnd.date().addDays(2);
    ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar).run([&] {
        return dravik::CPlanDateEdit::commit(g_taskList, dravik::g_workCalendar, openProject(), 33,
            dravik::CScheduleUpkeep::DateColumn::End, end, rates);
    }));
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    const std::vector<std::string> once = storedDates();
    // Each later session dates the plan by the calendar it reads, as the plan window does, and saves.
    for (const char* name : { "Checked", "Checked again" }) {
        load();
        ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar).run([&] {
            dravik::CScheduleUpkeep(g_taskList, dravik::g_workCalendar).recomputeDatesFromCalendar();
            return true;
        }));
        g_taskList.edit(g_taskList.indexOfTaskNo(3))->m_strName = QString::fromLatin1(name);
        ASSERT_EQ(save(), PlanSave::Outcome::Saved);
        EXPECT_EQ(storedDates(), once) << name;
    }
    EXPECT_EQ(storedLinks(tests), (std::vector<int>{ reportOf(29), reportOf(33), defects }));
    EXPECT_EQ(storedLinks(defects), std::vector<int>{ tests });
    // The circle is all that disagrees.
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{ "task 35 starts before task 36 ends" });
}

// A task naming itself, a record that is no task, a summary as predecessor and a summary's own link
// are named in one message at the load, left out of the plan, and gone from the server after a save.
TEST_F(PlanRecords, DanglingLinksReadFromTheServerAreNamedAtTheLoadAndGoneAfterTheNextSave)
{
    load();
    const int review = reportOf(4), planning = reportOf(1);
    // Handover (40) is deleted once Review requirements follows it.
    const int handover = reportOf(40);
    setLinks(review, { reportOf(3), handover, reportOf(2) });
    setLinks(planning, { reportOf(3) });
    ASSERT_EQ(ombrix()->DeleteReport(QStringLiteral("Demo"), adminId(), adminPassword(), handover), -406);
    // The stand-in refuses a task as its own predecessor; a damaged database holds one all the same.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_standin->databaseFile().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10'000);
    const std::string self
        = "UPDATE links SET p4 = " + std::to_string(review) + " WHERE number = " + std::to_string(review);
    EXPECT_EQ(sqlite3_exec(db, self.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    m_prompt.clear();
    load();
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.texts().front().toStdString(),
        (dravik::StoredLinkCheck::kLead
            + QStringLiteral("\n\nSummary task 1 \"Planning\" follows task 3 \"Gather requirements\", and a summary "
                             "task has no links.\n"
                             "Task 4 \"Review requirements\" follows record %1, which is no task of the plan.\n"
                             "Task 4 \"Review requirements\" follows summary task 2 \"Requirements\", and a summary "
                             "task has no links.\n"
                             "Task 4 \"Review requirements\" is its own predecessor.\n")
                  .arg(handover)
            + dravik::StoredLinkCheck::kLeftOut)
            .toStdString());
    EXPECT_EQ(task(4).m_preds.taskNo, (std::array<int, 6>{ 3, 0, 0, 0, 0, 0 }));

    g_taskList.edit(g_taskList.indexOfTaskNo(4))->m_strName = QStringLiteral("Review all requirements");
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_EQ(storedLinks(review), std::vector<int>{ reportOf(3) });
    EXPECT_EQ(storedLinks(planning), std::vector<int>{});
    m_prompt.clear();
    load();
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
}

// Records another client stored beside the plan's own with one task number twice (spelt "7" and
// "007", and "12" twice) or with one that is not above 0 are left out at the load, named in its one
// box with the number as stored and the name, and removed by the next save, which writes nothing else
// but the task renamed.
TEST_F(PlanRecords, RecordsTheNextSaveRemovesAreNamedAtTheLoadAndNoOthersAreRemoved)
{
    load();
    const int draft = reportOf(7), architecture = reportOf(12);
    // Copies of the records of tasks 7, 12 and 40 under record numbers of their own.
    const struct {
        int copyOf;
        int report;
        const char* number;
        const char* name;
    } stored[] = {
        { draft, 100101, "007", "Draft schedule, first try" },
        { architecture, 100102, "12", "System architecture, first try" },
        { reportOf(40), 100103, "-3", "Handover, first try" },
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_standin->databaseFile().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10'000);
    for (const auto& r : stored) {
        const std::string sql = "CREATE TEMP TABLE copy AS SELECT * FROM records WHERE number = "
            + std::to_string(r.copyOf) + "; UPDATE copy SET number = " + std::to_string(r.report) + ", task_number = '"
            + r.number + "', name = '" + r.name + "'; INSERT INTO records SELECT * FROM copy; DROP TABLE copy;";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    const std::vector<ombrix::TaskListRecord> before = listReports(QStringLiteral("Demo"));

    m_prompt.clear();
    load();
    // The records the plan left out: one of 7 and 007, one of the two 12s, and -3.
    std::vector<ombrix::TaskListRecord> left;
    for (const ombrix::TaskListRecord& r : before)
        if (r.recordNumber > dravik::PlanLoader::kLastReservedRecord
            && std::none_of(g_taskList.begin(), g_taskList.end(),
                [&](const CTaskRecord& t) { return t.m_nReportNo == r.recordNumber; }))
            left.push_back(r);
    std::vector<int> leftNumbers;
    for (const ombrix::TaskListRecord& r : left)
        leftNumbers.push_back(r.recordNumber);
    ASSERT_EQ(leftNumbers.size(), 3u);
    const auto leftOut
        = [&](int report) { return std::find(leftNumbers.begin(), leftNumbers.end(), report) != leftNumbers.end(); };
    EXPECT_NE(leftOut(draft), leftOut(100101));
    EXPECT_NE(leftOut(architecture), leftOut(100102));
    EXPECT_TRUE(leftOut(100103));
    EXPECT_EQ(g_taskList.count(), 40);
    EXPECT_EQ(openProject().deletedReports().size(), 3);

    // One box, whose first part names each record the save removes by its number as stored and
    // its name.
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    const QString text = m_prompt.texts().front();
    QStringList lines = text.split(QStringLiteral("\n\n")).front().split(u'\n');
    EXPECT_EQ(lines.takeFirst().toStdString(), dravik::QueuedRecordRemovals::kLead.toStdString()) << text.toStdString();
    QStringList expected;
    for (const ombrix::TaskListRecord& r : left) {
        const QString number = QString::fromStdString(r.taskNumber);
        const QString why = number == QLatin1String("-3")
            ? QStringLiteral("a task number must be above 0")
            : QStringLiteral("another record holds task %1").arg(number.toInt());
        expected.append(QStringLiteral("Record %1, task number \"%2\", \"%3\": %4.")
                            .arg(r.recordNumber)
                            .arg(number, QString::fromStdString(r.name), why));
    }
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines.join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    // An unrelated rename: the save removes those three records and rewrites the renamed one only.
    g_taskList.edit(g_taskList.indexOfTaskNo(3))->m_strName = QStringLiteral("Gather all requirements");
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    const std::vector<ombrix::TaskListRecord> after = listReports(QStringLiteral("Demo"));
    ASSERT_EQ(after.size(), before.size() - left.size());
    std::vector<std::string> rewritten;
    for (const ombrix::TaskListRecord& r : after) {
        EXPECT_FALSE(leftOut(r.recordNumber)) << r.recordNumber;
        const auto was = std::find_if(before.begin(), before.end(),
            [&](const ombrix::TaskListRecord& b) { return b.recordNumber == r.recordNumber; });
        ASSERT_NE(was, before.end()) << r.recordNumber;
        if (!(*was == r) && r.recordNumber > dravik::PlanLoader::kLastReservedRecord)
            rewritten.push_back(r.taskNumber + " " + r.name);
    }
    EXPECT_EQ(rewritten, std::vector<std::string>{ "3 Gather all requirements" });
    for (int number : leftNumbers)
        EXPECT_EQ(queryNumber("SELECT deleted FROM records WHERE number = " + std::to_string(number)), 1) << number;
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
}

// A removes the resource testrig after taking it off its tasks; B, who read the plan before, assigns it
// to Fix defects and saves: B is told, and the server holds no assignment of a resource it does not
// have, nor a cost that differs from its assignments.
TEST_F(PlanRecords, AnAssignmentOfAResourceAnotherSessionRemovedIsToldAndNotWritten)
{
    addUser(QStringLiteral("Demo"), QStringLiteral("zoe"), dravik::Session::kProjectManager, QStringLiteral("zoe-pw"));
    const QList<dravik::ResourceRateRecord> rates = calendarAndRates();
    const dravik::CWorkCalendar calendar = dravik::g_workCalendar;
    session().userId = QStringLiteral("zoe");
    session().password = QStringLiteral("zoe-pw");
    session().userRole = dravik::Session::kProjectManager;
    load();
    const std::vector<CTaskRecord> zoePlan(g_taskList.begin(), g_taskList.end());

    // The administrator takes testrig off its tasks, saves, and removes it from the resources.
    session().userId = adminId();
    session().password = adminPassword();
    session().userRole = dravik::Session::kAdministrator;
    load();
    ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar).run([&] {
        return dravik::CScheduleUpkeep(g_taskList, dravik::g_workCalendar)
            .deleteResources({ QStringLiteral("testrig") }, {});
    }));
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    const auto resources = dravik::ReservedRecordIo::read(dravik::kResourceRecord);
    ASSERT_TRUE(resources.has_value());
    QList<dravik::CResourceRecord> list = dravik::ParseResourceText(resources->rep);
    ASSERT_EQ(list.removeIf([](const dravik::CResourceRecord& r) { return r.id == QStringLiteral("testrig"); }), 1);
    ASSERT_EQ(dravik::ReservedRecordIo::write(dravik::kResourceRecord, dravik::formatResourceText(list), QString(),
                  QString(), dravik::ReservedRecordIo::kRep),
        dravik::kServerOk);
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});

    // Zoe, as she read the plan, assigns testrig to Fix defects and saves.
    session().userId = QStringLiteral("zoe");
    session().password = QStringLiteral("zoe-pw");
    session().userRole = dravik::Session::kProjectManager;
    g_taskList.Clear();
    for (const CTaskRecord& t : zoePlan)
        g_taskList.append(t);
    dravik::g_workCalendar = calendar;
    const qsizetype fix = g_taskList.indexOfTaskNo(36);
    ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar, [&rates] { return &rates; }).run([&] {
        g_taskList.edit(fix)->m_assignments.push_back({ QStringLiteral("testrig"), 1, 0.0, false });
        return true;
    }));
    m_prompt.clear();
    EXPECT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_EQ(m_prompt.texts(),
        QStringList{
            dravik::PlanReferences::kRemovedResources + QStringLiteral("\nTask 36 \"Fix defects\": testrig") });
    const auto names = [](const CTaskRecord& t) {
        QStringList ids;
        for (const dravik::TaskResourceAssignment& a : t.m_assignments)
            ids.append(a.m_strResourceId);
        return ids;
    };
    EXPECT_EQ(names(task(36)), QStringList{ QStringLiteral("bob") });
    const auto assignments = dravik::ReservedRecordIo::read(dravik::kAssignmentRecord);
    ASSERT_TRUE(assignments.has_value());
    EXPECT_FALSE(assignments->rep.contains(QStringLiteral("testrig")));
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
}

// A version opened brings back its tasks over the assignments the server holds now: the plan read
// after it prices again each task whose cost does not add up its amounts, and the save that follows
// leaves costs and assignments that agree.
TEST_F(PlanRecords, AVersionOpenedMakesItsAssignmentsAndCostsAgree)
{
    const QList<dravik::ResourceRateRecord> rates = calendarAndRates();
    load();
    // A task nobody is assigned to, with a cost of its own, as an imported plan's tasks come.
    qsizetype unassigned = 0;
    while (g_taskList.at(unassigned).m_bSummary || g_taskList.at(unassigned).m_nTaskNo == 3)
        ++unassigned;
    {
        const auto fixed = g_taskList.edit(unassigned);
        fixed->m_assignments.clear();
        fixed->m_strOwner.clear();
        fixed->m_strCost = QStringLiteral("750.000");
    }
    dravik::CScheduleUpkeep(g_taskList, dravik::g_workCalendar).rollUpSummaries();
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    const int unassignedNo = g_taskList.at(unassigned).m_nTaskNo;
    int result = 0;
    ASSERT_TRUE(dravik::CServerCall().CreateVersion(QStringLiteral("before"), QStringLiteral("Before"), result));
    ASSERT_TRUE(dravik::CServerCall().SaveVersion(QStringLiteral("before"), result));
    const QString versionCost = task(3).m_strCost;

    // Gather requirements two days longer: it costs more, and so does its owner's assignment.
    const QDate end = task(3).m_tPlannedEnd.date().addDays(2);
    ASSERT_TRUE(dravik::CPlanCommandRunner(g_taskList, dravik::g_workCalendar).run([&] {
        return dravik::CPlanDateEdit::commit(
            g_taskList, dravik::g_workCalendar, openProject(), 3, dravik::CScheduleUpkeep::DateColumn::End, end, rates);
    }));
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    ASSERT_NE(task(3).m_strCost, versionCost);
    const std::string later
        = "task 3 costs " + versionCost.toStdString() + ", its assignments " + task(3).m_strCost.toStdString();

    ASSERT_TRUE(dravik::CServerCall().RetrieveVersion(QStringLiteral("before"), result));
    // What the server holds now: the version's cost beside today's assignment.
    const std::vector<std::string> opened = testsupport::planInvariantFaults();
    EXPECT_NE(std::find(opened.begin(), opened.end(), later), opened.end()) << later;

    // The plan window's reading of the opened version, and the save it makes.
    m_prompt.clear();
    openProject().deletedReports().clear();
    load();
    const std::vector<qsizetype> priced = dravik::VersionCostAgreement::mend(g_taskList);
    EXPECT_FALSE(priced.empty());
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    load();
    EXPECT_EQ(task(3).m_strCost, versionCost);
    EXPECT_EQ(task(unassignedNo).m_strCost, QStringLiteral("750.000"));
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
    // Nothing left to price: a later reading changes nothing.
    EXPECT_TRUE(dravik::VersionCostAgreement::mend(g_taskList).empty());
}

} // namespace
