// The one-byte values of a task's record: what each byte reads as, and what a save writes.
#include <gtest/gtest.h>

#include "core/model/record_codes.h"

namespace dravik::record_codes {
namespace {

TEST(RecordCodes, ALevelByteOutsideTheLevelsReadsAsTheTopLevel)
{
    // A level is the byte's distance from '1', and 0 to 18 are accepted: 'C' is 67 - 49 = 18,
    // while 'D' gives 19 and reads as 0.
    const struct {
        char byte;
        int level;
    } reads[] = { { '1', 0 }, { '2', 1 }, { 'C', 18 }, { 'D', 0 }, { '0', 0 }, { '\0', 0 }, { char(0xB1), 0 } };
    for (const auto& c : reads) {
        EXPECT_EQ(levelOf(c.byte), c.level) << int(c.byte);
        EXPECT_EQ(normalisedLevelByte(c.byte), char('1' + c.level)) << int(c.byte);
    }
}

TEST(RecordCodes, ALevelTheByteCannotCarryIsWrittenAsTheTopLevel)
{
    const struct {
        int level;
        char byte;
        // Level 19 still gets a byte of its own, 'D', which reads back as 0; 20 and -1 are already
        // written as '1'.
        int readBack;
    } writes[] = { { 0, '1', 0 }, { 18, 'C', 18 }, { 19, 'D', 0 }, { 20, '1', 0 }, { -1, '1', 0 } };
    for (const auto& c : writes) {
        EXPECT_EQ(levelByte(c.level), c.byte) << c.level;
        EXPECT_EQ(levelOf(levelByte(c.level)), c.readBack) << c.level;
    }
}

TEST(RecordCodes, ACodedIndexOutsideItsCountReadsAsZero)
{
    // The index is code - '1' and must stay below count: 'D' of 20 gives 19, the last one, and 'E'
    // gives 20, so 0.
    const struct {
        char code;
        int count;
        int index;
    } cases[] = { { '1', 20, 0 }, { 'D', 20, 19 }, { 'E', 20, 0 }, { '3', 3, 2 }, { '4', 3, 0 }, { '0', 3, 0 },
        { char(0xF0), 20, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(codedIndex(c.code, c.count), c.index) << int(c.code) << " of " << c.count;
}

} // namespace
} // namespace dravik::record_codes
