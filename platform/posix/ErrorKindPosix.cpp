#include "platform/posix/ErrorKindPosix.h"

#include <cerrno>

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

IoFailure failureOf(IoFailure::Operation operation, const std::string& file, int error) {
    return IoFailure(operation, file, errorKindOf(error), error);
}

} // namespace tavrin::platform::posix
