/*
 * Checks the readers for the three kinds of file the wizard loads: calendar templates, task
 * templates and the interface configuration. Calendar text is split into named entries, and an
 * entry's text becomes preview lines. Task text runs further: a title and its lines become tasks,
 * tasks and a start date become preview rows, and rows become server records, with unstorableRow
 * as the date check on the rows. Some tests feed literal text, others read files from the test
 * data directory or from the data the program ships.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "serverapi/wire/task_list_record.h"
#include "wizard/calendar_templates.h"
#include "wizard/task_templates.h"
#include "wizard/ui_config_file.h"
#include "tests/support/scoped_zone.h"
#include "tests/support/temp_dir.h"

namespace dravik::wizard {
namespace {

// Both entries have the same name, and only the first has a yearly block. In a weekly line the
// first number is the weekday, with 1 for Sunday and 7 for Saturday, and the six flags after it
// stand for weeks 1 to 6.
const QByteArray kCalendarFile
    = "2\n"
      "<NAME>\nStandard\n<ENDNAME>\n"
      "<CALENDER>\n<YEARLY>\n<12,25,Christmas>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sundays>\n"
      "<7,0,1,0,1,0,0,Saturdays>\n<ENDMONTHLY>\n<OTHER>\n<5,1,2027,Moving day>\n<ENDOTHER>\n"
      "<ENDCALENDER>\n"
      "<->\n"
      "<NAME>\nStandard\n<ENDNAME>\n"
      "<CALENDER>\n<MONTHLY>\n<2,1,1,1,1,1,1,Mondays>\n<ENDMONTHLY>\n<ENDCALENDER>\n"
      "<->\n";

TEST(CalendarTemplates, EntriesAndTheirPreview)
{
    const QList<CalendarTemplate> list = parseCalendarTemplates(kCalendarFile);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("Standard"));
    EXPECT_TRUE(list[0].text.startsWith(QStringLiteral("<CALENDER>\n<YEARLY>")));
    EXPECT_TRUE(list[0].text.endsWith(QStringLiteral("<ENDCALENDER>\n")));
    // The result points into the caller's list, so it is compared by address and is good only as
    // long as that list.
    EXPECT_EQ(findCalendarTemplate(list, QStringLiteral("Standard")), &list[0]) << "a name twice: the first";
    // The flags 0,1,0,1,0,0 of the Saturday line give weeks 2 and 4. A set flag adds its number
    // and a comma, which is why a comma stands before "weeks".
    EXPECT_EQ(holidayPreview(list[0].text),
        (QStringList{ "Yearly Holidays", " December, 25", "Weekly holidays", " Sunday's - 1,2,3,4,5,6,weeks",
            " Saturday's - 2,4,weeks", "Other Holidays", " May, 1, 2027" }));
    EXPECT_EQ(holidayPreview(list[1].text), QStringList()) << "without its yearly line the weekly block is lost too";
}

TEST(CalendarTemplates, CountAndLineEnds)
{
    QByteArray one = kCalendarFile;
    // The leading number caps how many entries are read, although a second one follows in the
    // text.
    one.replace(0, 1, "1");
    EXPECT_EQ(parseCalendarTemplates(one).size(), 1);
    QByteArray none = kCalendarFile;
    // With a count that is not a number, nothing is read, however many entries follow.
    none.replace(0, 1, "x");
    EXPECT_TRUE(parseCalendarTemplates(none).isEmpty());
    QByteArray crlf = kCalendarFile;
    crlf.replace("\n", "\r\n");
    EXPECT_TRUE(parseCalendarTemplates(crlf).isEmpty()) << "separators are not found with CR line ends";
    QByteArray five = kCalendarFile;
    five.replace(0, 1, "5");
    EXPECT_EQ(parseCalendarTemplates(five).size(), 2) << "only the entries found";
}

TEST(TaskTemplates, LinesUpToTheFirstShortOneAndNotAnUnendedLast)
{
    // A task line holds number, name, duration, level and start offset, the last in days. The
    // fourth line has neither its closing line feed nor enough fields, so three tasks remain.
    const auto t = parseTaskTemplate("Small project\n<1,Plan,5,1,0,>\n<2,Build,0,2,1,>\n<3,Test,2,3,3,>\n<4,Ship");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->title, QStringLiteral("Small project"));
    const QList<TemplateTask> tasks = parseTemplateTasks(t->text);
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks[2].level, 3);
    // The title is the text before the first line feed; without one there is no template.
    EXPECT_FALSE(parseTaskTemplate("no line feed"));
    // The third task is well formed yet dropped, since reading stops at the short line instead of
    // skipping it.
    EXPECT_EQ(parseTemplateTasks(QStringLiteral("T\n<1,A,1,1,0,>\n<2,B,1>\n<3,C,1,1,0,>\n")).size(), 1)
        << "a short line ends the list";
}

TEST(TaskTemplates, PreviewAndRecords)
{
    const QDateTime start(QDate(2030, 3, 4), QTime(9, 30));
    // The levels run 1, 2, 3, 5. The gap between the third and the fourth task matters to the
    // summary checks below.
    const QList<TaskPreviewRow> rows = previewRows(
        parseTemplateTasks(QStringLiteral("T\n<1,Plan,5,1,0,>\n<2,Build,0,2,1,>\n<3,Test,2,3,3,>\n<4,Later,1,5,4,>\n")),
        start);
    ASSERT_EQ(rows.size(), 4);
    // Two spaces for each level below the first: level 3 gives 2 * (3 - 1) = 4.
    EXPECT_EQ(rows[2].name, QStringLiteral("    Test"));
    // An offset of 1 moves 4 March to 5 March and keeps the time of day.
    EXPECT_EQ(rows[1].start, QDateTime(QDate(2030, 3, 5), QTime(9, 30)));
    EXPECT_EQ(rows[1].end, QDateTime(QDate(2030, 3, 6), QTime(9, 30))) << "a duration of 0 takes a day";

    const QDateTime now(QDate(2030, 3, 4), QTime(12, 0));
    // The first row starts at 09:30 and now is noon of the same day, so a start already past by
    // the clock still has to come out as today's date.
    const QList<TaskListRecord> records = buildTaskRecords(rows, now);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].outlineLevel, '1');
    EXPECT_EQ(records[2].outlineLevel, '3');
    // A row is a summary when the next one is one level deeper, as with 1 then 2 and 2 then 3.
    EXPECT_EQ(records[0].summary, QStringLiteral("Summary"));
    EXPECT_EQ(records[1].summary, QStringLiteral("Summary"));
    EXPECT_EQ(records[2].summary, QString()) << "the next task is two levels deeper";
    // The indent serves the preview only and is gone from the record.
    EXPECT_EQ(records[2].name, QStringLiteral("Test"));
    // The record keeps the duration as written, 0, although its planned end is a day after its
    // start.
    EXPECT_EQ(records[1].plannedDuration, QStringLiteral("D0"));
    EXPECT_EQ(records[0].plannedStart, QDateTime(QDate(2030, 3, 4), QTime(0, 0)).toSecsSinceEpoch())
        << "a task of today starts on today's date, at its midnight";
    EXPECT_EQ(records[1].plannedStart, QDateTime(QDate(2030, 3, 5), QTime(0, 0)).toSecsSinceEpoch());
    EXPECT_EQ(records[1].plannedEnd, QDateTime(QDate(2030, 3, 6), QTime(0, 0)).toSecsSinceEpoch());
    EXPECT_EQ(records[0].cost, QStringLiteral("0.000"));
    EXPECT_EQ(records[0].functionalArea, QStringLiteral("None"));
    EXPECT_EQ(records[0].milestone, '2');
    EXPECT_EQ(records[0].reportNo, 1);
}

TEST(TaskTemplates, ARowPastTheLastDateTheServerStoresIsNamed)
{
    const QDateTime start(QDate(2037, 12, 1), QTime(0, 0));
    const QList<TaskPreviewRow> rows
        = previewRows(parseTemplateTasks(QStringLiteral("T\n<1,Plan,5,1,0,>\n<2,Handover,90,1,5,>\n")), start);
    // Handover starts 5 days in, on 6 December 2037, and its 90 days end on 6 March 2038. Its
    // start alone would fit, so the end has to be checked as well.
    const std::optional<QString> refusal = unstorableRow(rows, start);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains(QLatin1String("Task 2 \"Handover\""))) << refusal->toStdString();
    EXPECT_TRUE(refusal->contains(QLatin1String("19 Jan 2038"))) << refusal->toStdString();
    // Plan ends on 6 December 2037; when all rows fit there is no refusal.
    EXPECT_FALSE(unstorableRow(rows.mid(0, 1), start));
}

// In New York the last day a record carries is 18 January 2038, and the refusal says so.
TEST(TaskTemplates, ARefusalNamesTheLastDayOfTheUsersZone)
{
    // Signed 32-bit seconds end at 03:14:07 UTC on 19 January 2038, which is 22:14:07 on the 18th
    // in New York, so midnight of the 19th there is already too late. The zone is set before the
    // local times below are built.
    const testsupport::ScopedZone zone("America/New_York");
    const QDateTime start(QDate(2037, 12, 1), QTime(0, 0));
    // Offset 1 gives 2 December 2037, and 48 days more give 19 January 2038, the first day that
    // does not fit.
    const QList<TaskPreviewRow> rows
        = previewRows(parseTemplateTasks(QStringLiteral("T\n<1,Plan,5,1,0,>\n<2,Handover,48,1,1,>\n")), start);
    const std::optional<QString> refusal = unstorableRow(rows, start);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal,
        QStringLiteral("Task 2 \"Handover\" would fall on Tue 19 Jan 2038, after 18 Jan 2038, the last date the "
                       "server can store."));
}

// Level, duration and offset become string widths and 32-bit times: a number beyond what a plan
// holds refuses the template rather than overflowing or filling memory.
TEST(TaskTemplates, ValuesAPlanCannotHoldRefuseTheTemplate)
{
    // 24855 is the most whole days whose seconds fit a signed 32-bit number: 24855 * 86400 =
    // 2,147,472,000, and one more day passes 2,147,483,647. The cases take values just outside a
    // range, the limits themselves, and numbers too long for 32 or 64 bits, which the message must
    // repeat as written and not wrapped.
    const struct {
        const char* text;
        const char* problem; // empty: read
    } cases[] = {
        { "T\n<1,A,1,999999999,0,>\n", "line 2: the level 999999999 is outside 0 to 18" },
        { "T\n<1,A,1,1,0,>\n<2,B,1,19,0,>\n", "line 3: the level 19 is outside 0 to 18" },
        { "T\n<1,A,1,-1,0,>\n", "line 2: the level -1 is outside 0 to 18" },
        { "T\n<1,A,99999999999999999999999,1,0,>\n",
            "line 2: the duration 99999999999999999999999 is outside 0 to 24855" },
        { "T\n<1,A,-2,1,0,>\n", "line 2: the duration -2 is outside 0 to 24855" },
        { "T\n<1,A,1,1,2147483648,>\n", "line 2: the start offset 2147483648 is outside -24855 to 24855" },
        { "T\n<1,A,1,1,-24856,>\n", "line 2: the start offset -24856 is outside -24855 to 24855" },
        { "T\n<1,A,24855,18,24855,>\n<2,B,0,0,-24855,>\n", "" },
        { "T\n<1,A,x,y,z,>\n", "" }, // not numbers: read as 0, as always
        { "T\n<1,A,1,1,0,>\n<2,B,1>\n<3,C,1,99999,0,>\n", "" }, // after the end of the list
    };
    for (const auto& c : cases) {
        // Starts non-empty to show that the parser clears the problem when it succeeds.
        QString problem = QStringLiteral("stale");
        const QList<TemplateTask> tasks = parseTemplateTasks(QString::fromLatin1(c.text), &problem);
        EXPECT_EQ(problem, QString::fromLatin1(c.problem)) << c.text;
        // A refusal gives no tasks at all, not even those read before the bad line.
        EXPECT_EQ(tasks.isEmpty(), *c.problem != 0) << c.text;
    }
}

TEST(TaskTemplates, ARefusedFileIsNamedAndNotOffered)
{
    QStringList refused;
    // A refused file costs only itself: the usable template is still returned, and the caller gets
    // one sentence for each refused file.
    const QList<TaskTemplate> list = readTaskTemplates(QStringLiteral(TESTS_WIZARD_DATA_DIR), &refused);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].title, QStringLiteral("Usable"));
    const QList<TemplateTask> tasks = parseTemplateTasks(list[0].text);
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].level, 18);
    EXPECT_EQ(tasks[1].offset, 24855);
    const QList<TaskPreviewRow> rows = previewRows(tasks, QDateTime(QDate(2030, 3, 4), QTime(0, 0)));
    // The deepest level allowed, 18, gives 2 * (18 - 1) = 34 spaces.
    EXPECT_EQ(rows[0].name, QString(34, QLatin1Char(' ')) + QStringLiteral("A"));
    // Offset and duration are both 24855 days, so the end lies 49710 days after the start. Preview
    // rows can pass the range that records hold; unstorableRow is what catches that.
    EXPECT_EQ(rows[1].end, QDateTime(QDate(2030, 3, 4).addDays(2 * 24855), QTime(0, 0)));
    // Sorted so that the comparison does not depend on the order in which the files are read.
    refused.sort();
    EXPECT_EQ(refused,
        QStringList({ QStringLiteral("The task template \"Far offset\" (far.tsk) cannot be used: line 3: the start "
                                     "offset 3000000000 is outside -24855 to 24855."),
            QStringLiteral("The task template \"T\" (deep.tsk) cannot be used: line 2: the level 999999999 is outside "
                           "0 to 18.") }));
}

TEST(UIConfigFile, ShortFilesAreZeroFilledLongOnesCut)
{
    testsupport::TempDir dir;
    // One byte short, exact, and too long. The last byte tells them apart: it is the zero fill for
    // 5191 and file content for the other two.
    for (int size : { 5191, 5192, 6000 }) {
        const QString path = QString::fromStdString((dir.path() / "cfg").string());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, 'x'));
        // Closing flushes the buffered bytes, which the reader needs because it opens the file by
        // its path.
        f.close();
        const auto record = readUiConfigFile(path);
        ASSERT_TRUE(record) << size;
        ASSERT_EQ(record->bytes.size(), UIConfigRecord::kSize);
        EXPECT_EQ(record->bytes.back(), size < 5192 ? '\0' : 'x') << size;
        EXPECT_EQ(record->bytes.front(), 'x');
    }
    // A missing file gives no record, not a zero-filled one.
    EXPECT_FALSE(readUiConfigFile(QStringLiteral("/nonexistent/cfg")));
}

} // namespace
} // namespace dravik::wizard

namespace dravik::wizard {
namespace {

TEST(ShippedTemplates, EveryFileTheProgramShipsReads)
{
    // The configuration file's name is appended to this directory as it stands, with no separator
    // put between.
    const QString data = QStringLiteral(WIZARD_DATA_DIR);
    QFile calendars(CalendarTemplateFile(data));
    ASSERT_TRUE(calendars.open(QIODevice::ReadOnly));
    const QList<CalendarTemplate> list = parseCalendarTemplates(calendars.readAll());
    ASSERT_EQ(list.size(), 2);
    // A weekly block without a yearly one drops out of the preview, so an empty preview would
    // point to a shipped calendar with that gap.
    for (const CalendarTemplate& t : list)
        EXPECT_FALSE(holidayPreview(t.text).isEmpty()) << t.name.toStdString();
    const QList<TaskTemplate> tasks = readTaskTemplates(data);
    ASSERT_EQ(tasks.size(), 2);
    // Reading ends without an error at a short line, so a minimum count catches a shipped template
    // that breaks off early.
    for (const TaskTemplate& t : tasks)
        EXPECT_GE(parseTemplateTasks(t.text).size(), 6) << t.title.toStdString();
    EXPECT_TRUE(readUiConfigFile(data + uiConfigFileName()));
}

} // namespace
} // namespace dravik::wizard
