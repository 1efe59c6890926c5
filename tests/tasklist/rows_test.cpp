/*
 * Checks how a task's record becomes a row of the task list and how the row becomes text on the
 * screen. CTaskListItem::fromTask turns codes into names, a class and an image; TaskListColumns
 * then makes the cell texts from the row, not the record, which is why a test can change a row and
 * ask again. The last test covers the cutting of long texts, with a width function of its own in
 * place of a real font.
 */
#include <gtest/gtest.h>

#include "tasklist/shorten_text.h"
#include "tasklist/task_list_columns.h"
#include "tasklist/task_list_item.h"
#include "tests/tasklist/tasklist_fixture.h"

namespace {

using dravik::CTaskListItem;
using dravik::CTaskRecord;
using dravik::TaskListColumns;
namespace tlcol = dravik::tlcol;

class RowsTest : public tasklisttest::TaskListTest { };

TEST_F(RowsTest, StatusPriorityAndReviewCodesBecomeNamesAndAClass)
{
    struct Case {
        int status, priority, review;
        const char* statusName;
        char cls;
        const char* priorityName;
        const char* reviewName;
    };
    // Codes without a name fall back instead of failing: statuses 20, 57 and -3 become "New Task"
    // with class N, priorities 9 and -1 become "High", and reviews 4 and -1 become "Not Reviewed".
    // Each column falls back by itself, as the row with status 19 shows.
    const Case cases[] = {
        { 0, 0, 0, "New Task", 'N', "Highest", "Not Reviewed" }, // code 0 stays new whatever its class
        { 1, 4, 1, "Started", 'O', "Medium", "Under Review" },
        { 16, 8, 3, "Postponed", 'O', "Lowest", "Passed" },
        { 17, 3, 2, "Obsolete", 'C', "High", "Failed" },
        { 19, 9, 4, "Others", 'C', "High", "Not Reviewed" },
        { 20, -1, -1, "New Task", 'N', "High", "Not Reviewed" },
        { 57, 3, 0, "New Task", 'N', "High", "Not Reviewed" },
        { -3, 3, 0, "New Task", 'N', "High", "Not Reviewed" },
    };
    for (const Case& c : cases) {
        CTaskRecord task = Task(4, QStringLiteral("t"), c.status);
        task.m_nPriority = c.priority;
        task.m_nReviewStatus = c.review;
        const CTaskListItem row = CTaskListItem::fromTask(task);
        EXPECT_EQ(row.m_strStatus, QLatin1String(c.statusName)) << c.status;
        EXPECT_EQ(row.m_chClass, c.cls) << c.status;
        EXPECT_EQ(row.m_strPriority, QLatin1String(c.priorityName)) << c.priority;
        EXPECT_EQ(row.m_strReviewStatus, QLatin1String(c.reviewName)) << c.review;
    }
}

TEST_F(RowsTest, ImageByReminderSecondsAndAttachments)
{
    const QDateTime nine(QDate(2024, 3, 5), QTime(9, 0, 0));
    struct Case {
        QDateTime reminder;
        bool attachments;
        int image;
    };
    // The image is 0 without a reminder, 1 for one on the full minute and 2 for one with seconds
    // left over; attachments add 3. A reminder at 9:00:30 with attachments therefore gives 2 + 3 =
    // 5.
    const Case cases[] = {
        { QDateTime(), false, 0 },
        { nine, false, 1 },
        { nine.addSecs(30), false, 2 },
        { QDateTime(), true, 3 },
        { nine, true, 4 },
        { nine.addSecs(30), true, 5 },
    };
    for (const Case& c : cases) {
        CTaskRecord task = Task(1, QStringLiteral("t"));
        task.m_tReminder = c.reminder;
        task.m_bHasAttachments = c.attachments;
        EXPECT_EQ(CTaskListItem::fromTask(task).imageIndex(), c.image) << c.reminder.toString().toStdString();
    }
}

TEST_F(RowsTest, CellTextsAndPredecessorNamesCopiedWhole)
{
    CTaskRecord task = Task(12, QStringLiteral("Dig"));
    task.m_nLevel = 2;
    task.m_preds.taskNo = { 0, 0, 0, 7, 0, 0 };
    const QString longName(99, u'x');
    // The name goes into slot 3, the same slot that holds task number 7 above, since numbers and
    // names are matched by position.
    task.m_preds.setName(3, longName);
    CTaskListItem row = CTaskListItem::fromTask(task);
    EXPECT_EQ(row.m_szPredecessorNames[3], longName);
    EXPECT_EQ(TaskListColumns::cellText(row, tlcol::TaskId), QStringLiteral("12"));
    // The level is shown by leading spaces in the name: level 2 gives eight of them.
    EXPECT_EQ(TaskListColumns::cellText(row, tlcol::TaskName), QStringLiteral("        Dig"));
    EXPECT_EQ(TaskListColumns::cellText(row, tlcol::Predecessors), QStringLiteral(" 7"));
    row.m_nPredecessors = { 12, 15, 0, 0, 0, 0 };
    // The cell text starts with a space, unlike the predecessors in the details dialog, but the
    // separator is the same.
    EXPECT_EQ(TaskListColumns::cellText(row, tlcol::Predecessors), QStringLiteral(" 12 ,15"));
    row.m_nPredecessors = {};
    // Without predecessors the cell stays empty, where the details dialog writes a phrase.
    EXPECT_EQ(TaskListColumns::cellText(row, tlcol::Predecessors), QString());
    EXPECT_EQ(TaskListColumns::cellText(row, tlcol::PlanStart), QStringLiteral("12 Mar 2024"));
    // An invalid date stands for one not set and gives an empty cell.
    row.m_tActualStart = QDateTime();
    EXPECT_EQ(TaskListColumns::cellText(row, tlcol::ActualStart), QString());
}

TEST_F(RowsTest, ColumnsByViewOptions)
{
    // Eight of these fourteen flags are on, yet nine headers are expected, so flags and columns
    // don't pair up one to one. The order of the flags matters, because they are given by
    // position.
    dravik::TaskListViewOptions defaults
        = { true, true, true, true, true, false, false, false, true, false, true, false, true, false };
    QStringList headers;
    for (int kind : TaskListColumns::shownKinds(defaults))
        headers << TaskListColumns::header(kind);
    EXPECT_EQ(headers,
        QStringList({ "  Task Id", "Task Name", "Predecessors", "Pln Start Date", "Pln End Date", "Pln Duration",
            "Owner", "Report Status", "Cost" }));
    dravik::TaskListViewOptions all;
    all.fill(true);
    EXPECT_EQ(TaskListColumns::shownKinds(all).size(), tlcol::Count);
    EXPECT_EQ(TaskListColumns::kindOfHeader(QStringLiteral("Priority")), tlcol::Priority);
    // The real header has two spaces in front, so "Task Id" matches none and gets the fallback,
    // which happens to be the kind of that same column.
    EXPECT_EQ(TaskListColumns::kindOfHeader(QStringLiteral("Task Id")), tlcol::TaskId); // no header: kind 0
}

} // namespace

namespace {

TEST(ShortenText, CutsWhatDoesNotFitWithDots)
{
    // Every character five pixels wide.
    const auto width = [](QStringView text) { return int(text.size()) * 5; };
    struct Case {
        const char* text;
        int available;
        int margin;
        const char* shown;
    };
    // A text stays whole when its width plus the margin fits. Otherwise the dots count as well:
    // for "abcdef" in 30 with margin 4, two characters need 10 + 4 + 15 = 29 and fit, three would
    // need 34. The single "x" is kept with its dots even though they are wider than the room, and
    // an empty text gets no dots.
    const Case cases[] = {
        { "", 0, 12, "" }, { "abcd", 32, 12, "abcd" }, // fits exactly: 20 + 12
        { "abcde", 32, 12, "a..." }, // 5 + 12 + 15 fits, two characters would not
        { "abcdef", 30, 4, "ab..." }, { "x", 3, 4, "x..." }, // one character is always kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(dravik::ShortenText(QString::fromLatin1(c.text), c.available, c.margin, width),
            QString::fromLatin1(c.shown))
            << c.text << " in " << c.available;
}

} // namespace
