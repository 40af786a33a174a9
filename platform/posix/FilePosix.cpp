#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavrin::platform {

using Operation = IoFailure::Operation;

struct InputFile::Impl {
    std::string path;
    int fd = -1;
};

InputFile::InputFile(const std::string& path) : path_(path), impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->fd = ::open(resolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (impl_->fd < 0)
        throw IoFailure(Operation::Open, path, errno);
    struct stat info {};
    if (::fstat(impl_->fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(impl_->fd);
        impl_->fd = -1;
        throw IoFailure(Operation::Open, path, EISDIR);
    }
}

InputFile::~InputFile() {
    if (impl_->fd >= 0)
        ::close(impl_->fd);
}

std::size_t InputFile::readSome(void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(impl_->fd, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw IoFailure(Operation::Read, impl_->path, errno);
    }
}

struct OutputFile::Impl {
    std::string path;
    int fd = -1;
    std::vector<char> buffer;
};

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

OutputFile::OutputFile(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->fd = ::open(resolvePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (impl_->fd < 0)
        throw IoFailure(Operation::Create, path, errno);
    impl_->buffer.reserve(kBufferSize);
}

OutputFile::~OutputFile() {
    if (impl_->fd >= 0)
        ::close(impl_->fd);
}

void OutputFile::write(std::string_view bytes) {
    if (impl_->fd < 0)
        throw IoFailure(Operation::Write, impl_->path, EBADF);
    if (impl_->buffer.size() + bytes.size() > kBufferSize)
        flush();
    if (bytes.size() >= kBufferSize) {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t put = ::write(impl_->fd, data, left);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                throw IoFailure(Operation::Write, impl_->path, put < 0 ? errno : EIO);
            data += put;
            left -= static_cast<std::size_t>(put);
        }
        return;
    }
    impl_->buffer.insert(impl_->buffer.end(), bytes.begin(), bytes.end());
}

void OutputFile::flush() {
    std::size_t done = 0;
    while (done < impl_->buffer.size()) {
        const ssize_t put =
            ::write(impl_->fd, impl_->buffer.data() + done, impl_->buffer.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw IoFailure(Operation::Write, impl_->path, put < 0 ? errno : EIO);
        done += static_cast<std::size_t>(put);
    }
    impl_->buffer.clear();
}

void OutputFile::close() {
    if (impl_->fd < 0)
        return;
    flush();
    const int fd = impl_->fd;
    impl_->fd = -1;
    if (::close(fd) != 0)
        throw IoFailure(Operation::Close, impl_->path, errno);
}

} // namespace tavrin::platform
