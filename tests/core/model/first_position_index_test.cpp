// The first position of each task or row number, whatever numbers a plan holds: small ones, huge
// ones, negative ones, repeats, and numbers that grew into the table after a far one went aside.
#include <gtest/gtest.h>

#include "core/model/first_position_index.h"

#include <climits>
#include <map>

namespace dravik {
namespace {

TEST(FirstPositionIndex, FindsTheFirstPositionOfEveryKeyWhateverItsSize)
{
    FirstPositionIndex index;
    index.Clear(2);
    // 500 lies beyond a table meant for two keys when it comes, and within it once 200 keys are in.
    const int keys[] = { 1, 500, -7, INT_MAX, INT_MIN, 0, 1, 500, -7, INT_MAX };
    std::map<int, qsizetype> first;
    qsizetype pos = 0;
    for (int key : keys) {
        const bool isNew = first.emplace(key, pos).second;
        EXPECT_EQ(index.add(key, pos), isNew) << key;
        ++pos;
    }
    for (int key = 2; key < 202; ++key)
        EXPECT_TRUE(index.add(key, pos++));
    EXPECT_FALSE(index.add(500, pos)) << "a key that went aside is still known once the table reaches it";
    for (const auto& [key, at] : first)
        EXPECT_EQ(index.find(key), at) << key;
    EXPECT_EQ(index.find(202), -1);
    EXPECT_EQ(index.find(-1), -1);

    index.Clear();
    for (const auto& [key, at] : first)
        EXPECT_EQ(index.find(key), -1) << key;
    EXPECT_TRUE(index.add(500, 3));
    EXPECT_EQ(index.find(500), 3);
}

} // namespace
} // namespace dravik
