/*
 * Checks that makePrivateFolders makes a folder and its missing parent with mode 0700, and refuses
 * a path where a plain file stands.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file/private_file.h"
#include "tests/support/temp_dir.h"

namespace {

unsigned modeOf(const std::filesystem::path& p)
{
    struct stat st { };
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    return st.st_mode & 07777;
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
