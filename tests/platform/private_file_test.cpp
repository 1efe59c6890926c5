#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file/private_file.h"
#include "tests/support/temp_dir.h"

namespace {

unsigned modeOf(const std::filesystem::path& p)
{
    struct stat st { };
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::size_t entriesIn(const std::filesystem::path& dir)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(PrivateFile, TempBesideTheFileHoldsTheTextForItsUserOnly)
{
    testsupport::TempDir dir;
    const auto file = dir.file("settings");
    const platform::PrivateTemp temp = platform::writePrivateTemp(file, std::string("a\0b\n", 4));
    ASSERT_EQ(temp.status, platform::PrivateTemp::Status::Written);
    EXPECT_EQ(std::filesystem::path(temp.path).parent_path(), dir.path());
    EXPECT_FALSE(std::filesystem::exists(file)); // taking the name is the caller's move
    EXPECT_EQ(modeOf(temp.path), 0600u);
    std::ifstream in(temp.path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("a\0b\n", 4));
}

TEST(PrivateFile, NoTempWhereTheFolderIsMissing)
{
    testsupport::TempDir dir;
    const platform::PrivateTemp temp = platform::writePrivateTemp(dir.file("missing/settings"), "x");
    EXPECT_EQ(temp.status, platform::PrivateTemp::Status::NotCreated);
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

TEST(PrivateFile, FoldersAreMadeWithTheirParentsPrivately)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(platform::makePrivateFolders(dir.file("a/b")));
    EXPECT_EQ(modeOf(dir.file("a")), 0700u);
    EXPECT_EQ(modeOf(dir.file("a/b")), 0700u);
    std::ofstream(dir.file("plain")) << "x";
    EXPECT_FALSE(platform::makePrivateFolders(dir.file("plain"))); // a file is in the way
}

} // namespace
