// Windows reports failures with its own codes; the wizard shows the same
// Spanish reasons for them as for the system error numbers of other systems.

#include "platform/IoFailure.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace {

using tavrin::platform::errnoFromWindowsError;
using tavrin::platform::IoFailure;
using tavrin::platform::spanishReason;

struct WindowsErrorCase {
    const char* name;
    unsigned long code; // the value of GetLastError()
    const char* reason;
};

// The row's label, as the test listing shows it.
void PrintTo(const WindowsErrorCase& row, std::ostream* out) {
    *out << row.name;
}

class WindowsErrorReason : public ::testing::TestWithParam<WindowsErrorCase> {};

TEST_P(WindowsErrorReason, IsTheSameAsForTheSystemErrorNumber) {
    EXPECT_EQ(spanishReason(errnoFromWindowsError(GetParam().code)), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WindowsErrorReason,
    ::testing::Values(WindowsErrorCase{"FileNotFound", 2, "el archivo o la carpeta no existe"},
                      WindowsErrorCase{"PathNotFound", 3, "el archivo o la carpeta no existe"},
                      WindowsErrorCase{"InvalidDrive", 15, "el archivo o la carpeta no existe"},
                      WindowsErrorCase{"TooManyOpenFiles", 4, "hay demasiados archivos abiertos"},
                      WindowsErrorCase{"AccessDenied", 5, "no tienes permiso para acceder a él"},
                      WindowsErrorCase{"WriteProtect", 19, "el disco es de solo lectura"},
                      WindowsErrorCase{"SharingViolation", 32, "el archivo está en uso"},
                      WindowsErrorCase{"LockViolation", 33, "el archivo está en uso"},
                      WindowsErrorCase{"HandleDiskFull", 39, "no queda espacio en el disco"},
                      WindowsErrorCase{"DiskFull", 112, "no queda espacio en el disco"},
                      WindowsErrorCase{"FileExists", 80, "ya existe"},
                      WindowsErrorCase{"AlreadyExists", 183, "ya existe"},
                      WindowsErrorCase{"InvalidName", 123, "el nombre no es válido"},
                      WindowsErrorCase{"FilenameTooLong", 206, "el nombre es demasiado largo"},
                      WindowsErrorCase{"FileTooLarge", 223, "el archivo es demasiado grande"},
                      WindowsErrorCase{"NotAFolder", 267, "una parte de la ruta no es una carpeta"},
                      WindowsErrorCase{"CrcError", 23, "error de entrada/salida del disco"},
                      WindowsErrorCase{"DeviceError", 1117, "error de entrada/salida del disco"},
                      // A code not in the table still names a fault of the disk's work.
                      WindowsErrorCase{"Unlisted", 1392, "error de entrada/salida del disco"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WindowsErrorCode, NoErrorStaysNoError) {
    EXPECT_EQ(errnoFromWindowsError(0), 0);
    // A read that ends early is told apart from a failed one by that zero.
    EXPECT_EQ(
        IoFailure(IoFailure::Operation::Read, "saludo.wav", errnoFromWindowsError(0)).spanishText(),
        "No se pudo leer el archivo \"saludo.wav\":\nel archivo es más corto de lo esperado "
        "(lectura más allá del final del archivo).");
}

} // namespace
