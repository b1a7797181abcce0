#pragma once
// velmo2 run as a shell runs it, for the benchmarks that time a whole process: its standard output
// read to the end (its lines counted), its standard error dropped, its peak memory taken from the
// kernel.

#include <algorithm>
#include <cstddef>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench_support {

struct Velmo2Run {
    bool ok = false; // ended by itself with 0
    std::size_t lines = 0;
    long peakKilobytes = 0;
};

inline Velmo2Run runVelmo2(const char* executable, std::vector<std::string> arguments) {
    Velmo2Run run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    std::vector<char*> argv{const_cast<char*>(executable)};
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        unsetenv("DISPLAY");
        execv(executable, argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[1 << 16];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.lines += static_cast<std::size_t>(std::count(buffer, buffer + n, '\n'));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

} // namespace bench_support
