#pragma once
// A fixed-size array of plain records in memory of its own, whose parts can be handed back to
// the system while the rest is still in use: a large sort gives back what it has read as it
// goes, so that its input and output are not both held whole. Internal to the row store.

#include <cstddef>
#include <new>
#include <sys/mman.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace plat::rowstore {

template <class T> class PagedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PagedArray() = default;
    explicit PagedArray(std::size_t size) : size_(size) {
        if (size == 0)
            return;
        void* p = mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        data_ = static_cast<T*>(p);
    }
    PagedArray(PagedArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    PagedArray& operator=(PagedArray&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~PagedArray() {
        if (data_)
            munmap(data_, bytes());
    }

    T* data() const { return data_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) const { return data_[i]; }

    // Gives back the whole pages inside records [begin, end); they must not be read again.
    // Returns where the next call for the records that follow should begin, so that a page cut
    // by end goes back with them.
    std::size_t release(std::size_t begin, std::size_t end) const {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t from = (begin * sizeof(T) + page - 1) / page * page;
        const std::size_t to = end * sizeof(T) / page * page;
        if (from >= to)
            return begin;
        madvise(reinterpret_cast<char*>(data_) + from, to - from, MADV_DONTNEED);
        return to / sizeof(T);
    }

private:
    std::size_t bytes() const { return size_ * sizeof(T); }

    T* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace plat::rowstore
