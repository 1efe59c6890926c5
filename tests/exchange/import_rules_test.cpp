// The import's rules: headings and pairs, cells to texts and dates, rows to task records, links.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/model/status_tables.h"
#include "exchange/import_cells.h"
#include "exchange/import_mapping.h"
#include "exchange/import_rows.h"
#include "platform/workbook/workbook_reader.h"
#include "tests/support/scoped_zone.h"
#include "tests/support/test_tool.h"

#include "exchange_fixture.h"

namespace dravik {
namespace {

using exchangetest::day;
using workbook::Cell;
using workbook::Sheet;

// Builds small sheets in memory, or loads .xls files, and checks the path from cells to task
// records. Headings are paired with record fields first, CImportRows::read then turns the paired
// columns into records and predecessor texts, and CImportRows::links turns such texts into links.
// Cell and text conversions are also checked on their own, through ImportCells and the static
// functions of CImportRows. The fixture shares the status tables, a fixed time of import and one
// error text among its tests. A refused import shows as an empty optional, with the reason in that
// error text.
Sheet sheetOf(const QList<QList<Cell>>& rows)
{
    Sheet sheet;
    // List indexes count from 0 but sheet rows and columns from 1, so rows[0] becomes row 1, the
    // headings, and rows[2][1] becomes B3. The error tests rely on this when they expect a cell's
    // name in a message.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet.setCell(r + 1, c + 1, rows[r][c]);
    return sheet;
}

// The bytes are taken as UTF-8. An empty literal still makes a text cell, while a bare Cell()
// stands for a cell that was not filled; the tests use both.
Cell t(const char* text)
{
    return Cell::ofText(QString::fromUtf8(text));
}

CImportMapping autoMapped(const Sheet& sheet)
{
    // The headings must be set before AutoMap, which takes no sheet and pairs what the mapping
    // already holds. The result does not depend on the rows below the headings, so one mapping can
    // serve several sheets with the same heading row.
    CImportMapping m;
    m.setHeadings(CImportMapping::headings(sheet));
    m.AutoMap();
    return m;
}

// Keeps the order of the pairs, so a comparison with a list also checks where a new pair was
// placed.
QStringList pairTexts(const CImportMapping& m)
{
    QStringList texts;
    for (const ImportPair& p : m.pairs())
        texts.append(p.text());
    return texts;
}

// GoogleTest makes a new fixture object for each test, so the time, the error text and the table
// contents start afresh. The status tables are reached through a free function and outlive the
// object, which is why they are filled and cleared here.
class ImportRules : public ::testing::Test {
protected:
    ImportRules() { statusTables().fillDefaults(); }
    ~ImportRules() override { statusTables().clear(); }

    // The rows of a sheet with a Task_Name column and one more column.
    std::optional<ImportedRows> readColumn(const char* heading, const QList<Cell>& cells, int limit = 999)
    {
        // The headings take row 1, so cells[i] lands in column B of row i + 2: the third cell
        // given is B4.
        QList<QList<Cell>> rows{ { t("Task_Name"), t(heading) } };
        // Every row needs a name, since an empty one would end the reading before the cell under
        // test counted.
        for (int i = 0; i < cells.size(); ++i)
            rows.append({ t("task"), cells[i] });
        const Sheet sheet = sheetOf(rows);
        CImportMapping m = autoMapped(sheet);
        // A heading AutoMap does not know leaves Task_Name as the only pair. The second column,
        // heading index 1, is then paired by hand with the field of the same name.
        if (m.pairs().size() < 2)
            m.map(1, fieldFor(heading));
        return CImportRows::read(sheet, m.pairs(), limit, m_now, 1, &m_error);
    }
    // The position in fieldNames() is the field number that map() takes. A heading that is no
    // field name gives -1, so a heading that AutoMap does not pair must be spelled exactly as the
    // field.
    static int fieldFor(const char* heading) { return CImportMapping::fieldNames().indexOf(QLatin1String(heading)); }

