#pragma once
// Running the row store's bulk work on several threads. Internal to the row store.

#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace plat::rowstore {

// The cores this process may run on, which may be fewer than the machine has.
std::size_t usableCores();

// Runs task(0) .. task(count - 1), all but the first on threads of their own; the first error
// of any task is thrown again once all have ended.
template <class Task> void runParallel(std::size_t count, const Task& task) {
    std::vector<std::exception_ptr> errors(count);
    auto guarded = [&](std::size_t t) {
        try {
            task(t);
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(count);
        for (std::size_t t = 1; t < count; ++t)
            threads.emplace_back(guarded, t);
        guarded(0);
    }
    for (const auto& error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace plat::rowstore
