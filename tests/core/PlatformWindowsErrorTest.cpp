// Windows reports failures with its own codes; the wizard sorts them into the
// same kinds as the error numbers of other systems, and keeps the C runtime's
// number for them, which a reason no kind names shows.

#include "platform/win32/WindowsError.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using tavrin::platform::ErrorKind;
using tavrin::platform::win32::meaningOf;

struct WindowsErrorCase {
    const char* name;
    unsigned long code; // the value of GetLastError()
    ErrorKind kind;
    int systemCode;
};

// The row's label, as the test listing shows it.
void PrintTo(const WindowsErrorCase& row, std::ostream* out) {
    *out << row.name;
}

class WindowsErrorMeaning : public ::testing::TestWithParam<WindowsErrorCase> {};

TEST_P(WindowsErrorMeaning, IsTheKindOfTheSameFailureElsewhere) {
    const auto meaning = meaningOf(GetParam().code);
    EXPECT_EQ(meaning.kind, GetParam().kind);
    EXPECT_EQ(meaning.systemCode, GetParam().systemCode);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WindowsErrorMeaning,
    ::testing::Values(WindowsErrorCase{"FileNotFound", 2, ErrorKind::NotFound, ENOENT},
                      WindowsErrorCase{"PathNotFound", 3, ErrorKind::NotFound, ENOENT},
                      WindowsErrorCase{"InvalidDrive", 15, ErrorKind::NotFound, ENOENT},
                      WindowsErrorCase{"TooManyOpenFiles", 4, ErrorKind::TooManyOpenFiles, EMFILE},
                      WindowsErrorCase{"AccessDenied", 5, ErrorKind::NoPermission, EACCES},
                      WindowsErrorCase{"WriteProtect", 19, ErrorKind::ReadOnly, EROFS},
                      WindowsErrorCase{"SharingViolation", 32, ErrorKind::InUse, EBUSY},
                      WindowsErrorCase{"LockViolation", 33, ErrorKind::InUse, EBUSY},
                      WindowsErrorCase{"HandleDiskFull", 39, ErrorKind::DiskFull, ENOSPC},
                      WindowsErrorCase{"DiskFull", 112, ErrorKind::DiskFull, ENOSPC},
                      WindowsErrorCase{"FileExists", 80, ErrorKind::AlreadyExists, EEXIST},
                      WindowsErrorCase{"AlreadyExists", 183, ErrorKind::AlreadyExists, EEXIST},
                      WindowsErrorCase{"InvalidName", 123, ErrorKind::InvalidName, EINVAL},
                      WindowsErrorCase{"FilenameTooLong", 206, ErrorKind::NameTooLong,
                                       ENAMETOOLONG},
                      WindowsErrorCase{"FileTooLarge", 223, ErrorKind::TooLarge, EFBIG},
                      WindowsErrorCase{"NotAFolder", 267, ErrorKind::NotAFolder, ENOTDIR},
                      WindowsErrorCase{"CrcError", 23, ErrorKind::DeviceError, EIO},
                      WindowsErrorCase{"DeviceError", 1117, ErrorKind::DeviceError, EIO},
                      // A code not in the table still names a fault of the disk's work.
                      WindowsErrorCase{"Unlisted", 1392, ErrorKind::DeviceError, EIO},
                      // No kind for these: the number shown is the C runtime's.
                      WindowsErrorCase{"FolderNotEmpty", 145, ErrorKind::Other, ENOTEMPTY},
                      WindowsErrorCase{"InvalidHandle", 6, ErrorKind::Other, EBADF},
                      // No error is not mistaken for any reason.
                      WindowsErrorCase{"NoError", 0, ErrorKind::Other, 0}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
