#include "core/model/record_codes.h"

namespace dravik::record_codes {

namespace {

// The deepest level a save writes; a load reads back the levels up to 'C' only.
constexpr int kDeepestWrittenLevel = 19;

} // namespace

int codedIndex(char code, int count)
{
    const int i = static_cast<unsigned char>(code) - '1';
    return (i >= 0 && i < count) ? i : 0;
}

bool isLevelByte(char byte)
{
    return byte >= '1' && byte <= 'C';
}

char normalisedLevelByte(char byte)
{
    return isLevelByte(byte) ? byte : '1';
}

int levelOf(char byte)
{
    return normalisedLevelByte(byte) - '1';
}

char levelByte(int level)
{
    return static_cast<char>('1' + (level >= 0 && level <= kDeepestWrittenLevel ? level : 0));
}

} // namespace dravik::record_codes
