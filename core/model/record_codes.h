#pragma once

namespace dravik {

// The small values a task's record holds as one byte each.
namespace record_codes {

// An index i coded as the byte '1' + i, with i below count (a status, a review status, a priority);
// any other byte reads as 0.
int codedIndex(char code, int count);

// The outline level: '1' for the top level and one byte more for each level down. A byte outside
// '1'..'C' reads as the top level, so that no task gets a negative level.
bool isLevelByte(char byte);
char normalisedLevelByte(char byte);
int levelOf(char byte);
// The byte a save writes for a level: a level the record cannot hold is written as the top one.
char levelByte(int level);

} // namespace record_codes
} // namespace dravik
