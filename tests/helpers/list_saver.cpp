// The child of the crash tests. Usage:
//   list_saver <file>: builds two large lists once, then on every request byte forks a saver
//     that writes them in turn over one file until it is killed. A request '0' or '1' says which
//     list the saver writes first; the answer is the saver's pid (a pid_t), and one byte once
//     the saver has ended and been reaped.
//   list_saver <file> <id>: one of several savers racing over one file until it is killed or
//     its output closes. Save n writes the row "#<id> <n>" and then list n % 2; after each
//     save one line "<n> ok" or "<n> <message>" on the output.
//   list_saver --save <file> <text>: one save of text over file, as whoever runs it; prints
//     "ok" or the failure's message.
//   list_saver --user <uid> ...: any of these as the user uid (with that user's own group and no
//     other), when started by root.

#include "formats/ListFile.h"
#include "platform/base/Exception.h"
#include "platform/files/FileReplace.h"

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string list(char letter, int rows) {
    std::string out;
    for (int i = 0; i < rows; ++i)
        out += std::string(1, letter) + "RIVI " + std::to_string(1000000 + i) + " SANANMUUNNOS\r\n";
    return out;
}

int race(const char* file, const std::string& id) {
    // A racer ends with the test that started it, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        return 0;
    const std::string lists[] = {list('A', 40000), list('B', 30000)};
    for (unsigned n = 0;; ++n) {
        std::string line = std::to_string(n) + " ok\n";
        try {
            plat::replaceFile(file, "#" + id + " " + std::to_string(n) + "\r\n" + lists[n % 2]);
        } catch (const plat::Exception& e) {
            line = std::to_string(n) + " " + e.what() + "\n";
            usleep(200); // refused: another save is under way, let it be
        }
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 0;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "--user") {
        const auto uid = static_cast<uid_t>(std::stoul(argv[2]));
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)
            return 5;
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc == 4 && std::string_view(argv[1]) == "--save") {
        try {
            plat::replaceFile(argv[2], argv[3]);
            std::puts("ok");
            return 0;
        } catch (const plat::Exception& e) {
            std::puts(e.what());
            return 1;
        }
    }
    if (argc == 3)
        return race(argv[1], argv[2]);
    if (argc != 2)
        return 2;
    // The savers end with the test that started them, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::string lists[] = {list('A', 150000), list('B', 120000)};
    char request = 0;
    while (read(STDIN_FILENO, &request, 1) == 1) {
        const pid_t saver = fork();
        if (saver < 0)
            return 3;
        if (saver == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (unsigned n = request == '1';; ++n) {
                // A save that is refused is tried again, until the kill.
                try {
                    plat::replaceFile(argv[1], lists[n % 2]);
                } catch (const plat::Exception&) {
                }
            }
        }
        int status = 0;
        if (write(STDOUT_FILENO, &saver, sizeof saver) != sizeof saver ||
            waitpid(saver, &status, 0) != saver || write(STDOUT_FILENO, "d", 1) != 1)
            return 4;
    }
    return 0;
}
