/*
 * Checks the HTML that the task and resource table writers append to a page, mostly by comparing
 * it with text built from printf format strings. Records are made by a fixture helper, changed
 * where a case needs it, written to a fresh page and read back as one string. Some cases compare
 * the whole string, others search it for a fragment that must or must not appear. Status names
 * come from a program-wide table, which the fixture fills before each test and clears after it.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/html/html_page.h"
#include "core/html/html_tables.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"

namespace {

using dravik::CTaskRecord;

// The table pieces as printf once wrote them: the expected text comes from the same format strings,
// filled by the C library.
std::string printf(const char* format, ...)
{
    // Upper bound for one formatted piece. vsnprintf cuts longer text at this size and still
    // terminates it, so a longer format would give a shortened expectation instead of an overrun.
    // The longest piece here, a table head, stays well below it.
    char buffer[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// This is a format string, not finished HTML: every %% becomes a single % only after printf has
// run. Pass it through printf even though it takes no arguments, or the expected widths would read
// 100%% instead of 100%.
const char* const kTaskTableHead
    = "<p><a name=\"Task List\"><strong>Task List</strong></a></p>"
      "<table border=\"0\" cellpadding=\"0\" cellspacing=\"1\" width=\"100%%\">"
      "<tr> \t\t\t\t\t<td align = \"center\" width=\"8%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
      "=\"2\"><strong>ID</strong></font></td> \t\t\t\t\t<td width=\"9%%\" bgcolor = \"#808080\"><font color = "
      "\"#FFFFFF\" size =\"2\"><strong>Name</strong></font></td> \t\t\t\t\t<td width=\"14%%\" bgcolor = "
      "\"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Status</strong></font></td> \t\t\t\t\t<td "
      "width=\"6%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Duration "
      "(days)</strong></font></td> \t\t\t\t\t<td width=\"18%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
      "=\"2\"><strong>Start Date</strong></font></td> \t\t\t\t\t<td width=\"18%%\" bgcolor = \"#808080\"><font color = "
      "\"#FFFFFF\" size =\"2\"><strong>End Date</strong></font></td> \t\t\t\t\t<td width=\"6%%\" bgcolor = "
      "\"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Predecessors</strong></font></td> \t\t\t\t\t<td "
      "width=\"6%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Task "
      "Owner</strong></font></td> \t\t\t\t\t<td width=\"6%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
      "=\"2\"><strong>Resources</strong></font></td> \t\t\t\t\t<td width=\"9%%\" bgcolor = \"#808080\"><font color = "
      "\"#FFFFFF\" size =\"2\"><strong>Cost</strong></font></td> \t\t\t\t\t</tr>";

// Status numbers become words through dravik::statusTables(), which outlives a single test. The
// constructor fills it so that 1 is written as "Started" and 18 as "Complete", and the destructor
// clears it so that no test depends on what an earlier one left there.
class HtmlTables : public ::testing::Test {
protected:
    HtmlTables() { dravik::statusTables().fillDefaults(); }
    ~HtmlTables() override { dravik::statusTables().clear(); }

    // Local midnight of a day in March 2024. The lateness checks compare against exact midnights,
    // so the time part matters.
    static QDateTime day(int d) { return QDateTime(QDate(2024, 3, d), QTime(0, 0)); }

    // Gives a task planned from 1 to 4 March 2024 with no indent and no predecessors. Tests then
    // change only the fields they are about. Because the dates are fixed, it is the "now" passed
    // to table() that decides whether an open task is late.
    static CTaskRecord Task(int no, const QString& name, int status)
    {
        CTaskRecord t;
        t.m_nTaskNo = no;
        t.m_strName = name;
        t.m_nStatus = status;
        t.m_strPlannedDays = QStringLiteral("3");
        t.m_tPlannedStart = day(1);
        t.m_tPlannedEnd = day(4);
        t.m_strOwner = QStringLiteral("ann");
        t.m_strCost = QStringLiteral("10.000");
        // The last field marks the owner's own assignment. That is why the expected Resources cell
        // reads "r1,r2" while "ann" appears only in the Task Owner cell.
        t.m_assignments = { { QStringLiteral("ann"), 1, 0, true }, { QStringLiteral("r1"), 1, 0, false },
            { QStringLiteral("r2"), 1, 0, false } };
        return t;
    }

    // Uses a new page for each call and adds no page frame, so the returned text is the table
    // alone and can be compared from its first byte to its last.
    static std::string table(const dravik::CTaskList& list, bool links, const QString& filter, const QDateTime& now)
    {
        dravik::CHtmlPage page;
        dravik::WriteTaskListHtml(page, links, filter, now, list);
        return page.text().toStdString();
    }
};

// Three rows seen from 10 March, all past their planned end of 4 March, so only the kind of task
// decides the look: the summary is grey and bold, the open task is pink, the closed one has no
// background.
TEST_F(HtmlTables, RowsOfEachKindAsTheFormatStringsWriteThem)
{
    dravik::CTaskList list;
    CTaskRecord summary = Task(1, QStringLiteral("Phase"), 1);
    summary.m_bSummary = true; // open and past its end, still a summary row
    summary.m_assignments.clear();
    summary.m_strOwner.clear();
    list.append(summary);
    CTaskRecord late = Task(2, QStringLiteral("Dig"), 1);
    // Each level adds one &nbsp; before the name, so level 2 gives two.
    late.m_nLevel = 2;
    late.m_preds.taskNo = { 17, 23, 0, 5, 0, 0 }; // the list ends at the first empty slot
    list.append(late);
    // Status 18 counts as closed, so this row stays unshaded although its end date has passed just
    // like the one above.
    list.append(Task(3, QStringLiteral("Done"), 18));

    // Pieces that contain a percent sign go through printf, while plain tails such as the closing
    // tags are appended as they are. Predecessors are expected as links to the task anchors even
    // though the links argument is false, since that argument concerns only the resources.
    const std::string expected = printf(kTaskTableHead)
        // summary
        + printf("<tr><td align = \"center\" valign=\"top\" bgcolor = \"#DDDDDD\" width=\"8%%\"><font size =\"2\"><a "
                 "name=\"%d\"><strong>%d</strong></a></font></td>",
            1, 1)
        + printf("<td width=\"9%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s%s&nbsp;</strong></font></td>",
            "", "Phase")
        + printf("<td width=\"14%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s&nbsp;</strong></font></td>",
            "Started")
        + printf("<td width=\"6%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s&nbsp;</strong></font></td>", "3")
        + printf("<td width=\"18%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s&nbsp;</strong></font></td>",
            "01 March, 2024")
        + printf("<td width=\"18%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s&nbsp;</strong></font></td>",
            "04 March, 2024")
        + printf("<td width=\"6%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>") + "&nbsp;</strong></font></td>"
        + printf("<td width=\"6%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s&nbsp;</strong></font></td>", "")
        + printf("<td width=\"6%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s&nbsp;</strong></font></td>", "")
        + printf(
            "<td width=\"9%%\" bgcolor = \"#DDDDDD\"><font size =\"2\"><strong>%s&nbsp;</strong></font></td>", "10.000")
        + "</tr>"
        // late
        + printf("<tr><td align = \"center\" bgcolor = \"#FFE6E6\" width=\"8%%\"><font size =\"2\"><a "
                 "name=\"%d\">%d</a></font></td>",
            2, 2)
        + printf(
            "<td width=\"9%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s%s&nbsp;</font></td>", "&nbsp;&nbsp;", "Dig")
        + printf("<td width=\"14%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s&nbsp;</font></td>", "Started")
        + printf("<td width=\"6%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s&nbsp;</font></td>", "3")
        + printf("<td width=\"18%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s&nbsp;</font></td>", "01 March, 2024")
        + printf("<td width=\"18%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s&nbsp;</font></td>", "04 March, 2024")
        + printf("<td width=\"6%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">")
        + printf("<a href = \"#%d\">%d</a> ", 17, 17) + printf("<a href = \"#%d\">%d</a> ", 23, 23)
        + "&nbsp;</font></td>"
        + printf("<td width=\"6%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s&nbsp;</font></td>", "ann")
        + printf("<td width=\"6%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s&nbsp;</font></td>", "r1,r2")
        + printf("<td width=\"9%%\" bgcolor = \"#FFE6E6\"><font size =\"2\">%s&nbsp;</font></td>", "10.000")
        + "</tr>"
        // normal (closed)
        + printf("<tr><td align = \"center\" width=\"8%%\"><font size =\"2\"><a name=\"%d\">%d</a></font></td>", 3, 3)
        + printf("<td width=\"9%%\"><font size =\"2\">%s%s&nbsp;</font></td>", "", "Done")
        + printf("<td width=\"14%%\"><font size =\"2\">%s&nbsp;</font></td>", "Complete")
        + printf("<td width=\"6%%\"><font size =\"2\">%s&nbsp;</font></td>", "3")
        + printf("<td width=\"18%%\"><font size =\"2\">%s&nbsp;</font></td>", "01 March, 2024")
        + printf("<td width=\"18%%\"><font size =\"2\">%s&nbsp;</font></td>", "04 March, 2024")
        + printf("<td width=\"6%%\"><font size =\"2\">") + "&nbsp;</font></td>"
        + printf("<td width=\"6%%\"><font size =\"2\">%s&nbsp;</font></td>", "ann")
        + printf("<td width=\"6%%\"><font size =\"2\">%s&nbsp;</font></td>", "r1,r2")
        + printf("<td width=\"9%%\"><font size =\"2\">%s&nbsp;</font></td>", "10.000") + "</tr>" + "</table>";
    EXPECT_EQ(table(list, false, QStringLiteral("all_tasks"), day(10)), expected);
}

// A task ending on 4 March at 00:00 is still on time at 5 March 00:00 and late one second after
// it: the limit is one full day past the planned end, and the limit itself is not late.
TEST_F(HtmlTables, ResourcesAsLinksAndTheLateEdge)
{
    dravik::CTaskList list;
    list.append(Task(5, QStringLiteral("Dig"), 1));
    const QDateTime dayAfterEnd = day(5);
    // With links on, each resource becomes its own anchor followed by a space, instead of the
    // comma-joined "r1,r2". The cell has no bgcolor, so this fragment matches only while the row
    // is not late.
    const std::string links = printf("<td width=\"6%%\"><font size =\"2\">")
        + printf("<a href = \"#%s\">%s</a> ", "r1", "r1") + printf("<a href = \"#%s\">%s</a> ", "r2", "r2")
        + "&nbsp;</font></td>";
    const std::string onTime = table(list, true, QStringLiteral("all_tasks"), dayAfterEnd);
    EXPECT_NE(onTime.find(links), std::string::npos) << onTime;
    EXPECT_EQ(onTime.find("#FFE6E6"), std::string::npos);
    EXPECT_NE(
        table(list, true, QStringLiteral("all_tasks"), dayAfterEnd.addSecs(1)).find("#FFE6E6"), std::string::npos);
}

// The filter is matched against the assignments, not the owner field. All three tasks keep "ann"
// as m_strOwner, yet only the one with an assignment for "ANN" is listed.
TEST_F(HtmlTables, TheFilterLooksAtEveryAssignmentWithoutRegardToCase)
{
    dravik::CTaskList list;
    CTaskRecord ownerOnly = Task(1, QStringLiteral("Owned"), 1);
    ownerOnly.m_assignments = { { QStringLiteral("ANN"), 1, 0, true } };
    list.append(ownerOnly);
    CTaskRecord other = Task(2, QStringLiteral("Other"), 1);
    other.m_assignments = { { QStringLiteral("bob"), 1, 0, false } };
    list.append(other);
    CTaskRecord none = Task(3, QStringLiteral("Nobody"), 1);
    none.m_assignments.clear();
    list.append(none);

    // Seen from the start date, so no row is shaded and the plain cell formats apply. Below, the
    // empty 6% cell is searched together with the start of the 9% Cost cell, because the
    // Predecessors cell is empty as well and only its neighbour tells the two apart.
    const std::string mine = table(list, false, QStringLiteral("ann"), day(1));
    EXPECT_NE(mine.find(">Owned&nbsp;"), std::string::npos);
    EXPECT_EQ(mine.find("Other"), std::string::npos);
    EXPECT_EQ(mine.find("Nobody"), std::string::npos);
    // The owner row is left out of the Resources cell.
    EXPECT_NE(mine.find(printf("<td width=\"6%%\"><font size =\"2\">%s&nbsp;</font></td><td width=\"9%%\"", "")),
        std::string::npos);
    // A filter that matches no assignment still gives the head and the closing tag. Task 3 is
    // named "Nobody", so this also shows that names are not searched.
    EXPECT_EQ(table(list, false, QStringLiteral("nobody"), day(1)), printf(kTaskTableHead) + "</table>");
}

TEST_F(HtmlTables, HostileTaskValuesStayText)
{
    dravik::CTaskList list;
    CTaskRecord t = Task(1, QStringLiteral("<script>alert(1)</script>"), 1);
    // Text that already looks like an entity must be escaped again, giving &amp;amp;, so that the
    // browser shows the characters that were typed.
    t.m_strOwner = QStringLiteral("&amp;");
    t.m_strCost = QStringLiteral("\"");
    // Printf directives in a value must come out unchanged, which holds only if values are
    // inserted as arguments and never read as a format themselves.
    t.m_assignments = { { QStringLiteral("%s%n"), 1, 0, false } };
    list.append(t);
    const std::string links = table(list, true, QStringLiteral("all_tasks"), day(1));
    EXPECT_EQ(links.find("<script>"), std::string::npos);
    EXPECT_NE(links.find("&lt;script&gt;alert(1)&lt;/script&gt;&nbsp;"), std::string::npos);
    EXPECT_NE(links.find(">&amp;amp;&nbsp;"), std::string::npos);
    EXPECT_NE(links.find(">&quot;&nbsp;"), std::string::npos);
    // Written as a plain literal on purpose: passing it through the printf helper would make the C
    // library act on %s and %n.
    EXPECT_NE(links.find("<a href = \"#%s%n\">%s%n</a> "), std::string::npos);
}

TEST_F(HtmlTables, ResourceTable)
{
    const std::string head = printf(
        "<p><a name=\"Resource List\"><strong>Resource List</strong></a></p>"
        "<table border=\"0\" cellpadding=\"0\" cellspacing=\"1\" width=\"100%%\">"
        "<tr> \t\t\t\t\t<td align = \"center\" width=\"20%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
        "=\"2\"><strong>ID</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = \"#808080\"><font color = "
        "\"#FFFFFF\" size =\"2\"><strong>Name</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = "
        "\"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Type</strong></font></td> \t\t\t\t\t<td "
        "width=\"20%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
        "=\"2\"><strong>Availability</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = \"#808080\"><font "
        "color = \"#FFFFFF\" size =\"2\"><strong>Cost</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = "
        "\"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Email address</strong></font></td> \t\t\t\t\t</tr>");
    // The first two arguments are both the resource ID, once as the anchor name and once as the
    // visible text. The anchor is what a "#r1" style link in the task table points at. Name, type,
    // availability, cost and email follow in that order.
    const char* const row
        = "<tr> \t\t\t\t\t<td align = \"center\" width=\"20%%\"><font size =\"2\"><a name = "
          "\"%s\">%s&nbsp;</a></font></td> \t\t\t\t\t<td width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> "
          "\t\t\t\t\t<td width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t<td width=\"20%%\"><font size "
          "=\"2\">%s&nbsp</font></td> \t\t\t\t\t<td width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t<td "
          "width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t</tr>";

    // An empty list still yields a complete table, head and closing tag, with no rows.
    dravik::CHtmlPage empty;
    dravik::WriteResourceListHtml(empty, {});
    EXPECT_EQ(empty.text().toStdString(), head + "</table>");

    // Only the name holds characters that need escaping, so the expected row repeats the other
    // five values exactly as given.
    dravik::CResourceRecord ann{ QStringLiteral("ann"), QStringLiteral("Ann <A&B>"), QStringLiteral("Team Member"),
        QStringLiteral("8 u/d"), QStringLiteral("100.000 /d"), QStringLiteral("ann@example.org") };
    dravik::CHtmlPage page;
    dravik::WriteResourceListHtml(page, { ann });
    EXPECT_EQ(page.text().toStdString(),
        head + printf(row, "ann", "ann", "Ann &lt;A&amp;B&gt;", "Team Member", "8 u/d", "100.000 /d", "ann@example.org")
            + "</table>");
}

} // namespace
