#include "game/ElfProgram.h"

#include "common/ByteFields.h"
#include "platform/File.h"
#include "platform/IoFailure.h"

#include <array>
#include <cstdint>

namespace tavrin::game {

namespace {

constexpr unsigned char kClass32 = 1;
constexpr unsigned char kClass64 = 2;
constexpr unsigned char kLittleEndian = 1;
constexpr std::uint16_t kExecutable = 2;
constexpr std::uint16_t kSharedObject = 3; // position-independent executables
constexpr std::uint16_t kMachine386 = 3;
constexpr std::uint16_t kMachineArm = 40;
constexpr std::uint16_t kMachineX86_64 = 62;
constexpr std::uint16_t kMachineAarch64 = 183;

} // namespace

Architecture elfArchitecture(std::span<const unsigned char> header) {
    if (header.size() < kElfHeaderPrefix)
        return Architecture::Unknown;
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F')
        return Architecture::Unknown;
    const unsigned char elfClass = header[4];
    if (header[5] != kLittleEndian)
        return Architecture::Unknown;
    const std::uint16_t type = common::uint16At(header, 16);
    if (type != kExecutable && type != kSharedObject)
        return Architecture::Unknown;
    switch (common::uint16At(header, 18)) {
    case kMachine386:
        return elfClass == kClass32 ? Architecture::X86 : Architecture::Unknown;
    case kMachineArm:
        return elfClass == kClass32 ? Architecture::Arm : Architecture::Unknown;
    case kMachineX86_64:
        return elfClass == kClass64 ? Architecture::X86_64 : Architecture::Unknown;
    case kMachineAarch64:
        return elfClass == kClass64 ? Architecture::Arm64 : Architecture::Unknown;
    default:
        return Architecture::Unknown;
    }
}

Architecture elfProgramArchitecture(const std::string& path) {
    try {
        std::array<unsigned char, kElfHeaderPrefix> header;
        platform::InputFile file(path);
        file.readExact(header.data(), header.size());
        return elfArchitecture(header);
    } catch (const platform::IoFailure&) {
        return Architecture::Unknown;
    }
}

std::vector<Architecture> architecturesRunOn(std::string_view machine) {
    // A 64-bit system runs its 32-bit programs too (given their libraries);
    // its own are the better choice.
    if (machine == "x86_64" || machine == "amd64")
        return {Architecture::X86_64, Architecture::X86};
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686")
        return {Architecture::X86};
    if (machine == "aarch64" || machine == "arm64")
        return {Architecture::Arm64, Architecture::Arm};
    // 32-bit ARM systems, also a 32-bit one on a 64-bit processor ("armv8l").
    if (machine.starts_with("armv") && !machine.ends_with("b"))
        return {Architecture::Arm};
    return {};
}

std::string_view architectureName(Architecture architecture) {
    switch (architecture) {
    case Architecture::X86:
        return "x86";
    case Architecture::X86_64:
        return "x86-64";
    case Architecture::Arm:
        return "ARM";
    case Architecture::Arm64:
        return "ARM64";
    case Architecture::Unknown:
        break;
    }
    return "unknown";
}

} // namespace tavrin::game
