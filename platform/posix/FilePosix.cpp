#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/posix/ErrorKindPosix.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::platform {

using Operation = IoFailure::Operation;
using posix::failureOf;

struct InputFile::Impl {
    std::string path;
    int fd = -1;
};

InputFile::InputFile(const std::string& path) : path_(path), impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->fd = ::open(resolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (impl_->fd < 0)
        throw failureOf(Operation::Open, path, errno);
    struct stat info {};
    if (::fstat(impl_->fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(impl_->fd);
        impl_->fd = -1;
        throw failureOf(Operation::Open, path, EISDIR);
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
            throw failureOf(Operation::Read, impl_->path, errno);
    }
}

struct OutputFile::Impl {
    int fd = -1;
};

OutputFile::OutputFile(const std::string& path, Creation creation)
    : path_(path), impl_(std::make_unique<Impl>()) {
    ErrorKind kind = ErrorKind::Other;
    int error = 0;
    impl_->fd = posix::openOwnFile(resolvePath(path), O_WRONLY, creation == Creation::NewFile,
                                   creation == Creation::Replace, kind, error);
    if (impl_->fd < 0)
        throw IoFailure(Operation::Create, path, kind, error);
    // Emptied only once it is known to be a regular file of its own; a
    // device has nothing to empty.
    struct stat opened {};
    if (::fstat(impl_->fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::ftruncate(impl_->fd, 0) != 0) {
        const int failed = errno;
        ::close(impl_->fd);
        impl_->fd = -1;
        throw failureOf(Operation::Create, path, failed);
    }
}

OutputFile::~OutputFile() {
    if (impl_->fd >= 0)
        ::close(impl_->fd);
}

void OutputFile::writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(impl_->fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw failureOf(Operation::Write, path_, put < 0 ? errno : EIO);
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

bool OutputFile::isOpen() const {
    return impl_->fd >= 0;
}

void OutputFile::release() {
    const int fd = impl_->fd;
    impl_->fd = -1;
    if (::close(fd) != 0)
        throw failureOf(Operation::Close, path_, errno);
}

} // namespace tavrin::platform
