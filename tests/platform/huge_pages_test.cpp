#include "platform/memory/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The flags /proc/self/smaps gives the mapping that holds address ("hg" is the huge-page advice).
std::string flagsOfMappingAt(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(' ') != std::string::npos
            && line.find(':') > line.find(' '))
            inside = from <= at && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

TEST(HugePages, ALargeArrayIsAdvisedAndASmallOneLeftAlone)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel has no transparent huge pages to advise";
    struct Case {
        std::size_t bytes;
        bool advised;
    };
    for (const Case c : { Case{ 16u << 20, true }, Case{ 1u << 20, false } }) {
        const std::unique_ptr<char[]> array(new char[c.bytes]);
        platform::adviseHugePages(array.get(), c.bytes);
        // The middle of the array lies in a whole 2 MB page whenever the array holds one.
        const std::string flags = flagsOfMappingAt(array.get() + c.bytes / 2);
        ASSERT_FALSE(flags.empty()) << c.bytes;
        EXPECT_EQ(flags.find(" hg") != std::string::npos, c.advised) << c.bytes << ": " << flags;
    }
}

} // namespace
