#pragma once

namespace dravik {

// The resource overload limit: the number of tasks a resource may carry on one day before the usage
// graph marks it. 2 when the program starts; the preferences may change it for the rest of the run.
int resourceLimit();
void setResourceLimit(int limit);

} // namespace dravik
