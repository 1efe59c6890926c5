/*
 * Checks the text file that keeps the task list's column widths: which contents are valid and what
 * saving and loading give back. The file holds a number for each column in a fixed order, hidden
 * columns included, while callers pass widths for the shown kinds only. Loading therefore picks
 * the places of the kinds it is given, and an invalid file yields the default widths.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "tasklist/column_widths_file.h"
#include "tasklist/task_list_columns.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::ColumnWidthsFile;
using dravik::TaskListColumns;
using dravik::TaskListViewOptions;

const TaskListViewOptions kDefaults
    = { true, true, true, true, true, false, false, false, true, false, true, false, true, false };

class WidthsFileTest : public ::testing::Test {
protected:
    QString path() const { return QString::fromStdString(m_dir.file("listwdth.dat").string()); }
    void write(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testsupport::TempDir m_dir;
};

TEST_F(WidthsFileTest, ValidityOfTheFile)
{
    struct Case {
        const char* contents; // null: no file
        bool valid;
    };
    // A number too large for an int makes the file invalid, whereas text that is no number merely
    // ends the reading. The first three values decide whether there is enough to use.
    const Case cases[] = {
        { nullptr, false },
        { "", false },
        { "abc", false },
        { "60 200 60 ", true }, // three values are enough
        { "60 200 450 ", true }, // predecessors may run to 500
        { "60 200 501 ", false },
        { "60 201 60 ", false }, // the name column is held to 200 like the others
        { "9 200 60 ", false },
        { "60 200 60 75 75 60 60 75 60 75 75 75 60 60 60 ", true },
        { "60 200 60 75 75 60 60 75 60 75 75 75 60 60 60 999 ", true }, // a sixteenth value is never read
        { "60 200 60 x 999 ", true }, // reading stops at the first text that is no number
        { "60 200 60 99999999999 ", false },
    };
    for (const Case& c : cases) {
        // Removed before each case, so the null case finds no file instead of the one left by the
        // case before.
        QFile::remove(path());
        if (c.contents)
            write(c.contents);
        EXPECT_EQ(ColumnWidthsFile::isValid(path()), c.valid) << (c.contents ? c.contents : "(no file)");
    }
}

TEST_F(WidthsFileTest, ATooWideNameColumnDiscardsTheWholeFile)
{
    const QList<int> kinds = TaskListColumns::shownKinds(kDefaults);
    QList<int> widths = ColumnWidthsFile::defaultWidths(kinds);
    // 90 would be fine by itself, but it is lost along with the 250, which is over the limit of
    // 200. save() does not object and returns true; the limit is applied on loading.
    widths[0] = 90;
    widths[1] = 250;
    ASSERT_TRUE(ColumnWidthsFile::save(path(), kinds, widths));
    EXPECT_EQ(ColumnWidthsFile::load(path(), kinds), ColumnWidthsFile::defaultWidths(kinds));
}

TEST_F(WidthsFileTest, SavedWidthsComeBackAndHiddenColumnsKeepTheirFixedWidths)
{
    const QList<int> kinds = TaskListColumns::shownKinds(kDefaults);
    QList<int> widths = ColumnWidthsFile::defaultWidths(kinds);
    // These are positions among the shown columns. 450 passes only because Predecessors may run to
    // 500.
    widths[2] = 450; // Predecessors
    widths[6] = 120; // Owner
    ASSERT_TRUE(ColumnWidthsFile::save(path(), kinds, widths));
    // All fifteen columns are written, so a column keeps its place in the file whichever ones are
    // shown.
    EXPECT_EQ(read(), QByteArray("60 200 450 75 75 60 120 75 60 75 75 75 60 60 60 "));
    EXPECT_EQ(ColumnWidthsFile::load(path(), kinds), widths);

    // Priority was hidden, so it opens 75 wide once shown.
    TaskListViewOptions withPriority = kDefaults;
    // Option 11 belongs to Priority and is off in the defaults.
    withPriority[11] = true;
    const QList<int> shown = TaskListColumns::shownKinds(withPriority);
    EXPECT_EQ(ColumnWidthsFile::load(path(), shown).at(shown.indexOf(dravik::tlcol::Priority)), 75);
}

TEST_F(WidthsFileTest, AShortFileSetsTheFirstColumnsOnly)
{
    const QList<int> kinds = TaskListColumns::shownKinds(kDefaults);
    // There is no blank after the last number, and it must be read all the same.
    write("70 190 80");
    QList<int> expected = ColumnWidthsFile::defaultWidths(kinds);
    expected[0] = 70;
    expected[1] = 190;
    expected[2] = 80;
    EXPECT_EQ(ColumnWidthsFile::load(path(), kinds), expected);
}

TEST_F(WidthsFileTest, AnUnwritableFileIsNotReported)
{
    const QList<int> kinds = TaskListColumns::shownKinds(kDefaults);
    // The folder "no/such" does not exist, so the file can't be created, and the false result is
    // the only sign of it.
    EXPECT_FALSE(ColumnWidthsFile::save(QString::fromStdString(m_dir.file("no/such/listwdth.dat").string()), kinds,
        ColumnWidthsFile::defaultWidths(kinds)));
}

} // namespace
