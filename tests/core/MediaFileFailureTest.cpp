#include "media/PcxCheck.h"
#include "media/WavCheck.h"
#include "platform/IoFailure.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tavrin::media {
namespace {

// Names each row of a table after its case.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& row) {
    return row.param.name;
}

using platform::IoFailure;
using Operation = IoFailure::Operation;
using Kind = platform::ErrorKind;

// How the named file is made before it is checked.
enum class Setup { Missing, MissingFolder, Folder, UnderAFile, Bytes, Unreadable };

struct FailureCase {
    const char* name;
    std::function<void(const std::string&)> check;
    Setup setup;
    std::size_t length; // for Bytes and Unreadable
    Operation operation;
    platform::ErrorKind kind;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

void pcx(const std::string& path) {
    checkPcxFile(path);
}
void wav(const std::string& path) {
    checkWavFile(path);
}

// Makes what the case names and returns the path to hand to the check.
std::string prepare(const tavrin::testing::TempDir& dir, const FailureCase& row) {
    const std::filesystem::path file = dir / "media.bin";
    switch (row.setup) {
    case Setup::Missing:
        return file.string();
    case Setup::MissingFolder:
        return (dir / "nowhere" / "media.bin").string();
    case Setup::Folder:
        std::filesystem::create_directory(file);
        return file.string();
    case Setup::UnderAFile:
        tavrin::testing::writeFile(file, std::string(200, '\x0A'));
        return (file / "inside.bin").string();
    case Setup::Bytes:
    case Setup::Unreadable:
        tavrin::testing::writeFile(file, std::string(row.length, '\x0A'));
        if (row.setup == Setup::Unreadable)
            std::filesystem::permissions(file, std::filesystem::perms::none);
        return file.string();
    }
    return file.string();
}

class MediaFileFailureTest : public ::testing::TestWithParam<FailureCase> {};

#ifdef _WIN32
// Windows lets the owner read a file whatever its read-only mark; what keeps a
// reader out there is another program holding the file for itself, which the
// reason then names.
class HeldByAnotherProgram {
public:
    explicit HeldByAnotherProgram(const std::string& path)
        : file_(::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldByAnotherProgram() { ::CloseHandle(file_); }
    HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
    HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;

private:
    HANDLE file_;
};
#endif

TEST_P(MediaFileFailureTest, ThrowsTheRealReason) {
    const FailureCase& row = GetParam();
#ifndef _WIN32
    if (row.setup == Setup::Unreadable && ::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not stop root";
#endif
    tavrin::testing::TempDir dir;
    const std::string path = prepare(dir, row);
    platform::ErrorKind kind = row.kind;
#ifdef _WIN32
    std::optional<HeldByAnotherProgram> held;
    if (row.setup == Setup::Unreadable) {
        held.emplace(path);
        kind = platform::ErrorKind::InUse;
    }
#endif
    try {
        row.check(path);
        FAIL() << "no failure for " << path;
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.operation(), row.operation);
        EXPECT_EQ(failure.kind(), kind);
        EXPECT_EQ(failure.file(), path);
    }
}

const FailureCase kCases[] = {
    {"PcxMissing", pcx, Setup::Missing, 0, Operation::Open, Kind::NotFound},
    {"PcxInMissingFolder", pcx, Setup::MissingFolder, 0, Operation::Open, Kind::NotFound},
    {"PcxIsAFolder", pcx, Setup::Folder, 0, Operation::Open, Kind::IsAFolder},
    {"PcxUnderAFile", pcx, Setup::UnderAFile, 0, Operation::Open, Kind::NotAFolder},
    {"PcxUnreadable", pcx, Setup::Unreadable, 128, Operation::Open, Kind::NoPermission},
    {"PcxEmpty", pcx, Setup::Bytes, 0, Operation::Read, Kind::EndOfFile},
    {"PcxOneByteShort", pcx, Setup::Bytes, kPcxHeaderSize - 1, Operation::Read, Kind::EndOfFile},
    {"WavMissing", wav, Setup::Missing, 0, Operation::Open, Kind::NotFound},
    {"WavInMissingFolder", wav, Setup::MissingFolder, 0, Operation::Open, Kind::NotFound},
    {"WavIsAFolder", wav, Setup::Folder, 0, Operation::Open, Kind::IsAFolder},
    {"WavUnderAFile", wav, Setup::UnderAFile, 0, Operation::Open, Kind::NotAFolder},
    {"WavUnreadable", wav, Setup::Unreadable, 44, Operation::Open, Kind::NoPermission},
    {"WavEmpty", wav, Setup::Bytes, 0, Operation::Read, Kind::EndOfFile},
    {"WavOneByteShort", wav, Setup::Bytes, kWavHeaderSize - 1, Operation::Read, Kind::EndOfFile},
};
INSTANTIATE_TEST_SUITE_P(Files, MediaFileFailureTest, ::testing::ValuesIn(kCases),
                         caseName<MediaFileFailureTest::ParamType>);

} // namespace
} // namespace tavrin::media
