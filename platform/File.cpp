#include "platform/File.h"

#include "platform/IoFailure.h"

#include <cerrno>

namespace tavrin::platform {

// The same on every system: read until the record is whole; a file that
// ends first is a read failure with no system error.
void InputFile::readExact(void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t got = readSome(bytes + done, size - done);
        if (got == 0)
            throw IoFailure(IoFailure::Operation::Read, path(), ErrorKind::EndOfFile, 0);
        done += got;
    }
}

// Rows are small and many: they are gathered into one system call per buffer,
// and a piece larger than the buffer goes out directly, after what was
// gathered before it.
void OutputFile::write(std::string_view bytes) {
    if (!isOpen())
        throw IoFailure(IoFailure::Operation::Write, path_, ErrorKind::Other, EBADF);
    if (buffer_.size() + bytes.size() > kBufferSize)
        flush();
    if (bytes.size() >= kBufferSize) {
        writeAll(bytes.data(), bytes.size());
        return;
    }
    buffer_.reserve(kBufferSize);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void OutputFile::flush() {
    writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void OutputFile::close() {
    if (!isOpen())
        return;
    flush();
    release();
}

std::string readWholeFile(const std::string& path) {
    InputFile file(path);
    std::string bytes;
    char buffer[1 << 14];
    while (const std::size_t got = file.readSome(buffer, sizeof buffer))
        bytes.append(buffer, got);
    return bytes;
}

} // namespace tavrin::platform
