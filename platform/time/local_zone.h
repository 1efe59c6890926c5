#pragma once

namespace dravik {

// With TZ unset, the C library looks at the zone file again on every local-time conversion (a stat
// of /etc/localtime each time), and a plan's dates are local times: one command over a large plan
// makes hundreds of thousands of them. Naming the same default zone in TZ lets the library read it
// once. A TZ the user set is left as it is. Call before anything converts a time, and before any
// thread starts.
void loadLocalZoneOnce();

} // namespace dravik
