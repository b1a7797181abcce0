/*
 * Counts cores from the affinity mask, else from the hardware; at least 1, which callers'
 * std::clamp needs.
 */
#include "platform/rowstore/RowStoreParallel.h"

#include <algorithm>
#include <sched.h>

namespace plat::rowstore {

std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace plat::rowstore
