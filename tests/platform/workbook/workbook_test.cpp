/*
 * Checks the workbook code from both ends: sheets built in memory are written and read back, and
 * packages put together by hand are read to see how foreign input is typed or refused. For the
 * hand-made packages, `package()` gives a map of part names to XML, a test swaps or drops parts in
 * it, `writePackage()` zips it into a temporary folder and `readFirstSheet()` turns it into a
 * `Sheet` to compare. Failures are told by an empty result and a reason in the error string, and
 * tests match a fragment of that reason. The tests share no state beyond the constant style table,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "platform/workbook/xlsx_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_tool.h"

#include <minizip/zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace dravik::workbook {
namespace {

// Gives a path in the temporary folder without making anything there, so a test can also name a
// file that is to be absent or one in a folder that does not exist.
QString filePath(const testsupport::TempDir& dir, const char* name)
{
    return QString::fromStdString(dir.file(name).string());
}

// A package of hand-written parts: what another program might write, down to the quirks.
void writePackage(const QString& path, const QMap<QString, QByteArray>& parts)
{
    // The ASSERT macros return from this helper, which is why it returns void. They do not end the
    // calling test, which goes on to its read and reports a second failure there.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    // A QMap is walked in key order, so the parts land in the archive sorted by name:
    // `xl/_rels/workbook.xml.rels` comes before `xl/workbook.xml`. A reader has to look parts up
    // by name, not by their place in the archive.
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        ASSERT_EQ(zipOpenNewFileInZip64(zip, it.key().toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
            ZIP_OK);
        zipWriteInFileInZip(zip, it.value().constData(), unsigned(it.value().size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Builds the smallest package the tests need, with the given rows in the sheet "Plan". That sheet
// is listed first but has the higher sheetId, and its relationship comes second with an absolute
// target, where the other is relative. The first sheet is thus settled by the list order in the
// workbook part. A reader that went by id or by relationship order would land on the other sheet
// and find 99 in A1.
QMap<QString, QByteArray> package(const QByteArray& sheetData, const QByteArray& workbookPr = {},
    const QByteArray& shared = {}, const QByteArray& styles = {})
{
    QMap<QString, QByteArray> parts{
        { "xl/workbook.xml",
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                + workbookPr
                + "<sheets><sheet name=\"Plan\" sheetId=\"7\" r:id=\"rId3\"/><sheet name=\"B\" sheetId=\"1\" "
                  "r:id=\"rId1\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Target=\"worksheets/other.xml\"/>"
            "<Relationship Id=\"rId3\" Target=\"/xl/worksheets/plan.xml\"/></Relationships>" },
        { "xl/worksheets/plan.xml",
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData
                + "</sheetData></worksheet>" },
        { "xl/worksheets/other.xml",
            "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>99</v></c></row></sheetData></worksheet>" },
    };
    // Without strings the part is left out altogether, not written empty. The refusal of
    // `sst.xlsx` relies on this: its cell asks for string 4 and there is no table to look in.
    if (!shared.isEmpty())
        parts.insert("xl/sharedStrings.xml", "<sst>" + shared + "</sst>");
    if (!styles.isEmpty())
        parts.insert("xl/styles.xml", "<styleSheet>" + styles + "</styleSheet>");
    return parts;
}

// A cell's `s` attribute is an index into cellXfs, not a format id: s="1" leads to format 14,
// s="2" to 164 and s="3" to 165. Format 165 has the letters of "days" inside quotes, so it must
// stay a number format although d and y are date letters elsewhere.
const QByteArray kStyles = "<numFmts><numFmt numFmtId=\"164\" formatCode=\"d&quot;. &quot;mmmm yyyy\"/>"
                           "<numFmt numFmtId=\"165\" formatCode=\"&quot;days&quot; 0.0\"/></numFmts>"
                           "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                           "<xf numFmtId=\"165\"/></cellXfs>";

// Readers meet cells in any order: rows and columns backwards, a cell written twice, one emptied.
// What the sheet holds afterwards is the last value written at each place, whatever the order.
TEST(Workbook, ASheetKeepsTheLastCellWrittenAtEachPlaceInAnyOrder)
{
    Sheet sheet;
    const struct {
        int row, column;
        Cell cell;
    } writes[] = {
        { 5, 3, Cell::ofText("e3") },
        { 5, 1, Cell::ofNumber(51) },
        { 2, 4, Cell::ofText("b4") },
        { 5, 2, Cell::ofText("e2") },
        { 5, 1, Cell::ofText("e1") }, // replaced
        { 2, 2, Cell::ofBoolean(true) },
        { 2, 4, Cell::empty() }, // removed
        { 9, 9, Cell::empty() }, // never held anything
        { 0, 1, Cell::ofText("no row 0") },
        { 1, 0, Cell::ofText("no column 0") },
    };
    for (const auto& w : writes)
        sheet.setCell(w.row, w.column, w.cell);
    // The writes at row 0 and column 0 are absent here, as they must be ignored, and so is B4's
    // counterpart at row 2, column 4, which was emptied again.
    QMap<QPair<int, int>, Cell> expected{
        { { 5, 1 }, Cell::ofText("e1") },
        { { 5, 2 }, Cell::ofText("e2") },
        { { 5, 3 }, Cell::ofText("e3") },
        { { 2, 2 }, Cell::ofBoolean(true) },
    };
    // The range starts at -1 so that places outside the sheet are asked for too. A place not in
    // the map yields a default Cell, so each of those must read as empty.
    for (int row = -1; row <= 10; ++row)
        for (int column = -1; column <= 10; ++column)
            EXPECT_EQ(sheet.cell(row, column), expected.value({ row, column })) << row << "," << column;
    // Row 9 was given nothing but an empty cell, so it does not raise the count; row 5 is the last
    // that held a value.
    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.columnCount(), 4); // the last column that held a cell, emptied since or not
}

TEST(Workbook, WhatTheWriterWritesTheReaderReadsBackTyped)
{
    testsupport::TempDir dir;
    Sheet sheet;
    sheet.setCell(1, 1, Cell::ofText("ID"));
    sheet.setCell(1, 2, Cell::ofText("Task_Name"));
    sheet.setCell(2, 1, Cell::ofNumber(17));
    // Text that looks like a formula must come back as the same text, neither computed nor turned
    // into a formula cell.
    sheet.setCell(2, 2, Cell::ofText("=SUM(A1:A2)"));
    sheet.setCell(2, 3, Cell::ofDate(QDateTime(QDate(2026, 3, 29), QTime(0, 0))));
    // The text holds a literal `&amp;`. It comes back unchanged if the writer escapes the
    // ampersand once and the reader undoes it once; one step too few or too many would give `&` or
    // `&amp;amp;`.
    sheet.setCell(2, 4, Cell::ofText(QString::fromUtf8("Grüße <b>&amp;")));
    sheet.setCell(3, 5, Cell::ofBoolean(true));
    sheet.setCell(3, 6, Cell::ofNumber(0.5));
    const QString path = filePath(dir, "out.xlsx");
    QString error;
    ASSERT_TRUE(writeWorkbook(path, sheet, &error)) << error.toStdString();

    const std::optional<Sheet> back = readFirstSheet(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // The loops also visit places never set, such as row 1, column 3, so a cell the writer or
    // reader made up would show.
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 6; ++column)
            EXPECT_EQ(back->cell(row, column), sheet.cell(row, column)) << Sheet::cellName(row, column).toStdString();
    EXPECT_EQ(back->rowCount(), 3);
    EXPECT_EQ(back->columnCount(), 6);

    // Readable as any new file of the user's is, not private like a temporary file.
    QFile plain(filePath(dir, "plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Comparing with a file made just now, instead of with a fixed mode, keeps the check right
    // under whatever umask the tests run with.
    EXPECT_EQ(QFileInfo(path).permissions(), QFileInfo(plain.fileName()).permissions());
}

TEST(Workbook, AFailedWriteKeepsTheEarlierFileAndSaysWhy)
{
    testsupport::TempDir dir;
    const QString path = filePath(dir, "keep.xlsx");
    Sheet first;
    first.setCell(1, 1, Cell::ofText("first"));
    ASSERT_TRUE(writeWorkbook(path, first));

    Sheet tooLong;
    tooLong.setCell(1, 1, Cell::ofText(QString(40000, u'x'))); // beyond a cell's 32767 characters
    QString error;
    EXPECT_FALSE(writeWorkbook(path, tooLong, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFirstSheet(path)->cell(1, 1).text, "first");
    // Hidden files are counted too, so a temporary file left behind by the failed write would make
    // this 2.
    EXPECT_EQ(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::Hidden).size(), 1);

    EXPECT_FALSE(writeWorkbook(filePath(dir, "no/such/folder/x.xlsx"), first, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A write stopped by its progress, at a row or once complete, leaves the folder as it was.
TEST(Workbook, AWriteStoppedByItsProgressLeavesNoFile)
{
    struct Case {
        const char* name;
        int stopAt; // the rows written when told to stop; 0 never
        bool earlierFile;
    };
    const Case cases[] = {
        { "at the third row", 3, false },
        { "at the third row, over an earlier file", 3, true },
        { "once complete", 50, false },
        { "never", 0, true },
    };
    // Row n holds the number n, so finding 50 in row 50 later shows that the write got to its last
    // row.
    Sheet sheet;
    for (int row = 1; row <= 50; ++row)
        sheet.setCell(row, 1, Cell::ofNumber(row));
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const QString path = filePath(dir, "plan.xlsx");
        if (c.earlierFile) {
            Sheet first;
            first.setCell(1, 1, Cell::ofText("first"));
            ASSERT_TRUE(writeWorkbook(path, first));
        }
        QList<int> told;
        QString error;
        // The callback is told the rows written so far and returns false to stop. With stopAt 3 it
        // answers true, true, false. With stopAt 0 it never answers false, as the count starts at
        // 1.
        const bool written = writeWorkbook(
            path, sheet,
            [&](int rows) {
                told.append(rows);
                return rows != c.stopAt;
            },
            &error);
        EXPECT_EQ(written, c.stopAt == 0) << c.name;
        // A stopped write returns false but leaves the error empty, which is how a caller tells a
        // stop from a failure.
        EXPECT_TRUE(error.isEmpty()) << c.name;
        EXPECT_EQ(told.first(), 1) << c.name;
        // Stopping at 50 comes after the last row and must still leave no new file, so the
        // finished workbook may take its final name only after the callback has agreed to row 50.
        EXPECT_EQ(told.last(), c.stopAt == 0 ? 50 : c.stopAt) << c.name;
        const QStringList files
            = QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::Hidden);
        // The condition groups as `(c.earlierFile || written)`: one file is expected if there was
        // one before or the write went through, otherwise an empty folder.
        EXPECT_EQ(files, c.earlierFile || written ? QStringList{ "plan.xlsx" } : QStringList()) << c.name;
        if (written)
            EXPECT_EQ(readFirstSheet(path)->cell(50, 1).number, 50) << c.name;
        else if (c.earlierFile)
            EXPECT_EQ(readFirstSheet(path)->cell(1, 1).text, "first") << c.name;
    }
}

TEST(Workbook, TheFirstSheetsStringsNumbersAndDatesAsTheFileTypesThem)
{
    testsupport::TempDir dir;
    const QString path = filePath(dir, "hand.xlsx");
    // Row 2 is skipped and the last row has no reference, so it follows row 3 and becomes row 4;
    // its two cells likewise take columns 1 and 2. Cells marked t="s" hold an index into the
    // shared strings: 1 finds the second entry, whose runs "Co" and "st" join to "Cost" while the
    // phonetic "ko" is dropped. In 45380.5 the fraction is half a day, giving 12:00.
    writePackage(path,
        package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c>"
                "<c r=\"D1\" t=\"inlineStr\"><is><t>in</t><r><t>line</t></r></is></c></row>"
                "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>45380</v></c><c r=\"B3\" s=\"2\"><v>45380.5</v></c>"
                "<c r=\"C3\" s=\"3\"><v>5</v></c><c r=\"D3\" t=\"b\"><v>1</v></c><c r=\"E3\" t=\"e\"><v>#N/A</v></c>"
                "<c r=\"F3\" t=\"str\"><f>A1</f><v>Task_Name</v></c><c r=\"G3\"><f>1+1</f><v>2</v></c></row>"
                "<row><c><v>1.25</v></c><c t=\"d\"><v>2026-01-02T00:00:00</v></c></row>",
            {}, "<si><t>Task_Name</t></si><si><r><t>Co</t></r><r><t>st</t></r><rPh><t>ko</t></rPh></si>", kStyles));
    QString error;
    const std::optional<Sheet> sheet = readFirstSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    struct Case {
        const char* cell;
        int row, column;
        Cell expected;
    };
    const Case cases[] = {
        { "A1 shared", 1, 1, Cell::ofText("Task_Name") },
        { "B1 empty", 1, 2, Cell() },
        { "C1 rich runs, reading aid left out", 1, 3, Cell::ofText("Cost") },
        { "D1 inline", 1, 4, Cell::ofText("inline") },
        { "A3 built-in date format", 3, 1, Cell::ofDate(QDateTime(QDate(2024, 3, 29), QTime(0, 0))) },
        { "B3 own date format", 3, 2, Cell::ofDate(QDateTime(QDate(2024, 3, 29), QTime(12, 0))) },
        { "C3 quoted letters are no date", 3, 3, Cell::ofNumber(5) },
        { "D3 boolean", 3, 4, Cell::ofBoolean(true) },
        { "E3 error", 3, 5, Cell::ofError("#N/A") },
        { "F3 formula text", 3, 6, Cell::ofText("Task_Name") },
        { "G3 formula number", 3, 7, Cell::ofNumber(2) },
        { "A4 row and cell without reference", 4, 1, Cell::ofNumber(1.25) },
        { "B4 ISO date", 4, 2, Cell::ofDate(QDateTime(QDate(2026, 1, 2), QTime(0, 0))) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet->cell(c.row, c.column), c.expected) << c.cell;
}

TEST(Workbook, DatesFollowTheWorkbooksDateSystem)
{
    struct Case {
        double serial;
        DateSystem system;
        QDate date;
    };
    // The 1900 system counts a 29 February 1900 that did not exist. Serial 59 is 28 February and
    // 61 is 1 March, so serials from 61 on are one higher than the true count of days, and 60 has
    // no date. The two systems lie 1462 days apart: 45380 - 43918 = 1462, both meaning 29 March
    // 2024.
    const Case cases[] = {
        { 1, DateSystem::From1900, QDate(1900, 1, 1) },
        { 59, DateSystem::From1900, QDate(1900, 2, 28) },
        { 60, DateSystem::From1900, QDate() }, // the 29 February 1900 that never was
        { 61, DateSystem::From1900, QDate(1900, 3, 1) },
        { 45380, DateSystem::From1900, QDate(2024, 3, 29) },
        { 0, DateSystem::From1904, QDate(1904, 1, 1) },
        { 43918, DateSystem::From1904, QDate(2024, 3, 29) },
        { -1, DateSystem::From1900, QDate() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(serialToDateTime(c.serial, c.system).date(), c.date) << c.serial;
        // Serials without a date are checked in one direction, as an invalid date has no serial to
        // return to.
        if (c.date.isValid()) {
            EXPECT_EQ(dateTimeToSerial(QDateTime(c.date, QTime(0, 0)), c.system), c.serial) << c.serial;
        }
    }

    testsupport::TempDir dir;
    const QString path = filePath(dir, "mac.xlsx");
    // The same serial read by the 1900 system would give 28 March 2020, so this shows that the
    // workbook's date1904 setting reaches the cell conversion.
    writePackage(path,
        package(
            "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>43918</v></c></row>", "<workbookPr date1904=\"true\"/>", {}, kStyles));
    EXPECT_EQ(readFirstSheet(path)->cell(2, 1).dateTime.date(), QDate(2024, 3, 29));
}

TEST(Workbook, FilesThatAreNoWorkbookOrTooBigAreRefusedWithAReason)
{
    testsupport::TempDir dir;
    const QByteArray deep = QByteArray("<x>").repeated(100) + QByteArray("</x>").repeated(100);
    struct Case {
        const char* name;
        QMap<QString, QByteArray> parts; // empty: a text file
        ReadLimits limits;
        const char* reason;
    };
    ReadLimits smallParts;
    smallParts.maxPartBytes = 200;
    ReadLimits fewBytes;
    fewBytes.maxFileBytes = 10;
    QMap<QString, QByteArray> dtd = package("<row/>");
    // Inserting under a key already present replaces the part, so this package has one workbook
    // part, the one with the document type.
    dtd.insert("xl/workbook.xml", "<!DOCTYPE w [<!ENTITY a \"b\">]><workbook/>");
    QMap<QString, QByteArray> noSheet = package("");
    // The relationship to the sheet stays while its part goes, so the reader follows a target that
    // leads nowhere. The reason names the part without the leading slash the target has.
    noSheet.remove("xl/worksheets/plan.xml");
    // The sheet's bounds are 1048576 rows and column XFD, so row 1048577 and column XFE are each
    // one too far. The larger numbers guard the arithmetic: 4294967297 is 2^32 + 1 and would wrap
    // to row 1 in 32 bits, 2147483647 is the largest int, so counting on to the next row would
    // overflow, and the twenty nines do not fit in 64 bits.
    const Case cases[] = {
        { "text.xlsx", {}, {}, "not a workbook" },
        { "deep.xlsx", package("<row r=\"1\">" + deep + "</row>"), {}, "nested too deeply" },
        { "big.xlsx", package(QByteArray("<row/>").repeated(100)), smallParts, "larger than 200 bytes" },
        { "small.xlsx", package(""), fewBytes, "larger than 10 bytes" },
        { "dtd.xlsx", dtd, {}, "declares a document type" },
        { "sst.xlsx", package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>"), {}, "A1" },
        { "nosheet.xlsx", noSheet, {}, "no part xl/worksheets/plan.xml" },
        { "broken.xlsx", package("<row r=\"1\"><c r=\"A1\"></row>"), {}, "not well-formed" },
        { "lastrow.xlsx", package("<row r=\"2147483647\"/><row><c><v>1</v></c></row>"), {}, "beyond the sheet's" },
        { "bigrow.xlsx", package("<row r=\"1048577\"/>"), {}, "beyond the sheet's" },
        { "hugerow.xlsx", package("<row r=\"99999999999999999999\"/>"), {}, "beyond the sheet's" },
        { "bigref.xlsx", package("<row><c r=\"A4294967297\"><v>1</v></c></row>"), {}, "beyond the sheet's" },
        { "bigcolumn.xlsx", package("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), {}, "beyond the sheet's" },
        { "norow.xlsx", package("<row r=\"x\"/>"), {}, "no number" },
    };
    for (const Case& c : cases) {
        const QString path = filePath(dir, c.name);
        if (c.parts.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("ID;Task_Name\n1;a\n");
        } else {
            writePackage(path, c.parts);
        }
        QString error;
        EXPECT_FALSE(readFirstSheet(path, &error, c.limits)) << c.name;
        // Matching the reason as well as the refusal keeps a case from passing because the file
        // was turned down for something else.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(readFirstSheet(filePath(dir, "missing.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Workbook, CellsBeyondTheRowAndColumnLimitsAreLeftOut)
{
    testsupport::TempDir dir;
    const QString path = filePath(dir, "wide.xlsx");
    // XFD1 and A1048576 are the furthest places a sheet allows, so the file itself is valid. Going
    // past the caller's row and column limits drops the cell and the read succeeds, unlike a
    // reference beyond the sheet's own bounds, which refuses the file.
    writePackage(path,
        package("<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"XFD1\"><v>2</v></c></row>"
                "<row r=\"1048576\"><c r=\"A1048576\"><v>3</v></c></row>"));
    ReadLimits limits;
    limits.maxRows = 10;
    limits.maxColumns = 49;
    const std::optional<Sheet> sheet = readFirstSheet(path, nullptr, limits);
    ASSERT_TRUE(sheet);
    // B1 alone is kept, which gives one row and two columns; the dropped cells must not stretch
    // the counts.
    EXPECT_EQ(sheet->rowCount(), 1);
    EXPECT_EQ(sheet->columnCount(), 2);
}

TEST(Workbook, AnXlsFileReadsTheSameWay)
{
    QString python;
    // The .xls is made on the spot by a Python module, so a machine without it skips the test
    // instead of failing it.
    if (const auto missing = testsupport::missingPythonModule("xlwt", &python))
        GTEST_SKIP() << missing->toStdString();
    testsupport::TempDir dir;
    const QString path = filePath(dir, "old.xls");
    QString error;
    // xlwt counts rows and columns from 0 and Sheet from 1, so `s.write(1, 2, ...)` is read back
    // at row 2, column 3. The second worksheet is there to show that the first is the one taken.
    const auto made = testsupport::runTool(python,
        { "-c",
            "import sys, datetime, xlwt\n"
            "b = xlwt.Workbook(); s = b.add_sheet('Plan')\n"
            "s.write(0, 0, 'Task_Name'); s.write(0, 2, 'Start_Date')\n"
            "s.write(1, 0, 'Gr\\u00fc\\u00dfe'); s.write(1, 1, 5); s.write(1, 3, 0.5)\n"
            "s.write(1, 2, datetime.date(2026, 3, 29), xlwt.easyxf(num_format_str='yyyy-mm-dd'))\n"
            "s.write(1, 4, True); s.write(1, 5, False)\n"
            "b.add_sheet('Second').write(0, 0, 'no')\n"
            "b.save(sys.argv[1])\n",
            path },
        &error);
    ASSERT_TRUE(made) << error.toStdString();
    const std::optional<Sheet> sheet = readFirstSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(sheet->cell(1, 1), Cell::ofText("Task_Name"));
    EXPECT_EQ(sheet->cell(1, 2), Cell());
    EXPECT_EQ(sheet->cell(2, 1), Cell::ofText(QString::fromUtf8("Grüße")));
    EXPECT_EQ(sheet->cell(2, 2), Cell::ofNumber(5));
    EXPECT_EQ(sheet->cell(2, 3).kind, Cell::Kind::Date);
    EXPECT_EQ(sheet->cell(2, 3).dateTime, QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
    EXPECT_EQ(sheet->cell(2, 4), Cell::ofNumber(0.5));
    EXPECT_EQ(sheet->cell(2, 5), Cell::ofBoolean(true));
    EXPECT_EQ(sheet->cell(2, 6), Cell::ofBoolean(false));
}

TEST(Workbook, DateFormatsAreToldFromNumberFormats)
{
    struct Case {
        int id;
        const char* code;
        bool date;
    };
    // Ids 14 and 22 are built-in date formats. For 164, where custom formats begin, the code
    // decides: `[h]` is elapsed time and counts as a date, while the d in `[Red]`, in quotes or
    // after a backslash is not a date letter. In C++ source `"0\\d"` is the format code `0\d`.
    const Case cases[] = {
        { 0, "General", false },
        { 14, "", true },
        { 22, "", true },
        { 10, "0.00%", false },
        { 164, "yyyy-mm-dd", true },
        { 164, "[h]:mm", true },
        { 164, "[Red]0.00", false },
        { 164, "\"d\"0", false },
        { 164, "0\\d", false },
        { 164, "General", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDateFormat(c.id, QString::fromLatin1(c.code)), c.date) << c.id << " " << c.code;
}

} // namespace
} // namespace dravik::workbook
