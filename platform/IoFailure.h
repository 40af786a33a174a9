#pragma once

#include <stdexcept>
#include <string>

namespace tavrin::platform {

// What went wrong with a file read or written record by record. Thrown by the
// file classes; the window that runs the handler catches it at its edge and
// shows the default error box, which stops the handler there.
class IoFailure : public std::runtime_error {
public:
    enum class Operation { Open, Create, Read, Write, Close };

    // `error` is the system's error number; 0 with Operation::Read means the
    // file ended before the record did.
    IoFailure(Operation operation, std::string file, int error);

    Operation operation() const { return operation_; }
    const std::string& file() const { return file_; }
    int error() const { return error_; }

    // The Spanish text of the default error box: which file and what happened.
    std::string spanishText() const;

private:
    Operation operation_;
    std::string file_;
    int error_;
};

// The reason for a system error number, in Spanish.
std::string spanishReason(int error);

// The system error number that stands for a Windows error code (what
// GetLastError() returns), so that both systems give the same reasons.
int errnoFromWindowsError(unsigned long code);

} // namespace tavrin::platform
