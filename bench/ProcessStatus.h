#pragma once
// A field of this process's /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when it is missing.

#include <cstddef>
#include <fstream>
#include <string>

namespace bench_support {

inline std::size_t statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoul(line.substr(std::string(field).size()));
    return 0;
}

} // namespace bench_support
