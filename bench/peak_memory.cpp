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

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // kilobytes
    return 0.0;
}

} // namespace benchhome
