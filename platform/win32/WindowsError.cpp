#include "platform/win32/WindowsError.h"

#include <cerrno>

namespace tavrin::platform::win32 {

namespace {

// The Windows error codes of file and folder work, by their documented values,
// so that the table reads the same whatever headers it is built with.
enum Code : unsigned long {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kInvalidHandle = 6,
    kInvalidDrive = 15,
    kCurrentDirectory = 16,
    kWriteProtect = 19,
    kNotReady = 21,
    kCrc = 23,
    kWriteFault = 29,
    kReadFault = 30,
    kGenFailure = 31,
    kSharingViolation = 32,
    kLockViolation = 33,
    kHandleEof = 38,
    kHandleDiskFull = 39,
    kBadNetPath = 53,
    kNetworkAccessDenied = 65,
    kBadNetName = 67,
    kFileExists = 80,
    kCannotMake = 82,
    kInvalidParameter = 87,
    kDiskFull = 112,
    kInvalidName = 123,
    kDirNotEmpty = 145,
    kBadPathname = 161,
    kBusy = 170,
    kAlreadyExists = 183,
    kFilenameExcedRange = 206,
    kFileTooLarge = 223,
    kDirectory = 267,
    kIoDevice = 1117,
    kCantResolveFilename = 1921,
};

} // namespace

WindowsError meaningOf(unsigned long code) {
    switch (code) {
    case 0:
        return {ErrorKind::Other, 0};
    case kFileNotFound:
    case kPathNotFound:
    case kInvalidDrive:
    case kBadNetPath:
    case kBadNetName:
    case kBadPathname:
        return {ErrorKind::NotFound, ENOENT};
    case kTooManyOpenFiles:
        return {ErrorKind::TooManyOpenFiles, EMFILE};
    case kAccessDenied:
    case kCurrentDirectory:
    case kNetworkAccessDenied:
    case kCannotMake:
        return {ErrorKind::NoPermission, EACCES};
    case kWriteProtect:
        return {ErrorKind::ReadOnly, EROFS};
    // Another program holds the file: "in use" says more than "no permission".
    case kSharingViolation:
    case kLockViolation:
    case kBusy:
        return {ErrorKind::InUse, EBUSY};
    case kHandleDiskFull:
    case kDiskFull:
        return {ErrorKind::DiskFull, ENOSPC};
    case kFileExists:
    case kAlreadyExists:
        return {ErrorKind::AlreadyExists, EEXIST};
    case kInvalidName:
    case kInvalidParameter:
        return {ErrorKind::InvalidName, EINVAL};
    case kFilenameExcedRange:
        return {ErrorKind::NameTooLong, ENAMETOOLONG};
    case kDirectory:
        return {ErrorKind::NotAFolder, ENOTDIR};
    case kDirNotEmpty:
        return {ErrorKind::Other, ENOTEMPTY};
    case kFileTooLarge:
        return {ErrorKind::TooLarge, EFBIG};
    case kCantResolveFilename:
        return {ErrorKind::TooManyLinks, ELOOP};
    case kInvalidHandle:
        return {ErrorKind::Other, EBADF};
    case kNotReady:
    case kCrc:
    case kWriteFault:
    case kReadFault:
    case kGenFailure:
    case kHandleEof:
    case kIoDevice:
        return {ErrorKind::DeviceError, EIO};
    default:
        // Whatever else stops a file's work is the device's.
        return {ErrorKind::DeviceError, EIO};
    }
}

} // namespace tavrin::platform::win32
