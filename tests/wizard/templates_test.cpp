#include <gtest/gtest.h>

#include <QFile>

#include "serverapi/wire/task_list_record.h"
#include "wizard/calendar_templates.h"
#include "wizard/task_templates.h"
#include "wizard/ui_config_file.h"
#include "tests/support/temp_dir.h"

namespace dravik::wizard {
namespace {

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
    const QList<CalendarTemplate> list = ParseCalendarTemplates(kCalendarFile);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("Standard"));
    EXPECT_TRUE(list[0].text.startsWith(QStringLiteral("<CALENDER>\n<YEARLY>")));
    EXPECT_TRUE(list[0].text.endsWith(QStringLiteral("<ENDCALENDER>\n")));
    EXPECT_EQ(FindCalendarTemplate(list, QStringLiteral("Standard")), &list[0]) << "a name twice: the first";
    EXPECT_EQ(HolidayPreview(list[0].text),
        (QStringList{ "Yearly Holidays", " December, 25", "Weekly holidays", " Sunday's - 1,2,3,4,5,6,weeks",
            " Saturday's - 2,4,weeks", "Other Holidays", " May, 1, 2027" }));
    EXPECT_EQ(HolidayPreview(list[1].text), QStringList()) << "without its yearly line the weekly block is lost too";
}

TEST(CalendarTemplates, CountAndLineEnds)
{
    QByteArray one = kCalendarFile;
    one.replace(0, 1, "1");
    EXPECT_EQ(ParseCalendarTemplates(one).size(), 1);
    QByteArray none = kCalendarFile;
    none.replace(0, 1, "x");
    EXPECT_TRUE(ParseCalendarTemplates(none).isEmpty());
    QByteArray crlf = kCalendarFile;
    crlf.replace("\n", "\r\n");
    EXPECT_TRUE(ParseCalendarTemplates(crlf).isEmpty()) << "separators are not found with CR line ends";
    QByteArray five = kCalendarFile;
    five.replace(0, 1, "5");
    EXPECT_EQ(ParseCalendarTemplates(five).size(), 2) << "only the entries found";
}

TEST(TaskTemplates, LinesUpToTheFirstShortOneAndNotAnUnendedLast)
{
    const auto t = ParseTaskTemplate("Small project\n<1,Plan,5,1,0,>\n<2,Build,0,2,1,>\n<3,Test,2,3,3,>\n<4,Ship");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->title, QStringLiteral("Small project"));
    const QList<TemplateTask> tasks = ParseTemplateTasks(t->text);
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks[2].level, 3);
    EXPECT_FALSE(ParseTaskTemplate("no line feed"));
    EXPECT_EQ(ParseTemplateTasks(QStringLiteral("T\n<1,A,1,1,0,>\n<2,B,1>\n<3,C,1,1,0,>\n")).size(), 1)
        << "a short line ends the list";
}

TEST(TaskTemplates, PreviewAndRecords)
{
    const QDateTime start(QDate(2030, 3, 4), QTime(9, 30));
    const QList<TaskPreviewRow> rows = PreviewRows(
        ParseTemplateTasks(QStringLiteral("T\n<1,Plan,5,1,0,>\n<2,Build,0,2,1,>\n<3,Test,2,3,3,>\n<4,Later,1,5,4,>\n")),
        start);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2].name, QStringLiteral("    Test"));
    EXPECT_EQ(rows[1].start, QDateTime(QDate(2030, 3, 5), QTime(9, 30)));
    EXPECT_EQ(rows[1].end, QDateTime(QDate(2030, 3, 6), QTime(9, 30))) << "a duration of 0 takes a day";

    const QDateTime now(QDate(2030, 3, 4), QTime(12, 0));
    const QList<TaskListRecord> records = BuildTaskRecords(rows, now);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].outlineLevel, '1');
    EXPECT_EQ(records[2].outlineLevel, '3');
    EXPECT_EQ(records[0].summary, QStringLiteral("Summary"));
    EXPECT_EQ(records[1].summary, QStringLiteral("Summary"));
    EXPECT_EQ(records[2].summary, QString()) << "the next task is two levels deeper";
    EXPECT_EQ(records[2].name, QStringLiteral("Test"));
    EXPECT_EQ(records[1].plannedDuration, QStringLiteral("D0"));
    EXPECT_EQ(records[0].plannedStart, now.toSecsSinceEpoch()) << "today starts now, not at midnight";
    EXPECT_EQ(records[1].plannedStart, QDateTime(QDate(2030, 3, 5), QTime(0, 0)).toSecsSinceEpoch());
    EXPECT_EQ(records[1].plannedEnd, QDateTime(QDate(2030, 3, 6), QTime(0, 0)).toSecsSinceEpoch());
    EXPECT_EQ(records[0].cost, QStringLiteral("0.000"));
    EXPECT_EQ(records[0].functionalArea, QStringLiteral("None"));
    EXPECT_EQ(records[0].milestone, '2');
    EXPECT_EQ(records[0].reportNo, 1);
}

TEST(UIConfigFile, ShortFilesAreZeroFilledLongOnesCut)
{
    testsupport::TempDir dir;
    for (int size : { 5191, 5192, 6000 }) {
        const QString path = QString::fromStdString((dir.path() / "cfg").string());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, 'x'));
        f.close();
        const auto record = ReadUIConfigFile(path);
        ASSERT_TRUE(record) << size;
        ASSERT_EQ(record->bytes.size(), UIConfigRecord::kSize);
        EXPECT_EQ(record->bytes.back(), size < 5192 ? '\0' : 'x') << size;
        EXPECT_EQ(record->bytes.front(), 'x');
    }
    EXPECT_FALSE(ReadUIConfigFile(QStringLiteral("/nonexistent/cfg")));
}

} // namespace
} // namespace dravik::wizard

namespace dravik::wizard {
namespace {

TEST(ShippedTemplates, EveryFileTheProgramShipsReads)
{
    const QString data = QStringLiteral(WIZARD_DATA_DIR);
    QFile calendars(CalendarTemplateFile(data));
    ASSERT_TRUE(calendars.open(QIODevice::ReadOnly));
    const QList<CalendarTemplate> list = ParseCalendarTemplates(calendars.readAll());
    ASSERT_EQ(list.size(), 2);
    for (const CalendarTemplate& t : list)
        EXPECT_FALSE(HolidayPreview(t.text).isEmpty()) << t.name.toStdString();
    const QList<TaskTemplate> tasks = ReadTaskTemplates(data);
    ASSERT_EQ(tasks.size(), 2);
    for (const TaskTemplate& t : tasks)
        EXPECT_GE(ParseTemplateTasks(t.text).size(), 6) << t.title.toStdString();
    EXPECT_TRUE(ReadUIConfigFile(data + UIConfigFileName()));
}

} // namespace
} // namespace dravik::wizard
