/*
 * Takes its memory straight from the kernel as anonymous mappings; the sized constructor goes
 * through resize, and a null data_ always goes with size 0.
 */
#include "platform/base/Bytes.h"

#include <new>
#include <sys/mman.h>
#include <utility>

namespace plat {

Bytes::Bytes(std::size_t size) {
    resize(size);
}

Bytes::Bytes(Bytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

Bytes& Bytes::operator=(Bytes&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
}

Bytes::~Bytes() {
    if (data_)
        munmap(data_, size_);
}

char* Bytes::empty() {
    static char none = 0;
    return &none;
}

void Bytes::resize(std::size_t size) {
    if (size == size_)
        return;
    // A length of 0 is refused by mmap and mremap; size_ is not 0 here, so data_ is mapped.
    if (size == 0) {
        munmap(data_, size_);
        data_ = nullptr;
        size_ = 0;
        return;
    }
    void* p = data_ ? mremap(data_, size_, size, MREMAP_MAYMOVE)
                    : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // The members still describe the old block, which a failed mremap leaves intact.
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    size_ = size;
}

} // namespace plat