    // Deliberately not midnight: a date that fell back to the time of import keeps 13:14:15 and
    // can be told from one set to the start of the same day.
    const QDateTime m_now = QDateTime(QDate(2026, 12, 14), QTime(13, 14, 15));
    // Filled by a read that fails and quoted by the assertions; a test that loops over cases
    // reuses it from one case to the next.
    QString m_error;
};

TEST_F(ImportRules, KnownHeadingsPairThemselvesAndOthersByHand)
{
    CImportMapping m = autoMapped(sheetOf({ { t("Task_Name"), t("Duration"), t("Start_Date") } }));
    EXPECT_EQ(pairTexts(m),
        QStringList(
            { "Task_Name <-> Task Name", "Duration <-> Planned Duration", "Start_Date <-> Planned Start Date" }));

    // Case-blind; an empty B1 leaves Cost in column C; nothing from column 50 on.
    Sheet wide = sheetOf({ { t("task_name"), Cell(), t("Cost") } });
    // Column 50 is the first one past the columns searched, so this heading must be missing from
    // both the pairs and the headings.
    wide.setCell(1, 50, t("Milestone"));
    m = autoMapped(wide);
    EXPECT_EQ(pairTexts(m), QStringList({ "task_name <-> Task Name", "Cost <-> Cost" }));
    // A pair keeps the 1-based sheet column, while map() takes an index into the headings found.
    // With B1 empty, Cost is heading index 1 but column 3, and reading by the index would take the
    // wrong cells.
    EXPECT_EQ(m.pairs()[1].column, 3);
    EXPECT_EQ(m.headings().size(), 2);

    // Map >> with a paired heading or a paired field adds nothing; a removed pair can be made again.
    Sheet three = sheetOf({ { t("Name"), t("Owner"), t("Task_Name") } });
    m = autoMapped(three);
    EXPECT_FALSE(m.map(2, importfield::kTaskOwner)); // heading already paired
    EXPECT_FALSE(m.map(0, importfield::kTaskName)); // field already paired
    EXPECT_TRUE(m.map(1, importfield::kTaskOwner));
    // Heading 1 was given to Task Owner just above, so a second field for it is refused even
    // though Reviewer is still free.
    EXPECT_FALSE(m.map(1, importfield::kReviewer));
    // The index counts pairs, not headings: pair 0 is Task_Name with Task Name, while heading 0 is
    // Name. Removing it frees the field, which Name then takes, and the new pair goes to the end
    // of the list.
    m.unmap(0);
    EXPECT_TRUE(m.map(0, importfield::kTaskName));
    EXPECT_EQ(pairTexts(m), QStringList({ "Owner <-> Task Owner", "Name <-> Task Name" }));
    // Cost is unpaired, so the refusal comes from the heading index: there are three headings, 0
    // to 2.
    EXPECT_FALSE(m.map(7, importfield::kCost));
    // Heading 2 became free with the unmap above, so here it is the field number that is out of
    // range.
    EXPECT_FALSE(m.map(2, importfield::kCount));
}

TEST_F(ImportRules, CellsBecomeTheTextsTheRulesRead)
{
    struct Case {
        Cell cell;
        const char* text;
    };
    // The text is the cell's plain reading: no padding zeros in 3/9/2026, blanks kept around x,
    // and 45380 left as digits although it could be a day's serial number. Trimming and cutting
    // belong to the field rules that take this text.
    const Case cases[] = {
        { Cell::ofNumber(5), "5" },
        { Cell::ofNumber(0.5), "0.5" },
        { Cell::ofNumber(-12.25), "-12.25" },
        { Cell::ofNumber(45380), "45380" },
        { Cell::ofDate(day(2026, 3, 9)), "3/9/2026" },
        { Cell::ofBoolean(true), "TRUE" },
        { Cell::ofError("#N/A"), "#N/A" },
        { t(" x "), " x " },
        { Cell(), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportCells::text(c.cell), QString::fromUtf8(c.text)) << c.text;
}

TEST_F(ImportRules, DateFieldsTakeDatesAndLongNumbersAndTwoTextForms)
{
    struct Case {
        const char* what;
        Cell cell;
        // Three outcomes must stay apart: a day, m_now when the cell is too short to be a date,
        // and nullopt when it is long enough but names no day, which makes the import stop.
        std::optional<QDateTime> date;
    };
    // Length decides first. 46090 has five characters and gives m_now, while 46090.5 has seven and
    // is read as a serial number: its whole part is 9 Mar 2026 and the half day is dropped. The
    // text 3/9 is short too, but 31.12.2026 is long and in neither accepted form, so it gives
    // nullopt.
    const Case cases[] = {
        { "date cell", Cell::ofDate(QDateTime(QDate(2026, 3, 9), QTime(15, 0))), day(2026, 3, 9) },
        { "serial longer than five", Cell::ofNumber(46090.5), day(2026, 3, 9) },
        { "short number", Cell::ofNumber(46090), m_now },
        { "iso text", t("2026-03-09"), day(2026, 3, 9) },
        { "m/d/yyyy text", t("3/9/2026"), day(2026, 3, 9) },
        { "short text", t("3/9"), m_now },
        { "empty", Cell(), m_now },
        // Read as it reads: whether the server can carry it is the rows' to decide.
        { "year 2040", Cell::ofDate(day(2040, 1, 1)), day(2040, 1, 1) },
        { "year 1969", t("1969-12-31"), day(1969, 12, 31) },
        { "serial of no day", Cell::ofNumber(99999999), std::nullopt },
        { "long text no date", t("next Monday"), std::nullopt },
        { "day first", t("31.12.2026"), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportCells::date(c.cell, m_now), c.date) << c.what;
}

TEST_F(ImportRules, FieldTextsFollowTheirRules)
{
    struct Case {
        const char* text;
        // The letter D and the leading digits, or a bare 0 when the text does not begin with a
        // number. "0.5" therefore gives D0 but "days 5" gives 0.
        const char* duration;
        const char* userId;
        // Levels are single characters counted up from '1', so level 19 is '1' + 18, which is 'C'.
        // Zero, 25, an overlong number and a text without a leading number all fall back to '1'.
        char level;
    };
    // Leading blanks are skipped, and a user id then ends at a blank, comma or point. The long
    // inputs show the limits: 14 characters for a user id and 18 digits after the D for a
    // duration. The 22-digit number must be cut as text, as it would overflow a 64-bit integer.
    const Case cases[] = {
        { "5 days", "D5", "5", '5' },
        { "0.5", "D0", "0", '1' },
        { "days 5", "0", "days", '1' },
        { "  2", "D2", "2", '2' },
        { "Jo Smith,Ann", "0", "Jo", '1' },
        { "abcdefghijklmnopqrst", "0", "abcdefghijklmn", '1' },
        { "1234567890123456789012", "D123456789012345678", "12345678901234", '1' },
        { "19", "D19", "19", 'C' },
        { "25", "D25", "25", '1' },
        { "0", "D0", "0", '1' },
        { "", "0", "", '1' },
        { ",x", "0", "", '1' },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CImportRows::duration(text), QLatin1String(c.duration)) << c.text;
        EXPECT_EQ(CImportRows::userId(text), QLatin1String(c.userId)) << c.text;
        EXPECT_EQ(CImportRows::level(text), c.level) << c.text;
    }
}

TEST_F(ImportRules, RowsAreReadUntilTheFirstEmptyNameOrTheNumberAsked)
{
    // The names stand in rows 2 to 6. The blanks in row 5 count as an empty name and end the data,
    // so "five" is not read although it is a proper name.
    QList<QList<Cell>> rows{ { t("Task_Name") } };
    for (const char* name : { "one", "  two", "three", "   ", "five" })
        rows.append({ t(name) });
    const Sheet sheet = sheetOf(rows);
    const CImportMapping m = autoMapped(sheet);

    // 41 is the number of the first record, and the others count on from it: 41, 42, 43.
    std::optional<ImportedRows> read = CImportRows::read(sheet, m.pairs(), 999, m_now, 41, &m_error);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->records.size(), 3);
    EXPECT_EQ(read->records[1].name, "two");
    EXPECT_EQ(read->records[2].taskNumber, "43");
    // Comparing whole records shows that fields without a paired column keep the values of
    // defaultRecord for the same time of import.
    TaskListRecord expected = CImportRows::defaultRecord(m_now);
    expected.name = QStringLiteral("one");
    expected.taskNumber = QStringLiteral("41");
    EXPECT_EQ(read->records[0], expected);

    // The limit of 2 is reached before the empty name, so "three" is left out without an error.
    read = CImportRows::read(sheet, m.pairs(), 2, m_now, 1, &m_error);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->records.size(), 2);

