#include "platform/files/PieceWrite.h"

#include "platform/base/Progress.h"
#include "platform/files/FileOps.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace plat {
namespace {

// A piece stays in the caches between its copy and its write.
constexpr std::size_t kPiece = std::size_t{2} << 20;
// The first pieces are smaller, so that the first write starts soon after the save.
constexpr std::size_t kFirstPiece = std::size_t{256} << 10;
// Copies run ahead of the write on this many threads at most. A copy mostly waits for the memory
// (a list's rows lie where they were read, not in list order), so it takes several to keep up.
constexpr std::size_t kMaxFillers = 8;

// Where each piece starts, and the end of the content last.
std::vector<std::size_t> pieceStarts(std::size_t size) {
    std::vector<std::size_t> starts{0};
    for (std::size_t piece = kFirstPiece; starts.back() < size; piece = std::min(piece * 2, kPiece))
        starts.push_back(std::min(size, starts.back() + piece));
    return starts;
}

std::size_t fillerCount(std::size_t pieces) {
    const std::size_t cores = std::max(2u, std::thread::hardware_concurrency());
    return std::min({pieces - 1, cores - 1, kMaxFillers});
}

} // namespace

bool writePieces(int fd, const FileContent& content, Progress* progress) {
    const std::vector<std::size_t> starts = pieceStarts(content.size);
    const std::size_t pieces = starts.size() - 1;
    const auto pieceSize = [&](std::size_t k) { return starts[k + 1] - starts[k]; };
    const auto report = [&](std::size_t k) {
        if (progress) {
            progress->check();
            progress->set(static_cast<double>(starts[k]) / static_cast<double>(content.size));
        }
    };
    if (pieces == 0) {
        if (progress) {
            progress->check();
            progress->set(1);
        }
        return true;
    }
    // One buffer for each filler and one for the piece being written; piece k always goes into
    // buffer k % slots, which is free once piece k - slots has been written. Short of memory,
    // fewer buffers, fewer fillers; one buffer and no filler at the least.
    std::vector<std::unique_ptr<char[]>> buffers;
    for (std::size_t b = 0; b <= fillerCount(pieces); ++b) {
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[std::min(kPiece, content.size)]);
        if (!buffer)
            break;
        buffers.push_back(std::move(buffer));
    }
    if (buffers.empty())
        throw std::bad_alloc();
    const std::size_t slots = buffers.size();
    std::size_t fillers = slots - 1;

    std::mutex mutex;
    // Each waits on its own: the write for its piece, the copies for a free buffer, the hand to
    // the disk for what was written, so that no change wakes threads it does not concern.
    std::condition_variable pieceFilled, bufferFreed, pieceWritten;
    std::vector<std::size_t> filled(slots, pieces); // the piece a buffer holds; pieces: none
    std::size_t written = 0;                        // pieces
    std::size_t next = 0;                           // the next piece to copy
    std::size_t handedToDisk = 0;                   // bytes
    bool stop = false;
    std::exception_ptr error;

    const auto fill = [&] {
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock lock(mutex);
                bufferFreed.wait(lock, [&] { return stop || next >= pieces || written + slots > next; });
                if (stop || next >= pieces)
                    return;
                k = next++;
            }
            try {
                content.copy(starts[k], buffers[k % slots].get(), pieceSize(k));
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!error)
                    error = std::current_exception();
                stop = true;
                pieceFilled.notify_one();
                return;
            }
            {
                const std::lock_guard lock(mutex);
                filled[k % slots] = k;
            }
            pieceFilled.notify_one();
        }
    };
    // The disk takes what has been written while the next pieces are: the flush at the end then
    // has little left to wait for. On a thread of its own, as starting it may wait for the disk.
    const auto handToDisk = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            pieceWritten.wait(lock, [&] { return stop || starts[written] > handedToDisk; });
            if (stop)
                return;
            const std::size_t from = handedToDisk, to = starts[written];
            handedToDisk = to;
            lock.unlock();
            fileops::startWriteback(fd, from, to - from);
            lock.lock();
        }
    };

    std::vector<std::thread> threads;
    // However the write ends, the other threads stop and are waited for.
    const auto stopAll = [&] {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        bufferFreed.notify_all();
        pieceWritten.notify_all();
        for (std::thread& t : threads)
            t.join();
    };
    struct Stopper {
        const decltype(stopAll)& stop;
        ~Stopper() { stop(); }
    } stopper{stopAll};
    threads.reserve(fillers + 1);
    try {
        for (std::size_t t = 0; t < fillers; ++t)
            threads.emplace_back(fill);
        if (pieces > 1)
            threads.emplace_back(handToDisk);
    } catch (const std::system_error&) {
        // No room for another thread's stack: the save goes on with the threads it has.
        if (threads.empty())
            fillers = 0;
    }

    for (std::size_t k = 0; k < pieces; ++k) {
        report(k);
        char* buffer = buffers[k % slots].get();
        if (fillers == 0) {
            content.copy(starts[k], buffer, pieceSize(k));
        } else {
            std::unique_lock lock(mutex);
            pieceFilled.wait(lock, [&] { return error || filled[k % slots] == k; });
            if (error)
                std::rethrow_exception(error);
        }
        if (!fileops::writeAll(fd, buffer, pieceSize(k)))
            return false;
        {
            const std::lock_guard lock(mutex);
            filled[k % slots] = pieces;
            written = k + 1;
        }
        bufferFreed.notify_one();
        pieceWritten.notify_one();
    }
    if (progress)
        progress->set(1);
    return true;
}

} // namespace plat
