#include "bench/peak_memory.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace benchhome {

void restartPeakMemory()
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

namespace {

// One line of the kernel's account of this process, in megabytes.
double statusMegabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0; // kilobytes
    return 0.0;
}

} // namespace

double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

double residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

} // namespace benchhome
