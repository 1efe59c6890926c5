/*
 * Checks reading and writing whole files in a temporary folder made for each test. contentsOf()
 * reads a target back without going through the code under test, and the number of folder entries
 * shows whether a write left anything behind. Reading gives a size or a failure code through the
 * same return value, so both are compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "serverapi/wire/local_files.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/temp_dir.h"

namespace {

std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> bytesOf(std::string_view s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

TEST(ReadWholeFile, GivesSizeAndBytes)
{
    testsupport::TempDir dir;
    // The old text must be gone after an empty file is read; a size of 0 alone would not show
    // that.
    std::string contents = "left over";
    std::ofstream(dir.file("empty"), std::ios::binary).flush();
    EXPECT_EQ(ombrix::ReadWholeFile(dir.file("empty"), contents), 0);
    EXPECT_EQ(contents, "");

    std::ofstream(dir.file("data"), std::ios::binary) << std::string("a\0b\xFF", 4);
    EXPECT_EQ(ombrix::ReadWholeFile(dir.file("data"), contents), 4);
    EXPECT_EQ(contents, std::string("a\0b\xFF", 4));
    EXPECT_EQ(contents.c_str()[4], '\0');

    EXPECT_EQ(ombrix::ReadWholeFile(dir.file("missing"), contents), ombrix::kFileOpenFailed);
    EXPECT_EQ(ombrix::ReadWholeFile(dir.path(), contents), ombrix::kLocalFailure); // a folder has no bytes
}

TEST(WriteWholeFile, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    testsupport::TempDir dir;
    const auto target = dir.file("plan.gz");
    std::ofstream(target, std::ios::binary) << "a much longer old content";

    // The old file has 25 bytes, so writing 3 over its start would leave 22 old ones behind.
    EXPECT_EQ(ombrix::WriteWholeFile(target, bytesOf("new")), ombrix::kLinkOk);
    EXPECT_EQ(contentsOf(target), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WriteWholeFile, ReportsAFolderItCannotWriteTo)
{
    testsupport::TempDir dir;
    EXPECT_EQ(ombrix::WriteWholeFile(dir.file("no/such/folder/file"), bytesOf("x")), ombrix::kFileOpenFailed);
    // A folder in the file's place: nothing is written.
    std::filesystem::create_directories(dir.file("taken/inside"));
    EXPECT_EQ(ombrix::WriteWholeFile(dir.file("taken"), bytesOf("x")), ombrix::kFileOpenFailed);
    // Only the folder taken is there: neither the missing folders nor a temporary file were left
    // in it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

} // namespace
