#pragma once

namespace benchhome {

// The peak resident size of this process from here on: what the allocator holds free is handed back
// first, then the kernel's high-water mark is lowered to what is resident now.
void restartPeakMemory();

// The kernel's high-water mark of this process since restartPeakMemory, in megabytes (getrusage's is
// never lowered).
double peakMegabytes();

// What this process holds resident now, in megabytes.
double residentMegabytes();

} // namespace benchhome
