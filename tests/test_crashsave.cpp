// A save killed at any moment: a child saves two large lists in turn over one file and is killed
// with SIGKILL at random moments, many times. The file is always one of the two lists whole, and
// at most one temporary file is ever left beside it; where the save must be refused (no new file
// can take the name), the old list is always whole. Then several savers race over one file,
// some of them killed now and then: the file is always one whole list, and each saver's answer
// is true.

#include "formats/ListFile.h"
#include "platform/files/FileReplace.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The two lists the child writes, built as it builds them.
std::string list(char letter, int rows) {
    std::string out;
    for (int i = 0; i < rows; ++i)
        out += std::string(1, letter) + "RIVI " + std::to_string(1000000 + i) + " SANANMUUNNOS\r\n";
    return out;
}

// What the kills of killSaves met: each whole list it was told of, in turn, and temporaries.
struct KillTally {
    int kills = 0;
    std::vector<int> saw; // for each of the whole lists
    int tempsLeft = 0;
};

// A child that saves the two lists over file in turn (as user, when given) is killed at a random
// moment of its saves until enough(tally) holds. After every kill the file must be one of
// wholeLists, and at most one temporary lies beside it.
void killSaves(const std::string& file, const char* user, const std::vector<std::string>& wholeLists,
               const std::function<bool(const KillTally&)>& enough, KillTally& tally) {
    const std::string folder = file.substr(0, file.rfind('/'));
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
    std::vector<char*> argv{const_cast<char*>(LIST_SAVER)};
    if (user) {
        argv.push_back(const_cast<char*>("--user"));
        argv.push_back(const_cast<char*>(user));
    }
    argv.push_back(const_cast<char*>(file.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, LIST_SAVER, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    // However the kills end, the child hears that there are no more and is waited for.
    struct Ender {
        int requests, answers;
        pid_t child;
        ~Ender() {
            close(requests);
            close(answers);
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    } ender{toChild[1], fromChild[0], child};

    tally.saw.assign(wholeLists.size(), 0);
    std::mt19937 random(std::random_device{}());
    // Kills fall up to 40 ms into a run of saves, longer where a loaded machine saves slowly: until
    // every list has been met the range doubles every 20 kills.
    int longestUs = 40000;
    const auto allSeen = [&] { return std::find(tally.saw.begin(), tally.saw.end(), 0) == tally.saw.end(); };
    const auto start = std::chrono::steady_clock::now();
    while (!enough(tally) ||
           (!allSeen() && std::chrono::steady_clock::now() - start < std::chrono::minutes(3))) {
        if (tally.kills > 0 && tally.kills % 20 == 0 && !allSeen())
            longestUs = std::min(longestUs * 2, 5000000);
        std::uniform_int_distribution<int> delayUs(0, longestUs);
        const char first = random() % 2 ? '1' : '0';
        ASSERT_EQ(write(toChild[1], &first, 1), 1);
        pid_t saver = 0;
        ASSERT_EQ(read(fromChild[0], &saver, sizeof saver), static_cast<ssize_t>(sizeof saver));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(saver, SIGKILL), 0);
        char reaped = 0;
        ASSERT_EQ(read(fromChild[0], &reaped, 1), 1) << "the saver was not reaped";
        ++tally.kills;

        const std::string now = testing_support::readBytes(file);
        const auto whole = std::find(wholeLists.begin(), wholeLists.end(), now);
        ASSERT_TRUE(whole != wholeLists.end())
            << "after kill " << tally.kills << " the file holds " << now.size() << " bytes, no list whole";
        ++tally.saw[static_cast<std::size_t>(whole - wholeLists.begin())];
        const QStringList left = QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden);
        ASSERT_LE(left.size(), 2) << left.join(", ").toStdString();
        if (left.size() == 2) {
            ASSERT_TRUE(left.contains("lista.txt") &&
                        (plat::isTemporaryFileName(left[0].toStdString(), "lista.txt") ||
                         plat::isTemporaryFileName(left[1].toStdString(), "lista.txt")))
                << left.join(", ").toStdString();
            ++tally.tempsLeft;
        }
    }
}

// At least 20 kills over at least 3 seconds.
bool enoughKills(const KillTally& tally, std::chrono::steady_clock::time_point start) {
    return tally.kills >= 20 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(3);
}

TEST(CrashSave, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("lista.txt").toStdString();
    const std::string a = list('A', 150000);
    const std::string b = list('B', 120000);
    plat::replaceFile(file, b);

    KillTally tally;
    const auto start = std::chrono::steady_clock::now();
    killSaves(
        file, nullptr, {a, b}, [&](const KillTally& t) { return enoughKills(t, start); }, tally);
    if (HasFatalFailure())
        return;

    // The next save that goes through takes the temporary with it.
    plat::replaceFile(file, a);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
    RecordProperty("kills", tally.kills);
    std::printf("kills %d: the first list whole %d times, the second %d; a temporary left %d times\n",
                tally.kills, tally.saw[0], tally.saw[1], tally.tempsLeft);
    // Both outcomes were met, so the kills fell inside saves, not only between them.
    EXPECT_GT(tally.saw[0], 0);
    EXPECT_GT(tally.saw[1], 0);
}

// Where no new file can take the list's name with its owner kept, or none can be made beside it,
// the save is refused and never begun over the old file: however it is killed, the old list
// stays whole. Needs root, to be another user.
TEST(CrashSave, ASaveThatCannotPutANewFileInPlaceLeavesTheOldOneWhenKilled) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to save as another user";
    constexpr uid_t kSaver = 65534; // nobody
    const struct {
        const char* what;
        mode_t folderMode;
        gid_t folderGroup;
        uid_t fileOwner;
        mode_t fileMode;
    } cases[] = {
        {"another user's list that we may write, in a shared sticky folder", 01777, 0, 4321, 0666},
        {"another user's list that we may write, in a folder our group may write", 0775, kSaver, 4321, 0666},
        {"our own list in a folder we may not write", 0755, 0, kSaver, 0644},
    };
    const std::string old = list('C', 120000);
    const std::string saver = std::to_string(kSaver);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const std::string file = folder + "/lista.txt";
        plat::replaceFile(file, old);
        ASSERT_EQ(chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(chown(folder.c_str(), 0, c.folderGroup), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);

        KillTally tally;
        killSaves(
            file, saver.c_str(), {old}, [](const KillTally& t) { return t.kills >= 30; }, tally);
        EXPECT_EQ(tally.tempsLeft, 0);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
        std::printf("%s: %d kills\n", c.what, tally.kills);
    }
}

