// Searches off the caller's thread: a newer request cancels an older one, whose result never
// arrives, and what is found comes back through the caller's loop. No window.

#include "support/Mailbox.h"
#include "words/PartnerFinder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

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
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        wake_.notify_all();
    }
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
                             judge.isWord = [this](const std::string& w) {
                                 gate.pass();
                                 return words.count(w) > 0;
                             };
                             return judge;
                         },
                         1, std::chrono::milliseconds(0), loop.poster()};
    void find(const std::string& word) {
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

} // namespace
