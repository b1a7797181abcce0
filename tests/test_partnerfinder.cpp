// Searches off the caller's thread: a newer request cancels an older one, whose result never
// arrives, and what is found comes back through the caller's loop. No window.

#include "support/Mailbox.h"
#include "words/PartnerFinder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using testing_support::Mailbox;
using velmo::Lexicon;
using velmo::Partner;
using velmo::PartnerFinder;

namespace {

// A word check that, once shut, holds every check until it is opened.
class Gate {
public:
    void shut() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    // The lock is released before the wake-up, so a woken check does not run straight into a mutex
    // still held here.
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        wake_.notify_all();
    }
    // Runs on the searching thread. The wait gives up the mutex, so held() sees the count only
    // while a check is really stopped; with the gate open, the count goes up and down under one
    // lock.
    void pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        wake_.wait(lock, [&] { return open_; });
        --waiting_;
    }
    bool held() {
        std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool open_ = true;
    int waiting_ = 0;
};

struct Found {
    std::string word;
    std::vector<std::string> partners;
};

class PartnerFinderTest : public ::testing::Test {
protected:
    // Before the finder, which uses them until it is gone.
    Mailbox loop;
    Gate gate;
    std::set<std::string> words = {"MULTA", "IKAVA", "KILTA", "IVI", "SALTA", "IKKO"};
    std::vector<Found> found;
    PartnerFinder finder{[] {
                             return std::make_shared<const Lexicon>(Lexicon({"MUKAVA", "KIVI", "SAKKO"}));
                         },
                         [this](const auto&) {
                             velmo::WordJudge judge;
                             // The gate comes before the lookup, so a shut gate stops a search at
                             // its first word check, before it can finish.
                             judge.isWord = [this](const std::string& w) {
                                 gate.pass();
                                 return words.count(w) > 0;
                             };
                             return judge;
                         },
                         1, std::chrono::milliseconds(0), loop.poster()};
    void find(const std::string& word) {
        // Every delivery is recorded, even one without partners, so the size of found counts
        // finished searches. It needs no lock, as results arrive through the message loop the test
        // itself runs.
        finder.find(word, nullptr, [this](const std::string& w, std::vector<Partner> partners, bool) {
            Found f{w, {}};
            for (const auto& p : partners)
                f.partners.push_back(p.word);
            found.push_back(f);
        });
    }
};

TEST_F(PartnerFinderTest, TheResultComesBackThroughTheLoop) {
    find("ILTA");
    ASSERT_TRUE(loop.runUntil([&] { return !found.empty(); }));
    EXPECT_EQ(found.front().word, "ILTA");
    EXPECT_EQ(found.front().partners, (std::vector<std::string>{"MUKAVA", "KIVI", "SAKKO"}));
    EXPECT_FALSE(finder.busy());
}

TEST_F(PartnerFinderTest, ANewerRequestCancelsTheOlderOne) {
    gate.shut();
    find("ILTA");
    ASSERT_TRUE(loop.runUntil([&] { return gate.held(); })); // ILTA's search is under way
    find("SAKKO");
    gate.open();
    ASSERT_TRUE(loop.runUntil([&] { return !finder.busy(); }));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().word, "SAKKO");

    // Cancelled outright, nothing comes back.
    gate.shut();
    find("ILTA");
    ASSERT_TRUE(loop.runUntil([&] { return gate.held(); }));
    finder.cancel();
    gate.open();
    EXPECT_FALSE(finder.busy());
    find("KIVI");
    ASSERT_TRUE(loop.runUntil([&] { return !finder.busy(); }));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.back().word, "KIVI");
}

// The words a search has checked, in order, from whichever thread.
class Checks {
public:
    void add(const std::string& word) {
        std::lock_guard lock(mutex_);
        words_.push_back(word);
    }
    // How many of them are among words.
    std::size_t among(const std::set<std::string>& words) {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count_if(
            words_.begin(), words_.end(), [&](const std::string& w) { return words.count(w) > 0; }));
    }

private:
    std::mutex mutex_;
    std::vector<std::string> words_;
};

// A newer word stops the older search's work at once: the check it was in ends, and no other
// of its words is checked; only then does the newer search run.
TEST_F(PartnerFinderTest, ANewerWordStopsTheOlderSearchsWork) {
    Checks checks;
    PartnerFinder own{
        [] {
            return std::make_shared<const Lexicon>(Lexicon({"MUKAVA", "KIVI", "SAKKO", "KALA", "MAKI"}));
        },
        [&](auto&&...) {
            velmo::WordJudge judge;
            judge.isWord = [&](const std::string& w) {
                checks.add(w);
                gate.pass();
                return true;
            };
            return judge;
        },
        1, std::chrono::milliseconds(0), loop.poster()};
    std::vector<std::string> delivered;
    auto findIn = [&](const std::string& word) {
        own.find(word, nullptr,
                 [&](const std::string& w, std::vector<Partner>, bool) { delivered.push_back(w); });
    };
    // Every word a search of ILTA checks begins with the head of one of the lexicon's words and
    // ends as ILTA or as the lexicon's word does; SAKKO's end otherwise.
    const std::set<std::string> ilta = {"MULTA", "KILTA", "SALTA", "KALTA", "MALTA",
                                        "IKAVA", "IVI",   "IKKO",  "ILA",   "IKI"};
    gate.shut();
    findIn("ILTA");
    ASSERT_TRUE(loop.runUntil([&] { return gate.held(); }));
    ASSERT_EQ(checks.among(ilta), 1u);
    findIn("SAKKO");
    gate.open();
    ASSERT_TRUE(loop.runUntil([&] { return !own.busy(); }));
    EXPECT_EQ(delivered, (std::vector<std::string>{"SAKKO"}));
    EXPECT_EQ(checks.among(ilta), 1u) << "the older search went on";
}

// The search starts once the keys have paused, and not much later: the partners come after the
// pause from the last word, well before a second pause has passed.
TEST_F(PartnerFinderTest, ThePartnersComeOnePauseAfterTheLastWord) {
    const auto pause = std::chrono::milliseconds(1000);
    PartnerFinder own{[] {
                          return std::make_shared<const Lexicon>(Lexicon({"MUKAVA", "KIVI", "SAKKO"}));
                      },
                      [this](auto&&...) {
                          velmo::WordJudge judge;
                          judge.isWord = [this](const std::string& w) { return words.count(w) > 0; };
                          return judge;
                      },
                      1, pause, loop.poster()};
    std::vector<std::string> delivered;
    std::chrono::steady_clock::time_point arrived;
    for (const char* word : {"SAKKO", "ILTA"})
        own.find(word, nullptr, [&](const std::string& w, std::vector<Partner>, bool) {
            delivered.push_back(w);
            arrived = std::chrono::steady_clock::now();
        });
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(loop.runUntil([&] { return !own.busy(); }, 10 * pause));
    EXPECT_EQ(delivered, (std::vector<std::string>{"ILTA"}));
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(arrived - asked);
    EXPECT_GE(after.count(), pause.count() * 9 / 10) << "a word still being typed was looked for";
    EXPECT_LT(after.count(), pause.count() * 19 / 10) << "the partners waited for more than the pause";
}

} // namespace
