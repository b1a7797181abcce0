#pragma once
// A message loop of a test's own, without Qt: what a background service hands back to the
// caller's thread waits here until the test runs it.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace testing_support {

class Mailbox {
public:
    // For a service's deliver function: f runs on the thread that waits in runUntil.
    void post(std::function<void()> f) {
        {
            std::lock_guard lock(mutex_);
            posted_.push_back(std::move(f));
        }
        wake_.notify_all();
    }
    std::function<void(std::function<void()>)> poster() {
        return [this](std::function<void()> f) { post(std::move(f)); };
    }

    // Runs what is posted until pred holds or timeout passes without it; whether it held. pred is
    // also checked every few milliseconds, for what other threads change. Use as
    // ASSERT_TRUE(mailbox.runUntil(...)).
    bool runUntil(const std::function<bool()>& pred,
                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (pred())
                return true;
            std::function<void()> f;
            {
                std::unique_lock lock(mutex_);
                const auto now = std::chrono::steady_clock::now();
                if (now >= end)
                    return pred();
                if (!wake_.wait_until(lock, std::min(end, now + std::chrono::milliseconds(2)),
                                      [&] { return !posted_.empty(); }))
                    continue;
                f = std::move(posted_.front());
                posted_.pop_front();
            }
            f();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> posted_;
};

} // namespace testing_support
