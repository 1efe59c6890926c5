/*
 * Checks the writing of a file as a whole: a WholeFileWrite is opened, given its bytes and then
 * put in place by commit or commitNew. Two tests change the target path between the write and the
 * commit, to see that what came meanwhile is kept. Counting the folder's entries afterwards shows
 * whether a temporary file was left.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file/whole_file.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::WholeFileRule;
using platform::WholeFileWrite;

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Uses lstat, so a link standing in the file's place is judged by itself and not by what it leads
// to.
unsigned modeOf(const std::filesystem::path& p)
{
    struct stat st { };
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::size_t entriesIn(const std::filesystem::path& dir)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Makes the calls in the order they need and stops at the first failure, so commit is not reached
// after a failed open or write.
bool writeWhole(const std::filesystem::path& file, const WholeFileRule& rule, const std::string& bytes)
{
    WholeFileWrite write(file.string(), rule);
    return write.open() && write.write(bytes.data(), bytes.size()) && write.commit();
}

// Sets the umask for one scope and then puts back the previous one, because it belongs to the
// whole process and would affect later tests.
class Umask {
public:
    explicit Umask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

TEST(WholeFile, TheNewFileTakesThePlaceWithThePermissionsItShould)
{
    // Fixes the mask, so the expected modes don't depend on the shell that started the tests.
    const Umask mask(022);
    struct Case {
        const char* name;
        WholeFileRule rule;
        std::optional<mode_t> old; // the file it replaces, if any
        unsigned expected;
    };
    // The mask narrows a new file: 0660 under 022 gives 0640. A replaced file hands on its mode,
    // so 0640 stays, unless ownerOnly cuts 0644 to 0600 or neverExecutable takes the execute bits
    // from 0755 and leaves 0644.
    const Case cases[] = {
        { "a new file", {}, std::nullopt, 0644 },
        { "a new file of a narrower kind", { .newFileMode = 0660 }, std::nullopt, 0640 },
        { "a new secret", { .ownerOnly = true }, std::nullopt, 0600 },
        { "a file replaced", {}, 0640, 0640 },
        { "a secret others could read", { .ownerOnly = true }, 0644, 0600 },
        { "a program replaced by a file from elsewhere", { .neverExecutable = true }, 0755, 0644 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const auto file = dir.file("file");
        if (c.old) {
            // Longer than the new text, so writing over it without cutting it short would leave an
            // old tail.
            put(file, "an old file, longer than the new one");
            ASSERT_EQ(::chmod(file.c_str(), *c.old), 0);
        }
        ASSERT_TRUE(writeWhole(file, c.rule, "new"));
        EXPECT_EQ(bytesOf(file), "new");
        EXPECT_EQ(modeOf(file), c.expected);
        EXPECT_EQ(entriesIn(dir.path()), 1u) << "a temporary file was left";
    }
}

// A link put in the file's place while the new file is written is not followed by the rename: the
// link and what it leads to stay as they were.
TEST(WholeFile, WhatTakesThePlaceWhileTheFileIsWrittenIsLeftAsItIs)
{
    testsupport::TempDir dir;
    testsupport::TempDir elsewhere;
    const auto file = dir.file("resp.tpt");
    put(file, "old");
    put(elsewhere.file("theirs"), "theirs");
    WholeFileWrite write(file.string(), {});
    ASSERT_TRUE(write.open());
    ASSERT_TRUE(write.write("new", 3));
    // The swap comes after the bytes are written, so only a look at the path during commit can
    // notice it.
    std::filesystem::remove(file);
    std::filesystem::create_symlink(elsewhere.file("theirs"), file);
    EXPECT_FALSE(write.commit());
    EXPECT_EQ(write.error(), "it is a symbolic link, not a file");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(bytesOf(elsewhere.file("theirs")), "theirs");
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "a temporary file was left";
}

TEST(WholeFile, ANewFileNeverReplacesOneThatCameMeanwhile)
{
    testsupport::TempDir dir;
    const auto file = dir.file("protect.key");
    WholeFileWrite write(file.string(), { .ownerOnly = true });
    ASSERT_TRUE(write.open());
    ASSERT_TRUE(write.write("ours", 4));
    put(file, "theirs");
    EXPECT_FALSE(write.commitNew());
    // The empty error tells a place already taken apart from a real failure, which carries a
    // reason.
    EXPECT_EQ(write.error(), "");
    EXPECT_EQ(bytesOf(file), "theirs");
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "a temporary file was left";
}

TEST(WholeFile, AFolderThatIsNotThereIsToldWithTheSystemsReason)
{
    testsupport::TempDir dir;
    // The parent folder is missing, so open already fails, and it does not make the folder.
    WholeFileWrite write(dir.file("missing/file").string(), {});
    EXPECT_FALSE(write.open());
    EXPECT_EQ(write.error(), "No such file or directory");
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

} // namespace
