// A save killed at any moment: a child saves two large lists in turn over one file and is killed
// with SIGKILL at random moments, many times. The file is always one of the two lists whole, and
// at most one temporary file is ever left beside it.

#include "list/ListFile.h"
#include "platform/files/FileReplace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string readRaw(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The two lists the child writes, built as it builds them.
std::string list(char letter, int rows) {
    std::string out;
    for (int i = 0; i < rows; ++i)
        out += std::string(1, letter) + "RIVI " + std::to_string(1000000 + i) + " SANANMUUNNOS\r\n";
    return out;
}

TEST(CrashSave, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("lista.txt").toStdString();
    const std::string temp = plat::temporaryFileName("lista.txt");
    const std::string a = list('A', 150000);
    const std::string b = list('B', 120000);
    velmo::writeListFileBytes(file, b);

    // The child builds the lists once and forks a saver for every kill.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    char* argv[] = {const_cast<char*>(LIST_SAVER), const_cast<char*>(file.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, LIST_SAVER, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int kills = 0, sawA = 0, sawB = 0, tempsLeft = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3) || kills < 20) {
        const char first = random() % 2 ? '1' : '0';
        ASSERT_EQ(write(toChild[1], &first, 1), 1);
        pid_t saver = 0;
        ASSERT_EQ(read(fromChild[0], &saver, sizeof saver), static_cast<ssize_t>(sizeof saver));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(saver, SIGKILL), 0);
        char reaped = 0;
        ASSERT_EQ(read(fromChild[0], &reaped, 1), 1) << "the saver was not reaped";
        ++kills;

        const std::string now = readRaw(file);
        ASSERT_TRUE(now == a || now == b)
            << "after kill " << kills << " the file holds " << now.size() << " bytes, neither list whole";
        ++(now == a ? sawA : sawB);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        ASSERT_LE(left.size(), 2) << left.join(", ").toStdString();
        if (left.size() == 2) {
            ASSERT_TRUE(left.contains(QString::fromStdString(temp))) << left.join(", ").toStdString();
            ++tempsLeft;
        }
    }
    close(toChild[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The next save that goes through takes the temporary with it.
    velmo::writeListFileBytes(file, a);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
    RecordProperty("kills", kills);
    std::printf("kills %d: the first list whole %d times, the second %d; a temporary left %d times\n", kills,
                sawA, sawB, tempsLeft);
    // Both outcomes were met, so the kills fell inside saves, not only between them.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

} // namespace
