#pragma once
// A file's new content written in pieces of a few MB from buffers that are reused: the next
// pieces are copied on other threads while the last one is written, so that no file-sized buffer
// is ever made and the copy and the kernel's write overlap.

#include <cstddef>
#include <functional>

namespace plat {

class Progress;

// What a file is to hold: its size, and copy(offset, out, length), which writes the bytes
// [offset, offset + length) of it to out. copy is called on several threads at once, always
// for parts that do not overlap.
struct FileContent {
    std::size_t size = 0;
    std::function<void(std::size_t offset, char* out, std::size_t length)> copy;
};

// Writes content to fd from its current position, piece after piece in order, and has the disk
// take each piece while the next ones are written. False with errno when a write fails.
// progress, when given, hears how far it is and may stop it between pieces (plat::Cancelled);
// what copy throws is thrown again.
bool writePieces(int fd, const FileContent& content, Progress* progress = nullptr);

} // namespace plat
