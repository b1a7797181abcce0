// The child of the crash test: builds two large lists once, then on every request byte forks a
// saver that writes them in turn over one file until it is killed. Usage: list_saver <file>.
// A request '0' or '1' says which list the saver writes first; the answer is the saver's pid
// (a pid_t), and one byte once the saver has ended and been reaped.

#include "list/ListFile.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string list(char letter, int rows) {
    std::string out;
    for (int i = 0; i < rows; ++i)
        out += std::string(1, letter) + "RIVI " + std::to_string(1000000 + i) + " SANANMUUNNOS\r\n";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::string lists[] = {list('A', 150000), list('B', 120000)};
    char request = 0;
    while (read(STDIN_FILENO, &request, 1) == 1) {
        const pid_t saver = fork();
        if (saver < 0)
            return 3;
        if (saver == 0)
            for (unsigned n = request == '1';; ++n)
                velmo::writeListFileBytes(argv[1], lists[n % 2]);
        int status = 0;
        if (write(STDOUT_FILENO, &saver, sizeof saver) != sizeof saver ||
            waitpid(saver, &status, 0) != saver || write(STDOUT_FILENO, "d", 1) != 1)
            return 4;
    }
    return 0;
}
