#pragma once
// One large block of bytes that is written whole before it is read, such as a file's content:
// memory of its own, never set to anything by the program (what the system hands out reads as
// zeros), so that making it costs nothing before it is filled.

#include <cstddef>

namespace plat {

class Bytes {
public:
    Bytes() = default;
    // Throws std::bad_alloc.
    explicit Bytes(std::size_t size);
    Bytes(Bytes&& other) noexcept;
    Bytes& operator=(Bytes&& other) noexcept;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    ~Bytes();

    // Never null, also when empty.
    char* data() const { return data_ ? data_ : empty(); }
    std::size_t size() const { return size_; }
    // Keeps the first bytes, as many as both sizes have; bytes beyond the old size read as zeros.
    // Throws std::bad_alloc.
    void resize(std::size_t size);

private:
    static char* empty();

    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace plat
