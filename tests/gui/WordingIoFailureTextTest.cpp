// The default error box's text for a failed file: the same words for the same
// failure on every system.

#include "media/PcxCheck.h"
#include "media/WavCheck.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "wording/IoFailureText.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tavrin::ioFailureText;
using tavrin::reasonText;
using tavrin::platform::ErrorKind;
using tavrin::platform::IoFailure;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;
using Operation = IoFailure::Operation;

struct ReasonCase {
    const char* name;
    ErrorKind kind;
    int systemCode;
    const char* text;
};

// The row's label, as the test listing shows it.
void PrintTo(const ReasonCase& row, std::ostream* out) {
    *out << row.name;
}

class ReasonText : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonText, IsTheSpanishReason) {
    EXPECT_EQ(reasonText(GetParam().kind, GetParam().systemCode), GetParam().text);
}

// The system code only shows where no kind names the reason.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReasonText,
    ::testing::Values(
        ReasonCase{"NotFound", ErrorKind::NotFound, ENOENT, "el archivo o la carpeta no existe"},
        ReasonCase{"NotAFolder", ErrorKind::NotAFolder, ENOTDIR,
                   "una parte de la ruta no es una carpeta"},
        ReasonCase{"IsAFolder", ErrorKind::IsAFolder, EISDIR, "es una carpeta, no un archivo"},
        ReasonCase{"NoPermission", ErrorKind::NoPermission, EACCES,
                   "no tienes permiso para acceder a él"},
        ReasonCase{"ReadOnly", ErrorKind::ReadOnly, EROFS, "el disco es de solo lectura"},
        ReasonCase{"DiskFull", ErrorKind::DiskFull, ENOSPC, "no queda espacio en el disco"},
        ReasonCase{"QuotaExceeded", ErrorKind::QuotaExceeded, 122,
                   "se ha superado la cuota de disco"},
        ReasonCase{"TooLarge", ErrorKind::TooLarge, EFBIG, "el archivo es demasiado grande"},
        ReasonCase{"NameTooLong", ErrorKind::NameTooLong, ENAMETOOLONG,
                   "el nombre es demasiado largo"},
        ReasonCase{"TooManyLinks", ErrorKind::TooManyLinks, ELOOP,
                   "la ruta contiene demasiados enlaces simbólicos"},
        ReasonCase{"TooManyOpenFiles", ErrorKind::TooManyOpenFiles, EMFILE,
                   "hay demasiados archivos abiertos"},
        ReasonCase{"InUse", ErrorKind::InUse, EBUSY, "el archivo está en uso"},
        ReasonCase{"AlreadyExists", ErrorKind::AlreadyExists, EEXIST, "ya existe"},
        ReasonCase{"InvalidName", ErrorKind::InvalidName, EINVAL, "el nombre no es válido"},
        ReasonCase{"DeviceError", ErrorKind::DeviceError, EIO, "error de entrada/salida del disco"},
        ReasonCase{"EndOfFile", ErrorKind::EndOfFile, 0,
                   "el archivo es más corto de lo esperado (lectura más allá del final del "
                   "archivo)"},
        ReasonCase{"UnexpectedLink", ErrorKind::UnexpectedLink, 0,
                   "hay un enlace o un archivo especial donde el programa iba a escribir el "
                   "suyo; no se ha tocado"},
        ReasonCase{"OtherShowsTheNumber", ErrorKind::Other, 39, "error del sistema número 39"},
        ReasonCase{"OtherWithoutANumber", ErrorKind::Other, 0, "error del sistema número 0"}),
    [](const auto& row) { return std::string(row.param.name); });

struct OperationCase {
    const char* name;
    Operation operation;
    const char* text;
};

// The row's label, as the test listing shows it.
void PrintTo(const OperationCase& row, std::ostream* out) {
    *out << row.name;
}

// A path as the program builds it, the game's way, and as every message shows
// it: in the system's own style.
const char* const kThrownPath = "C:\\juego\\System\\milogo.u";
#ifdef _WIN32
const std::string kShownPath = "C:\\juego\\System\\milogo.u";
#else
const std::string kShownPath = "C:/juego/System/milogo.u";
#endif