    // A name of 120 characters is cut to 90 rather than refused. The mapping of the first sheet
    // fits here because Task_Name is again in column A.
    const Sheet longName = sheetOf({ { t("Task_Name") }, { Cell::ofText(QString(120, u'n')) } });
    EXPECT_EQ(CImportRows::read(longName, m.pairs(), 9, m_now, 1, &m_error)->records[0].name.size(), 90);
}

TEST_F(ImportRules, EachFieldFillsItsPartOfTheRecord)
{
    struct Case {
        const char* heading;
        Cell cell;
        // Looks only at what the heading fills, so a case need not spell out the rest of the
        // record.
        std::function<bool(const TaskListRecord&)> holds;
    };
    // Records hold dates as 32-bit seconds since 1970, so the expected values are narrowed in the
    // same way.
    const auto at = [](const QDateTime& t) { return std::int32_t(t.toSecsSinceEpoch()); };
    const std::int32_t nowSeconds = at(m_now);
    // Status and priority are stored as '1' plus a position: "cOMPLETE", matched without regard to
    // case, gives '1' + 18. A planned date that falls back to the time of import is set to
    // midnight, but an actual start keeps the time of day, as the Actual_Start case with the short
    // number 46090 shows. A cost is cut to 15 characters, here ten digits, the point and four
    // decimals.
    const Case cases[] = {
        { "Percent_Complete", t("50%"), [](auto& r) { return r.status == '1'; } },
        { "Percent_Complete", t("cOMPLETE"), [](auto& r) { return r.status == char('1' + 18); } },
        { "Duration", Cell::ofNumber(5), [](auto& r) { return r.plannedDuration == "D5"; } },
        { "Start_Date", Cell::ofDate(day(2038, 1, 19)),
            [=](auto& r) { return r.plannedStart == at(day(2038, 1, 19)); } },
        // No date plans the task today: a planned date is a calendar date, at its midnight.
        { "Start_Date", Cell(), [=](auto& r) { return r.plannedStart == at(m_now.date().startOfDay()); } },
        { "Finish_Date", t("2026-03-09"), [=](auto& r) { return r.plannedEnd == at(day(2026, 3, 9)); } },
        { "Resource Names", t("Jo Smith,Ann"), [](auto& r) { return r.owner == "Jo"; } },
        { "Priority", t("very low"), [](auto& r) { return r.priority == char('1' + 7); } },
        { "Priority", t("urgent"), [](auto& r) { return r.priority == '3'; } },
        { "Actual_Start", Cell::ofNumber(46090), [=](auto& r) { return r.actualStart == nowSeconds; } },
        { "Actual_Finish", Cell::ofDate(day(2026, 3, 10)),
            [=](auto& r) { return r.actualEnd == at(day(2026, 3, 10)); } },
        { "Actual Duration", t("3w"), [](auto& r) { return r.actualDuration == "D3"; } },
        { "Review Status", t("passed"), [](auto& r) { return r.reviewStatus == '4'; } },
        { "Reviewer", t(" ann.b"), [](auto& r) { return r.reviewer == "ann"; } },
        { "Cost", Cell::ofText("1234567890.1234567"), [](auto& r) { return r.cost == "1234567890.1234"; } },
        { "Cost", Cell(), [](auto& r) { return r.cost.isEmpty(); } },
        { "Milestone", t("YES"), [](auto& r) { return r.milestone == '1'; } },
        { "Milestone", t("No"), [](auto& r) { return r.milestone == '2'; } },
        { "Outline_Level", Cell::ofNumber(2), [](auto& r) { return r.outlineLevel == '2'; } },
        { "Outline_Level", Cell::ofNumber(0), [](auto& r) { return r.outlineLevel == '1'; } },
    };
    for (const Case& c : cases) {
        const std::optional<ImportedRows> read = readColumn(c.heading, { c.cell });
        // The assertion ends the test here, because the lines below dereference the optional.
        ASSERT_TRUE(read) << c.heading << ": " << m_error.toStdString();
        ASSERT_EQ(read->records.size(), 1) << c.heading;
        EXPECT_TRUE(c.holds(read->records[0])) << c.heading << " " << ImportCells::text(c.cell).toStdString();
    }
}

TEST_F(ImportRules, ALongTextThatIsNoDateStopsTheImportNamingTheCell)
{
    const std::optional<ImportedRows> read
        = readColumn("Start_Date", { t("2026-03-09"), t("2026-03-10"), t("next Monday") });
    // Two good dates come first, yet no rows are returned: one bad cell refuses the whole import.
    // "next Monday" is longer than five characters, so it does not fall back to the time of
    // import.
    EXPECT_FALSE(read);
    EXPECT_TRUE(m_error.contains(QLatin1String("B4"))) << m_error.toStdString();
    EXPECT_TRUE(m_error.contains(QLatin1String("next Monday"))) << m_error.toStdString();

    // Below the last name, a note in the date column is no row and stops nothing.
    const Sheet withNote = sheetOf(
        { { t("Start_Date"), t("Task_Name") }, { t("2026-03-09"), t("Pour") }, { t("dates to be agreed"), Cell() } });
    // The date column stands left of the name column here, so reading the cells strictly from left
    // to right would meet the note first. The name has to be checked before the row's other cells.
    const std::optional<ImportedRows> rows
        = CImportRows::read(withNote, autoMapped(withNote).pairs(), 999, m_now, 1, &m_error);
    ASSERT_TRUE(rows) << m_error.toStdString();
    EXPECT_EQ(rows->records.size(), 1);
}

// A row's date is stored as the sheet gives it or the import is refused naming the row and the date:
// never wrapped round, never replaced by the time of the import.
TEST_F(ImportRules, ADateNoRecordCarriesStopsTheImportNamingTheRowAndTheDate)
{
    // The last day a record carries depends on the zone (below): here it is 19 Jan 2038.
    const testsupport::ScopedZone utc("UTC");
    struct Case {
        Cell cell;
        // The message shows the date as it was understood, with its weekday: "1/4/1960" appears as
        // Mon 04 Jan 1960, which proves that the month was read first.
        const char* named;
    };
    const Case cases[] = {
        { t("2040-08-03"), "Row 3 of the sheet: the cell B3 holds Fri 03 Aug 2040" },
        { Cell::ofDate(day(2040, 8, 9)), "Row 3 of the sheet: the cell B3 holds Thu 09 Aug 2040" },
        { t("1/4/1960"), "Row 3 of the sheet: the cell B3 holds Mon 04 Jan 1960" },
        { Cell::ofNumber(21923.25), "Row 3 of the sheet: the cell B3 holds Fri 08 Jan 1960" },
    };
    // The good date in row 2 makes sure that the message counts rows of the sheet and names the
    // row at fault, row 3, rather than the first one.
    for (const Case& c : cases) {
        EXPECT_FALSE(readColumn("Start_Date", { t("2037-12-31"), c.cell })) << c.named;
        EXPECT_THAT(m_error.toStdString(), testing::HasSubstr(c.named));
        EXPECT_THAT(m_error.toStdString(), testing::HasSubstr("Nothing was imported."));
    }
    // Midnight UTC of 19 Jan 2038 is second 2147472000, still below the 32-bit limit of
    // 2147483647, so the last possible day is accepted.
    const std::optional<ImportedRows> read = readColumn("Start_Date", { t("2037-12-31"), t("2038-01-19") });
    ASSERT_TRUE(read) << m_error.toStdString();
    EXPECT_EQ(read->records[0].plannedStart, day(2037, 12, 31).toSecsSinceEpoch());
    EXPECT_EQ(read->records[1].plannedStart, day(2038, 1, 19).toSecsSinceEpoch());
}

// A record carries local midnight above zero and up to 19 Jan 2038 03:14:07 UTC, so the first and the
// last day it carries move with the zone: the import takes each day it can store and refuses the days
// beyond them, and its refusal names the very days it takes.
TEST_F(ImportRules, TheImportTakesTheDaysItsRefusalSaysTheServerStores)
{
    struct Case {
        const char* zone;
        int offsetIn1970; // seconds east of UTC: the zone must really be in force
        const char* dayBefore;
        const char* firstDay;
        const char* lastDay;
        const char* dayAfter;
        const char* stores;
    };
    // New York's midnight is 18000 seconds after that of UTC, so 1 Jan 1970 is above zero there,
    // but 19 Jan 2038 becomes 2147490000 and passes the limit. Tokyo's midnight is 32400 seconds
    // earlier, so 1 Jan 1970 is negative, and 20 Jan 2038 at 2147526000 is still too late.
    const Case cases[] = {
        // Midnight of 1 Jan 1970 is second 0 here, which a record reads back as no date.
        { "UTC", 0, "1970-01-01", "1970-01-02", "2038-01-19", "2038-01-20", "dates from 2 Jan 1970 to 19 Jan 2038" },
        { "America/New_York", -5 * 3600, "1969-12-31", "1970-01-01", "2038-01-18", "2038-01-19",
            "dates from 1 Jan 1970 to 18 Jan 2038" },
        { "Asia/Tokyo", 9 * 3600, "1970-01-01", "1970-01-02", "2038-01-19", "2038-01-20",
            "dates from 2 Jan 1970 to 19 Jan 2038" },
    };
    for (const Case& c : cases) {
        const testsupport::ScopedZone zone(c.zone);
        // If the zone did not take effect, the limits below would be checked against another
        // zone's midnight. The offset is therefore checked before anything is read.
        ASSERT_EQ(QDateTime(QDate(1970, 1, 1), QTime(12, 0)).offsetFromUtc(), c.offsetIn1970) << c.zone;
        const std::optional<ImportedRows> read = readColumn("Start_Date", { t(c.firstDay), t(c.lastDay) });
        ASSERT_TRUE(read) << c.zone << ": " << m_error.toStdString();
        EXPECT_EQ(
            read->records[0].plannedStart, QDate::fromString(c.firstDay, Qt::ISODate).startOfDay().toSecsSinceEpoch())
            << c.zone;
        EXPECT_EQ(
            read->records[1].plannedStart, QDate::fromString(c.lastDay, Qt::ISODate).startOfDay().toSecsSinceEpoch())
            << c.zone;
        // A day too early and a day too late are refused with the same range, which must agree
        // with the first and last day just accepted.
        for (const char* beyond : { c.dayBefore, c.dayAfter }) {
            EXPECT_FALSE(readColumn("Start_Date", { t(c.firstDay), t(beyond) })) << c.zone << ": " << beyond;
            EXPECT_THAT(m_error.toStdString(), testing::HasSubstr(std::string("(it stores ") + c.stores + ")"))
                << c.zone << ": " << beyond;
        }
    }
}

TEST_F(ImportRules, PredecessorPiecesNameRowsOfTheSheet)
{
    struct Case {
        const char* text; // on the fourth of five rows
        std::vector<int> linkedRows; // 1-based rows of the sheet's data
    };
    // A piece counts only when it is written exactly as a row number: " 3", "03", "+3" and "3 "
    // are passed over, as are 0 and the missing row 9. Repeats and the row's own number are kept.
    // A link has room for six, so the seventh piece of "1,1,2,3,5,1,2" is dropped.
    const Case cases[] = {
        { "2,3", { 2, 3 } },
        { "2, 3", { 2 } },
        { "9", {} },
        { "-1", {} },
        { "", {} },
        { "1,1,2,3,5,1,2", { 1, 1, 2, 3, 5, 1 } },
        { "4", { 4 } },
        { "03,+3, 3,3 ,0,5", { 5 } },
    };
    // The report numbers run from 100101 to 100105 and the task numbers from 30 to 34. Neither
    // equals a row position, so the links can come out right only if the pieces are taken as
    // positions.
    QList<TaskListRecord> records;
    for (int i = 0; i < 5; ++i) {
        TaskListRecord r;
        r.reportNo = 100100 + i + 1;
        r.taskNumber = QString::number(30 + i); // numbered after the project's tasks
        records.append(r);
    }
    for (const Case& c : cases) {
        // "-1" is the text of a row without predecessors, so only the fourth row can make a link.
        const QStringList texts{ "-1", "-1", "-1", QString::fromUtf8(c.text), "-1" };
        const QList<PredecessorRecord> links = CImportRows::links(records, texts);
        if (c.linkedRows.empty()) {
            EXPECT_TRUE(links.isEmpty()) << c.text;
            continue;
        }
        ASSERT_EQ(links.size(), 1) << c.text;
        PredecessorRecord expected;
        expected.reportNo = 100104;
        // The length is given because the text contains zero bytes; without it the string would
        // end after the first character.
        expected.tail = std::string("0\0\0\0", 4);
        // A link stores report numbers, not row positions: row 2 becomes 100102. The slots after
        // the last predecessor keep their default value.
        for (std::size_t i = 0; i < c.linkedRows.size(); ++i)
            expected.predecessors[i] = 100100 + c.linkedRows[i];
        EXPECT_EQ(links[0], expected) << c.text;
    }

    // A record outside the task range gets no link.
    records[3].reportNo = 999999;
    // "1" names an existing row, so it is the record's own number that keeps the link from being
    // made.
    EXPECT_TRUE(CImportRows::links(records, { "-1", "-1", "-1", "1", "-1" }).isEmpty());
}

// A sheet as long as a large plan, every row after the first naming the one before it: each piece is
// found by its number, so the rows are not searched once for every piece (which would not end in
// the test's lifetime).
TEST_F(ImportRules, EveryRowOfALongSheetFindsItsPredecessor)
{
    constexpr int kRows = 200000;
    QList<TaskListRecord> records(kRows);
    QStringList texts;
    texts.reserve(kRows);
    // Positions in the text count from 1, so writing i on the record at index i names the record
    // just before it: index 1 says "1", which is index 0 with number 100011.
    for (int i = 0; i < kRows; ++i) {
        records[i].reportNo = 100011 + i;
        texts.append(i == 0 ? QStringLiteral("-1") : QString::number(i));
    }
    const QList<PredecessorRecord> links = CImportRows::links(records, texts);
    // The first row has no predecessor, which leaves 199999 links. The last goes from 300010 to
    // 300009.
    ASSERT_EQ(links.size(), kRows - 1);
    EXPECT_EQ(links.last().reportNo, 100011 + kRows - 1);
    EXPECT_EQ(links.last().predecessors[0], 100011 + kRows - 2);
}

// An old .xls made by a second writer: the rows stop at the first empty name, the durations follow
// their rule, and a date cell becomes its day.
TEST_F(ImportRules, AnXlsWorkbookImportsByTheSameRules)
{
    QString python;
    // The call also supplies the interpreter that runs the script below. Without the module the
    // test is skipped, not failed.
    if (const auto missing = testsupport::missingPythonModule("xlwt", &python))
        GTEST_SKIP() << missing->toStdString();
    testsupport::TempDir dir;
    const QString path = exchangetest::pathIn(dir, "plan.xls");
    // Python passes the argument after the code as sys.argv[1], the path to save to. The script
    // writes a real date cell for Survey, an ISO text for Pour and nothing for Dig, so one column
    // covers three ways of giving a date.
    const auto made = testsupport::runTool(python,
        { "-c",
            "import sys, datetime, xlwt\n"
            "s = xlwt.Workbook().add_sheet('Plan'); b = s.get_parent()\n"
            "for c, h in enumerate(['Task_Name', 'Duration', 'Start_Date', 'Predecessors']): s.write(0, c, h)\n"
            "rows = [('Survey', '5 days', datetime.date(2026, 3, 9), ''), ('Dig', 0.5, '', '1'),\n"
            "        ('Pour', 'days 5', '2026-03-11', '1,2'), ('', 9, '', ''), ('After', 1, '', '')]\n"
            "date = xlwt.easyxf(num_format_str='yyyy-mm-dd')\n"
            "for r, row in enumerate(rows, 1):\n"
            "    for c, v in enumerate(row): s.write(r, c, v, date if isinstance(v, datetime.date) else "
            "xlwt.Style.default_style)\n"
            "b.save(sys.argv[1])\n",
            path },
        &m_error);
    ASSERT_TRUE(made) << m_error.toStdString();
    const std::optional<Sheet> sheet = workbook::readFirstSheet(path, &m_error);
    ASSERT_TRUE(sheet) << m_error.toStdString();
    const CImportMapping m = autoMapped(*sheet);
    ASSERT_EQ(m.pairs().size(), 4);
    const std::optional<ImportedRows> read = CImportRows::read(*sheet, m.pairs(), 999, m_now, 1, &m_error);
    ASSERT_TRUE(read) << m_error.toStdString();
    // The fourth data row has a duration but an empty name, so it ends the data and "After" is not
    // read.
    ASSERT_EQ(read->records.size(), 3);
    const auto at = [](const QDateTime& t) { return std::int32_t(t.toSecsSinceEpoch()); };
    struct Expected {
        const char* name;
        const char* number;
        const char* duration;
        std::int32_t start;
        // The texts are kept beside the records, one for each row, with "-1" for an empty cell;
        // these are the texts that CImportRows::links takes.
        const char* predecessors;
    };
    const Expected expected[] = {
        { "Survey", "1", "D5", at(day(2026, 3, 9)), "-1" },
        // No date plans the task today, at its midnight.
        { "Dig", "2", "D0", at(m_now.date().startOfDay()), "1" },
        { "Pour", "3", "0", at(day(2026, 3, 11)), "1,2" },
    };
    for (int i = 0; i < 3; ++i) {
        const TaskListRecord& r = read->records[i];
        EXPECT_EQ(r.name, QLatin1String(expected[i].name));
        EXPECT_EQ(r.taskNumber, QLatin1String(expected[i].number));
        EXPECT_EQ(r.plannedDuration, QLatin1String(expected[i].duration)) << expected[i].name;
        EXPECT_EQ(r.plannedStart, expected[i].start) << expected[i].name;
        EXPECT_EQ(read->predecessorTexts[i], QLatin1String(expected[i].predecessors));
    }
}

// Written by a spreadsheet program: names, durations, dates and milestones computed by formulas are
// read from their results, and the four rows are imported whole.
TEST_F(ImportRules, AnXlsWithFormulasAndBooleansImportsWhole)
{
    // The folder macro must expand to a string literal, since it is joined to the file name at
    // compile time.
    const std::optional<Sheet> sheet
        = workbook::readFirstSheet(QStringLiteral(DRAVIK_XLS_FIXTURES "/plan-formulas.xls"), &m_error);
    ASSERT_TRUE(sheet) << m_error.toStdString();
    const CImportMapping m = autoMapped(*sheet);
    ASSERT_EQ(m.pairs().size(), 4);
    const std::optional<ImportedRows> read = CImportRows::read(*sheet, m.pairs(), 999, m_now, 1, &m_error);
    ASSERT_TRUE(read) << m_error.toStdString();
    ASSERT_EQ(read->records.size(), 4);
    const auto at = [](const QDateTime& t) { return std::int32_t(t.toSecsSinceEpoch()); };
    struct Expected {
        const char* name;
        const char* duration;
        std::int32_t start;
        char milestone;
    };
    // A milestone is '1' for yes and '2' for no, whether the sheet holds a text or a computed
    // truth value.
    const Expected expected[] = {
        { "Design", "D2", at(day(2026, 3, 2)), '2' },
        { "Build Design", "D3", at(day(2026, 3, 9)), '1' },
        { "Test", "D4", at(day(2026, 3, 16)), '2' },
        { "Ship", "D0", at(day(2026, 3, 21)), '1' },
    };
    for (int i = 0; i < 4; ++i) {
        const TaskListRecord& r = read->records[i];
        EXPECT_EQ(r.name, QLatin1String(expected[i].name));
        EXPECT_EQ(r.plannedDuration, QLatin1String(expected[i].duration)) << expected[i].name;
        EXPECT_EQ(r.plannedStart, expected[i].start) << expected[i].name;
        EXPECT_EQ(r.milestone, expected[i].milestone) << expected[i].name;
    }
}

// A cell the reader could not make out stops the import with its row, wherever it is paired; in a
// column no pair reads, or below the row that ends the data, it does no harm.
TEST_F(ImportRules, ARowThatCannotBeReadIsReportedWithItsNumber)
{
    const Cell bad = Cell::unreadable();
    struct Case {
        const char* name;
        QList<QList<Cell>> rows;
        const char* message; // nullptr: the rows are read
    };
    // An unreadable name is an error, not an empty name; otherwise the rows from there on would be
    // dropped without a word. In the last case row 3 has an empty name and ends the data, so the
    // bad cell in row 4 is not reached.
    const Case cases[] = {
        { "name", { { t("Task_Name"), t("Duration") }, { t("a"), t("1") }, { bad, t("2") }, { t("c"), t("3") } },
            "Row 3 of the sheet could not be read: the cell A3" },
        { "duration", { { t("Task_Name"), t("Duration") }, { t("a"), bad } },
            "Row 2 of the sheet could not be read: the cell B2" },
        { "unpaired", { { t("Task_Name"), t("Duration"), t("Notes") }, { t("a"), t("1"), bad } }, nullptr },
        { "after the end", { { t("Task_Name"), t("Duration") }, { t("a"), t("1") }, { t(""), t("") }, { bad, t("") } },
            nullptr },
    };
    for (const Case& c : cases) {
        const Sheet sheet = sheetOf(c.rows);
        // A message left over from the case before could satisfy the check below.
        m_error.clear();
        const std::optional<ImportedRows> read
            = CImportRows::read(sheet, autoMapped(sheet).pairs(), 999, m_now, 1, &m_error);
        if (c.message) {
            EXPECT_FALSE(read) << c.name;
            EXPECT_TRUE(m_error.startsWith(QLatin1String(c.message))) << c.name << ": " << m_error.toStdString();
        } else {
            ASSERT_TRUE(read) << c.name << ": " << m_error.toStdString();
            // Both cases that are read have one named row before the end of their data.
            EXPECT_EQ(read->records.size(), 1) << c.name;
        }
    }
}

} // namespace
} // namespace dravik
