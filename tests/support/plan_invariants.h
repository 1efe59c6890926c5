#pragma once

#include <string>
#include <vector>

namespace testsupport {

// What the plan on the server must be whoever saved it last, read through the session's own server
// calls (its records, its links, records 100002 and 100003) without the plan loader, which is what
// these checks judge: every successor starts after each predecessor ends, a link names two tasks of
// the plan that are no summaries and not the same one, every summary spans its children and its cost
// adds up theirs, every assignment names a task of the plan and a resource the project holds, and a
// task's cost is the sum of its assignments' amounts. One line per fault; none when the plan holds
// together.
std::vector<std::string> planInvariantFaults();

} // namespace testsupport