// One saver of the race: a child process and the lines of answers it has given.
struct Racer {
    pid_t pid = 0;
    int out = -1;
    std::string id;
    std::string pending; // an answer not yet ended by its newline
};

Racer startRacer(const std::string& file, const std::string& id) {
    int pipeFds[2];
    EXPECT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(LIST_SAVER), const_cast<char*>(file.c_str()),
                    const_cast<char*>(id.c_str()), nullptr};
    Racer racer;
    racer.id = id;
    EXPECT_EQ(posix_spawn(&racer.pid, LIST_SAVER, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    racer.out = pipeFds[0];
    return racer;
}

// The racers' list n, as they build it.
std::string raceList(const std::string& id, unsigned n) {
    static const std::string bodies[] = {list('A', 40000), list('B', 30000)};
    return "#" + id + " " + std::to_string(n) + "\r\n" + bodies[n % 2];
}

TEST(CrashSave, SaversRacingOverOneFileLeaveItWholeAndSayTrue) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("lista.txt").toStdString();
    const std::string initial = raceList("start", 0);
    plat::replaceFile(file, initial);
    constexpr int kRacers = 3;
    std::vector<Racer> racers;
    // The racers end with the test, also when an assertion ends it early.
    struct Reaper {
        std::vector<Racer>& racers;
        ~Reaper() {
            for (const Racer& racer : racers)
                if (racer.pid > 0 && kill(racer.pid, SIGKILL) == 0)
                    waitpid(racer.pid, nullptr, 0);
        }
    } reaper{racers};
    int nextId = 0;
    for (int i = 0; i < kRacers; ++i)
        racers.push_back(startRacer(file, std::to_string(nextId++)));

    // Every answer: "<id> <n>" for each save said done, and for each said refused.
    std::set<std::string> done, refused, seen;
    std::map<std::string, int> otherAnswers;
    const auto takeAnswers = [&](Racer& racer, bool wait) {
        pollfd p{racer.out, POLLIN, 0};
        while (poll(&p, 1, wait ? 10000 : 0) > 0) {
            char buffer[4096];
            const ssize_t n = read(racer.out, buffer, sizeof buffer);
            if (n <= 0)
                return;
            racer.pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = racer.pending.find('\n')) != std::string::npos;) {
                const std::string line = racer.pending.substr(0, end);
                racer.pending.erase(0, end + 1);
                const std::size_t space = line.find(' ');
                const std::string save = racer.id + " " + line.substr(0, space);
                const std::string answer = line.substr(space + 1);
                if (answer == "ok")
                    done.insert(save);
                else if (answer == "Cannot create file " + file)
                    refused.insert(save);
                else
                    ++otherAnswers[answer];
            }
            wait = false;
        }
    };
    const auto stop = [&](Racer& racer) {
        ASSERT_EQ(kill(racer.pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(racer.pid, &status, 0), racer.pid);
        racer.pid = 0;
        takeAnswers(racer, false);
        close(racer.out);
    };

    std::mt19937 random(std::random_device{}());
    int reads = 0, kills = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(4) || reads < 200) {
        // The file as any reader meets it: the first row names the save, the rest is its list.
        const std::string now = testing_support::readBytes(file);
        const std::size_t space = now.find(' '), end = now.find("\r\n");
        ASSERT_TRUE(now.starts_with("#") && space < end && end != std::string::npos)
            << now.size() << " bytes";
        const std::string save = now.substr(1, end - 1);
        const std::string id = save.substr(0, space - 1);
        const unsigned n = static_cast<unsigned>(std::stoul(save.substr(space)));
        ASSERT_TRUE(now == raceList(id, n))
            << "read " << reads << ": " << now.size() << " bytes, neither list whole";
        seen.insert(save);
        ++reads;
        for (Racer& racer : racers)
            takeAnswers(racer, false);
        if (random() % 40 == 0) {
            Racer& victim = racers[random() % racers.size()];
            stop(victim);
            victim = startRacer(file, std::to_string(nextId++));
            ++kills;
        }
    }
    for (Racer& racer : racers)
        stop(racer);

    EXPECT_TRUE(otherAnswers.empty())
        << otherAnswers.begin()->first << " (" << otherAnswers.begin()->second << " times)";
    for (const std::string& save : seen)
        EXPECT_FALSE(refused.contains(save)) << "save " << save << " was refused, yet its list was the file";
    // Savers that waited for each other and savers that went through, so they did meet.
    EXPECT_GT(done.size(), 0u);
    EXPECT_GT(refused.size(), 0u);
    std::printf("reads %d, kills %d: saves done %zu, refused %zu; lists seen %zu\n", reads, kills,
                done.size(), refused.size(), seen.size());

    // The next save takes every temporary the kills left with it.
    plat::replaceFile(file, initial);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
}

} // namespace
