#pragma once

// The core has one way of saying that something went wrong. A check answers
// with a verdict value the caller looks at. A file read or written record by
// record that fails throws IoFailure, which carries the file and the reason
// (an ErrorKind); the window that runs the handler catches it in one place and
// words it for the user. The platform layer only reports: it never words a
// failure for a user.

#include <stdexcept>
#include <string>

namespace tavrin::platform {

// Why a file or folder operation failed, as far as a user can act on it. The
// systems' own error numbers are sorted into these; what no kind names is
// Other, with the system's number kept.
enum class ErrorKind {
    NotFound,
    NotAFolder,
    IsAFolder,
    NoPermission,
    ReadOnly,
    DiskFull,
    QuotaExceeded,
    TooLarge,
    NameTooLong,
    TooManyLinks,
    TooManyOpenFiles,
    InUse,
    AlreadyExists,
    InvalidName,
    DeviceError,
    // The file ended before the record did.
    EndOfFile,
    // A link or a special file stands where the program's own file should:
    // it is neither followed nor touched.
    UnexpectedLink,
    Other,
};

// What went wrong with a file read or written record by record. Thrown by the
// file classes; what() is a technical text for logs, not for users.
class IoFailure : public std::runtime_error {
public:
    enum class Operation { Open, Create, Read, Write, Close };

    // `systemCode` is the system's error number (errno; on Windows the number
    // the C runtime uses for the Windows code), 0 when the system reported
    // nothing, as at the end of a file.
    IoFailure(Operation operation, std::string file, ErrorKind kind, int systemCode);

    Operation operation() const { return operation_; }
    const std::string& file() const { return file_; }
    ErrorKind kind() const { return kind_; }
    int systemCode() const { return systemCode_; }

private:
    Operation operation_;
    std::string file_;
    ErrorKind kind_;
    int systemCode_;
};

} // namespace tavrin::platform
