/*
 * Turns a chart node and its task record into the details texts and compares them literally, so a
 * change of wording or number format fails here. Two builders give a matching node and record for
 * task 12; a test changes the fields it needs and passes both to fromNode with a fixed date. The
 * last two tests run tables of cases for the slack and progress sentences.
 */
#include "gantt/gantt_task_details.h"

#include "core/model/task_record.h"
#include "gantt/gantt_node.h"

#include <gtest/gtest.h>

namespace {

using dravik::gantt::GanttNode;
using dravik::gantt::GanttTaskDetails;

// Fixed so that no result depends on the day the tests run. It lies between the start and end of
// the node below, which is therefore under way and not late.
const QDate kToday(2024, 3, 10);

GanttNode node()
{
    GanttNode n;
    n.taskNo = 12;
    n.status = 1;
    n.start = QDate(2024, 3, 4);
    n.end = QDate(2024, 3, 12);
    return n;
}

// The texts of the node's task.
dravik::CTaskRecord Task()
{
    // Planned days and cost are texts in the record: the 7 comes back as "7 Days" although the
    // node's dates lie eight days apart.
    dravik::CTaskRecord t;
    t.m_nTaskNo = 12;
    t.m_strName = QStringLiteral("Build");
    t.m_strPlannedDays = QStringLiteral("7");
    t.m_strCost = QStringLiteral("12.500");
    return t;
}

TEST(GanttTaskDetails, FieldsOfAnOrdinaryTask)
{
    GanttNode n = node();
    n.slack = 5;
    dravik::CTaskRecord t = Task();
    // The leading blanks must be gone in the result.
    t.m_strOwner = QStringLiteral("  ann");
    const GanttTaskDetails d = GanttTaskDetails::fromNode(n, t, kToday);
    EXPECT_EQ(d.id, QStringLiteral("12"));
    EXPECT_EQ(d.name, QStringLiteral("Build"));
    EXPECT_EQ(d.start, QStringLiteral("Monday, 04 March 2024"));
    EXPECT_EQ(d.end, QStringLiteral("Tuesday, 12 March 2024"));
    EXPECT_EQ(d.duration, QStringLiteral("7 Days"));
    EXPECT_EQ(d.slack, QStringLiteral("5 Days"));
    EXPECT_EQ(d.cost, QStringLiteral("12.500"));
    EXPECT_EQ(d.owner, QStringLiteral("ann"));
    EXPECT_EQ(d.predecessors, QStringLiteral("This task does not have any predecessors"));
    EXPECT_EQ(d.resources, QStringLiteral("No resources are assigned for this task"));
    EXPECT_EQ(d.progress, QStringLiteral("This task is in progress"));
}

TEST(GanttTaskDetails, MilestoneOwnerlessWithPredecessors)
{
    GanttNode n = node();
    n.milestone = true;
    n.hasPredecessors = true;
    // A number of 0 marks an unused slot. Slots 0 and 2 are filled, so the gap must be skipped and
    // each number paired with the name in its own slot.
    n.predNo = { 3, 0, 5, 0, 0, 0 };
    dravik::CTaskRecord t = Task();
    t.m_preds.name = { QStringLiteral("Design"), QString(), QStringLiteral("Build"), QString(), QString(), QString() };
    const GanttTaskDetails d = GanttTaskDetails::fromNode(n, t, kToday);
    EXPECT_EQ(d.id, QStringLiteral("12 (Milestone)"));
    EXPECT_EQ(d.predecessors, QStringLiteral("Task 3 - (Design),Task 5 - (Build)"));
    EXPECT_EQ(d.owner, QStringLiteral("Owner not assigned"));
}

TEST(GanttTaskDetails, ResourcesOnePerLine)
{
    dravik::CTaskRecord t = Task();
    t.m_assignments.push_back({ QStringLiteral("ann"), 1, 2.5, true });
    t.m_assignments.push_back({ QStringLiteral("bob"), 1, 0.125, false });
    EXPECT_EQ(GanttTaskDetails::fromNode(node(), t, kToday).resources,
        QStringLiteral("ann - 2.500 (Task Owner),\r\nbob - 0.125"));
}

struct SlackCase {
    bool summary;
    int slack;
    const char* text;
};

TEST(GanttTaskDetails, SlackSentence)
{
    // The summary flag wins over the slack: a summary task with 0 is not called critical.
    // Otherwise 0 means critical and -1 not computed.
    const SlackCase cases[] = {
        { true, 0, "This is a summary task" },
        { true, -1, "This is a summary task" },
        { false, 0, "This task is a critical task" },
        { false, -1, "Critical path not computed" },
        { false, 3, "3 Days" },
    };
    for (const SlackCase& c : cases) {
        GanttNode n = node();
        n.summary = c.summary;
        n.slack = c.slack;
        EXPECT_EQ(GanttTaskDetails::fromNode(n, Task(), kToday).slack, QString::fromLatin1(c.text)) << c.text;
    }
}

struct ProgressCase {
    int status;
    QDate end;
    const char* text;
};

TEST(GanttTaskDetails, ProgressSentence)
{
    // Completion outranks the date, so 16 is complete though it ended thirty days ago. An end on
    // kToday is not yet late; a day earlier is, even for a task not started.
    const ProgressCase cases[] = {
        { 0, kToday.addDays(-1), "This task should have been completed by now" },
        { 0, kToday, "This task has not been started yet" },
        { 5, kToday, "This task is in progress" },
        { 5, kToday.addDays(-1), "This task should have been completed by now" },
        { 16, kToday.addDays(-30), "This task has been completed" },
        { 18, kToday, "This task has been completed" },
    };
    for (const ProgressCase& c : cases) {
        GanttNode n = node();
        n.status = c.status;
        n.end = c.end;
        EXPECT_EQ(GanttTaskDetails::fromNode(n, Task(), kToday).progress, QString::fromLatin1(c.text))
            << c.status << " " << c.end.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
