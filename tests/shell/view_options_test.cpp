/*
 * Checks how ViewOptions loads its shown flags from a file of 32-bit little-endian integers, saves
 * them again, and builds the file's path from a folder and a project id. A load starts from the
 * object's defaults, takes over what the file covers and then forces certain flags. The load tests
 * compare the whole array, so a flag changed by accident fails them too.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QFile>
#include <QtEndian>

#include "shell/view_options.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::ViewOptions;

// Converting explicitly keeps the expected bytes the same whatever the byte order of the machine
// that runs the tests.
QByteArray fileOf(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (qint32 v : values) {
        char le[4];
        qToLittleEndian<qint32>(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

// Takes the indexes that are shown: expect({ 0, 1 }) is true at 0 and 1 and false elsewhere.
// Indexes must be below ViewOptions::Count, since operator[] does not check them.
std::array<bool, ViewOptions::Count> expect(std::initializer_list<int> ones)
{
    std::array<bool, ViewOptions::Count> out{};
    for (int i : ones)
        out[static_cast<std::size_t>(i)] = true;
    return out;
}

class ViewOptionsFile : public ::testing::Test {
protected:
    QString path() const { return QString::fromStdString(m_dir.file("P1set.cfg").string()); }
    // Returns void because ASSERT_TRUE needs that; a failed open leaves this function but not the
    // test that called it.
    void write(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    testsupport::TempDir m_dir;
};

TEST_F(ViewOptionsFile, DefaultsStandWithoutAFile)
{
    ViewOptions options;
    options.load(path());
    EXPECT_EQ(options.shown, expect({ 0, 1, 2, 3, 4, 8, 10, 12 }));
}

TEST_F(ViewOptionsFile, AllZerosShowOnlyIdAndName)
{
    // 56 bytes make fourteen integers of 4 bytes, a complete file. Options 0 and 1 are shown
    // although 0 is stored for them.
    write(QByteArray(56, '\0'));
    ViewOptions options;
    options.load(path());
    EXPECT_EQ(options.shown, expect({ 0, 1 }));
}

TEST_F(ViewOptionsFile, AnyNonZeroShowsButReviewerAndReviewStatusStartHidden)
{
    // Uses 7 to show that the test is for non-zero, not for 1. Options 9 and 13 stay hidden in
    // spite of it.
    write(fileOf({ 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7 }));
    ViewOptions options;
    options.load(path());
    EXPECT_EQ(options.shown, expect({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12 }));
}

TEST_F(ViewOptionsFile, AShortFileChangesOnlyWhatItCovers)
{
    // 17 bytes: four whole integers and one byte of a fifth, which is too little to read, so
    // option 4 keeps its default.
    write(fileOf({ 0, 0, 0, 1 }).append('\x01'));
    ViewOptions options;
    options.load(path());
    // Option 2 is read as 0, option 3 as 1; the rest keep the defaults, with the forced values.
    EXPECT_EQ(options.shown, expect({ 0, 1, 3, 4, 8, 10, 12 }));
}

TEST_F(ViewOptionsFile, SavedAsFourteenLittleEndianIntegersWithIdAndNameAlwaysOne)
{
    ViewOptions options;
    // With all flags cleared, the ones at 0 and 1 in the file can only come from save(). Reviewer,
    // option 9, is written as set even though a load starts it hidden.
    options.shown.fill(false);
    options[ViewOptions::Reviewer] = true;
    ASSERT_TRUE(options.save(path()));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), fileOf({ 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0 }));
}

struct IdCase {
    const char* name;
    QString id;
    bool safe;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectIdInFileName : public ::testing::TestWithParam<IdCase> { };

TEST_P(ProjectIdInFileName, NeverLeavesTheFolder)
{
    const QString path = ViewOptions::filePath(QStringLiteral("/work/Dvk"), GetParam().id);
    if (GetParam().safe)
        EXPECT_EQ(path, QStringLiteral("/work/Dvk/") + GetParam().id + QStringLiteral("set.cfg"));
    else
        EXPECT_TRUE(path.isEmpty()) << path.toStdString();
}

// The lambda turns each case's name into the test's name, so names must be unique and hold only
// letters, digits and underscores. "Nul" is a string of one zero character, not an empty string.
INSTANTIATE_TEST_SUITE_P(Ids, ProjectIdInFileName,
    ::testing::Values(IdCase{ "Plain", QStringLiteral("P1"), true }, IdCase{ "Empty", QString(), false },
        IdCase{ "Slash", QStringLiteral("a/b"), false }, IdCase{ "Backslash", QStringLiteral("a\\b"), false },
        IdCase{ "ParentFolder", QStringLiteral("../../etc/x"), false }, IdCase{ "DotDot", QStringLiteral(".."), false },
        IdCase{ "ControlCharacter", QStringLiteral("a\nb"), false }, IdCase{ "Nul", QString(QChar(0)), false },
        IdCase{ "DotsInside", QStringLiteral("v1.2"), true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewOptionsFile, AnUnsafeIdWritesNothing)
{
    ViewOptions options;
    EXPECT_FALSE(
        options.save(ViewOptions::filePath(QString::fromStdString(m_dir.path().string()), QStringLiteral("../x"))));
    // Joined as it stands, the id would give "../xset.cfg" below the temporary folder, which is a
    // file in its parent, so the test looks there.
    EXPECT_FALSE(
        QFile::exists(QString::fromStdString(m_dir.path().parent_path().string()) + QStringLiteral("/xset.cfg")));
}

} // namespace
