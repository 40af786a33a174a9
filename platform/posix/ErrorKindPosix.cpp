#include "platform/posix/ErrorKindPosix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::platform::posix {

ErrorKind errorKindOf(int error) {
    switch (error) {
    case ENOENT:
        return ErrorKind::NotFound;
    case ENOTDIR:
        return ErrorKind::NotAFolder;
    case EISDIR:
        return ErrorKind::IsAFolder;
    case EACCES:
    case EPERM:
        return ErrorKind::NoPermission;
    case EROFS:
        return ErrorKind::ReadOnly;
    case ENOSPC:
        return ErrorKind::DiskFull;
#ifdef EDQUOT
    case EDQUOT:
        return ErrorKind::QuotaExceeded;
#endif
    case EFBIG:
        return ErrorKind::TooLarge;
    case ENAMETOOLONG:
        return ErrorKind::NameTooLong;
    case ELOOP:
        return ErrorKind::TooManyLinks;
    case EMFILE:
    case ENFILE:
        return ErrorKind::TooManyOpenFiles;
    case EBUSY:
        return ErrorKind::InUse;
    case EEXIST:
        return ErrorKind::AlreadyExists;
    case EIO:
        return ErrorKind::DeviceError;
    case EINVAL:
        return ErrorKind::InvalidName;
    default:
        return ErrorKind::Other;
    }
}

int openOwnFile(const std::string& native, int access, bool exclusive, bool device, ErrorKind& kind,
                int& error) {
    // Non-blocking, so that a FIFO planted under our name is turned down
    // rather than waited on.
    const int flags =
        access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (exclusive ? O_EXCL : 0);
    const int fd = ::open(native.c_str(), flags, 0666);
    if (fd < 0) {
        error = errno;
        struct stat entry {};
        const bool special = ::lstat(native.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode) &&
                             !S_ISDIR(entry.st_mode);
        kind = special ? ErrorKind::UnexpectedLink : errorKindOf(error);
        return -1;
    }
    struct stat opened {};
    const bool allowed = ::fstat(fd, &opened) == 0 &&
                         (S_ISREG(opened.st_mode) || (device && S_ISCHR(opened.st_mode)));
    if (!allowed) {
        ::close(fd);
        error = 0;
        kind = ErrorKind::UnexpectedLink;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        error = errno;
        ::close(fd);
        kind = errorKindOf(error);
        return -1;
    }
    return fd;
}

IoFailure failureOf(IoFailure::Operation operation, const std::string& file, int error) {
    return IoFailure(operation, file, errorKindOf(error), error);
}

} // namespace tavrin::platform::posix
