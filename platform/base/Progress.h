#pragma once
// How far a long task on another thread has come, and whether the user asked it to stop.
// Every member may be called from any thread.

#include <atomic>
#include <exception>

namespace plat {

// Thrown by a task that stops because it was asked to.
struct Cancelled : std::exception {
    const char* what() const noexcept override { return "Cancelled"; }
};

class Progress {
public:
    // The part of the whole that the following set() calls cover, e.g. 0.3 to 1.
    void setStage(double from, double to) {
        from_.store(from, std::memory_order_relaxed);
        to_.store(to, std::memory_order_relaxed);
        set(0);
    }
    // done: 0 to 1, of the stage.
    void set(double done) {
        const double from = from_.load(std::memory_order_relaxed);
        done_.store(from + (to_.load(std::memory_order_relaxed) - from) * done, std::memory_order_relaxed);
    }
    // Of the whole: 0 to 1.
    double done() const { return done_.load(std::memory_order_relaxed); }

    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // Throws Cancelled once cancel() has been called.
    void check() const {
        if (cancelled())
            throw Cancelled();
    }

private:
    std::atomic<double> done_{0};
    std::atomic<double> from_{0};
    std::atomic<double> to_{1};
    std::atomic<bool> cancelled_{false};
};

} // namespace plat
