#pragma once

#include <fstream>
#include <string>

namespace tavrin::bench {

// The process's peak resident memory since the last reset, in MiB, and a
// reset to what it holds now; 0 where the system does not tell.
inline double peakMiBAndReset() {
    double peak = 0;
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            peak = std::stod(line.substr(6)) / 1024;
    }
    std::ofstream("/proc/self/clear_refs") << "5";
#endif
    return peak;
}

} // namespace tavrin::bench