class OperationText : public ::testing::TestWithParam<OperationCase> {};

TEST_P(OperationText, NamesTheFileInQuotesAndTheReasonOnItsOwnLine) {
    EXPECT_EQ(ioFailureText(IoFailure(GetParam().operation, kThrownPath, ErrorKind::InUse, EBUSY)),
              GetParam().text + (" \"" + kShownPath + "\":\nel archivo está en uso."));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, OperationText,
    ::testing::Values(OperationCase{"Open", Operation::Open, "No se pudo abrir el archivo"},
                      OperationCase{"Create", Operation::Create, "No se pudo crear el archivo"},
                      OperationCase{"Read", Operation::Read, "No se pudo leer el archivo"},
                      OperationCase{"Write", Operation::Write, "No se pudo escribir en el archivo"},
                      OperationCase{"Close", Operation::Close, "No se pudo cerrar el archivo"}),
    [](const auto& row) { return std::string(row.param.name); });

// The text of a failure the core really throws.
std::string textOfFailure(const std::function<void()>& action) {
    try {
        action();
    } catch (const IoFailure& failure) {
        return ioFailureText(failure);
    }
    ADD_FAILURE() << "no failure";
    return {};
}

class RealFailureText : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "Maps");
        fs::current_path(dir.path());
    }
    TempDir dir;
};

TEST_F(RealFailureText, MissingFile) {
    EXPECT_EQ(textOfFailure([] { tavrin::platform::InputFile file("missing.pcx"); }),
              "No se pudo abrir el archivo \"missing.pcx\":\nel archivo o la carpeta no existe.");
}

TEST_F(RealFailureText, Folder) {
    EXPECT_EQ(textOfFailure([] { tavrin::platform::InputFile file("Maps"); }),
              "No se pudo abrir el archivo \"Maps\":\nes una carpeta, no un archivo.");
}

TEST_F(RealFailureText, ShortRecord) {
    writeFile(dir / "short.wav", "RIFF");
    EXPECT_EQ(textOfFailure([] {
                  tavrin::platform::InputFile file("SHORT.WAV");
                  char header[44];
                  file.readExact(header, sizeof header);
              }),
              "No se pudo leer el archivo \"SHORT.WAV\":\nel archivo es más corto de lo "
              "esperado (lectura más allá del final del archivo).");
}

TEST_F(RealFailureText, FullDisk) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no device that is always full";
    // Named as the device it is: a link to it would not be written through.
    EXPECT_EQ(textOfFailure([] {
                  tavrin::platform::OutputFile onFullDisk("/dev/full");
                  onFullDisk.write("row\r\n");
                  onFullDisk.close();
              }),
              "No se pudo escribir en el archivo \"/dev/full\":\nno queda espacio en el disco.");
}

// A path built the game's way under a folder of the system's: one style in
// the message, the system's.
TEST_F(RealFailureText, OnePathStyle) {
    const std::string built = tavrin::platform::joinPath(dir.str(), "Falta\\utaux.ini");
#ifdef _WIN32
    const std::string shown = dir.str() + "\\Falta\\utaux.ini";
#else
    const std::string shown = dir.str() + "/Falta/utaux.ini";
#endif
    EXPECT_EQ(textOfFailure([&] { tavrin::platform::OutputFile file(built); }),
              "No se pudo crear el archivo \"" + shown + "\":\nel archivo o la carpeta no existe.");
}

// The two failures a user meets when choosing media.
TEST_F(RealFailureText, MissingPicture) {
    const std::string path = (dir / "logo.pcx").string();
    EXPECT_EQ(textOfFailure([&] { tavrin::media::checkPcxFile(path); }),
              "No se pudo abrir el archivo \"" + path + "\":\nel archivo o la carpeta no existe.");
}

TEST_F(RealFailureText, ShortSound) {
    const std::string path = (dir / "saludo.wav").string();
    writeFile(path, "RIFF");
    EXPECT_EQ(textOfFailure([&] { tavrin::media::checkWavFile(path); }),
              "No se pudo leer el archivo \"" + path +
                  "\":\nel archivo es más corto de lo esperado (lectura más allá del "
                  "final del archivo).");
}

} // namespace
